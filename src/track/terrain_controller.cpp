// The track stream: laying, movement, recycling, score, speed ramp, scene
// changes, the bonus road's reverse preview and the saved position.
#include "track/terrain_controller.h"

#include <algorithm>
#include <cstdio>

#include "localisation/all_languages.h"
#include "platform/core/random.h"
#include "platform/object/engine.h"
#include "platform/time/time.h"
#include "widgets/ui_access.h"
#include "state/modules.h"
#include "track/create_pool_terrains.h"
#include "track/terrain_information.h"
#include "state/boundary.h"
#include "state/run_recorder.h"

namespace {
// Runs the track as a queue of pooled segments, oldest first, in listShowTerrain. ResetTerrain,
// SetNewScene and SetBonusScene fill it through AddNewTerrain; LateUpdate then slides the queue,
// drops the oldest segment once the stream has moved far enough, lays the next and adds the
// distance to the score. The sign of runFront sets the direction for laying, sliding and counting
// codes alike, so it has to be set before a segment is laid. Bind must come before the fillers,
// which use the pool and the origin counts it fetches.
void FormatRounded(float value, int minDigits, std::string& out) {
  char buf[32];
  // minDigits is a least width: 1234.4 at 7 gives 0001234, while a longer number keeps its digits.
  int n = std::snprintf(buf, sizeof buf, "%0*d", minDigits, zv::mathf::RoundToInt(value));
  out.assign(buf, static_cast<size_t>(n > 0 ? n : 0));
}
float SegmentZ(const zv::GameObject* segment) { return segment->transform.position().z; }
void MoveSegmentZ(zv::GameObject* segment, float dz) {
  zv::Vec3 p = segment->transform.position();
  p.z += dz;
  segment->transform.SetPosition(p);
}
float SegmentLength(const zv::GameObject* segment) {
  const TerrainInformation* info = SegmentInfo(segment);
  return info ? info->lengthTerrain : 0.0f;
}
}  // namespace

void FormatScoreLabel(float score, std::string& out) { FormatRounded(score, 7, out); }

TerrainInformation* SegmentInfo(const zv::GameObject* segment) {
  return segment ? segment->GetComponent<TerrainInformation>() : nullptr;
}

TerrainController::TerrainController() {
  // Invoke and CancelInvoke reach these two by name, so the texts here must match the ones passed
  // there.
  Method("UpdateSpeedMap", &TerrainController::UpdateSpeedMap);
  Method("UpdateSpeedBack", &TerrainController::UpdateSpeedBack);
  textScoreNow.reserve(16);
  textHighScoreNow.reserve(16);
}

void TerrainController::Bind() {
  if (zv::GameObject* pool = Modules::poolTerrains.get()) poolTerrains = pool->GetComponent<CreatePoolTerrains>();
  // Copies the counts as they stand now, so a call during a bonus road, which raises both by one,
  // would make the raised counts the origin.
  originMaxShowFront = maxShowTerrainFront;
  originMaxShowBack = maxShowTerrainBack;
}

void TerrainController::Start() { Bind(); }

const std::vector<std::string>* TerrainController::SceneCodes(int scene) const {
  const CreatePoolTerrains* pool = poolTerrains.get();
  if (!pool || scene < 0 || scene >= static_cast<int>(pool->listSceneTerrain.size())) return nullptr;
  return &pool->listSceneTerrain[scene].listTerrain;
}

const std::vector<zv::Ref<zv::GameObject>>* TerrainController::SceneInstances(int scene) const {
  const CreatePoolTerrains* pool = poolTerrains.get();
  if (!pool || scene < 0 || scene >= static_cast<int>(pool->listUseTerrain.size())) return nullptr;
  return &pool->listUseTerrain[scene].listTerrain;
}

