// The longest captions, drawn as a player sees them: each stays at a readable
// size (wrapping onto a second line, or in a wider button, rather than
// shrinking), and stays inside its button. Screenshots for the eye.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "common/ui_probe.h"
#include "platform/ui/graphic.h"
#include "platform/ui/text.h"
#include "state/modules.h"

namespace {

enum Lang { EN = 0, RU = 1, DE = 3, JP = 7 };

class LongLabelsTest : public zvtest::WindowedBootTest {
 protected:
  void SetUp() override {
    WindowedBootTest::SetUp();
    if (!IsSkipped()) SkipGuide();
  }
};

TEST_F(LongLabelsTest, LongCaptionsStayReadableInsideTheirButtons) {
  struct Case {
    Lang lang;
    std::vector<const char*> open;
    const char* button;
    const char* text;
    const char* shot;
    bool oneLine;  // a word that must not break
  };
  const Case cases[] = {
      {EN, {"ButtonRanking"}, "ButtonTopMultiplayer", "MULTIPLAYER", "long_en_rankings", true},
      {RU, {"ButtonRanking"}, "ButtonTopMultiplayer", "МУЛЬТИПЛЕЕР", "long_ru_rankings", true},
      {DE, {"ButtonSetting"}, "ButtonQuitGame", "SPIEL BEENDEN", "long_de_settings", false},
      {DE, {"ButtonShop"}, "ButtonBuyItem", "GEGENSTÄNDE KAUFEN", "long_de_shop", false},
      {JP, {}, "ButtonRanking", "ランキング", "long_jp_menu", true},
      {JP, {"ButtonShop"}, "ButtonRank", "順位", "long_jp_shop", true},
      {JP, {"ButtonHero"}, "ButtonRank", "順位", "long_jp_hero", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Relaunch();
    if (Modules::indexLanguage != c.lang) ChooseLanguage(c.lang);
    for (const char* press : c.open) {
      Click(press);
      Wait(0.6);
    }
    zv::GameObject* button = zvtest::FindShown(c.button);
    ASSERT_NE(button, nullptr);
    zv::GameObject* text = zvtest::FindShown("Text", button);
    ASSERT_NE(text, nullptr);
    zv::Label* label = text->GetComponent<zv::Label>();
    EXPECT_EQ(label->text, c.text);
    zvtest::SaveShot(host, c.shot);  // drawn by the renderer, which fits the label
    const float scale = static_cast<float>(window.width()) / 480.0f;
    EXPECT_GE(label->builtPixelSize(), static_cast<int>(std::lround(zv::kMinReadableFontSize * scale)));
    EXPECT_LT(static_cast<float>(label->image.height), 3.3f * static_cast<float>(label->builtPixelSize()))
        << "two lines at most";
    if (c.oneLine) {
      EXPECT_LT(static_cast<float>(label->image.height), 2.0f * static_cast<float>(label->builtPixelSize()))
          << "one word on one line";
    }
    const zv::Rect box = zvtest::ScreenRect(button);
    EXPECT_LE(static_cast<float>(label->image.width), box.size().x) << "inside its button";
  }
}

// The longest language name, in the picker as drawn: one line, its ink inside
// its entry.
TEST_F(LongLabelsTest, TheLongestLanguageNameStaysInsideItsPickerEntry) {
  Click("ButtonSetting");
  Wait(0.6);
  Click("ButtonLanguage");
  Wait(0.6);
  zv::GameObject* entry = zvtest::FindShown("ItemPT");
  ASSERT_NE(entry, nullptr);
  zv::Label* name = zvtest::FindShown("Name", entry)->GetComponent<zv::Label>();
  ASSERT_EQ(name->text, "Português (Brasil)");
  zvtest::SaveShot(host, "long_pt_picker");
  const zv::Rect box = zvtest::ScreenRect(entry), ink = zvtest::InkRect(*name);
  EXPECT_GT(ink.min.y, box.min.y + 4);
  EXPECT_LT(ink.max.y, box.max.y - 4);
  EXPECT_LT(ink.max.x, box.max.x);
  EXPECT_LT(static_cast<float>(name->image.height), 2.0f * static_cast<float>(name->builtPixelSize())) << "one line";
}

// The Japanese share dialog as drawn: its note breaks between words, so the
// line that holds "しよう！" holds all of it.
TEST_F(LongLabelsTest, TheJapaneseShareNoteKeepsItsLastWordWhole) {
  ChooseLanguage(JP);
  Click("ButtonShare");
  Wait(0.6);
  zv::GameObject* box = zvtest::FindShown("ShareFBBox");
  ASSERT_NE(box, nullptr);
  zvtest::SaveShot(host, "jp_share");
  std::vector<zv::Label*> labels;
  box->GetComponentsInChildren<zv::Label>(labels);
  int notes = 0;
  for (zv::Label* l : labels) {
    if (l->text.find("しよう！") == std::string::npos) continue;
    ++notes;
    // Drawn again with the word coloured, at the size and width the renderer used.
    zv::TextStyle style = l->Style(l->imagePixelsPerUnit, zvtest::ScreenRect(l->gameObject()).size().x / l->imagePixelsPerUnit);
    style.pixelSize = l->builtPixelSize();
    std::string marked = l->text;
    marked.replace(marked.find("しよう！"), std::string("しよう！").size(), "<color=red>しよう！</color>");
    zv::TextImage img, alone;
    ASSERT_TRUE(zv::TextRenderer::Get().Render(marked, style, img));
    style.wrapWidth = 0;
    ASSERT_TRUE(zv::TextRenderer::Get().Render("しよう！", style, alone));
    int top = img.height, bottom = -1;
    for (int y = 0; y < img.height; ++y)
      for (int x = 0; x < img.width; ++x) {
        const uint8_t* p = &img.rgba[(static_cast<size_t>(y) * img.width + x) * 4];
        if (p[3] > 128 && p[0] > 200 && p[1] < 60 && p[2] < 60) top = std::min(top, y), bottom = std::max(bottom, y);
      }
    ASSERT_GE(bottom, top);
    EXPECT_LE(bottom - top, alone.height) << "\"" << l->text << "\" splits its last word";
  }
  EXPECT_GT(notes, 0);
}

}  // namespace
