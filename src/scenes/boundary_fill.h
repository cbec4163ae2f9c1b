// The one place the boundary table (state/boundary.h) is filled: every call a
// lower part of the game makes upward, answered by the part that owns the thing.
#pragma once
#include "state/boundary.h"

namespace scenes {

// The game's table, every entry filled; built once and kept for the whole process.
const Boundary& GameBoundary();
// Installs it. Both scene builders call this first, and so do the developer
// demos that run parts of the game without the scenes.
void InstallBoundary();

}  // namespace scenes
