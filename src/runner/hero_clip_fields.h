// The clip fields of HeroController by name, so that character content can fill
// them from data ("aniRunNormal": a clip, "aniJumpNormal": a list of clips).
#pragma once
#include <string>
#include <vector>

#include "runner/hero_controller.h"

struct HeroClipField {
  const char* name;
  const HeroClip* HeroController::*single;  // one of these two is set
  HeroClipList HeroController::*list;
};

// Every clip field of the runner, single clips and lists.
const std::vector<HeroClipField>& HeroClipFields();
// Sets a field by name (a single-clip field takes the first clip). False when the
// name is unknown.
bool AssignHeroClip(HeroController& hero, const std::string& field, const HeroClipList& clips);
