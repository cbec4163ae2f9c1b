// The pursuer's look as content: content/pursuer/pursuer.json lists the parts of
// its low-poly figure (the direct children of the pursuer object, each merged from
// a few shapes), its places and speeds, and the clip files its animation plays
// (content/anim clip format). The format is in content/pursuer/README.md.
#pragma once
#include <string>
#include <vector>

#include "platform/core/math.h"

#include "platform/object/game_object.h"

class EnemyController;

// One low-poly shape of a part, placed `at` an offset from the part's position.
// box: size; sphere: radius; capsule and cylinder (upright before `angle`): radius, height.
struct PursuerShape {
  std::string kind = "box";
  zv::Vec3 at, size, angle;
  float radius = 0, height = 0;
  zv::Color color;
};

// A direct child of the pursuer: where it stands (the joint its clips turn it
// about, plus `pivot`) and its shapes, merged into one mesh.
struct PursuerPart {
  std::string name;
  zv::Vec3 position, pivot;
  std::vector<PursuerShape> shapes;
};

// Everything pursuer.json says, checked; fields it leaves out keep the values
// the caller put in.
struct PursuerLook {
  std::vector<PursuerPart> parts;
  std::vector<std::string> clipFiles;  // file names beside pursuer.json
  std::string runClip, idleClip;
  float pointZNear = 0, pointZFar = 0, pointX = 0;
  bool followRunnerLane = false;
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
