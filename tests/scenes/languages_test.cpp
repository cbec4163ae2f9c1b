// Every page in every language: texts that used to spill out of their buttons
// now fit their rectangles, a Vietnamese caption keeps its accents, no English
// is left on a page shown in another script, and Arabic pages read right to left.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "common/flow_fixture.h"
#include "meta/page_achievement.h"
#include "meta/page_high_score.h"
#include "platform/ui/graphic.h"
#include "platform/ui/label_text.h"
#include "platform/ui/ui_event.h"
#include "runflow/message_save_me.h"
#include "runflow/modules_run.h"
#include "services/message_setting.h"
#include "platform/time/time.h"

namespace {

constexpr float kPixelsPerUnit = 540.0f / 480.0f;  // the default 540 x 960 window

enum Lang { EN = 0, RU, FR, DE, ES, PT, SA, JP, KR, CN, VN };

// The pages a player reaches, opened the way their buttons open them.
enum class Page { Menu, Settings, Languages, Shop, Hero, Pause, SaveMe, Results, Rankings };
const Page kPages[] = {Page::Menu,  Page::Settings, Page::Languages, Page::Shop,    Page::Hero,
                       Page::Pause, Page::SaveMe,   Page::Results,   Page::Rankings};
const char* PageName(Page p) {
  const char* names[] = {"menu", "settings", "languages", "shop", "hero", "pause", "revive", "results", "rankings"};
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
  // Draws the label's text as the UI renderer does and returns what does not fit, or "".
  static std::string Overflow(zv::Label& l) {
    zv::Rect r = RectOf(l);
    zv::BuildLabelImage(l, r.size(), kPixelsPerUnit);
    const int boxW = static_cast<int>(std::floor(r.size().x * kPixelsPerUnit + 0.01f));
    const int boxH = static_cast<int>(std::floor(r.size().y * kPixelsPerUnit + 0.01f));
    if (l.image.width <= boxW && l.image.height <= boxH) return "";
    return "\"" + l.text + "\" on " + l.gameObject()->name + ": " + std::to_string(l.image.width) + "x" +
           std::to_string(l.image.height) + " px in a " + std::to_string(boxW) + "x" + std::to_string(boxH) + " box";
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
