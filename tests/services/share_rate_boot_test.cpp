// Rating, sharing, the reminder setting and the sign-in offers in the booted
// game: the rating dialog comes by itself from the third launch until the player
// rates; its button opens the store page; the share and invite buttons close
// their dialog and hand the picture and message to the desktop (and the
// clipboard); the reminder switch writes and removes the user timer, or goes back
// off where no user scheduler runs; offers needing a social account stay hidden.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/boot_fixture.h"
#include "localisation/all_languages.h"
#include "widgets/ui_access.h"
#include "platform/device/desktop.h"
#include "platform/object/engine.h"
#include "services/call_notifications.h"
#include "services/fb_controller.h"
#include "services/message_setting_system.h"
#include "services/share_and_rate.h"
#include "state/modules.h"
#include "state/save_load_data.h"

namespace fs = std::filesystem;

namespace {

// Plays the booted game by button names and checks what it would hand to the desktop. The fixture
// replaces the program and browser launchers with recorders, and points the reminder scheduler at
// a folder under the test's data directory with a harmless command. Tests click, wait for the
// dialogs, then compare the recorded launches with the clipboard, the written files, the dialog
// dump and the saved settings. The records last for a whole test, relaunches included, unless the
// test clears them.
class ShareRateBootTest : public zvtest::GameBootTest {
 protected:
  // One argument list per launch, in order, with the program name first.
  std::vector<std::vector<std::string>> started;
  std::vector<std::string> opened;
  // When false, starting xdg-email reports failure while other programs still start, which brings
  // out the fallback.
  bool emailStarts = true;
  fs::path units;

  void SetUp() override {
    GameBootTest::SetUp();
    setting_system::launchProgram = [this](const std::vector<std::string>& argv) {
      started.push_back(argv);
      return argv[0] != "xdg-email" || emailStarts;
    };
    setting_system::launchBrowser = [this](const std::string& address) {
      opened.push_back(address);
      return true;
    };
    units = fs::path(dataDir) / "units";
    ReminderScheduler& s = CallNotifications::DesktopScheduler();
    s.unitFolder = units.string();
    // The command true succeeds whatever its arguments, so registering a timer appears to work
    // without touching the real user session.
    s.systemctl = {"true"};
  }
  void TearDown() override {
    // The recorders capture this fixture, so they must be gone before it is destroyed.
    setting_system::launchProgram = nullptr;
    setting_system::launchBrowser = nullptr;
    ReminderScheduler& s = CallNotifications::DesktopScheduler();
    // Outstanding work is finished before the real systemctl command is put back; otherwise it
    // could run against the user's session.
    s.Finish();
    s.systemctl = {"systemctl", "--user"};
    GameBootTest::TearDown();
  }
  bool DialogUp(const std::string& name) {
    // Held in a local so that the loop does not run over part of a temporary. The dump is const,
    // so its "dialogs" key must exist even when no dialog is up.
    const nlohmann::json dump = Dump();
    for (const auto& d : dump["dialogs"])
      if (d == name) return true;
    return false;
  }
  // A missing notice and a notice without a text child both give an empty string, which then fails
  // the comparison with the expected wording.
  std::string NoticeText() {
    zv::GameObject* notice = zv::Engine::Get().activeScene().Find("NoticeNoVideo");
    if (!notice) return "";
    zv::Transform* text = notice->transform.Find("Text");
    return text ? ui::GetText(ui::LabelOf(text->gameObject())) : "";
  }
  // Binary mode keeps the picture's bytes unchanged; a file that cannot be opened reads as empty.
  static std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
};

TEST_F(ShareRateBootTest, TheRatingDialogComesFromTheThirdLaunchUntilThePlayerRates) {
  // The fixture's boot is launch one, and the Relaunch that ends the second pass starts launch
  // three.
  for (int launch = 1; launch <= 2; ++launch) {
    Wait(2);
    EXPECT_FALSE(DialogUp("RateBox")) << "launch " << launch;
    Relaunch();
  }
  Wait(2);
  ASSERT_TRUE(DialogUp("RateBox")) << "third launch";
  // Showing the dialog does not count as rating; the flag changes only after the button is
  // pressed.
  EXPECT_EQ(Modules::clickRate, 0);
  Click("ButtonRateGame");
  Wait(0.5);
  EXPECT_FALSE(DialogUp("RateBox"));
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], "https://zorvane.example/store/details?id=com.zorvane.runner");
  EXPECT_EQ(Modules::clickRate, 1);
  Relaunch();
  EXPECT_EQ(Modules::clickRate, 1) << "saved";
  Wait(2);
  EXPECT_FALSE(DialogUp("RateBox")) << "never again by itself once rated";
  // Closing it instead opens nothing and keeps it due.
  Click("ButtonRate");
  ASSERT_TRUE(DialogUp("RateBox"));
  Click("ButtonClose");
  Wait(0.5);
  EXPECT_FALSE(DialogUp("RateBox"));
  // Still the single address from the rating above, as the record was not cleared.
  EXPECT_EQ(opened.size(), 1u);
}

