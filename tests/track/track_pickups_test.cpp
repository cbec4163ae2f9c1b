// The pickups the track's segments carry wear the models of content/items: the
// coin in gold with its rim, floating 1 unit up and spinning, the power-ups inside
// their glowing ring.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "items_fixture.h"
#include "platform/anim/animation.h"
#include "platform/device/device.h"
#include "platform/render/mesh.h"
#include "platform/render/camera.h"
#include "track/segment_builder.h"
#include "track/track_content.h"

namespace {

class TrackPickupsTest : public itemstest::ItemsTest {};

std::set<uint32_t> MeshColors(const zv::GameObject* g) {
  std::set<uint32_t> out;
  const zv::MeshRenderer* r = g ? g->GetComponent<zv::MeshRenderer>() : nullptr;
  if (r && r->mesh) {
    for (const zv::Vertex& v : r->mesh->vertices) out.insert(v.color);
  }
  return out;
}

TEST_F(TrackPickupsTest, SegmentPickupsWearTheContentModels) {
  TrackContent content;
  std::string error;
  ASSERT_TRUE(LoadTrackContent(zv::Device::contentFolder() + "/track", content, error)) << error;
  SegmentBuilder builder(content);
  std::vector<zv::Ref<zv::GameObject>> templates;
  builder.BuildTemplates(nullptr, templates);
  ASSERT_FALSE(templates.empty());

  // One shown copy of every template, so the clips run.
  std::vector<ItemInformation*> items;
  for (const zv::Ref<zv::GameObject>& t : templates) {
    zv::GameObject* copy = zv::Instantiate(t.get());
    copy->SetActive(true);
    copy->GetComponentsInChildren(items, true);
  }
  Frames(30);  // half a turn of the clip's float
  std::set<TypeItems> seen;
  for (ItemInformation* item : items) {
    const TypeItems kind = item->typeItem;
    if (kind == TypeItems::missions || kind == TypeItems::challenge || kind == TypeItems::nextGate ||
        kind == TypeItems::startTunner || kind == TypeItems::endTunner)
      continue;  // set up later or invisible markers
    SCOPED_TRACE(kItemKindNames[static_cast<int>(kind)]);
    seen.insert(kind);
    const zv::Transform* holder = item->transform()->GetChild(0);
    ASSERT_NE(holder, nullptr);
    const zv::GameObject* spin = Modules::GetChildGameObject(holder->gameObject(), "Spin");
    ASSERT_NE(spin, nullptr) << "the content model";
    const zv::Animation* anim = spin->GetComponent<zv::Animation>();
    ASSERT_NE(anim, nullptr);
    EXPECT_TRUE(anim->isPlaying());
    // Floating between 1 and 1.15 units above where the pickup stands.
    const float up = spin->transform.position().y - item->transform()->position().y;
    EXPECT_GT(up, 0.01f) << "the float has started";
    EXPECT_LE(up, 0.16f);
    const bool power = kind != TypeItems::coin && kind != TypeItems::key && kind != TypeItems::trampoline &&
                       kind != TypeItems::mysteryBox && kind != TypeItems::balloon && kind != TypeItems::boxBonus;
    const zv::GameObject* ring = Modules::GetChildGameObject(holder->gameObject(), "Ring");
    EXPECT_EQ(ring != nullptr, power);
    if (ring) {
      EXPECT_GT(ring->GetComponent<zv::MeshRenderer>()->material->emission.r, 0.5f);
    }
    if (kind == TypeItems::coin) {
      const std::set<uint32_t> colors = MeshColors(spin);
      EXPECT_TRUE(colors.count(0xFF3DC8FFu)) << "gold #FFC83D";
      EXPECT_TRUE(colors.count(0xFF128AC9u)) << "rim #C98A12";
    }
  }
  EXPECT_TRUE(seen.count(TypeItems::coin));
  EXPECT_GE(seen.size(), 3u) << "coins and power-ups";
}

}  // namespace
