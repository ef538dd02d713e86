#pragma once

#include <functional>
#include <iosfwd>

namespace sl {
class Engine;
}

namespace sl::app {

struct Options;

// The game without a window, on the fixed frame time; the store is saved after every frame.
// Without a script: `frames` frames (or on until the game quits or `interrupted`), and the
// game's exit code. With one (`script` not null): `frames` frames first when given, then the
// script's lines one by one; the answers go to `out`, and the exit code is 1 when a line
// was an error, else the game's.
int runHeadless(Engine& engine, const Options& options, std::istream* script, std::ostream& out,
                const std::function<bool()>& interrupted);

}  // namespace sl::app
