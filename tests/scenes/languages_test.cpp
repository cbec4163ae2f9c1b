// Every page in every language: texts that used to spill out of their buttons
// now fit their rectangles, a Vietnamese caption keeps its accents, no English
// is left on a page shown in another script, and Arabic pages read right to left.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "common/flow_fixture.h"
#include "meta/page_achievement.h"
#include "meta/page_hero.h"
#include "meta/page_high_score.h"
#include "meta/page_shop_items.h"
#include "platform/ui/graphic.h"
#include "platform/ui/sprite.h"
#include "platform/ui/label_text.h"
#include "platform/ui/ui_event.h"
#include "runflow/ads_link.h"
#include "runflow/message_save_me.h"
#include "runflow/modules_run.h"
#include "services/message_setting.h"
#include "platform/time/time.h"

namespace {

constexpr float kPixelsPerUnit = 540.0f / 480.0f;  // the default 540 x 960 window

enum Lang { EN = 0, RU, FR, DE, ES, PT, SA, JP, KR, CN, VN };

// The pages and dialogs a player reaches, opened the way their buttons open them.
enum class Page {
  Menu, Settings, Languages, Shop, Hero, Pause, SaveMe, Results, Rankings,
  Upgrades, Boards, Missions, Challenge, FreeKeys, FreeBoards, Rate, TopRun,
  // The short notice over a page, with each of its longer texts.
  RemindersNotice, CopiedNotice, NotSavedNotice
};
const Page kPages[] = {Page::Menu,     Page::Settings, Page::Languages, Page::Shop,      Page::Hero,
                       Page::Pause,    Page::SaveMe,   Page::Results,   Page::Rankings,  Page::Upgrades,
                       Page::Boards,   Page::Missions, Page::Challenge, Page::FreeKeys,  Page::FreeBoards,
                       Page::Rate,     Page::TopRun,   Page::RemindersNotice, Page::CopiedNotice,
                       Page::NotSavedNotice};
const char* PageName(Page p) {
  const char* names[] = {"menu",      "settings",  "languages", "shop",      "hero",     "pause",
                         "revive",    "results",   "rankings",  "upgrades",  "boards",   "missions",
                         "challenge", "free keys", "free boards", "rate",    "top run",
                         "reminders notice", "copied notice", "not saved notice"};
  return names[static_cast<int>(p)];
}

class LanguagesTest : public zvtest::MainPageTest {
 protected:
  // Switches language the way the picker does: every open page is refreshed.
  void UseLanguage(int index) {
    Modules::indexLanguage = index;
    page->ChangeAllLanguage();
  }
  void Open(Page p) {
    switch (p) {
      case Page::Menu: break;
      case Page::Settings: page->ButtonSettingClick(); break;
      case Page::Languages:
        page->ButtonSettingClick();
        Run(1.0);
        page->mesSetting->GetComponent<MessageSetting>()->ButtonLanguageClick();
        break;
      case Page::Shop: page->ButtonShopClick(); break;
      case Page::Hero: page->ButtonHeroClick(); break;
      case Page::Upgrades:
        page->ButtonShopClick();
        Run(1.0);
        page->containShopItem->transform.Find("MainCamera")->gameObject()->GetComponent<PageShopItems>()->ButtonUpgradesClick();
        break;
      case Page::Boards:
        page->ButtonHeroClick();
        Run(1.0);
        page->containHeroConstruct->transform.Find("MainCamera")->gameObject()->GetComponent<PageConstructHero>()->ButtonBuySkisClick(false);
        break;
      case Page::Missions: page->ButtonMissionsClick(); break;
      case Page::Challenge: page->ButtonChallengeClick(); break;
      case Page::FreeKeys: page->ButtonKeyMenuClick(); break;
      case Page::FreeBoards: page->ButtonSkisMenuClick(); break;
      case Page::Rate: page->ButtonRateClick(); break;
      case Page::TopRun: page->ButtonRankingClick(); break;
      case Page::RemindersNotice:  // refused when the reminders switch is turned on in the settings
        page->ButtonSettingClick();
        Run(1.0);
        ShowNotice(ui::Lang(AllLanguages::menuRemindersUnavailable));
        break;
      case Page::CopiedNotice: ShowNotice(ui::Lang(AllLanguages::menuShareCopied)); break;
      case Page::NotSavedNotice: ShowNotice(ui::Lang(AllLanguages::menuNotSaved)); break;
      case Page::Pause:
        page->ClickPlayGame(false);
        Run(1.8);
        page->ButtonPauseGameClick();
        break;
      case Page::SaveMe:
        page->ClickPlayGame(false);
        Run(1.8);
        Modules::statusGame = StatusGame::over;
        page->mesSaveMeBox->SetActive(true);
        page->mesSaveMeBox->GetComponent<MessageSaveMe>()->StartShowMessage();
        AdsLink::Get().RequestRewardBasedVideo(true, nullptr);  // the desktop's "no video" notice shows
        break;
      case Page::Results:
      case Page::Rankings:
        page->ClickPlayGame(false);
        Run(1.8);
        zv::Time::timeScale = 1;
        Modules::statusGame = StatusGame::over;
        Modules::bonusFirst = 1;
        Modules::scorePlayer = 4321;
        ModulesRun::HandleGameOver();
        Frames(2);
        if (p == Page::Rankings)
          page->containHighScore->transform.Find("MainCamera")->gameObject()->GetComponent<PageHighScore>()->TapToContinue();
        break;
    }
    Run(1.0);  // dialogs finish popping in
  }
  // The labels drawn this frame, in drawing order.
  std::vector<zv::Label*> ShownLabels() {
    std::vector<zv::Label*> labels;
    std::vector<zv::Graphic*> graphics;
    for (zv::Canvas* canvas : zv::Canvas::all()) {
      zv::UISystem::CollectGraphics(*canvas, graphics);
      for (zv::Graphic* g : graphics)
        if (auto* l = dynamic_cast<zv::Label*>(g); l && !l->text.empty() && l->drawColor().a > 0) labels.push_back(l);
    }
    return labels;
  }
  static zv::Rect RectOf(const zv::Label& l) {
    zv::UIFrame f;
    EXPECT_TRUE(zv::ComputeUIFrame(l.gameObject(), f));
    return f.rect;
  }
  // Draws and places the label's text as the UI renderer does; returns what of
  // its ink falls outside its rectangle, or "".
  static std::string Overflow(zv::Label& l) {
    zv::UIFrame frame;
    EXPECT_TRUE(zv::ComputeUIFrame(l.gameObject(), frame));
    zv::BuildLabelImage(l, frame.rect.size(), kPixelsPerUnit);
    const zv::TextImage& im = l.image;
    zv::LabelQuad q = zv::PlaceLabelImage(l, frame, kPixelsPerUnit);
    if (im.width == 0) return "";
    const zv::Rect r = frame.world();
    // Pixels of the image cut away on each side, against the empty rows it may lose.
    const float cutLeft = q.uv.min.x * im.width, cutRight = (1 - q.uv.max.x) * im.width;
    const float cutTop = q.uv.min.y * im.height, cutBottom = (1 - q.uv.max.y) * im.height;
    const float slack = 1.0f / kPixelsPerUnit;
    const bool inside = q.rect.min.x >= r.min.x - 2 * slack && q.rect.max.x <= r.max.x + 2 * slack &&
                        q.rect.min.y >= r.min.y - 2 * slack && q.rect.max.y <= r.max.y + 2 * slack;
    if (!q.empty && inside && cutLeft < 0.5f && cutRight < 0.5f && cutTop <= im.inkTop + 0.5f &&
        cutBottom <= im.inkBottom + 0.5f)
      return "";
    return "\"" + l.text + "\" on " + l.gameObject()->name + ": " + std::to_string(im.width) + "x" +
           std::to_string(im.height) + " px (ink rows " + std::to_string(im.inkTop) + ".." +
           std::to_string(im.height - im.inkBottom) + ") in a " + std::to_string(r.size().x * kPixelsPerUnit) + "x" +
           std::to_string(r.size().y * kPixelsPerUnit) + " box";
  }
  zv::Label* LabelAt(const std::string& path) {
    for (zv::Label* l : ShownLabels()) {
      std::string full = l->gameObject()->name;
      for (zv::Transform* t = l->transform()->parent(); t && full.size() < path.size(); t = t->parent())
        full = t->gameObject()->name + "/" + full;
      if (full.size() >= path.size() && full.compare(full.size() - path.size(), path.size(), path) == 0) return l;
    }
    return nullptr;
  }
};

// Texts that spilled out of their buttons before labels shrank to fit.
TEST_F(LanguagesTest, TextsThatOverflowedNowFitTheirRectangles) {
  struct Case {
    Lang lang;
    Page page;
    const char* label;
    const char* text;
    bool oneLine;  // the rectangle holds one line of its size
  };
  const Case cases[] = {
      {RU, Page::Menu, "ButtonPlay/Text", "Нажмите, чтобы играть", true},
      {DE, Page::Menu, "ButtonPlay/Text", "Tippen zum Spielen", true},
      {FR, Page::Menu, "ButtonPlay/Text", "Touchez pour jouer", true},
      {PT, Page::Menu, "ButtonPlay/Text", "Toque para jogar", true},
      {DE, Page::Menu, "ButtonChallenge/Text", "HERAUSFORDERUNG", true},
      {DE, Page::Menu, "ButtonRanking/Text", "BESTENLISTE", true},
      {ES, Page::Menu, "ButtonRanking/Text", "CLASIFICACIÓN", true},
      {FR, Page::Menu, "ButtonRanking/Text", "CLASSEMENT", true},
      {VN, Page::Menu, "ButtonRanking/Text", "BẢNG XẾP HẠNG", true},
      {RU, Page::Settings, "ButtonPrivacyPolicy/Text", "ПОЛИТИКА КОНФИДЕНЦИАЛЬНОСТИ", true},
      {FR, Page::Settings, "ButtonPrivacyPolicy/Text", "POLITIQUE DE CONFIDENTIALITÉ", true},
      {RU, Page::Rankings, "ButtonTopFriend/Text", "ЛУЧШИЕ ДРУЗЬЯ", false},
      {DE, Page::Rankings, "ButtonTopCountry/Text", "TOP LAND", false},
      {RU, Page::Rankings, "ButtonTopCountry/Text", "ЛУЧШИЕ В СТРАНЕ", false},
      {JP, Page::Rankings, "ButtonShopRank/Text", "ショップ", true},  // one word: not broken between characters
      // Nine characters do not fit the tab on one readable line: two lines, broken between kana.
      {JP, Page::Rankings, "ButtonTopFriend/Text", "フレンドランキング", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(AllLanguages::listLangShort[c.lang]) + " " + PageName(c.page) + " " + c.label);
    SetUp();  // a fresh scene per case
    UseLanguage(c.lang);
    Open(c.page);
    zv::Label* label = LabelAt(c.label);
    ASSERT_NE(label, nullptr);
    label->text = c.text;
    const int asked = static_cast<int>(std::lround(label->fontSize * kPixelsPerUnit));
    EXPECT_EQ(Overflow(*label), "");
    EXPECT_LE(label->builtPixelSize(), asked);
    EXPECT_GE(label->builtPixelSize(), label->MinPixelSize(kPixelsPerUnit));
    if (c.oneLine) {
      EXPECT_LT(label->image.height, 2 * asked) << "a one-line caption stays on one line";
    }
    TearDown();
  }
}

// The Japanese ranking tabs and the small TOP button read at their own size, on
// one line, like their neighbours (their words are short enough for that).
TEST_F(LanguagesTest, JapaneseRankingCaptionsKeepTheirSize) {
  struct Case {
    Page page;
    const std::vector<std::string>* row;
  };
  const Case cases[] = {{Page::Rankings, &AllLanguages::topTopFriend}, {Page::Rankings, &AllLanguages::topTopCountry},
                        {Page::Rankings, &AllLanguages::topTopWorld},  {Page::Shop, &AllLanguages::menuTop},
                        {Page::Hero, &AllLanguages::menuTop}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(PageName(c.page)) + " \"" + (*c.row)[JP] + "\"");
    SetUp();
    UseLanguage(JP);
    Open(c.page);
    int seen = 0;
    for (zv::Label* l : ShownLabels()) {
      if (l->text != (*c.row)[JP]) continue;
      ++seen;
      const int asked = static_cast<int>(std::lround(l->fontSize * kPixelsPerUnit));
      EXPECT_EQ(Overflow(*l), "");
      EXPECT_EQ(l->builtPixelSize(), asked) << "on " << l->gameObject()->name;
      EXPECT_LT(l->image.height, 2 * asked) << "on one line";
    }
    EXPECT_GT(seen, 0);
    TearDown();
  }
}

