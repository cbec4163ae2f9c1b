// TerrainController: the track stream. Lays pooled segments end to end, slides
// them towards the runner, recycles the one that has passed, ramps the speed,
// counts the distance score, switches scenes, lays the bonus road in reverse and
// reports where the stream stands so the next run resumes there.
#pragma once
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/object/component.h"
#include "platform/object/game_object.h"
#include "platform/ui/sprite.h"

class CreatePoolTerrains;
class TerrainInformation;

// The saved stream position: scene, list position, z of the oldest segment and
// the runner's ground height.
struct PointRunTerrain {
  float x = 0, y = 0, z = 0, w = 0;
};

class TerrainController : public zv::ComponentT<TerrainController> {
 public:
  int indexScenesNow = 0;
  std::vector<int> listIndexScenesNormal;
  std::vector<int> listIndexScenesBonus;
  int maxShowTerrainFront = 4;
  int maxShowTerrainBack = 4;
  int originMaxShowFront = 4;
  int originMaxShowBack = 4;
  int runFront = 1;
  std::vector<zv::Ref<zv::GameObject>> listShowTerrain;
  int runCodeTerrain = 0;
  float pointCodeTerrain = 0;
  std::string listCodeTerrain;
  float numEditSpeed = 0.75f;
  float pointBySpeed = 1.0f;
  float timeChangeSpeed = 3.0f;
  float stepSpeedMove = 0.001f;
  float destanShowMore = 15.0f;
  zv::Ref<zv::GameObject> effectAvatar;
  zv::Ref<zv::GameObject> containEffectAvatar;
  zv::Ref<CreatePoolTerrains> poolTerrains;
  float oldSpeedGame = 1.0f;
  int oldIndexScenesNow = -1;
  float pointFirst = 0;
  float distanEffect = 3.0f;
  float speedEffect = 0.25f;
  float oldTimeEffect = 0;
  // The text last put on the score label (kept so no frame allocates for it).
  std::string textScoreNow;
  std::string textHighScoreNow;

  TerrainController();
  void Start() override;
  void LateUpdate() override;

  void AddNewTerrain(bool handleSafe);
  void ResetTerrain();
  void SetNewScene(int indexScene);
  void SetBonusScene();
  void UpdateSpeedMap();
  void UpdateSpeedBack();
  PointRunTerrain GetPointRunTerrain();
  void GetListCodeTerrainNow();
  void CreateEffectAvatar(const zv::Sprite* newSprite, const std::string& newName);

  // Fetches the pool and takes the origin copies of the shown counts (also done
  // when the component starts; scenes built by code may call it at once).
  void Bind();

 private:
  const std::vector<std::string>* SceneCodes(int scene) const;
  const std::vector<zv::Ref<zv::GameObject>>* SceneInstances(int scene) const;
  zv::GameObject* ChooseInstance(int idx, const std::vector<zv::Ref<zv::GameObject>>& insts);
  void HideShown();
  void UpdateScore(float step);
};

// The score label: rounded half to even, zero-padded to seven digits. Writes into
// `out` without allocating once it has room.
void FormatScoreLabel(float score, std::string& out);
// The segment's TerrainInformation, or nullptr.
TerrainInformation* SegmentInfo(const zv::GameObject* segment);
