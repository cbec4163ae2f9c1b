// The missions and challenge dialogs tell the rule the game plays by: their
// progress counts within one run (the run's reset starts it again), so in every
// language the explanation asks for it in a single run, not "during your runs".
// The dialogs are opened from the booted menu in each language, as a player does.
#include <gtest/gtest.h>

#include <vector>

#include "common/boot_fixture.h"
#include "common/ui_probe.h"
#include "localisation/all_languages.h"
#include "meta/button_language.h"
#include "platform/ui/graphic.h"
#include "platform/ui/widgets.h"
#include "state/modules.h"

namespace {

class OneRunTextsTest : public zvtest::GameBootTest {
 protected:
  void SetUp() override {
    GameBootTest::SetUp();
    SkipGuide();
  }
  void ChooseLanguage(int lang) {
    Click("ButtonSetting");
    Wait(0.6);
    Click("ButtonLanguage");
    Wait(0.6);
    zv::GameObject* picker = zvtest::FindShown("ListLanguageBox");
    ASSERT_NE(picker, nullptr);
    std::vector<ButtonLanguage*> entries;
    picker->GetComponentsInChildren<ButtonLanguage>(entries);
    for (ButtonLanguage* e : entries)
      if (e->indexLang == lang) e->GetComponent<zv::Button>()->Click();
    Wait(0.6);
    ASSERT_EQ(Modules::indexLanguage, lang);
  }
  std::string NoteOf(const char* button, const char* dialog) {
    Relaunch();
    Click(button);
    Wait(0.6);
    zv::GameObject* note = zvtest::FindShown("TextNote", zvtest::FindShown(dialog));
    EXPECT_NE(note, nullptr) << dialog;
    return note ? note->GetComponent<zv::Label>()->text : "";
  }
};

TEST_F(OneRunTextsTest, EveryLanguageAsksForTheMissionAndTheWordInOneRun) {
  // How each language says "in a single run", in table order.
  const char* const oneRun[] = {"in a single run", "за один забег", "en une seule course", "in einem einzigen Lauf",
                                "en una sola carrera", "em uma única corrida", "في جولة واحدة", "1回のラン",
                                "한 번의 달리기", "一次跑酷", "trong một lượt chạy"};
  ASSERT_EQ(std::size(oneRun), static_cast<size_t>(AllLanguages::kLanguageCount));
  for (int lang = 0; lang < AllLanguages::kLanguageCount; ++lang) {
    SCOPED_TRACE(AllLanguages::listLangShort[lang]);
    Relaunch();
    ChooseLanguage(lang);
    for (auto [button, dialog] : {std::pair{"ButtonMissions", "MissionsBox"}, std::pair{"ButtonChallenge", "ChallengeBox"}}) {
      const std::string note = NoteOf(button, dialog);
      EXPECT_NE(note.find(oneRun[lang]), std::string::npos) << dialog << ": " << note;
    }
  }
}

}  // namespace