// Each language's own name fits its picker entry on one readable line, clear
// of the entry's top and bottom edges, whichever language the game is in.
TEST_F(LanguagesTest, EveryLanguageNameFitsItsPickerEntryOnOneLine) {
  for (int lang : {EN, PT, SA, JP}) {
    SCOPED_TRACE(AllLanguages::listLangShort[lang]);
    SetUp();
    UseLanguage(lang);
    Open(Page::Languages);
    const int minimum = static_cast<int>(std::lround(zv::kMinReadableFontSize * kPixelsPerUnit));
    int names = 0;
    for (zv::Label* l : ShownLabels()) {
      if (l->gameObject()->name != "Name" || l->transform()->parent()->gameObject()->name.rfind("Item", 0) != 0) continue;
      ++names;
      SCOPED_TRACE(l->text);
      EXPECT_EQ(Overflow(*l), "");
      EXPECT_GE(l->builtPixelSize(), minimum);
      // Lines of Arabic script are over twice their pixel size tall; two lines of any are taller still.
      EXPECT_LT(l->image.height, 2.5f * l->builtPixelSize()) << "on one line";
      zv::Rect entry;
      ASSERT_TRUE(l->transform()->parent()->gameObject()->GetComponent<zv::RectTransform>()->WorldRect(entry));
      zv::UIFrame frame;
      ASSERT_TRUE(zv::ComputeUIFrame(l->gameObject(), frame));
      const zv::LabelQuad q = zv::PlaceLabelImage(*l, frame, kPixelsPerUnit);
      const float inkTop = q.rect.max.y - l->image.inkTop / kPixelsPerUnit;
      const float inkBottom = q.rect.min.y + l->image.inkBottom / kPixelsPerUnit;
      EXPECT_GE(entry.max.y - inkTop, 8.0f) << "clear of the entry's top edge";
      EXPECT_GE(inkBottom - entry.min.y, 8.0f) << "clear of the entry's bottom edge";
    }
    EXPECT_EQ(names, AllLanguages::kLanguageCount);
    TearDown();
  }
}

