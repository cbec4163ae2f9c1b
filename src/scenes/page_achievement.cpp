// The results and rankings page: after a run, the card with the player's
// character, the run's score and coins and the double-coins offer; the player's
// own line (name and its button, world rank, best run); four board tabs (each a
// scrolling list of lines filled from the score service, with its loading or
// offline line; the friends tab with the friend code and its add button), and
// the play, home and shop buttons.
#include "meta/effect_up_score.h"
#include "meta/page_widgets.h"
#include "meta/page_achievement.h"
#include "meta/page_main_game.h"
#include "platform/object/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/scroll.h"
#include "scenes/game_scenes.h"
#include "scenes/ui_build.h"
#include "widgets/arrive_in_turn.h"
#include "services/fb_controller.h"
#include "widgets/generic_components.h"

namespace scenes {

namespace {
// Lines built in advance for each board and reused by whatever fills it, so the four tabs hold 80
// between them. Code that fills a board must stay within view.rows, whatever the number of results
// it has.
constexpr int kBoardLines = 20;
constexpr float kLineHeight = 34;

// A board's scrolling lines inside a tab's list, below `topInset` units of it.
void BuildBoardLines(zv::Transform* list, float topInset, PageAchievement::BoardView& view) {
  zv::GameObject* scrollView = Stretched("ScrollBoard", list);
  scrollView->GetComponent<zv::RectTransform>()->Stretch(6, 6, 6, topInset + 6);
  scrollView->AddComponent<zv::Image>()->color = zv::Color{0, 0, 0, 0};
  zv::GameObject* content = AddVerticalScroll(scrollView, "Content", 3)->gameObject();
  content->AddComponent<ArriveInTurn>();  // a board's lines arrive one after another
  view.scroll = scrollView->GetComponent<zv::ScrollRect>();
  for (int i = 0; i < kBoardLines; ++i) {
    zv::GameObject* line = UIObject("Line" + std::to_string(i), &content->transform, {0.5f, 1}, {0, 0}, {420, kLineHeight});
    line->AddComponent<zv::LayoutElement>()->preferredHeight = kLineHeight;
    PageAchievement::BoardRow row;
    row.root = line;
    zv::Image* back = AddPanel(line, colors::kSecondary, "button_grey");
    back->raycastTarget = false;
    row.back = back;
    zv::Label* rank = AddLabel(UIObject("Rank", &line->transform, {0, 0.5f}, {22, 0}, {40, 30}), "", 18);
    row.rank = rank;
    zv::Image* face = AddIcon(UIObject("Avatar", &line->transform, {0, 0.5f}, {60, 0}, {28, 28}), "avatar");
    face->raycastTarget = false;
    row.avatar = face;
    row.name = AddLabel(UIObject("Name", &line->transform, {0, 0.5f}, {82, 0}, {220, 30}, {0, 0.5f}), "", 18,
                        zv::TextAlign::Left);
    row.score = AddLabel(UIObject("Score", &line->transform, {1, 0.5f}, {-10, 0}, {110, 30}, {1, 0.5f}), "", 18,
                         zv::TextAlign::Right);
    line->SetActive(false);
    view.rows.push_back(row);
  }
}
}  // namespace

void BuildPageAchievement(PageMainGame& page, zv::Transform* root) {
  zv::GameObject* container = Stretched("ContainAchievement", root);
  container->AddComponent<zv::Canvas>()->sortingOrder = 1;
  zv::GameObject* cam = zv::Engine::Get().CreateGameObject("MainCamera", &container->transform);
  PageAchievement* ranks = cam->AddComponent<PageAchievement>();
  zv::Transform* c = &container->transform;
  Stretched("Background", c)->AddComponent<zv::Image>()->color = zv::Color::Hex(0x1B2A4A);

  // Keys and coins owned, top.
  auto pill = [&](const char* name, const char* icon, float x) {
    zv::GameObject* p = UIObject(name, c, {0.5f, 1}, {x, -40}, {170, 52});
    AddPanel(p, colors::kPanel);
    AddIcon(UIObject("Icon", &p->transform, {0, 0.5f}, {28, 0}, {40, 40}), icon);
    zv::Label* l = ChildLabel("Number", &p->transform, "0", 28, zv::TextAlign::Right);
    l->gameObject()->GetComponent<zv::RectTransform>()->Stretch(50, 0, 12, 0);
    return l;
  };
  ranks->textKey = pill("PanelKey", "key", -100);
  ranks->textCoin = pill("PanelCoin", "coin", 100);

  // Results card: the player's character at the left, score and coins with
  // count-up, the double-coins offer.
  zv::GameObject* card = UIObject("PanelResult", c, {0.5f, 1}, {0, -200}, {440, 220});
  AddPanel(card, colors::kPanel);
  zv::Transform* k = &card->transform;
  zv::GameObject* hero = UIObject("HeroPicture", k, {0, 0}, {66, 108}, {124, 170});
  ranks->heroPicture = hero->AddComponent<zv::Image>();
  ranks->heroPicture->raycastTarget = false;
  ranks->textScore = AddLabel(UIObject("TextScore", k, {0.5f, 1}, {-30, -30}, {170, 40}), "SCORE", 26);
  zv::GameObject* score = UIObject("TextHighScore", k, {0.5f, 1}, {-30, -84}, {170, 64});
  zv::Label* scoreLabel = AddLabel(score, "0", 52);
  ranks->textHighScore = score->AddComponent<EffectUpScore>();
  ranks->textHighScore->myText = scoreLabel;
  AddIcon(UIObject("IconCoin", k, {0.5f, 1}, {82, -84}, {40, 40}), "coin");
  zv::GameObject* coins = UIObject("TextHighCoin", k, {0.5f, 1}, {156, -84}, {104, 64});
  zv::Label* coinLabel = AddLabel(coins, "0", 44);
  coinLabel->color = colors::kCoin;
  ranks->textHighCoin = coins->AddComponent<EffectUpScore>();
  ranks->textHighCoin->myText = coinLabel;
  zv::Label* doubleCaption = nullptr;
  zv::GameObject* doubleCoin = TextButton("ButtonDoubleCoin", k, {0.5f, 0}, {62, 48}, {292, 72}, "x2 COINS",
                                          colors::kGo, Bind(ranks, &PageAchievement::DoubleCoins), &doubleCaption);
  ranks->doubleCoin = doubleCoin->GetComponent<zv::Button>();
  ranks->doubleCoinImage = doubleCoin->GetComponent<zv::Image>();
  ranks->doubleCoinLabel = doubleCaption;
  ranks->textDoubleCoin = doubleCaption;

  // The player's own line: the name with its button, the world rank, the best run.
  zv::GameObject* own = UIObject("PanelOwnLine", c, {0.5f, 1}, {0, -350}, {440, 56});
  AddPanel(own, colors::kSecondary, "button_grey");
  zv::Transform* o = &own->transform;
  AddIcon(UIObject("Avatar", o, {0, 0.5f}, {30, 0}, {44, 44}), "avatar");
  ranks->fbName = AddLabel(UIObject("FbName", o, {0, 0.5f}, {58, 0}, {130, 40}, {0, 0.5f}), "You", 22,
                           zv::TextAlign::Left);
  zv::Label* nameCaption = nullptr;
  TextButton("ButtonEditName", o, {0, 0.5f}, {233, 0}, {86, 40}, "NAME", colors::kGo,
             Bind(ranks, &PageAchievement::ButtonEditName), &nameCaption);
  nameCaption->fontSize = 16;
  ranks->textEditName = nameCaption;
  // The player's world rank as the boards know it ("#7"), empty until there is one.
  zv::Label* rank = AddLabel(UIObject("FbIndex", o, {0, 0.5f}, {309, 0}, {60, 40}), "", 22);
  rank->color = colors::kCoin;
  ranks->fbIndex = rank;
  // Tall enough for Arabic's high line at this small size.
  ranks->textBestScore = AddLabel(UIObject("TextBestScore", o, {1, 0.5f}, {-12, 17}, {86, 24}, {1, 0.5f}), "BEST", 14,
                                  zv::TextAlign::Right);
  ranks->fbScore = AddLabel(UIObject("FbScore", o, {1, 0.5f}, {-12, -7}, {86, 32}, {1, 0.5f}), "0", 26,
                            zv::TextAlign::Right);
  // Opened from a menu the page leaves the run's card out: what is below it moves up.
  ranks->panelResult = card;
  ranks->belowResult.push_back(own);

  // Four board tabs under the player's line and their lists (no score service fills them).
  const char* tabNames[] = {"ButtonTopFriend", "ButtonTopCountry", "ButtonTopWorld", "ButtonTopMultiplayer"};
  const char* tabCaptions[] = {"FRIENDS", "COUNTRY", "WORLD", "ONLINE"};
  void (PageAchievement::*tabOps[])() = {&PageAchievement::ButtonTopFacebookClick,
                                         &PageAchievement::ButtonTopCountryClick,
                                         &PageAchievement::ButtonTopWorldClick,
                                         &PageAchievement::ButtonTopMultiplayerClick};
  ui::LabelRef* tabLabels[] = {&ranks->textTopFriendB, &ranks->textTopCountryB, &ranks->textTopWorldB,
                               &ranks->textTopMultiplayerB};
  zv::Ref<zv::GameObject>* lists[] = {&ranks->parentListFriend, &ranks->parentListCountry, &ranks->parentListWorld,
                                      &ranks->parentListMultiplayer};
  zv::Ref<zv::GameObject>* loadings[] = {&ranks->panelLoadingA, &ranks->panelLoadingC, &ranks->panelLoadingB,
                                         &ranks->panelLoadingD};
  ui::LabelRef* loadingTexts[] = {&ranks->textLoadingA, &ranks->textLoadingC, &ranks->textLoadingB,
                                  &ranks->textLoadingD};
  zv::Ref<ButtonStatus>* looks[] = {&ranks->lookTopFriend, &ranks->lookTopCountry, &ranks->lookTopWorld,
                                    &ranks->lookTopMultiplayer};
  PageAchievement::BoardView* views[] = {&ranks->boardFriend, &ranks->boardCountry, &ranks->boardWorld,
                                         &ranks->boardMultiplayer};
  zv::Ref<zv::GameObject>* contents[] = {nullptr, &ranks->panelTopCountry, &ranks->panelTopWorld,
                                         &ranks->panelTopMultiplayer};
  // The first three captions wrap onto two lines ("TOP FRIEND"); the last is one
  // long word in most languages ("MULTIPLAYER"), so its tab is the widest.
  const float tabWidths[] = {108, 108, 108, 136};
  float tabLeft = -236;
  for (int i = 0; i < 4; ++i) {
    zv::Label* caption = nullptr;
    zv::GameObject* tab = TextButton(tabNames[i], c, {0.5f, 1}, {tabLeft + tabWidths[i] / 2, -420},
                                     {tabWidths[i], kTouch}, tabCaptions[i], colors::kSecondary, Bind(ranks, tabOps[i]),
                                     &caption);
    tabLeft += tabWidths[i] + 4;
    caption->fontSize = 16;
    caption->gameObject()->GetComponent<zv::RectTransform>()->Stretch(5, 4, 5, 4);
    *tabLabels[i] = caption;
    // The friends list shows first, so its tab starts chosen.
    ranks->belowResult.push_back(tab);
    ButtonStatus* look = AddChoiceLook(tab, caption);
    look->ShowLook(i == 0);
    *looks[i] = look;
    // The list fills the height between the tabs and the bottom buttons (140 units
    // on the reference canvas, more on a tall phone).
    zv::GameObject* list = Stretched(std::string("List") + tabCaptions[i], c);
    list->GetComponent<zv::RectTransform>()->Stretch(20, 200, 20, 460);
    ranks->belowResult.push_back(list);
    AddPanel(list, colors::kPanel);
    zv::GameObject* loading = UIObject("PanelLoading", &list->transform, {0.5f, 0.5f}, {0, 0}, {300, 50});
    TextLoading* dots = loading->AddComponent<TextLoading>();
    zv::Label* loadingLabel = AddLabel(loading, "Loading", 26);
    dots->textLoading = loadingLabel;
    *loadingTexts[i] = loadingLabel;
    *loadings[i] = loading;
    // The friends tab keeps a line at its top for the friend code and its add button.
    const float top = i == 0 ? 42.0f : 0.0f;
    BuildBoardLines(&list->transform, top, *views[i]);
    views[i]->loading = loading;
    views[i]->status = loadingLabel;
    if (contents[i]) *contents[i] = Modules::GetChildGameObject(list, "ScrollBoard");
    loading->transform.SetAsLastSibling();  // over the (empty) lines
    if (i == 0) {
      zv::GameObject* codeLine = UIObject("FriendCodeLine", &list->transform, {0.5f, 1}, {0, -24}, {420, 40});
      ranks->friendCodeLine = codeLine;
      ranks->textFriendCode = AddLabel(UIObject("TextFriendCode", &codeLine->transform, {0, 0.5f}, {8, 0}, {290, 34},
                                                {0, 0.5f}),
                                       "", 18, zv::TextAlign::Left);
      zv::Label* addCaption = nullptr;
      TextButton("ButtonAddFriend", &codeLine->transform, {1, 0.5f}, {-58, 0}, {112, 36}, "ADD", colors::kGo,
                 Bind(ranks, &PageAchievement::ButtonAddFriend), &addCaption);
      addCaption->fontSize = 16;
      ranks->textAddFriend = addCaption;
    }
    list->SetActive(i == 0);
    *lists[i] = list;
  }
  ranks->panelFBLogin = ranks->panelLoadingA;

  zv::Label* caption = nullptr;
  TextButton("ButtonPlayAgain", c, {0.5f, 0}, {0, 130}, {240, 88}, "PLAY", colors::kGo,
             Bind(ranks, &PageAchievement::ButtonPlayClick), &caption);
  caption->fontSize = 36;
  ranks->textPlay = caption;
  IconButton("ButtonGoHome", c, {0, 0}, {60, 130}, {88, 88}, "home", colors::kSecondary,
             Bind(ranks, &PageAchievement::ButtonGoHomeClick));
  TextButton("ButtonShopRank", c, {1, 0}, {-60, 130}, {88, 88}, "SHOP", colors::kBuy,
             Bind(ranks, &PageAchievement::ButtonShopClick), &caption);
  caption->gameObject()->GetComponent<zv::RectTransform>()->Stretch(4, 4, 4, 4);  // "МАГАЗИН" at a readable size
  ranks->textShop = caption;
  ranks->textNoteBonus = AddLabel(UIObject("TextNoteBonus", c, {0.5f, 0}, {0, 44}, {440, 40}), "", 20);
  // The sign-in bonus needs a social account: without a sign-in provider it is not offered.
  ranks->textNoteBonus->gameObject()->SetActive(FbController::SignInAvailable());
  // A wide window shows the page in the middle over its background.
  PageInColumn(c);
  container->SetActive(false);
  page.containAchievement = container;
}

// Builds the shop page first, then the characters page, under the same root. BuildPageHero walks
// Modules::listHeroUse while it builds to collect one greeting per character, so that list has to
// be filled before this call; entries added later would get no greeting.
void BuildLaterPages(PageMainGame& page, zv::Transform* root) {
  BuildPageShop(page, root);
  BuildPageHero(page, root);
}

}  // namespace scenes
