// The clip fields of HeroController by name (see hero_clip_fields.h).
#include "runner/hero_clip_fields.h"

// Links the clip names used in content to the members of HeroController that hold them. One table
// of member pointers serves both directions of use: the catalogue walks it to fill every listed
// field of a new character, and AssignHeroClip searches it to set one field by name. A row
// describes either a single clip or a list of clips, and the pointer that is not null tells which.
// The table is built on the first call and shared afterwards, so callers get a reference that
// stays valid.
const std::vector<HeroClipField>& HeroClipFields() {
  // Each row sets exactly one of its two pointers, and readers test the single one first, so a row
  // with neither would lead them to use a null list pointer. The names must equal the keys under
  // "clips" in a body. A clip member added to HeroController needs a row here, or the catalogue
  // will neither fill it nor report it missing; a new row in turn makes that clip required in
  // every body.
  static const std::vector<HeroClipField> fields = {
      {"aniIdleMenu", &HeroController::aniIdleMenu, nullptr},
      {"aniActionMenu", &HeroController::aniActionMenu, nullptr},
      {"aniOhNoMenu", &HeroController::aniOhNoMenu, nullptr},
      {"aniJumpFall", &HeroController::aniJumpFall, nullptr},
      {"aniRunNormal", &HeroController::aniRunNormal, nullptr},
      {"aniRunMagnet", &HeroController::aniRunMagnet, nullptr},
      {"aniRunSkis", &HeroController::aniRunSkis, nullptr},
      {"aniRunSkisMagnet", &HeroController::aniRunSkisMagnet, nullptr},
      {"aniRunRocket", &HeroController::aniRunRocket, nullptr},
      {"aniRunRocketMagnet", &HeroController::aniRunRocketMagnet, nullptr},
      {"aniRunCable", &HeroController::aniRunCable, nullptr},
      {"aniRunCableMagnet", &HeroController::aniRunCableMagnet, nullptr},
      {"aniRunJumper", &HeroController::aniRunJumper, nullptr},
      {"aniRunBonus", &HeroController::aniRunBonus, nullptr},
      {"aniFallNormal", &HeroController::aniFallNormal, nullptr},
      {"aniFallMagnet", &HeroController::aniFallMagnet, nullptr},
      {"aniFallSkis", &HeroController::aniFallSkis, nullptr},
      {"aniFallSkisMagnet", &HeroController::aniFallSkisMagnet, nullptr},
      {"aniFallRocket", &HeroController::aniFallRocket, nullptr},
      {"aniFallCable", &HeroController::aniFallCable, nullptr},
      {"aniFallJumper", &HeroController::aniFallJumper, nullptr},
      {"aniLeftNormal", &HeroController::aniLeftNormal, nullptr},
      {"aniLeftMagnet", &HeroController::aniLeftMagnet, nullptr},
      {"aniLeftSkis", &HeroController::aniLeftSkis, nullptr},
      {"aniLeftSkisMagnet", &HeroController::aniLeftSkisMagnet, nullptr},
      {"aniLeftRocket", &HeroController::aniLeftRocket, nullptr},
      {"aniLeftRocketMagnet", &HeroController::aniLeftRocketMagnet, nullptr},
      {"aniRightNormal", &HeroController::aniRightNormal, nullptr},
      {"aniRightMagnet", &HeroController::aniRightMagnet, nullptr},
      {"aniRightSkis", &HeroController::aniRightSkis, nullptr},
      {"aniRightSkisMagnet", &HeroController::aniRightSkisMagnet, nullptr},
      {"aniRightRocket", &HeroController::aniRightRocket, nullptr},
      {"aniRightRocketMagnet", &HeroController::aniRightRocketMagnet, nullptr},
      {"aniCallSkis", &HeroController::aniCallSkis, nullptr},
      {"aniMoveUp", &HeroController::aniMoveUp, nullptr},
      {"aniMoveDown", &HeroController::aniMoveDown, nullptr},
      {"aniDriver", &HeroController::aniDriver, nullptr},
      {"aniSideLeft", &HeroController::aniSideLeft, nullptr},
      {"aniSideRight", &HeroController::aniSideRight, nullptr},
      {"aniLeftSkisWall", &HeroController::aniLeftSkisWall, nullptr},
      {"aniRightSkisWall", &HeroController::aniRightSkisWall, nullptr},
      {"aniLeftSkisWallMagnet", &HeroController::aniLeftSkisWallMagnet, nullptr},
      {"aniRightSkisWallMagnet", &HeroController::aniRightSkisWallMagnet, nullptr},
      {"aniDieFront", &HeroController::aniDieFront, nullptr},
      {"aniDieBack", &HeroController::aniDieBack, nullptr},
      {"aniDieBackScene", &HeroController::aniDieBackScene, nullptr},
      {"aniDieCatch", &HeroController::aniDieCatch, nullptr},
      {"aniJumpNormal", nullptr, &HeroController::aniJumpNormal},
      {"aniJumpPower", nullptr, &HeroController::aniJumpPower},
      {"aniJumpMagnet", nullptr, &HeroController::aniJumpMagnet},
      {"aniJumpMagnetPower", nullptr, &HeroController::aniJumpMagnetPower},
      {"aniJumpSkis", nullptr, &HeroController::aniJumpSkis},
      {"aniJumpSkisPower", nullptr, &HeroController::aniJumpSkisPower},
      {"aniJumpSkisMagnet", nullptr, &HeroController::aniJumpSkisMagnet},
      {"aniJumpSkisMagnetPower", nullptr, &HeroController::aniJumpSkisMagnetPower},
      {"aniLeftCable", nullptr, &HeroController::aniLeftCable},
      {"aniLeftCableMagnet", nullptr, &HeroController::aniLeftCableMagnet},
      {"aniRightCable", nullptr, &HeroController::aniRightCable},
      {"aniRightCableMagnet", nullptr, &HeroController::aniRightCableMagnet},
      {"aniDownNormal", nullptr, &HeroController::aniDownNormal},
      {"aniDownMagnet", nullptr, &HeroController::aniDownMagnet},
      {"aniDownSkis", nullptr, &HeroController::aniDownSkis},
      {"aniDownSkisMagnet", nullptr, &HeroController::aniDownSkisMagnet},
  };
  return fields;
}

// Sets one field by name on the given character and leaves its other fields alone. Returns false,
// with nothing changed, when no row has that name. The pointers are stored as they are, so the
// clips must outlive the character's use of them.
bool AssignHeroClip(HeroController& hero, const std::string& field, const HeroClipList& clips) {
  for (const HeroClipField& f : HeroClipFields()) {
    if (field != f.name) continue;
    // A single field takes the first clip and ignores the rest: {a, b} stores a, and an empty list
    // clears the field to null. A list field takes the whole list, so an empty one empties it.
    // Neither case checks the result, unlike the catalogue, which refuses empty lists.
    if (f.single) hero.*f.single = clips.empty() ? nullptr : clips.front();
    else hero.*f.list = clips;
    return true;
  }
  return false;
}