// Picks the instance to lay for list position idx: the base there, or a hidden instance elsewhere
// in the scene that carries one of the base's variant codes. Saved codes come first and are used
// up one per forward call; once they run out the choice is random. idx must be a valid position.
zv::GameObject* TerrainController::ChooseInstance(int idx, const std::vector<zv::Ref<zv::GameObject>>& insts) {
  zv::GameObject* base = insts[idx].get();
  const TerrainInformation* info = SegmentInfo(base);
  if (runFront < 1 || !info) return base;
  int variant = -1;
  if (!listCodeTerrain.empty()) {
    // From "A12;B03", first is A12 and B03 stays for the next call. A saved code that is not among
    // the variants leaves variant at -1, which means the base.
    size_t cut = listCodeTerrain.find(';');
    std::string first = listCodeTerrain.substr(0, cut);
    if (!info->listTerrainRan.empty()) {
      auto it = std::find(info->listTerrainRan.begin(), info->listTerrainRan.end(), first);
      if (it != info->listTerrainRan.end()) variant = static_cast<int>(it - info->listTerrainRan.begin());
    }
    // The first saved code is used up whether it matched or not.
    listCodeTerrain = cut == std::string::npos ? std::string() : listCodeTerrain.substr(cut + 1);
  } else {
    int r = zv::Random::Percent();
    if (r < info->percentRan && !info->listTerrainRan.empty())
      variant = zv::Random::Range(0, static_cast<int>(info->listTerrainRan.size()));
  }
  if (variant < 0) return base;
  const std::string& code = info->listTerrainRan[variant];
  // An active instance is passed over, since moving it would pull a segment out of the track now
  // shown.
  auto matches = [&](int j) {
    zv::GameObject* go = insts[j].get();
    const TerrainInformation* vi = SegmentInfo(go);
    return vi && !go->activeSelf() && vi->codeTerrain == code;
  };
  int n = static_cast<int>(insts.size());
  // With idx 5 and 4 segments shown ahead, positions 0 to 4 are tried, then 9 onwards.
  for (int j = 0; j < idx && j < n; ++j)
    if (matches(j)) return insts[j].get();
  // The window that may be on screen is skipped.
  for (int j = maxShowTerrainFront + idx; j < n; ++j)
    if (matches(j)) return insts[j].get();
  return base;
}

void TerrainController::AddNewTerrain(bool handleSafe) {
  const std::vector<std::string>* codes = SceneCodes(indexScenesNow);
  const std::vector<zv::Ref<zv::GameObject>>* insts = SceneInstances(indexScenesNow);
  if (!codes || !insts || insts->empty()) return;
  int n = static_cast<int>(insts->size());
  if (runCodeTerrain >= n) {
    if (Modules::useBonus) return;  // a bonus road ends after its last segment
    runCodeTerrain = 0;
  }
  if (runCodeTerrain < 0) {
    // The reverse preview has reached the road's start: turn the stream forward.
    runCodeTerrain = static_cast<int>(listShowTerrain.size());
    // The oldest was dropped before this call, so with 5 shown the queue holds codes 3, 2, 1, 0.
    // Turned round it is 0 to 3, oldest first for forward running, and its size 4 is the next
    // code.
    std::reverse(listShowTerrain.begin(), listShowTerrain.end());
    // Stopped before the saved speed is put back, or a pending step would add 0.75 to it.
    CancelInvoke("UpdateSpeedBack");
    Modules::speedGame = oldSpeedGame;
    Modules::startBonusRoad = true;
    // Set before the nested call, which then lays the next code at the far end; the index is no
    // longer negative, so the call does not nest again.
    runFront = 1;
    AddNewTerrain(handleSafe);
    Boundary::Get().showMessageBonusRoad(2);
    return;
  }
  if (Modules::gameGuide == "YES" && runCodeTerrain >= maxShowTerrainFront) runCodeTerrain = 0;
  int idx = std::min(runCodeTerrain, n - 1);
  zv::GameObject* segment = ChooseInstance(idx, *insts);
  runCodeTerrain += runFront >= 1 ? 1 : -1;
  TerrainInformation* info = SegmentInfo(segment);
  if (!info) return;  // a missing template: the content check stops the start before this
  float z = pointCodeTerrain;
  if (!listShowTerrain.empty() && listShowTerrain.back()) {
    const zv::GameObject* last = listShowTerrain.back().get();
    // Positions are centres, so the step is half of both lengths: from 60 with length 30, a
    // segment of 20 goes to 85 forwards and to 35 in reverse.
    z = SegmentZ(last) + runFront * 0.5f * SegmentLength(last) + runFront * 0.5f * info->lengthTerrain;
  }
  segment->transform.SetPosition(zv::Vec3{0, 0, z});
  segment->SetActive(true);
  info->Restart(handleSafe);
  listShowTerrain.push_back(segment);
}