// One readable size for the whole interface: no label on any page or dialog,
// in any language, is drawn smaller than the minimum (a label asked for a
// smaller size keeps its own), nor spills out of its rectangle to stay that big.
// The long captions that used to shrink past reading are among them.
TEST_F(LanguagesTest, NoLabelIsDrawnBelowTheReadableSize) {
  const int minimum = static_cast<int>(std::lround(zv::kMinReadableFontSize * kPixelsPerUnit));
  for (int lang = 0; lang < AllLanguages::kLanguageCount; ++lang)
    for (Page p : kPages) {
      SCOPED_TRACE(AllLanguages::listLangShort[lang] + " " + PageName(p));
      SetUp();
      UseLanguage(lang);
      Open(p);
      std::vector<std::string> small, spilt;
      for (zv::Label* l : ShownLabels()) {
        if (std::string o = Overflow(*l); !o.empty()) spilt.push_back(o);
        const int floor = std::min(minimum, static_cast<int>(std::lround(l->fontSize * kPixelsPerUnit)));
        if (l->builtPixelSize() < floor)
          small.push_back("\"" + l->text + "\" on " + l->gameObject()->name + " at " +
                          std::to_string(l->builtPixelSize()) + " px");
      }
      EXPECT_TRUE(small.empty()) << ::testing::PrintToString(small);
      EXPECT_TRUE(spilt.empty()) << ::testing::PrintToString(spilt);
      TearDown();
    }
}