TEST_F(ShareRateBootTest, ShareAndInviteCloseTheirDialogAndHandTheGameToTheDesktop) {
  struct Case {
    const char* menuButton;
    const char* dialog;
    const char* press;
    bool emailStarts;
    bool shares;
    std::string message;
  };
  const std::string link = "https://zorvane.example/store/details?id=com.zorvane.runner";
  // Before the first run there is no score of the player's to share: the game's own line goes.
  const std::string shareLine = "Run with this Cute cat now!\n" + link;
  const std::string invitation =
      "Come play this great game! Zorvane is a fun, addicting, endless running game.\n" + link;
  // The third case repeats the first with a mail composer that will not start. The last two leave
  // through the close button, so nothing may be started or written.
  const Case cases[] = {{"ButtonShare", "ShareFBBox", "ButtonShareGame", true, true, shareLine},
                        {"ButtonInvite", "InviteFBBox", "ButtonInviteFriends", true, true, invitation},
                        {"ButtonShare", "ShareFBBox", "ButtonShareGame", false, true, shareLine},
                        {"ButtonShare", "ShareFBBox", "ButtonClose", true, false, ""},
                        {"ButtonInvite", "InviteFBBox", "ButtonClose", true, false, ""}};
  const std::string picture = dataDir + "/Velkip.png";
  // The share line without a score depends on this state; the next test sets "NO" to get the score
  // instead.
  ASSERT_EQ(Modules::gameGuide, "YES");
  for (const Case& c : cases) {
    const std::string& message = c.message;
    SCOPED_TRACE(std::string(c.dialog) + " " + c.press + (c.emailStarts ? "" : ", no mail composer"));
    // Records, picture and clipboard are emptied for each case, so leftovers from the one before
    // cannot satisfy the checks. Removing a picture that does not exist yet is no error.
    started.clear();
    fs::remove(picture);
    zv::desktop::SetClipboardText("");
    emailStarts = c.emailStarts;
    Click(c.menuButton);
    ASSERT_TRUE(DialogUp(c.dialog));
    Click(c.press);
    Wait(0.5);
    EXPECT_FALSE(DialogUp(c.dialog)) << "closed like the close button";
    if (!c.shares) {
      EXPECT_TRUE(started.empty());
      EXPECT_FALSE(fs::exists(picture));
      continue;
    }
    EXPECT_EQ(zv::desktop::ClipboardText(), message);
    EXPECT_EQ(NoticeText(), ui::Lang(AllLanguages::menuShareCopied));
    ASSERT_TRUE(fs::exists(picture));
    // The first eight bytes are the PNG signature, so an empty file or another format fails even
    // under the right name.
    EXPECT_EQ(Read(picture).substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    ASSERT_GE(started.size(), 1u);
    // The whole list is compared: the message, line break included, travels as one argument and
    // needs no shell quoting.
    EXPECT_EQ(started[0], (std::vector<std::string>{"xdg-email", "--body", message, "--attach", picture}));
    if (c.emailStarts) {
      EXPECT_EQ(started.size(), 1u);
    } else {
      ASSERT_EQ(started.size(), 2u) << "the file manager shows the picture instead";
      // The fallback opens the folder that holds the picture, not the picture itself.
      EXPECT_EQ(started[1], (std::vector<std::string>{"xdg-open", dataDir}));
    }
    Wait(2.5);  // the notice goes
  }
}

// What a friend receives, in each language: the sentence and then the link on its own line.
TEST_F(ShareRateBootTest, SharedMessagesPutTheLinkOnItsOwnLineAndTheScoreInTheSentence) {
  ShareAndRate* share = ShareAndRate::Instance;
  ASSERT_NE(share, nullptr);
  const std::string link = "\nhttps://zorvane.example/store/details?id=com.zorvane.runner";
  EXPECT_EQ(share->ShareMessage(), "Run with this Cute cat now!" + link);
  // From here on the score line is used. The number must appear in each language as plain 1234,
  // without a thousands separator.
  Modules::gameGuide = "NO";
  Modules::totalScore = 1234;
  struct Case {
    const char* code;
    const char* score;
    const char* invitation;
  };
  const Case cases[] = {
      {"EN", "I scored 1234 points in Zorvane. What about you?",
       "Come play this great game! Zorvane is a fun, addicting, endless running game."},
      {"FR", "J'ai marqué 1234 points dans Zorvane, et toi\u00a0?",
       "Viens jouer à ce super jeu\u00a0! Zorvane est un jeu de course infinie amusant et addictif."},
      {"RU", "Мой счёт: 1234 в Zorvane. А у тебя?",
       "Давай сыграем в эту классную игру! Zorvane — весёлый бесконечный раннер."},
      {"JP", "私のスコアは1234点！Zorvaneで勝負しよう！",
       "この最高のゲームを一緒に遊ぼう！Zorvaneは、楽しくてやみつきになるエンドレスランゲームです。"},
      {"KR", "내 점수는 1234점! Zorvane에서 도전해 보세요.",
       "이 멋진 게임을 함께 플레이해요! Zorvane은 재미있고 중독성 있는 무한 달리기 게임입니다."},
      {"CN", "我得了1234分，你能在Zorvane里超过我吗？", "快来玩这款超棒的游戏吧！Zorvane是一款有趣又让人上瘾的无尽跑酷游戏。"},
      {"SA", "لقد أحرزت 1234 نقطة في Zorvane، ماذا عنك؟",
       "تعال والعب هذه اللعبة الرائعة! Zorvane لعبة جري لا نهائية ممتعة ومشوّقة."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    const auto& codes = AllLanguages::listLangShort;
    // The language index is the position of its code in the table, for example 2 for "FR". Each
    // code above must be in the table, since a missing one would give an index past its end.
    Modules::indexLanguage = static_cast<int>(std::find(codes.begin(), codes.end(), c.code) - codes.begin());
    EXPECT_EQ(share->ScoreMessage(), c.score + link);
    EXPECT_EQ(share->InviteMessage(), c.invitation + link);
  }
  // The share dialog sends the score, in the player's language.
  Modules::indexLanguage = 2;
  // Emptied first, so the French text found below can only come from this click.
  zv::desktop::SetClipboardText("");
  Click("ButtonShare");
  Click("ButtonShareGame");
  Wait(0.5);
  EXPECT_EQ(zv::desktop::ClipboardText(), "J'ai marqué 1234 points dans Zorvane, et toi\u00a0?" + link);
}

TEST_F(ShareRateBootTest, TheReminderSwitchWritesAndRemovesTheUserTimer) {
  ReminderScheduler& scheduler = CallNotifications::DesktopScheduler();
  const fs::path timer = units / "zorvane-reminder-1.timer", service = units / "zorvane-reminder-1.service";
  EXPECT_EQ(Modules::returnReminder, 0) << "off by default";
  EXPECT_FALSE(fs::exists(timer));
  Click("ButtonSetting");
  Click("ButtonReminder");
  // Finish comes before each look at the files after a switch or relaunch, so the scheduler's work
  // is done by then.
  scheduler.Finish();
  EXPECT_EQ(Modules::returnReminder, 1);
  ASSERT_TRUE(fs::exists(timer));
  const std::string command = Read(service);
  // The expected text goes through the same quoting as the command line in the service file; a
  // plain search could miss it where quoting changes characters.
  EXPECT_NE(command.find(ReminderScheduler::QuoteArgument(ui::Lang(AllLanguages::notifiContent))), std::string::npos)
      << command;
  EXPECT_NE(command.find("--icon=\"" + dataDir + "/app_icon.png\""), std::string::npos) << command;
  EXPECT_TRUE(fs::exists(dataDir + "/app_icon.png"));

  // The next launch registers it again, from then on.
  fs::remove(timer);
  Relaunch();
  scheduler.Finish();
  EXPECT_EQ(Modules::returnReminder, 1);
  EXPECT_TRUE(fs::exists(timer));

  // The relaunch closed the dialog, so it is opened again; it then stays open for the last press
  // further down.
  Click("ButtonSetting");
  Click("ButtonReminder");
  scheduler.Finish();
  EXPECT_EQ(Modules::returnReminder, 0);
  EXPECT_FALSE(fs::exists(timer));
  EXPECT_FALSE(fs::exists(service));

  // A desktop without a user scheduler: the switch goes back off and says why.
  scheduler.systemctl = {"false"};
  Click("ButtonReminder");
  scheduler.Finish();
  // A few frames after Finish let the game act on the failure before the switch and notice are
  // read.
  Wait(0.1);
  EXPECT_EQ(Modules::returnReminder, 0);
  // The saved value must be off too, or the next launch would start with the reminder on.
  EXPECT_EQ(SaveLoadData::LoadData("SaveReturnReminder", true), "0");
  EXPECT_FALSE(fs::exists(timer));
  EXPECT_EQ(NoticeText(), ui::Lang(AllLanguages::menuRemindersUnavailable));
  zv::GameObject* value = Modules::GetChildGameObject(Modules::containMainGame.get(), "ButtonReminder");
  ASSERT_NE(value, nullptr);
  // The value goes back without a second press, so the label is checked separately to show that
  // the dialog followed it.
  EXPECT_EQ(ui::GetText(ui::LabelOf(Modules::GetChildGameObject(value, "Text"))), ui::Lang(AllLanguages::menuOff));
}

TEST_F(ShareRateBootTest, OffersNeedingASocialAccountStayHiddenWithoutASignInProvider) {
  // The note is expected to be hidden only while no sign-in is available, so that condition is
  // settled first.
  ASSERT_FALSE(FbController::SignInAvailable());
  zv::GameObject* note = Modules::GetChildGameObject(Modules::containAchievement.get(), "TextNoteBonus");
  ASSERT_NE(note, nullptr);
  // The note's own flag is read because activeInHierarchy would also be false when merely a parent
  // panel is closed.
  EXPECT_FALSE(note->activeSelf()) << "\"GET 10000 COINS IMMEDIATELY\" is not offered";
}

}  // namespace