void TerrainController::HideShown() {
  for (const zv::Ref<zv::GameObject>& s : listShowTerrain)
    if (s) s->SetActive(false);
  listShowTerrain.clear();
}

void TerrainController::LateUpdate() {
  StatusGame status = Modules::statusGame;
  if (status == StatusGame::over && !Modules::runGameOverEffect) {
    // The track recedes a little from the crashed runner.
    if (!listShowTerrain.empty() && listShowTerrain.front()) {
      if (!Modules::getPointFirst) {
        Modules::getPointFirst = true;
        pointFirst = SegmentZ(listShowTerrain.front().get());
      }
      for (const zv::Ref<zv::GameObject>& s : listShowTerrain)
        if (s) MoveSegmentZ(s.get(), speedEffect);
      if (SegmentZ(listShowTerrain.front().get()) > pointFirst + distanEffect) Modules::runGameOverEffect = true;
    } else {
      Modules::runGameOverEffect = true;
    }
  }
  if (status != StatusGame::play && status != StatusGame::bonusEffect) return;
  if (Modules::panelBGEffectBonus && Modules::panelBGEffectBonus->activeInHierarchy() && !Modules::runAffterDownBonus)
    return;
  if (listShowTerrain.empty()) return;

  float step = numEditSpeed * Modules::speedGame * Modules::speedAddMoreUse * zv::Time::deltaTime;
  for (const zv::Ref<zv::GameObject>& s : listShowTerrain)
    if (s) MoveSegmentZ(s.get(), -runFront * step);

  // At most one segment is recycled per frame.
  zv::GameObject* oldest = listShowTerrain.front().get();
  if (runFront >= 1) {
    // A segment of length 30 is dropped at z -30: its far edge is then 15, the default
    // destanShowMore, behind the origin. A reference that is null counts as passed, so it cannot
    // block the queue.
    if (!oldest || SegmentZ(oldest) <= -0.5f * SegmentLength(oldest) - destanShowMore) {
      if (oldest) oldest->SetActive(false);
      listShowTerrain.erase(listShowTerrain.begin());
      AddNewTerrain(true);
    }
  } else {
    zv::GameObject* last = listShowTerrain.back().get();
    // In reverse new segments go on at the low end, so the last one is watched: once its centre
    // has risen to -destanShowMore, another is laid behind it.
    if (!last || SegmentZ(last) >= -destanShowMore) {
      if (oldest) oldest->SetActive(false);
      listShowTerrain.erase(listShowTerrain.begin());
      AddNewTerrain(true);
    }
  }
  if (Modules::gameGuide != "YES" && runFront >= 0) UpdateScore(step);
}

void TerrainController::UpdateScore(float step) {
  RunRecorder::AddDistance(step);
  Modules::scorePlayer += step * pointBySpeed * static_cast<float>(Modules::xPointPlayer);
  FormatScoreLabel(Modules::scorePlayer, textScoreNow);
  ui::SetText(Modules::textScorePlay, textScoreNow);
  zv::GameObject* panel = Modules::panelHighScoreNow.get();
  if (!panel || !panel->activeSelf()) return;
  if (Modules::scorePlayer < Modules::totalScoreNow) {
    FormatRounded(Modules::totalScoreNow - Modules::scorePlayer, 1, textHighScoreNow);
    ui::SetText(Modules::textHighScore, textHighScoreNow);
  } else {
    const zv::GameObject* avatar = Modules::GetChildGameObject(panel, "Avatar");
    const zv::Sprite* sprite = ui::ImageSprite(ui::ImageOf(avatar));
    int lang = Modules::indexLanguage;
    const std::vector<std::string>& row = AllLanguages::playHighScore;
    CreateEffectAvatar(sprite, lang >= 0 && lang < static_cast<int>(row.size()) ? row[lang] : std::string());
    // With the panel hidden the check above returns early, so the record effect is not started
    // again on the next frame.
    panel->SetActive(false);
  }
}

