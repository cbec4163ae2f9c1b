// The short notice over a page, as drawn: the "reminders unavailable" text in
// the languages whose long lines used to spill or shrink, over the settings
// that turned reminders on, keeps all of its ink inside its box. A screenshot
// of each is kept for the eye.
#include <gtest/gtest.h>

#include "common/ui_probe.h"
#include "localisation/all_languages.h"
#include "widgets/ui_access.h"
#include "runflow/ads_link.h"
#include "state/modules.h"

namespace {

class NoticeScreenTest : public zvtest::WindowedBootTest {
 protected:
  void SetUp() override {
    WindowedBootTest::SetUp();
    if (!IsSkipped()) SkipGuide();
  }
};

TEST_F(NoticeScreenTest, TheRemindersNoticeHoldsItsTextInEveryLongLanguage) {
  constexpr int kRussian = 1, kGerman = 3, kSpanish = 4, kPortuguese = 5, kArabic = 6;
  for (int lang : {kRussian, kGerman, kSpanish, kPortuguese, kArabic}) {
    SCOPED_TRACE(AllLanguages::listLangShort[lang]);
    Relaunch();
    ChooseLanguage(lang);
    Click("ButtonSetting");
    Wait(0.6);
    ShowNotice(ui::Lang(AllLanguages::menuRemindersUnavailable));
    Wait(0.2);
    zv::GameObject* notice = zvtest::FindShown("NoticeNoVideo");
    ASSERT_NE(notice, nullptr);
    zv::Label* text = notice->transform.Find("Text")->gameObject()->GetComponent<zv::Label>();
    const zv::Rect box = zvtest::ScreenRect(notice), ink = zvtest::InkRect(*text);
    EXPECT_GT(ink.size().x, 0);
    EXPECT_TRUE(ink.min.x >= box.min.x && ink.max.x <= box.max.x && ink.min.y >= box.min.y && ink.max.y <= box.max.y)
        << "ink x " << ink.min.x << ".." << ink.max.x << " y " << ink.min.y << ".." << ink.max.y << ", box x "
        << box.min.x << ".." << box.max.x << " y " << box.min.y << ".." << box.max.y;
    zvtest::SaveShot(host, std::string("notice_reminders_") + AllLanguages::listLangShort[lang]);
  }
}

}  // namespace
