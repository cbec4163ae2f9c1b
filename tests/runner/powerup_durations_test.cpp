// Power-ups end to end in a booted game: every timed power-up lasts its drawn whole
// seconds plus the 0.3 s close, from its start to the moment its flag clears and
// its panel is gone, at level 0 and at a higher level; the flights then drop the
// runner and give the track its speed back; the board under the runner is seen
// with its timer panel on the run screen; a board that takes a hit keeps taking
// front hits until its panel has closed.
#include <cmath>
#include <string>
#include <vector>

#include "common/boot_fixture.h"
#include "track/items_fixture.h"
#include "platform/object/engine.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/time/time.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "runflow/run_parts.h"
#include "runner/hero_controller.h"
#include "track/hero_items_content.h"
#include "state/modules.h"
#include "state/panel_show_use_item.h"
#include "track/terrain_controller.h"
#include "track/terrain_information.h"

namespace {

using zv::Vec3;

class PowerUpRunTest : public zvtest::GameBootTest {
 protected:
  // A returning player with boards, a head start and a score booster, every
  // power-up at `level`, as the shop would have saved them.
  void Returning(int level) {
    Modules::totalSkis = 5;
    Modules::totalHeadStart = 1;
    Modules::totalScoreBooster = 1;
    Modules::SaveSkis();
    Modules::SaveHeadStart();
    Modules::SaveScoreBooster();
    for (int* l : {&Modules::levelUpgradeSkis, &Modules::levelUpgradePower, &Modules::levelUpgradeMagnet,
                   &Modules::levelUpgradeRocket, &Modules::levelUpgradeXPoint, &Modules::levelUpgradeCable})
      *l = level;
    Modules::SaveLevelSkis();
    Modules::SaveLevelPower();
    Modules::SaveLevelMagnet();
    Modules::SaveLevelRocket();
    Modules::SaveLevelXPoint();
    Modules::SaveLevelCable();
    SkipGuide();
  }

  zv::GameObject* Hero() { return Modules::mainCharacter.get(); }
  Vec3 HeroAt() { return Hero()->transform.position(); }

  static PanelShowUseItem* Panel(TypeItems kind) { return itemstest::TimerPanel(kind); }

  // One frame on a road kept clear ahead: obstacles and pickups are cleared as
  // the revive clears them once they come within 150 units, but not the last
  // 10 units in front of the runner, where a test lays its own.
  void Step() {
    const Vec3 at = HeroAt();
    static std::vector<zv::Ref<zv::GameObject>> found;
    runparts::CollidersAround(at + Vec3{0, 0, 80}, 70, found);
    for (auto& g : found)
      if (g && g->transform.position().z > at.z + 10) runparts::ClearForRevive(g.get());
    host.Frames(1);
  }
  void Steps(double seconds) {
    for (int i = 0; i < std::lround(seconds / host.frameSeconds()); ++i) Step();
  }
  template <class Done>
  bool StepUntil(Done done, double seconds) {
    for (int i = 0; i < std::lround(seconds / host.frameSeconds()); ++i) {
      if (done()) return true;
      Step();
    }
    return done();
  }

