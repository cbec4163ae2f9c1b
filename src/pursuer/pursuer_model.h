// The pursuer's look as content: content/pursuer/pursuer.json lists the parts of
// its low-poly figure (the direct children of the pursuer object), its places and
// speeds, and the clip files its animation plays (content/anim clip format).
#pragma once
#include <string>
#include <vector>

#include "platform/core/math.h"

#include "platform/object/game_object.h"

class EnemyController;

struct PursuerPart {
  std::string name;
  bool sphere = false;
  zv::Vec3 position, size, pivot;
  float radius = 0;
  zv::Color color;
};

// Everything pursuer.json says, checked; fields it leaves out keep the values
// the caller put in.
struct PursuerLook {
  std::vector<PursuerPart> parts;
  std::vector<std::string> clipFiles;  // file names beside pursuer.json
  std::string runClip, idleClip;
  float pointZNear = 0, pointZFar = 0, pointX = 0;
  int speedMoveNearFar = 0;
  float numEditSpeed = 0;
};

// Reads the text of pursuer.json; false with one line naming the file and the
// field when a field is missing, of the wrong type or null.
bool ReadPursuer(const std::string& text, const std::string& file, PursuerLook& look, std::string& error);

// Builds the figure and its animation on the pursuer's object and sets its places,
// speeds and clip names. False with a message naming the file and field when the
// content is refused; the object is then left as it was.
bool BuildPursuer(zv::GameObject* pursuer, EnemyController& enemy, std::string& error);
bool BuildPursuerFrom(const std::string& folder, zv::GameObject* pursuer, EnemyController& enemy, std::string& error);