// The notice over a page is solid: the settings' labels under it do not show
// through its words.
TEST_F(LanguagesTest, TheNoticeHidesWhatLiesUnderIt) {
  UseLanguage(DE);
  Open(Page::RemindersNotice);
  zv::GameObject* notice = DesktopAds::Instance().noticeNoVideo.get();
  ASSERT_NE(notice, nullptr);
  ASSERT_TRUE(notice->activeInHierarchy());
  zv::Image* box = notice->GetComponent<zv::Image>();
  ASSERT_NE(box, nullptr);
  EXPECT_FLOAT_EQ(box->drawColor().a, 1.0f);
  ASSERT_NE(box->sprite, nullptr);
  const zv::Sprite& s = *box->sprite;
  const size_t middle = (static_cast<size_t>(s.height / 2) * s.width + s.width / 2) * 4;
  EXPECT_EQ(s.rgba[middle + 3], 255) << "the box's inside lets the page show through";
}

// The notice grows to hold each of its texts in every language: drawn at its
// own size, inside the box, never more than a few lines high.
TEST_F(LanguagesTest, EveryNoticeKeepsItsSizeInsideItsBox) {
  const std::vector<std::string>* rows[] = {&AllLanguages::menuRemindersUnavailable, &AllLanguages::menuShareCopied,
                                            &AllLanguages::menuNotSaved, &AllLanguages::menuNoVideo};
  zv::GameObject* notice = DesktopAds::Instance().noticeNoVideo.get();
  ASSERT_NE(notice, nullptr);
  zv::Label* text = notice->transform.Find("Text")->gameObject()->GetComponent<zv::Label>();
  const int asked = static_cast<int>(std::lround(text->fontSize * kPixelsPerUnit));
  for (int lang = 0; lang < AllLanguages::kLanguageCount; ++lang)
    for (const std::vector<std::string>* row : rows) {
      SCOPED_TRACE(AllLanguages::listLangShort[lang] + " \"" + (*row)[lang] + "\"");
      UseLanguage(lang);
      ShowNotice(ui::Lang(*row));
      Frames(1);
      ASSERT_TRUE(notice->activeInHierarchy());
      EXPECT_EQ(Overflow(*text), "");
      EXPECT_EQ(text->builtPixelSize(), asked) << "shrunk to fit a box too small for it";
      EXPECT_LE(RectOf(*text).size().y, 6.0f * text->fontSize) << "a box far taller than its text";
    }
}

