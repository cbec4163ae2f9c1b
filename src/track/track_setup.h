// Standing the track up from its content: the pool and the stream on a camera, and a
// scene's sky and fog. The game builds its pool across the loading scene
// (scenes/world.cpp) and only shares the look; the developer views, which have no
// loading scene, build everything here in one go.
#pragma once
#include <memory>

#include "platform/object/game_object.h"
#include "platform/render/material.h"
#include "track/track_content.h"

class TerrainController;

// Every segment template of `content`, a "PoolTerrains" object holding the pool (also
// Modules::poolTerrains) and the stream added to `cam`, then the frames that fill the pool.
TerrainController* BuildTrackStream(const TrackContent& content, zv::GameObject* cam);

// The sky and the fog of scene `sceneIndex` on the render settings. Returns the sky
// material, nullptr when the scene's look is unknown (nothing is changed then).
std::shared_ptr<zv::Material> ApplySceneLook(const TrackContent& content, int sceneIndex);

// The look of the scene with the developer views' motion: the night light of a look
// whose lanterns glow, the sky turning on `cam` and the drifting curvature of the road.
void ApplySceneLookInMotion(const TrackContent& content, int sceneIndex, zv::GameObject* cam);
