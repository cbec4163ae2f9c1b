// The game world both scenes share: the track content and segment templates with
// the segment pool (built in the loading scene, kept for the whole process), the
// character and board templates.
#pragma once
#include <string>

#include "platform/object/game_object.h"

class TerrainController;
struct TrackContent;
class HighItemsController;
struct BarrierFacts;

namespace scenes {

// Loads the track and character content and builds the templates and the pool
// under `persistent` (an object that survives scene changes). False with a
// message naming the file when content is refused; the game then runs without it.
bool BuildWorldContent(zv::GameObject* persistent, zv::GameObject* pool, std::string& error);
// The coins and power-ups in the air during flights, with their effect pools, on
// the pool object that survives scene changes (kept when it is already there).
constexpr float kAirLineHeight = 21.0f;
constexpr int kAirCoins = 40;
HighItemsController* BuildAirLine(zv::GameObject* pool);
// Sets up the track stream on the main scene's camera from the loaded content and
// the scenery's sky and fog.
void ConfigureStream(TerrainController& stream);
// The track content BuildWorldContent loaded (nullptr before or when it was refused).
const TrackContent* WorldTrackContent();
// The distance behind the track (skyline, sky life) for every scenery look, on the
// camera that carries `stream`, following the stream's scenery.
void BuildWorldDistance(zv::GameObject* cam, TerrainController& stream);
// The runner's view of an obstacle part, from its BarrierInformation: false when it has none.
bool ReadBarrier(const zv::GameObject* g, BarrierFacts& out);

}  // namespace scenes
