#pragma once

namespace sl {

// The heap the game's objects live on, backed by huge pages where the system offers them: a
// crowd's objects lie spread over tens of megabytes, and with small pages most of a frame's
// reads first miss the address cache. Takes effect once per process; later calls look only for
// heap grown since.
void preferHugeHeapPages();

}  // namespace sl
