// The segment's content registry and its reset, at once or spread over frames.
#include "track/terrain_information.h"

#include "state/modules.h"
#include "track/barrier_controller.h"
#include "track/item_information.h"

namespace {
// Collects a segment's obstacles, pickups and alternatives once in GetStart, together with their
// local positions, and puts them back whenever the segment is laid. Restart either resets
// everything in the same call or only sets the counters, after which Update works through the
// lists a few objects per frame. Both ways hide the alternatives first and show the displays
// afterwards.
void AppendChildren(const zv::GameObject* parent, std::vector<zv::Ref<zv::GameObject>>& out) {
  for (zv::Transform* child : parent->transform.children()) out.push_back(child->gameObject());
}
void AppendGroups(const zv::GameObject* parent, std::vector<zv::Ref<zv::GameObject>>& out) {
  for (zv::Transform* group : parent->transform.children()) AppendChildren(group->gameObject(), out);
}
}  // namespace

// Call once per segment, after its children exist: the object lists are appended to, so a second
// call would enter everything twice.
void TerrainInformation::GetStart() {
  if (containDisplays) AppendChildren(containDisplays.get(), listDisplays);
  if (containInsteads) AppendChildren(containInsteads.get(), listInsteads);
  // Coins sit one level deeper than other objects, in groups, so the coins themselves are
  // registered and not their groups.
  if (coinDisplays) AppendGroups(coinDisplays.get(), listDisplays);
  if (coinInsteads) AppendGroups(coinInsteads.get(), listInsteads);
  for (const zv::Ref<zv::GameObject>& ref : listObjectChilds) {
    zv::GameObject* go = ref.get();
    if (!go) continue;
    // An object with its own controller is registered itself. Anything else is taken as a plain
    // holder, and its children are registered.
    if (go->GetComponent<BarrierController>() || go->GetComponent<ItemInformation>())
      listDisplays.push_back(go);
    else
      AppendChildren(go, listDisplays);
  }
  listOriginPointDisplays.clear();
  listOriginPointInsteads.clear();
  // A missing object still gets an entry, since the reset methods use one index for both lists.
  for (const auto& d : listDisplays) listOriginPointDisplays.push_back(d ? d->transform.localPosition : zv::Vec3{});
  for (const auto& d : listInsteads) listOriginPointInsteads.push_back(d ? d->transform.localPosition : zv::Vec3{});
}

void TerrainInformation::ResetInstead(size_t i) {
  zv::GameObject* go = listInsteads[i].get();
  if (!go) return;
  go->transform.localPosition = listOriginPointInsteads[i];
  go->SetActive(false);
}

// Position and active state are restored before CallStart, so that the controller starts from the
// authored place.
void TerrainInformation::ResetDisplay(size_t i) {
  zv::GameObject* go = listDisplays[i].get();
  if (!go) return;
  go->transform.localPosition = listOriginPointDisplays[i];
  go->SetActive(true);
  if (BarrierController* b = go->GetComponent<BarrierController>())
    b->CallStart();
  else if (ItemInformation* item = go->GetComponent<ItemInformation>())
    item->CallStart();
}

void TerrainInformation::Restart(bool handleSafe) {
  if (objectTwoSide) objectTwoSide->SetActive(Modules::reducedEffect != 2);
  if (!handleSafe) {
    // Stops a spread reset still under way, which would otherwise go over the same objects again
    // in later frames.
    startReset = false;
    for (size_t i = 0; i < listInsteads.size(); ++i) ResetInstead(i);
    for (size_t i = 0; i < listDisplays.size(); ++i) ResetDisplay(i);
    return;
  }
  // Starting from zero also restarts an unfinished reset, so no object is left out.
  runReset = 0;
  typeReset = 0;
  startReset = true;
}

void TerrainInformation::Update() {
  // Each pass handles one object or one change of phase. With 12 alternatives, 25 displays and 10
  // passes per frame, the reset takes 12 + 1 + 25 + 1 = 39 passes, which is four frames.
  for (int step = 0; startReset && step < handelPerTime; ++step) {
    if (typeReset == 0) {
      if (runReset < static_cast<int>(listInsteads.size())) {
        ResetInstead(static_cast<size_t>(runReset++));
      } else {
        runReset = 0;
        typeReset = 1;
      }
    } else if (runReset < static_cast<int>(listDisplays.size())) {
      ResetDisplay(static_cast<size_t>(runReset++));
    } else {
      runReset = 0;
      typeReset = 0;
      startReset = false;
    }
  }
}
