// A developer view of the power-ups from the run camera: the shipped track
// stream, the first character and the air line, with one power-up taken at once.
// what: "jetpack" (a jetpack flight with the air coins), "magnet" (the magnet
// pulling the track's coins) or "bonus" (the bonus road). Renders offscreen and
// saves one PNG. Returns the process exit code.
#pragma once
#include <string>

int RunItemsDemo(const std::string& what, const std::string& png);
