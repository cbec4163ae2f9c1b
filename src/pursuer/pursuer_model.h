// The pursuer's look as content: content/pursuer/pursuer.json lists the parts of
// its low-poly figure (the direct children of the pursuer object, each merged from
// a few shapes), its places and speeds, and the clip files its animation plays
// (content/anim clip format). The format is in content/pursuer/README.md.
#pragma once
#include <string>

#include "platform/object/game_object.h"

class EnemyController;

// Builds the figure and its animation on the pursuer's object and sets its places,
// speeds and clip names. False with a message naming the file and field when the
// content is refused; the object is then left as it was.
bool BuildPursuer(zv::GameObject* pursuer, EnemyController& enemy, std::string& error);
bool BuildPursuerFrom(const std::string& folder, zv::GameObject* pursuer, EnemyController& enemy, std::string& error);
