// The shop page: key, coin and best-score counters, two tabs (single-use items,
// upgrades) each with a scrolling list of rows, and the home, play and rankings
// buttons. Every row: icon, title, a level bar or stock line and the button that
// opens it; an open row also shows its detail text and an orange buy button whose
// label holds the price that is charged. One row of a list is open at a time.
#include "meta/effect_up_score.h"
#include "meta/page_main_game.h"
#include "meta/page_shop_items.h"
#include "meta/shop_buy_item.h"
#include "meta/shop_down_item.h"
#include "meta/shop_upgrades.h"
#include "platform/object/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/scroll.h"
#include "scenes/game_scenes.h"
#include "scenes/ui_build.h"

namespace scenes {

namespace {

constexpr zv::Color kNoteColor = zv::Color::Hex(0xC9D6EE);
// A closed row shows its icon, title and stock line or level bar; an open one
// also its details and its buy button.
constexpr float kClosedRowHeight = 80;
constexpr float kItemOpenHeight = 190;  // the items' details run to five lines at the smallest size
constexpr float kUpgradeOpenHeight = 160;

struct SingleUseRow {
  int code;
  const char* name;
  const char* icon;
  const char* price;  // the label's text is the price charged
  ui::LabelRef PageShopItems::*title;
  ui::LabelRef PageShopItems::*note;
};
const SingleUseRow kSingleUse[] = {
    {2, "ItemHoverboard", "hoverboard", "300", &PageShopItems::textHoverboard, &PageShopItems::textHoverboardNote},
    {3, "ItemChestBox", "mysterybox", "500", &PageShopItems::textChestBox, &PageShopItems::textChestBoxNote},
    {4, "ItemHeadStart", "headstart", "2000", &PageShopItems::textHeadStart, &PageShopItems::textHeadStartNote},
    {5, "ItemScoreBooster", "scorebooster", "3000", &PageShopItems::textScoreBooster,
     &PageShopItems::textScoreBoosterNote},
};

struct UpgradeRow {
  int code;
  const char* name;
  const char* icon;
  ui::LabelRef PageShopItems::*title;
  ui::LabelRef PageShopItems::*note;
};
const UpgradeRow kUpgrades[] = {
    {0, "UpgradeJetpack", "jetpack", &PageShopItems::textJetpack, &PageShopItems::textJetpackNote},
    {1, "UpgradeSneaker", "sneakers", &PageShopItems::textSuperSneaker, &PageShopItems::textSuperSneakerNote},
    {2, "UpgradeMagnet", "magnet", &PageShopItems::textMagnet, &PageShopItems::textMagnetNote},
    {3, "UpgradeMultiplier", "multiplier", &PageShopItems::textMultiplier, &PageShopItems::textMultiplierNote},
    {4, "UpgradeHoverbike", "hoverbike", &PageShopItems::textHoverbike, &PageShopItems::textHoverbikeNote},
    {5, "UpgradeHoverboard", "hoverboard", &PageShopItems::textHoverboardU, &PageShopItems::textHoverboardUNote},
};

// A label anchored to the top left of a row's elements.
zv::Label* RowText(const char* name, zv::Transform* parent, float y, float height, float width,
                   const std::string& text, int size, bool outlined) {
  zv::GameObject* g = UIObject(name, parent, {0, 1}, {88, y}, {width, height}, {0, 1});
  zv::Label* label = AddLabel(g, text, size, zv::TextAlign::Left, outlined);
  if (!outlined) {
    label->bold = false;
    label->color = kNoteColor;
  }
  return label;
}

// A tab's list page: the full page area (so it can hold the bright copy of its
// own tab over the tab button), an optional heading and a scrolling list; returns the
// list's content, whose children are the rows.
zv::Transform* TabPanel(const char* name, zv::Transform* page, float tabX, ui::LabelRef& tabCopy,
                        ui::LabelRef* heading, zv::GameObject** panelOut) {
  zv::GameObject* panel = Stretched(name, page);
  // The bright copy of this tab marks it as the open one; taps pass to the tab below.
  zv::GameObject* mark = UIObject("TabOpen", &panel->transform, {0.5f, 1}, {tabX, -112}, {224, kTouch});
  AddPanel(mark, zv::Color{1, 1, 1, 1}, "button_green")->raycastTarget = false;
  tabCopy = ChildLabel("Text", &mark->transform, "", 24);
  if (heading) *heading = AddLabel(UIObject("Heading", &panel->transform, {0.5f, 1}, {0, -162}, {440, 32}), "", 24);

  zv::GameObject* view = Stretched("ScrollList", &panel->transform);
  view->GetComponent<zv::RectTransform>()->Stretch(10, 140, 10, heading ? 180 : 154);
  view->AddComponent<zv::Image>()->color = zv::Color{0, 0, 0, 0.18f};
  zv::GameObject* content = AddVerticalScroll(view, "ListItems", 6, 4)->gameObject();
  view->GetComponent<zv::ScrollRect>()->movementType = zv::ScrollMovement::Elastic;
  *panelOut = panel;
  return &content->transform;
}

// An expandable row with its panel, icon, title and detail, and the button that
// opens and closes it; returns its "AllElements" child. Everything is placed from
// the row's top, and the row clips what lies below its current height.
zv::Transform* Row(const char* name, zv::Transform* list, float openHeight, const char* icon, PageShopItems* shop,
                   ui::LabelRef PageShopItems::*title, ui::LabelRef PageShopItems::*note, zv::GameObject** rowOut) {
  zv::GameObject* row = UIObject(name, list, {0.5f, 1}, {0, 0}, {452, kClosedRowHeight}, {0.5f, 1});
  AddPanel(row, colors::kPanel);
  row->AddComponent<zv::LayoutElement>()->preferredHeight = kClosedRowHeight;
  row->AddComponent<zv::RectMask>();
  zv::Transform* all = &Stretched("AllElements", &row->transform)->transform;
  AddIcon(UIObject("Icon", all, {0, 1}, {44, -40}, {64, 64}), icon);
  shop->*title = RowText("TextTitle", all, -6, 30, 276, "", 22, true);
  shop->*note = RowText("TextDetail", all, -82, openHeight - kClosedRowHeight - 10, 220, "", 14, false);
  // The open/close button at the top right, its arrow pointing the way the row goes.
  zv::GameObject* down = UIObject("ButDown", all, {1, 1}, {-42, -40}, {kTouch, kTouch});
  AddButton(down, colors::kSecondary, nullptr);
  zv::GameObject* arrow = UIObject("Arrow", &down->transform, {0.5f, 0.5f}, {0, 0}, {36, 36});
  AddIcon(arrow, "arrow")->raycastTarget = false;
  ButtonDownItem* open = down->AddComponent<ButtonDownItem>();
  open->listItems = list->gameObject();
  open->myScrollrect = list->parent()->gameObject()->GetComponent<zv::ScrollRect>();
  open->minHeightItem = kClosedRowHeight;
  open->maxHeightItem = openHeight;
  open->arrow = arrow;
  down->GetComponent<zv::Button>()->AddListener(Bind(open, &ButtonDownItem::ButtonClick));
  *rowOut = row;
  return all;
}

// The orange buy button: the "BUY" caption, a coin and the price label.
zv::GameObject* BuyButton(zv::Transform* parent, PageShopItems* shop, const char* price, zv::Label** costOut) {
  zv::GameObject* button = UIObject("ButBuy", parent, {1, 1}, {-70, -120}, {120, 76});
  AddButton(button, colors::kBuy, nullptr);
  zv::GameObject* caption = UIObject("TextBuy", &button->transform, {0.5f, 1}, {0, -18}, {110, 26});
  shop->textBuy.push_back(AddLabel(caption, "BUY", 20));
  AddIcon(UIObject("IconCoin", &button->transform, {0.5f, 0}, {-36, 22}, {26, 26}), "coin");
  zv::GameObject* cost = UIObject("TextCost", &button->transform, {0.5f, 0}, {12, 22}, {86, 30});
  *costOut = AddLabel(cost, price, 22);
  return button;
}

}  // namespace

void BuildPageShop(PageMainGame& page, zv::Transform* root) {
  zv::GameObject* container = Stretched("ContainShopItem", root);
  container->AddComponent<zv::Canvas>()->sortingOrder = 1;
  zv::GameObject* cam = zv::Engine::Get().CreateGameObject("MainCamera", &container->transform);
  PageShopItems* shop = cam->AddComponent<PageShopItems>();
  zv::Transform* c = &container->transform;
  Stretched("Background", c)->AddComponent<zv::Image>()->color = zv::Color::Hex(0x1B2A4A);

  // Keys and coins owned at the sides, the best score between them.
  auto pill = [&](const char* name, const char* icon, float x) {
    zv::GameObject* p = UIObject(name, c, {0.5f, 1}, {x, -40}, {150, 52});
    AddPanel(p, colors::kPanel);
    AddIcon(UIObject("Icon", &p->transform, {0, 0.5f}, {28, 0}, {40, 40}), icon);
    zv::Label* l = ChildLabel("Number", &p->transform, "0", 26, zv::TextAlign::Right);
    l->gameObject()->GetComponent<zv::RectTransform>()->Stretch(50, 0, 12, 0);
    return l;
  };
  shop->textKey = pill("PanelKey", "key", -155);
  shop->textCoin = pill("PanelCoin", "coin", 155);
  shop->textBestScore = AddLabel(UIObject("TextBestScore", c, {0.5f, 1}, {0, -22}, {150, 22}), "BEST", 16);
  zv::GameObject* best = UIObject("TextHighScore", c, {0.5f, 1}, {0, -50}, {150, 40});
  zv::Label* bestLabel = AddLabel(best, "0", 30);
  bestLabel->color = colors::kCoin;
  shop->textHighScore = best->AddComponent<EffectUpScore>();
  shop->textHighScore->myText = bestLabel;

  // The two tabs; each list page draws a bright copy of its own tab above them.
  zv::Label* caption = nullptr;
  TextButton("ButtonBuyItem", c, {0.5f, 1}, {-114, -112}, {224, kTouch}, "BUY ITEMS", colors::kSecondary,
             Bind(shop, &PageShopItems::ButtonBuyItemClick), &caption);
  caption->fontSize = 24;
  shop->textBuyItemA = caption;
  TextButton("ButtonUpgrades", c, {0.5f, 1}, {114, -112}, {224, kTouch}, "UPGRADES", colors::kSecondary,
             Bind(shop, &PageShopItems::ButtonUpgradesClick), &caption);
  caption->fontSize = 24;
  shop->textUpgradeA = caption;

  zv::GameObject* buyPanel = nullptr;
  zv::Transform* items = TabPanel("PanelBuyItem", c, -114, shop->textBuyItemB, &shop->textSingleUse, &buyPanel);
  for (const SingleUseRow& r : kSingleUse) {
    zv::GameObject* row = nullptr;
    zv::Transform* all = Row(r.name, items, kItemOpenHeight, r.icon, shop, r.title, r.note, &row);
    // Wide enough for the longest note on one line, up to the open/close button.
    zv::Label* stock = RowText("TextTotal", all, -42, 24, 270, "", 18, true);
    stock->color = colors::kKey;
    BuyItemController* line = row->AddComponent<BuyItemController>();
    line->codeItem = r.code;
    line->textTotal = stock;
    shop->listSingleItems.push_back(row);
    zv::Label* cost = nullptr;
    zv::GameObject* button = BuyButton(all, shop, r.price, &cost);
    ButtonBuyItem* buy = button->AddComponent<ButtonBuyItem>();
    buy->codeItem = r.code;
    buy->textCost = cost;
    buy->textNote = stock;
    buy->textCoin = shop->textCoin;
    button->GetComponent<zv::Button>()->AddListener(Bind(buy, &ButtonBuyItem::ButtonClick));
  }

  zv::GameObject* upgradePanel = nullptr;
  zv::Transform* upgrades = TabPanel("PanelUpgrades", c, 114, shop->textUpgradeB, nullptr, &upgradePanel);
  for (const UpgradeRow& r : kUpgrades) {
    zv::GameObject* row = nullptr;
    zv::Transform* all = Row(r.name, upgrades, kUpgradeOpenHeight, r.icon, shop, r.title, r.note, &row);
    // The level bar: ten steps on a dark track; the error text takes its place.
    zv::GameObject* bar = UIObject("LevelBar", all, {0, 1}, {88, -48}, {236, 16}, {0, 1});
    bar->AddComponent<zv::Image>()->color = colors::kSecondary;  // the steps still to buy
    zv::GameObject* fillObject = Stretched("Fill", &bar->transform);
    zv::Image* fill = fillObject->AddComponent<zv::Image>();
    fill->fillAmount = 0;
    fill->color = colors::kGo;
    fill->type = zv::ImageType::Filled;
    fill->fillMethod = zv::FillMethod::Horizontal;
    fill->fillOrigin = 0;
    for (int i = 1; i < 10; ++i)
      UIObject("Step", &bar->transform, {0.1f * static_cast<float>(i), 0.5f}, {0, 0}, {2, 16})
          ->AddComponent<zv::Image>()
          ->color = colors::kOutline;
    zv::Label* note = RowText("TextNote", all, -42, 26, 236, "", 18, true);
    zv::Label* cost = nullptr;
    zv::GameObject* button = BuyButton(all, shop, "500", &cost);
    UpgradesController* level = row->AddComponent<UpgradesController>();
    level->codeItem = r.code;
    level->progressBox = fill;
    level->textCost = cost;
    level->textNote = note;
    ButtonUpgradesItem* buy = button->AddComponent<ButtonUpgradesItem>();
    buy->codeItem = r.code;
    buy->progressBox = bar;
    buy->textCost = cost;
    buy->textNote = note;
    buy->textCoin = shop->textCoin;
    button->GetComponent<zv::Button>()->AddListener(Bind(buy, &ButtonUpgradesItem::ButtonClick));
  }
  shop->panelBuyItem = buyPanel;
  shop->panelUpgrades = upgradePanel;
  upgradePanel->SetActive(false);  // the page opens on the single-use items

  // Home, play and rankings along the bottom.
  IconButton("ButtonGoHome", c, {0, 0}, {60, 76}, {88, 88}, "home", colors::kSecondary,
             Bind(shop, &PageShopItems::ButtonGoHomeClick));
  TextButton("ButtonPlay", c, {0.5f, 0}, {0, 76}, {240, 88}, "PLAY", colors::kGo,
             Bind(shop, &PageShopItems::ButtonPlayClick), &caption);
  caption->fontSize = 36;
  shop->textPlay = caption;
  TextButton("ButtonRank", c, {1, 0}, {-60, 76}, {88, 88}, "TOP", colors::kSecondary,
             Bind(shop, &PageShopItems::ButtonRankClick), &caption);
  shop->textTop = caption;
  caption->fontSize = 22;
  // The whole face for the caption: "ランキング" stays one readable line.
  caption->gameObject()->GetComponent<zv::RectTransform>()->Stretch(4, 4, 4, 4);
  // A wide window shows the page in the middle over its background.
  PageInColumn(c);
  container->SetActive(false);
  page.containShopItem = container;
}

}  // namespace scenes
