// Builds the segment templates from the track content: one inactive scene object
// per template, with its ground, side dressing, obstacles (parts with their
// collision descriptions) and pickups, wired into its TerrainInformation.
#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/object/game_object.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "track/track_content.h"

class CreatePoolTerrains;
class TerrainController;

class SegmentBuilder {
 public:
  explicit SegmentBuilder(const TrackContent& content) : content_(content) {}
  // Meshes on (the game and the demo) or off (headless checks and benchmarks).
  bool withMeshes = true;

  // An inactive holder under `parent` with one template per segment, in content order.
  zv::GameObject* BuildTemplates(zv::Transform* parent, std::vector<zv::Ref<zv::GameObject>>& templates);
  zv::GameObject* Build(const TrackSegmentSpec& recipe, zv::Transform* parent);

 private:
  zv::GameObject* BuildObject(const TrackSegmentSpec& seg, const TrackObjectSpec& o, zv::Transform* parent,
                              const std::unordered_map<std::string, zv::GameObject*>& alternatives);
  zv::GameObject* BuildObstacle(const TrackObjectSpec& o, zv::Transform* parent);
  zv::GameObject* BuildPickup(const TrackObjectSpec& o, int itemKind, zv::Vec3 local, zv::Transform* parent);
  zv::GameObject* BuildCoinGroup(const TrackObjectSpec& o, zv::Transform* parent);
  zv::GameObject* Part(zv::Transform* parent, const char* name, zv::Vec3 centre, zv::Vec3 size, zv::Color color,
                       bool box = true);
  void BuildGround(const TrackSegmentSpec& seg, const TrackLook& look, zv::GameObject* root);
  void BuildSides(const TrackSegmentSpec& seg, const TrackLook& look, zv::GameObject* root);
  void AddMesh(zv::GameObject* go, std::shared_ptr<zv::Mesh> mesh, zv::Color tint = zv::Color{1, 1, 1, 1},
               bool emissive = false);
  std::shared_ptr<zv::Mesh> UnitBox(zv::Color c);
  std::shared_ptr<zv::Mesh> UnitWedge(zv::Color c);
  std::shared_ptr<zv::Material> Lit();

  const TrackContent& content_;
  std::unordered_map<uint64_t, std::shared_ptr<zv::Mesh>> meshes_;
  std::shared_ptr<zv::Material> lit_;
  std::unordered_map<uint32_t, std::shared_ptr<zv::Material>> glow_;
};

// Hands the templates and scene lists to the pool and the scene values to the
// stream controller (shown counts, speeds, margins, scene-index lists).
void ConfigureTrack(const TrackContent& content, const std::vector<zv::Ref<zv::GameObject>>& templates,
                    CreatePoolTerrains& pool, TerrainController* controller);
