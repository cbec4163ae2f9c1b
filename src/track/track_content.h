// The sceneries as data: segment templates (obstacles, pickups, alternatives)
// and the scene lists, read from content/track/*.json and checked on load. A bad
// file is reported with its file, segment and field; nothing is half-loaded.
#pragma once
#include <string>
#include <vector>

#include "platform/core/math.h"

// Road geometry every template is authored against.
struct TrackGeometry {
  static constexpr float kLaneWidth = 5.0f;       // lanes at x = -5, 0, 5
  static constexpr float kRoadHalfWidth = 7.5f;   // 15 units wide
  static constexpr float kLowBarrierHeight = 1.2f;
  static constexpr float kHighBarrierGap = 1.6f;  // clear height under a roll barrier
  static constexpr float kTrainHeight = 4.2f;
  static constexpr float kTrainWidth = 3.6f;
  static constexpr float kPickupHeight = 1.0f;
  static constexpr float kAirHeight = 18.0f;      // air pickups for the flying power-ups
  static float LaneX(int lane) { return lane * kLaneWidth; }
};

// One authored object of a segment. `kind` says what the builder makes of it:
// obstacles  barrierLow, barrierHigh, train, ramp, wall, tunnel, gate, pole, cones, platform
// pickups    coins (a line of coins), item (one pickup of `item` kind)
struct TrackObjectSpec {
  std::string kind;
  std::string name;          // alternatives are referred to by name
  int lane = 0;              // -1, 0, 1 (wall: the side, -1 left or 1 right)
  float z = 0;               // centre along the segment, from its centre
  float length = 0;          // along z; 0 takes the kind's own length
  float y = 0;               // base height (pickups: height above the ground)
  int percentShow = 100;
  std::string other;         // name of the alternative shown when this one does not show
  // obstacles
  float speedMove = 0;       // per physics step at speed 1; negative comes towards the runner
  bool lights = false;       // warning lights (moving trains)
  bool horn = false;
  int percentPlay = 100;
  bool supportSkis = false;  // walls
  std::string falling;       // crash kind override: front, back, backScene, policeCatch
  // pickups
  std::string item;          // TypeItems name for kind item
  int count = 1;             // coins in the line
  float spacing = 3.0f;      // between coins
  float arc = 0;             // peak height of a coin arc over a jump (0: flat on the ground)
  bool air = false;          // hangs in the air for the flying power-ups (heightItem)
};

struct TrackSegmentSpec {
  std::string file;          // where it was read, for messages
  std::string code;
  std::string look;          // the scenery style of its side dressing
  float length = 30.0f;
  bool supportMenu = true;
  int percentRan = 0;
  std::vector<std::string> variants;
  bool raised = false;       // bonus road: raised tiles instead of a street
  std::vector<float> collapse;  // bonus road: z of tiles that give way (centre, along z)
  std::vector<TrackObjectSpec> objects;   // display objects
  std::vector<TrackObjectSpec> insteads;  // alternatives, hidden unless an object shows one
  std::vector<TrackObjectSpec> coins;     // coin groups shown by default (kind coins or item)
  std::vector<TrackObjectSpec> coinInsteads;
};

// The look of one scenery: ground, sky and the colours of its side dressing.
struct TrackLook {
  std::string name;
  zv::Color ground, groundLine, skyTop, skyHorizon, fog, sideA, sideB, accent;
  bool emissiveAccent = false;  // lanterns that glow at night
};

struct TrackSceneSpec {
  std::string name;
  std::string look;
  bool bonus = false;
  std::vector<std::string> codes;
};

struct TrackContent {
  std::vector<TrackLook> looks;
  std::vector<TrackSegmentSpec> segments;
  std::vector<TrackSceneSpec> scenes;
  // Controller settings from the scenery file.
  int maxShowTerrainFront = 4;
  int maxShowTerrainBack = 4;
  float numEditSpeed = 30.0f;
  float pointBySpeed = 0.1f;
  float timeChangeSpeed = 3.0f;
  float stepSpeedMove = 0.001f;
  float destanShowMore = 15.0f;

  const TrackSegmentSpec* FindSegment(const std::string& code) const;
  const TrackLook* FindLook(const std::string& name) const;
  std::vector<int> NormalSceneIndices() const;
  std::vector<int> BonusSceneIndices() const;
};

// Reads every content file of the folder (sceneries.json and segments_*.json).
// On an error returns false with a message naming the file, the segment and the field.
bool LoadTrackContent(const std::string& folder, TrackContent& out, std::string& error);
// The same checks on texts already read, keyed by file name (tests, tools).
bool ParseTrackContent(const std::vector<std::pair<std::string, std::string>>& files, TrackContent& out,
                       std::string& error);

// Pickup kinds by name, in the order of TypeItems (the index is the enum value).
inline constexpr int kItemKindCount = 20;
inline constexpr const char* kItemKindNames[kItemKindCount] = {
    "coin",      "key",      "sneaker",    "magnet",    "jetpack",   "trampoline", "xpoint",
    "hoverboard", "scoreBooster", "headStart", "mysteryBox", "hoverbike", "balloon", "missions",
    "challenge", "nextGate", "roadBonus",  "boxBonus",  "startTunner", "endTunner"};
// -1 for an unknown name.
int ItemKindIndex(const std::string& name);

// Obstacle kinds and pickup kinds the content may name.
bool IsObstacleKind(const std::string& kind);
bool IsPickupKind(const std::string& kind);
// Default length along z of a kind.
float DefaultLength(const std::string& kind);