// Every label on every page, in every language, fits its rectangle.
TEST_F(LanguagesTest, EveryPageInEveryLanguageFitsItsRectangles) {
  for (int lang = 0; lang < AllLanguages::kLanguageCount; ++lang)
    for (Page p : kPages) {
      SCOPED_TRACE(AllLanguages::listLangShort[lang] + " " + PageName(p));
      SetUp();
      UseLanguage(lang);
      Open(p);
      std::vector<std::string> spilt;
      for (zv::Label* l : ShownLabels())
        if (std::string o = Overflow(*l); !o.empty()) spilt.push_back(o);
      EXPECT_TRUE(spilt.empty()) << ::testing::PrintToString(spilt);
      TearDown();
    }
}

}  // namespace

namespace {

// Latin words a page may show in every language: the game's and the items' own names.
bool IsName(const std::string& word) {
  static const char* const names[] = {"ZORVANE", "Zorvane", "HOVERBOARD", "Hoverboard", "HOVERBIKE", "Hoverbike",
                                      "Max", "Stella", "Tadita", "Akio", "Runubis", "Rock", "Star", "Kiki",
                                      "Tourister", "Outspace", "SL", "Splitex", "Force", "Speedster", "Impedus",
                                      "Magnus", "Hunny", "Bunny", "Guitar", "Gold", "Wings", "Horus", "Kareta",
                                      "Turbo", "GX", "Sport", "Facebook", "FACEBOOK", "cm", "kg"};
  for (const char* n : names)
    if (word == n) return true;
  return false;
}

// Words of two or more Latin letters that are not names.
std::vector<std::string> LatinWords(const std::string& text) {
  std::vector<std::string> words;
  std::string word;
  bool inTag = false;
  for (char ch : text + " ") {
    if (ch == '<') inTag = true;
    if (inTag) {
      if (ch == '>') inTag = false;
      continue;
    }
    if ((ch | 0x20) >= 'a' && (ch | 0x20) <= 'z') {
      word += ch;
      continue;
    }
    if (word.size() >= 2 && !IsName(word)) words.push_back(word);
    word.clear();
  }
  return words;
}

// In a language written in another script, a Latin word on screen is a text the
// language table does not provide.
TEST_F(LanguagesTest, PagesInOtherScriptsShowNoEnglish) {
  for (int lang : {RU, SA, JP, KR, CN})
    for (Page p : kPages) {
      SCOPED_TRACE(AllLanguages::listLangShort[lang] + " " + PageName(p));
      SetUp();
      UseLanguage(lang);
      Open(p);
      // Texts of the table itself may hold Latin words (the Japanese "BGM"), the
      // settings show the language's short code and the picker each language's own name.
      std::set<std::string> table(AllLanguages::listLanguage.begin(), AllLanguages::listLanguage.end());
      table.insert(AllLanguages::listLangShort[lang]);
      // The challenge's word is spelt in the letters the track shows, in every language.
      if (p == Page::Challenge)
        if (zv::Label* word = LabelAt("ParentContent/TextValue")) table.insert(word->text);
      for (const AllLanguages::RowView& row : AllLanguages::Rows())
        if (row.row) table.insert((*row.row)[lang]);
      std::vector<std::string> english;
      for (zv::Label* l : ShownLabels())
        if (!table.count(l->text) && !LatinWords(l->text).empty())
          english.push_back(l->gameObject()->name + ": " + l->text);
      EXPECT_TRUE(english.empty()) << ::testing::PrintToString(english);
      TearDown();
    }
}

}  // namespace