void TerrainController::CreateEffectAvatar(const zv::Sprite* newSprite, const std::string& newName) {
  if (zv::Time::time - oldTimeEffect < 0.2f) return;
  if (!effectAvatar) return;
  oldTimeEffect = zv::Time::time;
  zv::GameObject* effect = zv::Instantiate(effectAvatar.get(), zv::Vec3{0, 0, 0}, zv::Quat{});
  if (containEffectAvatar) effect->transform.SetParent(&containEffectAvatar->transform, false);
  ui::SetSprite(ui::ImageOf(Modules::GetChildGameObject(effect, "Avatar")), newSprite);
  ui::SetText(ui::LabelOf(Modules::GetChildGameObject(effect, "TextHighScore")), newName);
  zv::Destroy(effect, 1.0f);
}

void TerrainController::UpdateSpeedMap() {
  if (Modules::statusGame == StatusGame::play) {
    // Speed may run past the maximum by one step until the next call sets it back. That call does
    // not queue another; ResetTerrain starts the ramp afresh.
    if (Modules::speedGame > Modules::maxSpeedGame) {
      Modules::speedGame = Modules::maxSpeedGame;
      return;  // the ramp ends
    }
    Modules::speedGame += stepSpeedMove;
  }
  Invoke("UpdateSpeedMap", timeChangeSpeed);
}

void TerrainController::UpdateSpeedBack() {
  // From 0 this takes 14 calls: 13 reach 9.75, still under 10, and the last gives 10.5.
  Modules::speedGame += 0.75f;
  if (Modules::speedGame < 10.0f) Invoke("UpdateSpeedBack", 0.25f);
}

void TerrainController::SetNewScene(int indexScene) {
  if (Modules::panelFakeCity) Modules::panelFakeCity->SetActive(true);
  maxShowTerrainFront = originMaxShowFront;
  maxShowTerrainBack = originMaxShowBack;
  runFront = 1;
  HideShown();
  int previous = indexScenesNow;
  // A saved scene means a bonus road is ending; it wins over indexScene.
  if (oldIndexScenesNow != -1) {
    indexScenesNow = oldIndexScenesNow;
    oldIndexScenesNow = -1;
  } else {
    indexScenesNow = indexScene;
    if (indexScene < 0) {
      // Another normal scene than the current one; with no other one, the same.
      bool other = std::any_of(listIndexScenesNormal.begin(), listIndexScenesNormal.end(),
                               [previous](int s) { return s != previous; });
      if (listIndexScenesNormal.empty()) {
        indexScenesNow = previous;
      } else {
        // Draws until the scene differs; other is false when the list holds nothing but the
        // current scene, and then one draw ends the loop.
        do {
          indexScenesNow = listIndexScenesNormal[zv::Random::Range(0, static_cast<int>(listIndexScenesNormal.size()))];
        } while (other && indexScenesNow == previous);
      }
    }
  }
  pointCodeTerrain = 0;
  listCodeTerrain.clear();
  for (int i = 0; i < maxShowTerrainFront; ++i) AddNewTerrain(true);
}

void TerrainController::SetBonusScene() {
  if (Modules::panelFakeCity) Modules::panelFakeCity->SetActive(false);
  maxShowTerrainFront = originMaxShowFront + 1;
  maxShowTerrainBack = originMaxShowBack + 1;
  // Saved before being set to 0: the track stands still until UpdateSpeedBack starts, and
  // AddNewTerrain restores this speed at the turn.
  oldSpeedGame = Modules::speedGame;
  Modules::speedGame = 0;
  runFront = -1;
  HideShown();
  oldIndexScenesNow = indexScenesNow;
  if (!listIndexScenesBonus.empty())
    indexScenesNow = listIndexScenesBonus[zv::Random::Range(0, static_cast<int>(listIndexScenesBonus.size()))];
  pointCodeTerrain = 0;
  const std::vector<std::string>* codes = SceneCodes(indexScenesNow);
  runCodeTerrain = codes ? static_cast<int>(codes->size()) - 1 : 0;
  listCodeTerrain.clear();
  for (int i = 0; i < maxShowTerrainBack; ++i) AddNewTerrain(true);
  Invoke("UpdateSpeedBack", Modules::timeShowChest);
}

