// The shared boot fixture (see boot_fixture.h).
#include "common/boot_fixture.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "localisation/all_languages.h"
#include "platform/audio/audio.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/device/device.h"
#include "platform/object/engine.h"
#include "platform/store/kv_store.h"
#include "platform/core/screen.h"
#include "runflow/ads_link.h"
#include "meta/page_main_game.h"
#include "track/hero_items_content.h"
#include "services/call_notifications.h"
#include "state/modules.h"
#include "state/save_load_data.h"

namespace zvtest {

// Runs the game one frame at a time and pulls that frame's share of sound after it, so game and
// audio time advance together. Newly started clips are noted before the block is rendered.
void LoopbackHost::Frames(int count) {
  zv::AudioSystem& audio = zv::AudioSystem::Get();
  const int rate = audio.loopbackSampleRate();
  // Shared by all hosts and calls to reuse its memory, so its contents last only until the next
  // rendered frame.
  static std::vector<int16_t> block;
  for (int i = 0; i < count; ++i) {
    GameHost::Frames(1);
    NoteStartedClips();
    // Without a loopback device the game still advances and clips are still noted, but nothing is
    // recorded or counted as loud.
    if (rate <= 0) continue;
    // Rounded to whole sample frames: 44100 Hz at 60 frames a second gives 735.
    audio.RenderLoopback(static_cast<int>(std::lround(frameSeconds() * rate)), &block);
    if (record) record->insert(record->end(), block.begin(), block.end());
    // The block is interleaved stereo, so each step is one left and right pair. loudFrames
    // therefore counts sample frames, not game frames; levels up to 64 pass as silence.
    for (size_t s = 0; s + 1 < block.size(); s += 2)
      if (std::abs(block[s]) > 64 || std::abs(block[s + 1]) > 64) ++loudFrames;
  }
}

// Finds starts by comparing each player with its state one frame earlier, so a clip that starts
// and stops within a single frame is missed.
void LoopbackHost::NoteStartedClips() {
  const auto& players = Modules::audioSource;
  // Keeps the known players' history; a new player begins with no clip, so whatever it is playing
  // counts as started.
  lastClip_.resize(players.size(), nullptr);
  lastTime_.resize(players.size(), 0.0f);
  for (size_t i = 0; i < players.size(); ++i) {
    const zv::AudioSource* p = players[i].get();
    if (!p) continue;
    // A new clip, or the same clip from its start again.
    if (p->isPlaying() && p->clip && (p->clip != lastClip_[i] || p->time() < lastTime_[i]))
      startedClips.insert(p->clip->name);
    // Forgetting the clip of a stopped player makes the same clip count as a new start when it
    // plays again.
    lastClip_[i] = p->isPlaying() ? p->clip : nullptr;
    lastTime_[i] = p->time();
  }
}

void GameBootTest::SetUp() {
  zv::SetLogQuiet(true);
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  // Process id, suite and test name keep tests that run at the same time out of each other's
  // folders.
  dataDir = (std::filesystem::temp_directory_path() /
             ("zorvane-boot-" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" + info->name()))
                .string();
  std::filesystem::remove_all(dataDir);
  std::filesystem::create_directories(dataDir);
  // A failure here is only remembered in hasLoopback; the game boots either way.
  hasLoopback = zv::AudioSystem::Get().InitLoopback(44100);
  // Return reminders go to the test's own folder, never to the user's scheduler.
  CallNotifications::DesktopScheduler().unitFolder = dataDir + "/systemd-user";
  Boot();
}

// Undoes SetUp: the engine is reset while modules, store and folder still exist, and the store is
// closed before its folder is deleted. Finish is called while unitFolder still points into the
// test's folder.
void GameBootTest::TearDown() {
  zv::Engine::ResetForTests();
  CallNotifications::DesktopScheduler().Finish();
  CallNotifications::DesktopScheduler().unitFolder = ReminderScheduler::DefaultUnitFolder();
  Modules::ResetForTests();
  zv::KeyValueStore::Main().Close();
  zv::Device::SetDataFolder("");
  zv::AudioSystem::Get().Shutdown();
  std::error_code ec;
  std::filesystem::remove_all(dataDir, ec);
}

// Puts the shared state back to its start but leaves dataDir alone, so a second call acts as a
// relaunch on the saved profile.
void GameBootTest::Boot() {
  zv::Engine::ResetForTests();
  Modules::ResetForTests();
  SaveLoadData::ResetForTests();
  DesktopAds::Instance().ResetForTests();
  AdsLink::Install(nullptr);
  // A fixed seed makes each boot draw the same random numbers. The seed and screen size are set
  // before BeforeBoot, so a test can override them there.
  zv::Random::Seed(7);
  zv::Screen::width = 480;
  zv::Screen::height = 800;
  BeforeBoot();
  zv::Device::SetDataFolder(dataDir);
  // On a relaunch the store is still open. Closing it drops unflushed values, so whatever must
  // survive has to be flushed first.
  zv::KeyValueStore::Main().Close();
  ASSERT_TRUE(zv::KeyValueStore::Main().Open(dataDir + "/profile.sqlite"));
  if (skipGuide_) {
    // The guide's flag is a checked value: write it with the key this device uses.
    SaveLoadData::khoaBiMat = SaveLoadData::DeviceKey(zv::Device::deviceUniqueIdentifier());
    SaveLoadData::SaveData("SaveGameGuide", "NO", true);
    zv::KeyValueStore::Main().Flush();
  }
  std::string error;
  ASSERT_TRUE(host.Boot(error)) << error;
  // Sound made while booting does not count towards the test.
  host.loudFrames = 0;
  host.startedClips.clear();
}

// The flush is needed because Boot closes the store, and the deletion would be lost. Automatic
// answers are off for this boot only.
void GameBootTest::FirstLaunchAskingConsent() {
  zv::KeyValueStore::Main().DeleteKey("consent");
  zv::KeyValueStore::Main().Flush();
  host.answerConsent = false;
  Relaunch();
  host.answerConsent = true;
}

void GameBootTest::Relaunch() {
  zv::Engine::ResetForTests();
  Boot();
}

// The flag stays set, so later relaunches in the same test write the guide value again.
void GameBootTest::SkipGuide() {
  skipGuide_ = true;
  Relaunch();
}

void GameBootTest::Wait(double seconds) {
  // Rounds to the nearest frame: 0.5 s at 60 frames a second runs 30, and less than half a frame
  // runs none.
  host.Frames(static_cast<int>(std::lround(seconds / host.frameSeconds())));
}

void GameBootTest::Click(const std::string& name) {
  std::string error = host.Click(name);
  ASSERT_TRUE(error.empty()) << error << " (page " << host.ActivePage() << ")";
}

void GameBootTest::Play() {
  Click("ButtonPlay");
  // Gives the run up to 600 frames to begin, 10 s at 60 frames a second, before the check below
  // fails.
  for (int i = 0; i < 600 && Modules::statusGame != StatusGame::play; ++i) host.Frames(1);
  ASSERT_EQ(Modules::statusGame, StatusGame::play);
}

// Looks before each frame, so a crash that has already happened returns at once, and again at the
// end to catch one in the last frame.
bool GameBootTest::WaitForCrash(double seconds) {
  const int frames = static_cast<int>(std::lround(seconds / host.frameSeconds()));
  for (int i = 0; i < frames; ++i) {
    if (Modules::statusGame == StatusGame::over) return true;
    host.Frames(1);
  }
  return Modules::statusGame == StatusGame::over;
}

bool GameBootTest::FinishRun(bool playAgain, const std::function<void(const std::string& page)>& onPage) {
  // Each step presses what a player would press on the page that is up. Pages
  // are told as they come up, in the frames after a press too.
  std::string lastPage;
  auto notePage = [&] {
    const std::string page = host.ActivePage();
    if (onPage && page != lastPage) onPage(page);
    lastPage = page;
    return page;
  };
  // Limits steps, not frames: a step runs 30 frames after a press that worked and 6 otherwise.
  for (int i = 0; i < 4000; ++i) {
    const std::string page = notePage();
    // The main page can be up while the status is still over, so the page alone does not end the
    // loop. With playAgain, any other status will do.
    if (page == "ContainMainGame" && (Modules::statusGame == StatusGame::menu || (playAgain && Modules::statusGame != StatusGame::over)))
      return true;
    const char* press = nullptr;
    if (page == "ContainHighScore") press = "ButtonTapContinue";
    else if (page == "ContainOpenBox") press = "ButtonTapBox";
    else if (page == "ContainAchievement") press = playAgain ? "ButtonPlayAgain" : "ButtonGoHome";
    else if (page == "ContainMainGame" && Dump()["dialog"] == "BonusFirstBox") press = "ButtonCloseBonus";
    if (Dump()["ad"] == "interstitial") press = "ButtonCloseInterstitial";  // closable after a moment
    // Click returns an empty text on success. A refused press, such as on an ad that cannot close
    // yet, falls through to a short wait and is tried again.
    if (press && host.Click(press).empty()) {
      for (int f = 0; f < 30; ++f) {
        host.Frames(1);
        notePage();
      }
      continue;
    }
    host.Frames(6);
  }
  return false;
}

long GameBootTest::TakeLoudFrames() {
  long n = host.loudFrames;
  host.loudFrames = 0;
  return n;
}

// The swap hands over the names and empties the host's set, so each call reports only starts since
// the last one.
std::set<std::string> GameBootTest::TakeStartedClips() {
  std::set<std::string> out;
  out.swap(host.startedClips);
  return out;
}

// Setting the volume is not enough for music; it has to be applied as well, unlike the effects
// volume below.
void GameBootTest::SetMusic(bool on) {
  Modules::volumeBackground = on ? 1 : 0;
  Modules::ApplyMusicSetting();
}

void GameBootTest::SetEffects(bool on) { Modules::volumeAction = on ? 1 : 0; }

zv::AudioSource* GameBootTest::MusicPlayer() {
  zv::GameObject* g = Modules::musicPlayer.get();
  return g ? g->GetComponent<zv::AudioSource>() : nullptr;
}

void GameBootTest::PlacePickupOnRunner(const std::string& name) {
  zv::GameObject* runner = Modules::mainCharacter.get();
  zv::GameObject* pickup = HeroItemsContent::Pickup(name);
  ASSERT_NE(runner, nullptr);
  ASSERT_NE(pickup, nullptr) << name;
  // Places a copy one unit above the runner's position and leaves the original pickup as it is.
  zv::GameObject* copy = zv::Instantiate(pickup, runner->transform.position() + zv::Vec3{0, 1, 0}, zv::Quat::Identity());
  copy->SetActive(true);
  // Removes the copy after 3 seconds if nothing has taken it by then.
  zv::Destroy(copy, 3.0f);
}

}  // namespace zvtest