  // The shown track segment the runner stands on: what it lays rides with it.
  zv::GameObject* SegmentUnderRunner() {
    TerrainController* track = Modules::myCamera ? Modules::myCamera->GetComponent<TerrainController>() : nullptr;
    if (!track) return nullptr;
    for (auto& s : track->listShowTerrain) {
      const TerrainInformation* info = s ? s->GetComponent<TerrainInformation>() : nullptr;
      if (info && std::fabs(s->transform.position().z - HeroAt().z) <= info->lengthTerrain / 2) return s.get();
    }
    return nullptr;
  }
  // A copy of a track object (a pickup template, an obstacle of the segments) laid
  // in the runner's lane, its near end `ahead` units in front of the runner, riding
  // with the track.
  zv::GameObject* Lay(const zv::GameObject* original, float ahead) {
    if (!original) return nullptr;
    zv::GameObject* segment = SegmentUnderRunner();
    zv::GameObject* copy = zv::Instantiate(original, segment ? &segment->transform : nullptr);
    copy->SetActive(true);
    const Vec3 at = HeroAt();
    copy->transform.SetPosition({at.x, std::max(at.y, 0.0f), at.z});
    std::vector<zv::Collider*> parts;
    copy->GetComponentsInChildren(parts);
    float nearEnd = at.z;
    for (const zv::Collider* part : parts) nearEnd = std::min(nearEnd, part->bounds().min().z);
    copy->transform.SetPosition({at.x, std::max(at.y, 0.0f), at.z + ahead + (at.z - nearEnd)});
    return copy;
  }
  zv::GameObject* LayPickup(const char* name) { return Lay(HeroItemsContent::Pickup(name), 1.0f); }
  // An obstacle of the track's own segments, found by its kind.
  static const zv::GameObject* TrackObstacle(const char* kind) {
    std::vector<zv::GameObject*> roots;
    zv::Engine::Get().persistentScene().GetRootObjects(roots);
    for (zv::GameObject* root : roots)
      if (const zv::GameObject* g = Modules::GetChildGameObject(root, kind)) return g;
    return nullptr;
  }
};

bool FlagOf(TypeItems kind) {
  switch (kind) {
    case TypeItems::hoverboard: return Modules::useSkis;
    case TypeItems::sneaker: return Modules::usePower;
    case TypeItems::magnet: return Modules::useMagnet;
    case TypeItems::xpoint: return Modules::useXPoint;
    case TypeItems::jetpack: return Modules::useRocket;
    case TypeItems::hoverbike: return Modules::useCable;
    default: return false;
  }
}

enum class Start { doubleTap, pickup, headStartButton };

struct TimedCase {
  const char* name;
  TypeItems kind;
  Start start;
  const char* pickup;
  zv::Vec2 baseSeconds;  // the duration pair at level 0
  bool flight;           // held at the top while its panel exists, then 0.2 s, then the fall
  const char* worn;      // the model the runner wears meanwhile
};

TEST_F(PowerUpRunTest, EveryTimedPowerUpLastsItsDrawnWholeSecondsAtLevelZeroAndTwo) {
  const TimedCase cases[] = {
      {"hoverboard", TypeItems::hoverboard, Start::doubleTap, nullptr, {10, 12}, false, "Skis"},
      {"sneakers", TypeItems::sneaker, Start::pickup, "sneaker", {5, 10}, false, "ShoeLeft"},
      {"magnet", TypeItems::magnet, Start::pickup, "magnet", {5, 10}, false, "Magnet"},
      {"multiplier", TypeItems::xpoint, Start::pickup, "xpoint", {5, 10}, false, nullptr},
      {"jetpack", TypeItems::jetpack, Start::pickup, "jetpack", {5, 10}, true, "Rocket"},
      {"hoverbike pickup", TypeItems::hoverbike, Start::pickup, "hoverbike", {5, 10}, true, "Cable"},
      {"head start", TypeItems::hoverbike, Start::headStartButton, nullptr, {5, 10}, true, "Cable"},
  };
  for (int level : {0, 2}) {
    SCOPED_TRACE("level " + std::to_string(level));
    Returning(level);
    Play();
    Steps(1.0);
    for (const TimedCase& c : cases) {
      SCOPED_TRACE(c.name);
      const int multiplierBefore = Modules::xPointPlayer;
      if (c.start == Start::doubleTap) {
        ASSERT_EQ(host.DoubleTap(), "");
      } else if (c.start == Start::pickup) {
        ASSERT_NE(LayPickup(c.pickup), nullptr);
      } else {
        // The head start unlocks once the runner has head room.
        ASSERT_TRUE(StepUntil([] { return Modules::allowUseHoverbike; }, 5));
        Click("PanelShowBuyItems");
        EXPECT_EQ(Modules::totalHeadStart, 0);
      }
      ASSERT_TRUE(StepUntil([&] { return FlagOf(c.kind); }, 1.0)) << "never started";
      const float started = zv::Time::time;
      Step();
      PanelShowUseItem* panel = Panel(c.kind);
      ASSERT_NE(panel, nullptr) << "no timer panel";
      const float drawn = static_cast<float>(panel->totalTime) * zv::Time::fixedDeltaTime;
      const float more = 3.0f * static_cast<float>(level);
      EXPECT_NEAR(drawn, std::round(drawn), 1e-3f) << "a whole number of seconds";
      EXPECT_GE(drawn, c.baseSeconds.x + more - 1e-3f);
      EXPECT_LE(drawn, c.baseSeconds.y + more + 1e-3f);
      if (c.worn) {
        const zv::GameObject* model = Modules::GetChildGameObject(Hero(), c.worn);
        EXPECT_TRUE(model && model->activeInHierarchy()) << c.worn << " not worn";
      }

      ASSERT_TRUE(StepUntil([&] { return !FlagOf(c.kind) && !Panel(c.kind); }, 40)) << "never ended";
      const float lasted = zv::Time::time - started;
      // Counting, the 0.3 s close, and for a flight the 0.2 s at the top before the fall.
      // Start and end are seen a frame late at most; a flight's hold counts frames.
      EXPECT_NEAR(lasted, drawn + 0.3f + (c.flight ? 0.2f : 0.0f), c.flight ? 0.07f : 0.04f);
      if (c.worn) {
        EXPECT_EQ(Modules::GetChildGameObject(Hero(), c.worn), nullptr) << c.worn << " still worn";
      }
      if (c.kind == TypeItems::xpoint) {
        EXPECT_EQ(Modules::xPointPlayer, multiplierBefore);
      }
      if (c.flight) {
        EXPECT_FLOAT_EQ(Modules::speedAddMoreUse, 1.0f);
        ASSERT_TRUE(StepUntil([&] { return HeroAt().y < 0.3f; }, 4.0)) << "still up at y " << HeroAt().y;
      }
      EXPECT_EQ(Modules::statusGame, StatusGame::play);
      Steps(1.0);
    }
    // The score booster is no timed power-up: its +1 holds for the rest of the run.
    const int before = Modules::xPointPlayer;
    Click("PanelShowBuyItems");
    Steps(15.0);
    EXPECT_EQ(Modules::xPointPlayer, before + 1);
    EXPECT_EQ(Panel(TypeItems::scoreBooster), nullptr);
  }
}

TEST_F(PowerUpRunTest, TheBoardRidesUnderTheRunnerWithItsTimerPanelOnTheRunScreen) {
  Returning(0);
  Play();
  Steps(1.0);
  // A magnet first: the board's panel stacks on the magnet's.
  ASSERT_NE(LayPickup("magnet"), nullptr);
  Steps(0.5);
  ASSERT_TRUE(Modules::useMagnet);
  ASSERT_EQ(host.DoubleTap(), "");
  Steps(0.5);
  ASSERT_TRUE(Modules::useSkis);
  zv::GameObject* board = Modules::GetChildGameObject(Hero(), "Skis");
  ASSERT_NE(board, nullptr);
  EXPECT_TRUE(board->activeInHierarchy());
  const zv::MeshRenderer* look = board->GetComponent<zv::MeshRenderer>();
  ASSERT_NE(look, nullptr);
  EXPECT_TRUE(look->isActiveAndEnabled());
  EXPECT_LE(board->transform.position().y, HeroAt().y + 0.3f) << "under the feet";
  EXPECT_NEAR(board->transform.position().x, HeroAt().x, 0.5f);
  EXPECT_NEAR(board->transform.position().z, HeroAt().z, 1.0f);

  PanelShowUseItem* panel = Panel(TypeItems::hoverboard);
  ASSERT_NE(panel, nullptr);
  zv::GameObject* shown = panel->gameObject();
  EXPECT_TRUE(shown->activeInHierarchy());
  zv::Rect onScreen;
  ASSERT_TRUE(shown->GetComponent<zv::RectTransform>()->WorldRect(onScreen));
  EXPECT_GE(onScreen.min.x, 0.0f);
  EXPECT_LE(onScreen.max.x, 480.0f);
  EXPECT_GE(onScreen.min.y, 0.0f);
  EXPECT_LE(onScreen.max.y, 800.0f);
  EXPECT_GT(onScreen.size().x, 60.0f);
  zv::GameObject* icon = Modules::GetChildGameObject(shown, "Icon");
  ASSERT_NE(icon, nullptr);
  ASSERT_FALSE(Modules::listIconItem.empty());
  EXPECT_NE(icon->GetComponent<zv::Image>()->sprite, nullptr);
  EXPECT_EQ(icon->GetComponent<zv::Image>()->sprite, Modules::listIconItem[0]);
  zv::GameObject* number = Modules::GetChildGameObject(shown, "Number");
  ASSERT_NE(number, nullptr);
  EXPECT_EQ(number->GetComponent<zv::Label>()->text, std::to_string(Modules::totalSkis)) << "boards left";
  // The bar runs down as the board's time passes.
  zv::Image* bar = panel->imgProgressBar.get();
  ASSERT_NE(bar, nullptr);
  const float early = bar->fillAmount;
  Steps(2.0);
  EXPECT_LT(bar->fillAmount, early);
  EXPECT_GT(bar->fillAmount, 0.0f);

  // The boost buttons hold the left column: both panels are in the right one, the
  // board's resting on the magnet's, and it drops into the lowest row when the
  // magnet's panel has gone.
  const PanelShowUseItem* magnet = Panel(TypeItems::magnet);
  ASSERT_NE(magnet, nullptr);
  EXPECT_EQ(magnet->numberSlot, 1);
  EXPECT_EQ(panel->numberSlot, 3);
  // Rows are 60 holder units (about 28 canvas units); resting bodies sit within a pixel.
  EXPECT_NEAR(magnet->transform()->localPosition.y, 0.0f, 2.0f);
  EXPECT_NEAR(shown->transform.localPosition.y, 60.0f, 2.0f);
  EXPECT_NEAR(shown->transform.localPosition.x, magnet->transform()->localPosition.x, 1.0f);
  ASSERT_TRUE(StepUntil([&] { return !Panel(TypeItems::magnet); }, 12));
  ASSERT_TRUE(Modules::useSkis);
  Steps(1.0);
  EXPECT_EQ(panel->numberSlot, 1);
  EXPECT_NEAR(shown->transform.localPosition.y, 0.0f, 2.0f);
}

struct AbsorbCase {
  const char* name;
  const char* obstacle;  // of the track's segments, laid in front of the board
  int distanceEnemy;     // 1: the stumble is the pursuer's catch
};

TEST_F(PowerUpRunTest, ABoardThatTookAHitTakesFrontHitsUntilItEndsAfterItsPanelCloses) {
  const AbsorbCase cases[] = {
      {"crash into a high barrier", "barrierHigh", 2},
      {"caught by the pursuer", "cones", 1},
  };
  Returning(0);
  for (const AbsorbCase& c : cases) {
    SCOPED_TRACE(c.name);
    if (Modules::statusGame != StatusGame::menu) Relaunch();
    Play();
    Steps(1.0);
    ASSERT_EQ(host.DoubleTap(), "");
    Steps(1.0);
    ASSERT_TRUE(Modules::useSkis);
    PanelShowUseItem* panel = Panel(TypeItems::hoverboard);
    ASSERT_NE(panel, nullptr);
    Modules::distanceEnemy = c.distanceEnemy;
    ASSERT_NE(Lay(TrackObstacle(c.obstacle), 6.0f), nullptr);
    // The board takes the hit: its panel is told to close.
    ASSERT_TRUE(StepUntil([&] { return !Panel(TypeItems::hoverboard) || panel->runTimeCool >= panel->totalTime; }, 3));
    const float hit = zv::Time::time;
    EXPECT_EQ(Modules::statusGame, StatusGame::play);
    EXPECT_TRUE(Modules::useSkis) << "the board ends with its panel, not at the hit";

    // A barrier met while the panel closes is taken by the board too.
    zv::GameObject* second = Lay(TrackObstacle("barrierHigh"), 2.5f);
    ASSERT_NE(second, nullptr);
    zv::Ref<zv::GameObject> secondRef(Modules::GetChildGameObject(second, "Board"));
    ASSERT_TRUE(StepUntil([] { return !Modules::useSkis; }, 1.0));
    EXPECT_NEAR(zv::Time::time - hit, zv::Time::fixedDeltaTime + 0.3f, 0.05f);
    EXPECT_EQ(Modules::statusGame, StatusGame::play) << "the second hit crashed the runner";
    EXPECT_TRUE(!secondRef || !secondRef->activeInHierarchy()) << "the board never met the second barrier";
    EXPECT_EQ(Panel(TypeItems::hoverboard), nullptr);
    EXPECT_EQ(Modules::GetChildGameObject(Hero(), "Skis"), nullptr);

    // Without the board the next barrier ends the run.
    Steps(0.5);
    ASSERT_NE(Lay(TrackObstacle("barrierHigh"), 6.0f), nullptr);
    EXPECT_TRUE(StepUntil([] { return Modules::statusGame == StatusGame::over; }, 3));
  }
}

}  // namespace
