// Pictures of the catalogue for the pages: each character standing idle, each
// board at a three-quarter turn, and each character exhausted after a run (its
// stars over its head). Each is drawn the first time a page asks for it and kept
// for the whole program, so reopening a page, or Home and back, draws nothing
// again. Without GL there are no pictures (nullptr): pages show a number instead.
#pragma once
#include <string>

namespace zv {
struct Sprite;
}

namespace heropictures {

const zv::Sprite* Character(const std::string& idHero);
const zv::Sprite* Exhausted(const std::string& idHero);
const zv::Sprite* Board(const std::string& idSkis);
// Forgets every picture (tests that count the drawing start from none).
void ForgetForTests();

}  // namespace heropictures