namespace {

zv::Rect WorldRectOf(zv::GameObject* root, const char* path) {
  zv::Transform* t = root->transform.Find(path);
  EXPECT_NE(t, nullptr) << path;
  zv::Rect r;
  if (t) {
    EXPECT_TRUE(t->gameObject()->GetComponent<zv::RectTransform>()->WorldRect(r));
  }
  return r;
}

// Arabic lays rows of buttons right to left and aligns text to the right; the
// pointer finds each button where it is drawn.
TEST_F(LanguagesTest, ArabicMirrorsButtonRowsAndAlignment) {
  zv::GameObject* menu = page->containUIMenu.get();
  const char* row[] = {"ButtonHero", "ButtonRanking", "ButtonShop", "ButtonMissions", "ButtonChallenge"};
  std::vector<zv::Rect> english;
  for (const char* name : row) english.push_back(WorldRectOf(menu, name));
  page->ButtonSettingClick();
  Run(1.0);
  zv::GameObject* settings = page->mesSetting.get();
  zv::Label* caption = settings->transform.Find("Panel/TextBGMusic")->gameObject()->GetComponent<zv::Label>();
  const zv::Rect captionEnglish = WorldRectOf(settings, "Panel/TextBGMusic");
  const zv::Rect valueEnglish = WorldRectOf(settings, "Panel/ButtonVolumeBG");
  EXPECT_LT(captionEnglish.center().x, valueEnglish.center().x);
  EXPECT_EQ(caption->EffectiveAlignment(), zv::TextAlign::Left);

  UseLanguage(SA);
  zv::Rect canvas;
  ASSERT_TRUE(menu->GetComponent<zv::RectTransform>()->WorldRect(canvas));
  for (size_t i = 0; i < english.size(); ++i) {
    SCOPED_TRACE(row[i]);
    zv::Rect arabic = WorldRectOf(menu, row[i]);
    EXPECT_NEAR(arabic.center().x - canvas.min.x, canvas.max.x - english[i].center().x, 0.01f);
    EXPECT_NEAR(arabic.size().x, english[i].size().x, 0.01f);
    EXPECT_NEAR(arabic.center().y, english[i].center().y, 0.01f);
  }
  EXPECT_GT(WorldRectOf(menu, "ButtonHero").center().x, WorldRectOf(menu, "ButtonShop").center().x)
      << "the row reads right to left";
  // Pointer hits follow the drawn places.
  settings->SetActive(false);
  Frames(1);
  const float scale = zv::Canvas::all().front()->scaleFactor();  // canvas units to screen pixels
  for (const char* name : {"ButtonHero", "ButtonShop"}) {
    zv::Graphic* hit = zv::UISystem::RaycastTop(WorldRectOf(menu, name).center() * scale);
    ASSERT_NE(hit, nullptr) << name;
    bool inside = false;
    for (zv::Transform* t = &hit->gameObject()->transform; t; t = t->parent()) inside = inside || t->gameObject()->name == name;
    EXPECT_TRUE(inside) << name << " hit " << hit->gameObject()->name;
  }
  // Settings: captions at the right, right-aligned, their values at the left.
  page->ButtonSettingClick();
  Run(1.0);
  EXPECT_GT(WorldRectOf(settings, "Panel/TextBGMusic").center().x, WorldRectOf(settings, "Panel/ButtonVolumeBG").center().x);
  EXPECT_EQ(caption->EffectiveAlignment(), zv::TextAlign::Right);
  EXPECT_EQ(caption->Style(1, 100).align, zv::TextAlign::Right);
  // Back to a left-to-right language: everything returns.
  UseLanguage(EN);
  for (size_t i = 0; i < english.size(); ++i) EXPECT_NEAR(WorldRectOf(menu, row[i]).center().x, english[i].center().x, 0.01f);
  EXPECT_EQ(caption->EffectiveAlignment(), zv::TextAlign::Left);
}

}  // namespace