// Restarts the stream from the saved position in Modules. Both timers are cancelled first, or a
// second reset would leave two speed ramps running.
void TerrainController::ResetTerrain() {
  CancelInvoke("UpdateSpeedBack");
  CancelInvoke("UpdateSpeedMap");
  oldIndexScenesNow = -1;
  if (Modules::panelFakeCity) Modules::panelFakeCity->SetActive(true);
  maxShowTerrainFront = originMaxShowFront;
  maxShowTerrainBack = originMaxShowBack;
  indexScenesNow = Modules::indexTypeTerrain;
  runCodeTerrain = Modules::indexRunTerrain;
  pointCodeTerrain = Modules::pointRunTerrain;
  listCodeTerrain = Modules::listCodeTerrain;
  runFront = 1;
  HideShown();
  for (int i = 0; i < maxShowTerrainFront; ++i) AddNewTerrain(i != 0);
  Invoke("UpdateSpeedMap", timeChangeSpeed);
}

// Appends to listCodeTerrain, oldest segment first, so the caller clears it beforehand.
// ChooseInstance takes saved codes from the front, in the same order.
void TerrainController::GetListCodeTerrainNow() {
  for (const zv::Ref<zv::GameObject>& s : listShowTerrain) {
    const TerrainInformation* info = SegmentInfo(s.get());
    if (!info) continue;
    if (!listCodeTerrain.empty()) listCodeTerrain += ';';
    listCodeTerrain += info->codeTerrain;
  }
}

PointRunTerrain TerrainController::GetPointRunTerrain() {
  if (std::find(listIndexScenesNormal.begin(), listIndexScenesNormal.end(), indexScenesNow) == listIndexScenesNormal.end())
    return PointRunTerrain{};  // a bonus road is on screen
  PointRunTerrain p;
  p.x = static_cast<float>(indexScenesNow);
  p.w = Boundary::Get().groundNear();
  const std::vector<zv::Ref<zv::GameObject>>* insts = SceneInstances(indexScenesNow);
  int n = insts ? static_cast<int>(insts->size()) : 0;
  // runCodeTerrain is the next code, so the oldest shown lies maxShowTerrainFront before it,
  // wrapping round: next 2 with 4 shown and 20 codes gives -2, then 18.
  int y = runCodeTerrain - maxShowTerrainFront;
  if (y < 0) y += Modules::gameGuide == "YES" ? maxShowTerrainFront : n;
  p.y = static_cast<float>(y);
  listCodeTerrain.clear();
  if (listShowTerrain.size() < 2) {
    const zv::GameObject* first = listShowTerrain.empty() ? nullptr : listShowTerrain.front().get();
    if (first) {
      p.z = SegmentZ(first);
      if (const TerrainInformation* info = SegmentInfo(first)) listCodeTerrain = info->codeTerrain;
    }
    return p;
  }
  const zv::GameObject* first = listShowTerrain[0].get();
  const zv::GameObject* second = listShowTerrain[1].get();
  const TerrainInformation* fi = SegmentInfo(first);
  const TerrainInformation* si = SegmentInfo(second);
  int k = zv::mathf::RoundToInt(p.y);
  if (fi && fi->supportMenu) {
    // The second segment's near edge must be destanShowMore ahead: at length 30 and 15 that means
    // z 30 or more. Otherwise the exact z is dropped and the oldest segment is reported at 0.
    bool secondClean = si && (si->supportMenu || SegmentZ(second) >= 0.5f * si->lengthTerrain + destanShowMore);
    GetListCodeTerrainNow();
    if (secondClean) return PointRunTerrain{p.x, p.y, SegmentZ(first), p.w};
    return PointRunTerrain{p.x, static_cast<float>(k), 0, 0};
  }
  int found = -1;
  // The oldest segment has no menu support, so the nearest earlier one that has it is reported,
  // without saved codes. With no instances the loop starts at -1 and insts is not read.
  for (int i = std::min(k - 1, n - 1); i >= 0; --i) {
    const TerrainInformation* info = SegmentInfo((*insts)[i].get());
    if (info && info->supportMenu) {
      found = i;
      break;
    }
  }
  return PointRunTerrain{p.x, static_cast<float>(found), 0, 0};
}
