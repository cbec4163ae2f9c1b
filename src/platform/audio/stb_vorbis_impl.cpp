// stb_vorbis's implementation, compiled once from the stb package's single header
// (built without warnings: it is not our code).
#include <stb/stb_vorbis.h>
