#include "_Scripts/LevelLoader.h"

// LevelLoader has no behaviour: the header is all there is to it.
