// The new-high-score page: a big count-up of the best score over a confetti burst;
// a tap anywhere moves on.
#include "meta/effect_up_score.h"
#include "meta/page_high_score.h"
#include "meta/page_main_game.h"
#include "scenes/game_scenes.h"
#include "platform/object/engine.h"
#include "platform/ui/canvas.h"
#include "scenes/ui_build.h"

namespace scenes {

void BuildPageHighScore(PageMainGame& page, zv::Transform* root) {
  zv::GameObject* container = Stretched("ContainHighScore", root);
  container->AddComponent<zv::Canvas>()->sortingOrder = 1;
  zv::GameObject* cam = zv::Engine::Get().CreateGameObject("MainCamera", &container->transform);
  PageHighScore* high = cam->AddComponent<PageHighScore>();
  zv::Transform* c = &container->transform;
  zv::GameObject* tap = Stretched("ButtonTapContinue", c);
  tap->AddComponent<zv::Image>()->color = zv::Color::Hex(0x1B2A4A);
  tap->AddComponent<zv::Button>()->AddListener(Bind(high, &PageHighScore::TapToContinue));
  // Confetti bursts from behind the score, drawn under every other part of the page.
  high->effectCelebrate = CelebrationBurst("EffectCelebrate", c, {0, 20});
  zv::GameObject* ribbon = UIObject("Ribbon", c, {0.5f, 0.5f}, {0, 180}, {440, 110});
  AddPanel(ribbon, colors::kBuy, "button_orange");
  high->textTitleHighScore = ChildLabel("TextTitleHighScore", &ribbon->transform, "NEW HIGH SCORE", 40);
  zv::GameObject* score = UIObject("TextHighScore", c, {0.5f, 0.5f}, {0, 20}, {440, 130});
  zv::Label* scoreLabel = AddLabel(score, "0", 96);
  scoreLabel->color = colors::kCoin;
  high->textHighScore = score->AddComponent<EffectUpScore>();
  high->textHighScore->myText = scoreLabel;
  // A slower, bigger count than the other pages' (1.2 s), for the occasion.
  high->textHighScore->timeEffect = 60;
  high->textHighScore->addSizeFont = 20;
  high->textTapToContinue = AddLabel(UIObject("TextTapToContinue", c, {0.5f, 0}, {0, 120}, {400, 50}), "", 30);
  container->SetActive(false);
  page.containHighScore = container;
}

}  // namespace scenes
