// The boost buttons on their 2D bodies: when one is used up it closes, and the
// other comes to rest in the lowest place (or stays there when it already is).
#include <gtest/gtest.h>

#include <cmath>

#include "meta/button_item_buy.h"
#include "meta/flow_fixture.h"
#include "meta/page_main_game.h"
#include "platform/input/input.h"
#include "platform/panels2d/body2d.h"
#include "runflow/modules_run.h"
#include "scenes/game_scenes.h"

namespace {

class BoostStackTest : public zvtest::MainPageTest {
 protected:
  ButtonItemBuy* Find(const std::string& code) const {
    for (zv::Transform* c : page->containButtonBuy->transform.children())
      if (!c->gameObject()->destroyed())
        if (auto* b = c->gameObject()->GetComponent<ButtonItemBuy>(); b && b->codeItem == code) return b;
    return nullptr;
  }
};

struct CloseCase {
  const char* used;  // the button whose last use closes it
  const char* kept;  // the other button
  float keptStartY;
};

TEST_F(BoostStackTest, TheOtherButtonComesToRestInTheLowestPlace) {
  const CloseCase cases[] = {
      {"headStart", "scoreBooster", 120},  // the lower one goes: the upper drops
      {"scoreBooster", "headStart", 0},    // the upper one goes: the lower stays
  };
  for (const CloseCase& c : cases) {
    SCOPED_TRACE(c.used);
    Modules::totalHeadStart = 1;
    Modules::totalScoreBooster = 1;
    Modules::statusGame = StatusGame::over;
    page->ResetGame();
    Frames(1);
    page->ClickPlayGame(false);
    Run(3.0);  // play transition and the runner's intro
    ASSERT_EQ(Modules::statusGame, StatusGame::play);
    ASSERT_NE(Find(c.used), nullptr);
    ASSERT_NE(Find(c.kept), nullptr);
    EXPECT_FLOAT_EQ(Find(c.kept)->transform()->localPosition.y, c.keptStartY);
    // Resting buttons do not drift while both are shown.
    Run(1.0);
    EXPECT_NEAR(Find(c.kept)->transform()->localPosition.y, c.keptStartY, 0.5f);

    ModulesRun::SetAllowHoverbike(true);
    Find(c.used)->ClickButton();
    Run(2.0);  // the closing animation, then the drop
    EXPECT_EQ(Find(c.used), nullptr) << "the used-up button is gone";
    ButtonItemBuy* kept = Find(c.kept);
    ASSERT_NE(kept, nullptr);
    EXPECT_NEAR(kept->transform()->localPosition.y, 0.0f, 1.0f);
    EXPECT_NEAR(kept->transform()->localPosition.x, 0.0f, 1.0f);
    zv::Body2D* body = kept->GetComponent<zv::Body2D>();
    ASSERT_NE(body, nullptr);
    EXPECT_LT(std::fabs(body->velocity().y), 1.0f) << "at rest, not passing through the floor";
  }
}

}  // namespace
