// The game against the real score service (zorvane-scores, started on a
// loopback port with its own SQLite file), booted as the program boots: two
// players of different countries play runs; each run's score is posted at its
// end; the second player, racing among friends, gets the first as the rival to
// beat on the track; the rankings tabs list both in order with the player's own
// line highlighted; with the service down every tab says it is offline and the
// game plays on.
#include <httplib.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <netinet/in.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "app/autopilot.h"
#include "common/boot_fixture.h"
#include "localisation/all_languages.h"
#include "meta/page_achievement.h"
#include "platform/core/random.h"
#include "platform/input/input.h"
#include "platform/store/kv_store.h"
#include "platform/render/renderer.h"
#include "platform/ui/canvas.h"
#include "platform/core/screen.h"
#include "platform/window/window.h"
#include "pursuer/load_list_enemy.h"
#include "pursuer/score_service.h"
#include "platform/device/device.h"
#include "state/modules.h"
#include "state/run_record.h"
#include "state/run_recorder.h"
#include "state/save_load_data.h"

extern char** environ;

namespace {

#ifndef ZV_SCORES_PROGRAM
#define ZV_SCORES_PROGRAM ""
#endif

// The built service; $ZORVANE_SCORES_PROGRAM names another copy.
std::string ScoresProgram() {
  const char* other = std::getenv("ZORVANE_SCORES_PROGRAM");
  return other && *other ? other : ZV_SCORES_PROGRAM;
}

int FreeLoopbackPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t len = sizeof a;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  ::close(fd);
  return ntohs(a.sin_port);
}

// zorvane-scores as a child process on 127.0.0.1.
class ScoresProcess {
 public:
  // `checks`: how posts are checked; by default they are ranked as claimed.
  bool Start(const std::string& db, std::vector<std::string> checks = {"--unverified"}) {
    port_ = FreeLoopbackPort();
    std::vector<std::string> args = {ScoresProgram(), "--db", db, "--port", std::to_string(port_), "--host", "127.0.0.1"};
    args.insert(args.end(), checks.begin(), checks.end());
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (::posix_spawn(&pid_, args[0].c_str(), nullptr, nullptr, argv.data(), environ) != 0) return false;
    httplib::Client client("127.0.0.1", port_);
    for (int i = 0; i < 200; ++i) {
      if (auto r = client.Get("/v1/health"); r && r->status == 200) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    return false;
  }
  void Stop() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
  }
  ~ScoresProcess() { Stop(); }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
  // Registers a player and posts one score for them (a run of `seconds`).
  bool AddPlayerWithScore(const std::string& name, int score, double seconds) const {
    httplib::Client client("127.0.0.1", port_);
    auto r = client.Post("/v1/players", nlohmann::json{{"name", name}, {"country", "DE"}, {"character", 1}}.dump(),
                         "application/json");
    if (!r || r->status != 201) return false;
    const std::string token = nlohmann::json::parse(r->body).value("token", "");
    auto p = client.Post("/v1/scores", {{"Authorization", "Bearer " + token}},
                         nlohmann::json{{"score", score}, {"seconds", seconds}}.dump(), "application/json");
    return p && p->status == 200;
  }
  nlohmann::json Get(const std::string& path) const {
    httplib::Client client("127.0.0.1", port_);
    auto r = client.Get(path.c_str());
    return r && r->status == 200 ? nlohmann::json::parse(r->body, nullptr, false) : nlohmann::json();
  }

 private:
  pid_t pid_ = -1;
  int port_ = 0;
};

class RivalsOnline : public zvtest::GameBootTest {
 protected:
  void SetUp() override {
    if (ScoresProgram().empty() || !std::filesystem::exists(ScoresProgram()))
      GTEST_SKIP() << "zorvane-scores is not built";
    db_ = (std::filesystem::temp_directory_path() / ("zorvane-rivals-" + std::to_string(::getpid()) + ".sqlite")).string();
    std::filesystem::remove(db_);
    ASSERT_TRUE(service.Start(db_)) << "zorvane-scores did not answer on " << service.url();
    std::string error;
    ASSERT_TRUE(ScoreService::Get().SetAddress(service.url(), error)) << error;
    GameBootTest::SetUp();
  }
  void TearDown() override {
    GameBootTest::TearDown();
    ScoreService::ResetForTests();
    service.Stop();
    std::error_code ec;
    for (const char* end : {"", "-wal", "-shm"}) std::filesystem::remove(db_ + end, ec);
    for (const std::string& d : extraDirs_) std::filesystem::remove_all(d, ec);
  }

  // Runs frames until every request to the service has its answer (the service
  // answers in milliseconds; the frames only give it the time), twice: the
  // fetches that follow a post start on the rivals' one-second poll.
  void SettleWithService() {
    for (int round = 0; round < 2; ++round) {
      int i = 0;
      for (; i < 4000; ++i) {
        const LoadListEnemy* rivals = LoadListEnemy::InScene();
        if (ScoreService::Get().inFlight() == 0 && (!rivals || rivals->statusPost) && i > 2) break;
        host.Frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
      if (i == 4000) ADD_FAILURE() << "the service's answers never all arrived";
      if (round == 0) Wait(1.2);
    }
  }
  // Starts as another player: a profile of their own, in their country.
  void BecomePlayer(const std::string& name, const char* country) {
    dataDir = (std::filesystem::temp_directory_path() / ("zorvane-rival-" + std::to_string(::getpid()) + "-" + name)).string();
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);
    extraDirs_.push_back(dataDir);
    Relaunch();
    SaveLoadData::SaveData("CodeCountry", country, true);
    zv::KeyValueStore::Main().Flush();
    SkipGuide();  // relaunches: the account is registered with that country
    SettleWithService();
  }
  // One run, steered around obstacles for `steerSeconds` and then left to crash,
  // then the end-of-run pages and home. Returns the run's score.
  int PlayOneRun(double steerSeconds) {
    int score = -1;
    PlayOneRunInto(steerSeconds, score);
    return score;
  }
  void PlayOneRunInto(double steerSeconds, int& score) {
    Play();
    const int frames = static_cast<int>(steerSeconds / host.frameSeconds());
    for (int i = 0; i < frames && Modules::statusGame != StatusGame::over; ++i) {
      SteerAroundObstacles(host);
      host.Frames(1);
    }
    ASSERT_TRUE(WaitForCrash());
    ASSERT_TRUE(FinishRun(false, [&](const std::string& page) {
      if (page == "ContainAchievement") score = static_cast<int>(std::lround(Modules::scorePlayer));
    }));
    SettleWithService();
  }
  PageAchievement* Rankings() {
    zv::GameObject* page = Modules::containAchievement.get();
    zv::Transform* cam = page ? page->transform.Find("MainCamera") : nullptr;
    return cam ? cam->gameObject()->GetComponent<PageAchievement>() : nullptr;
  }
  // The lines a tab shows now, as (friend code is not shown) "name|score".
  static std::vector<std::string> Lines(const PageAchievement::BoardView& view) {
    std::vector<std::string> out;
    for (const auto& row : view.rows)
      if (row.root && row.root->activeSelf()) out.push_back(ui::GetText(row.name) + "|" + ui::GetText(row.score));
    return out;
  }
  // The service again, on the same file, with other checks.
  void RestartService(std::vector<std::string> checks) {
    service.Stop();
    ASSERT_TRUE(service.Start(db_, std::move(checks))) << "the service is back";
    std::string error;
    ASSERT_TRUE(ScoreService::Get().SetAddress(service.url(), error)) << error;
  }
  ScoresProcess service;
  std::string db_;

 private:
  std::vector<std::string> extraDirs_;
};

TEST_F(RivalsOnline, TwoPlayersRaceEachOtherAndTheBoardsListBoth) {
  // Ana in Germany plays a run: it is posted at its end.
  BecomePlayer("ana", "DE");
  ASSERT_TRUE(ScoreService::Get().registered());
  const std::string anaCode = ScoreService::Get().friendCode();
  ASSERT_TRUE(ScoreService::IsFriendCode(anaCode));
  // Runs until one beats a new player's best of 100 (the steering is no expert).
  int anaBest = 0;
  for (int run = 0; run < 5 && anaBest <= 100; ++run) {
    zv::Random::Seed(static_cast<uint64_t>(11 + run));  // another track each time
    anaBest = std::max(anaBest, PlayOneRun(90));
  }
  ASSERT_GT(anaBest, 100) << "above a new player's best";
  nlohmann::json top = service.Get("/v1/top?board=DE&n=20");
  ASSERT_EQ(top["entries"].size(), 1u) << top.dump();
  EXPECT_EQ(top["entries"][0]["score"], anaBest);
  EXPECT_EQ(top["entries"][0]["friendCode"], anaCode);
  // Ana chose no name: none is posted, and each reader sees their own no-name text.
  EXPECT_EQ(top["entries"][0].value("name", "?"), "");
  const std::string anaName = ui::Lang(AllLanguages::topNoName);

  // Bo in France races among friends: the settings row switches the source, and
  // Ana's code typed on the rankings page makes her a friend.
  BecomePlayer("bo", "FR");
  const std::string boCode = ScoreService::Get().friendCode();
  ASSERT_NE(boCode, anaCode);
  EXPECT_TRUE(Modules::fbHighScore.empty()) << "no one in France is above Bo yet";
  Click("ButtonSetting");
  Click("ButtonCountryEnemy");
  EXPECT_EQ(Modules::countryEnemy, 0);
  host.Key("escape");  // the back key closes the settings
  Wait(1);
  Click("ButtonRanking");
  Click("ButtonTopFriend");
  PageAchievement* ranks = Rankings();
  ASSERT_NE(ranks, nullptr);
  EXPECT_NE(ui::GetText(ranks->textFriendCode).find(boCode), std::string::npos) << "Bo's own code is shown";
  // A code that is not one, and Bo's own, are refused with a note; nothing is added.
  for (const std::string& refused : {std::string("ZZ1"), boCode}) {
    Click("ButtonAddFriend");
    zv::Input::PushText(refused);
    Wait(0.1);
    zv::Input::PressKey(zv::Key::Return);
    Wait(0.1);
    EXPECT_TRUE(ScoreService::Get().friendCodes().empty()) << refused;
    EXPECT_EQ(ui::GetText(ranks->textFriendCode).find(ui::Lang(AllLanguages::topBadFriendCode)), 0u) << refused;
  }
  // Ana's code typed in small letters, in two goes, with a slip taken back.
  std::string lower = anaCode;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  Click("ButtonAddFriend");
  zv::Input::PushText(lower.substr(0, 4) + "x");
  Wait(0.1);
  zv::Input::PressKey(zv::Key::Backspace);
  Wait(0.1);
  zv::Input::PushText(lower.substr(4));
  Wait(0.1);
  zv::Input::PressKey(zv::Key::Return);
  Wait(0.1);
  EXPECT_EQ(ScoreService::Get().friendCodes(), std::vector<std::string>{anaCode});
  EXPECT_EQ(Modules::statusGame, StatusGame::menu);
  EXPECT_EQ(GameHost::ActivePage(), "ContainAchievement") << "typing never left the page";
  SettleWithService();
  Wait(1.5);  // the page shows changed boards once a second
  // Bo has no score yet, so the friends' board has Ana alone.
  ASSERT_EQ(Lines(ranks->boardFriend), std::vector<std::string>{anaName + "|" + std::to_string(anaBest)});
  Click("ButtonGoHome");

  // The new source takes effect at the next start: Ana is the rival to beat.
  Relaunch();
  SettleWithService();
  ASSERT_EQ(Modules::fbHighScore, std::vector<float>{static_cast<float>(anaBest)});
  Play();
  EXPECT_EQ(Modules::totalScoreNow, static_cast<float>(anaBest)) << "the score to beat on the track is Ana's";
  zv::GameObject* caption = Modules::GetChildGameObject(Modules::panelHighScoreNow.get(), "TextCaption");
  ASSERT_NE(caption, nullptr);
  EXPECT_EQ(ui::GetText(ui::LabelOf(caption)), anaName) << "with her name";
  // Bo runs longer, past Ana.
  int boBest = 0;
  {
    const int frames = static_cast<int>(90 / host.frameSeconds());
    for (int i = 0; i < frames && Modules::statusGame != StatusGame::over; ++i) {
      SteerAroundObstacles(host);
      host.Frames(1);
    }
    ASSERT_TRUE(WaitForCrash());
    ASSERT_TRUE(FinishRun(false, [&](const std::string& page) {
      if (page == "ContainAchievement") boBest = static_cast<int>(std::lround(Modules::scorePlayer));
    }));
    SettleWithService();
  }

  // The rankings page after Home lists both on the world board, best first, Bo's
  // own line highlighted.
  Click("ButtonRanking");
  Click("ButtonTopWorld");
  SettleWithService();
  Wait(1.5);
  ranks = Rankings();
  ASSERT_NE(ranks, nullptr);
  const std::vector<std::string> world = Lines(ranks->boardWorld);
  ASSERT_EQ(world.size(), 2u);
  const int high = std::max(anaBest, boBest), low = std::min(anaBest, boBest);
  EXPECT_EQ(world[0].substr(world[0].find('|') + 1), std::to_string(high));
  EXPECT_EQ(world[1].substr(world[1].find('|') + 1), std::to_string(low));
  const std::size_t boLine = world[0].find(ui::Lang(AllLanguages::topYou)) == 0 ? 0 : 1;
  EXPECT_EQ(world[boLine].find(ui::Lang(AllLanguages::topYou)), 0u) << "Bo's own line says so";
  EXPECT_EQ(ui::ImageColor(ranks->boardWorld.rows[boLine].back), ranks->colorOwnRow);
  EXPECT_NE(ui::ImageColor(ranks->boardWorld.rows[1 - boLine].back), ranks->colorOwnRow);
  EXPECT_EQ(ui::GetText(ranks->fbIndex), "#" + std::to_string(boLine + 1)) << "Bo's world rank on his own line";
  // Each country's board has its own player.
  const std::vector<std::string> country = Lines(ranks->boardCountry);
  ASSERT_EQ(country.size(), 1u);
  EXPECT_EQ(country[0].find(ui::Lang(AllLanguages::topYou)), 0u);
}

// The list shows a few lines at a time: the player's own line is scrolled into
// view when the board fills and when its tab opens.
TEST_F(RivalsOnline, TheRankingsScrollToThePlayersOwnLine) {
  for (int i = 0; i < 12; ++i)
    ASSERT_TRUE(service.AddPlayerWithScore("Ahead" + std::to_string(i), 5000 + 100 * i, 100));
  BecomePlayer("dee", "DE");
  const int score = PlayOneRun(0);
  ASSERT_GT(score, 0);
  ASSERT_LT(score, 5000);
  Click("ButtonRanking");
  Click("ButtonTopWorld");
  SettleWithService();
  Wait(1.5);
  PageAchievement* ranks = Rankings();
  ASSERT_NE(ranks, nullptr);
  const PageAchievement::BoardView& world = ranks->boardWorld;
  ASSERT_EQ(Lines(world).size(), 13u);
  ASSERT_EQ(world.ownLine, 12) << "the player is last, below the twelve ahead";
  auto visible = [&](int line) {
    zv::UIFrame view, row;
    if (!world.scroll || !zv::ComputeUIFrame(world.scroll->gameObject(), view) ||
        !zv::ComputeUIFrame(world.rows[static_cast<std::size_t>(line)].root.get(), row))
      return false;
    const zv::Rect v = view.world(), r = row.world();
    return r.min.y >= v.min.y - 0.5f && r.max.y <= v.max.y + 0.5f;
  };
  EXPECT_TRUE(visible(12)) << "the own line is in view";
  EXPECT_FALSE(visible(0)) << "the list really scrolled (the top is out of view)";
  // Scrolled back to the top by hand, another tab and back bring it into view again.
  world.scroll->SetNormalizedPosition(0);
  Wait(0.2);
  ASSERT_FALSE(visible(12));
  Click("ButtonTopCountry");
  Click("ButtonTopWorld");
  Wait(0.5);
  EXPECT_TRUE(visible(12));
}

TEST_F(RivalsOnline, WithTheServiceDownEveryTabSaysOfflineAndTheGamePlaysOn) {
  BecomePlayer("cy", "ES");
  service.Stop();
  Relaunch();
  SettleWithService();
  EXPECT_GT(PlayOneRun(0), 0) << "the run counted";
  Click("ButtonRanking");
  Wait(1.5);
  PageAchievement* ranks = Rankings();
  ASSERT_NE(ranks, nullptr);
  for (const PageAchievement::BoardView* view :
       {&ranks->boardFriend, &ranks->boardCountry, &ranks->boardWorld, &ranks->boardMultiplayer}) {
    EXPECT_TRUE(Lines(*view).empty());
    ASSERT_TRUE(view->loading);
    EXPECT_TRUE(view->loading->activeSelf());
    EXPECT_EQ(ui::GetText(view->status), ui::Lang(AllLanguages::topOffline));
  }
  Click("ButtonGoHome");
  Play();
  EXPECT_EQ(Modules::statusGame, StatusGame::play);
}

// A run left through the pause dialog's home button banks its score like a run
// that ended in a crash: it is posted, so the service ranks the same best the
// rankings page shows.
TEST_F(RivalsOnline, ARunLeftThroughThePauseIsPostedLikeAnyOther) {
  BecomePlayer("fay", "DE");
  Play();
  for (int i = 0; i < static_cast<int>(4 / host.frameSeconds()) && Modules::statusGame == StatusGame::play; ++i) {
    SteerAroundObstacles(host);
    host.Frames(1);
  }
  ASSERT_EQ(Modules::statusGame, StatusGame::play);
  Click("ButtonPause");
  const int score = static_cast<int>(std::lround(Modules::scorePlayer));
  ASSERT_GT(score, 0);
  Click("ButtonHome");
  SettleWithService();
  ASSERT_EQ(Modules::statusGame, StatusGame::menu);
  const nlohmann::json top = service.Get("/v1/top?board=world&n=20");
  ASSERT_EQ(top["entries"].size(), 1u) << top.dump();
  EXPECT_EQ(top["entries"][0]["score"], score);
  Click("ButtonRanking");
  SettleWithService();
  Wait(1.5);
  PageAchievement* ranks = Rankings();
  ASSERT_NE(ranks, nullptr);
  EXPECT_EQ(ui::GetText(ranks->fbScore), std::to_string(score));
  EXPECT_EQ(Lines(ranks->boardWorld).size(), 1u);
}

// A best run played while the service could not be reached is posted at the
// next start, so the boards catch up with the best the player's line shows.
TEST_F(RivalsOnline, ABestRunPlayedOfflineReachesTheServiceAtTheNextStart) {
  BecomePlayer("gus", "DE");
  service.Stop();
  const int score = PlayOneRun(3);
  ASSERT_GT(score, 0);
  EXPECT_EQ(std::lround(Modules::bestRun), score);
  ASSERT_TRUE(service.Start(db_)) << "the service is back";
  std::string error;
  ASSERT_TRUE(ScoreService::Get().SetAddress(service.url(), error)) << error;
  EXPECT_TRUE(service.Get("/v1/top?board=world&n=20")["entries"].empty()) << "nothing reached it meanwhile";
  Relaunch();
  SettleWithService();
  const nlohmann::json top = service.Get("/v1/top?board=world&n=20");
  ASSERT_EQ(top["entries"].size(), 1u) << top.dump();
  EXPECT_EQ(top["entries"][0]["score"], score);
  EXPECT_EQ(Modules::bestRunPosted, static_cast<float>(score));
  // Acknowledged: the next start posts nothing more.
  Relaunch();
  SettleWithService();
  EXPECT_EQ(service.Get("/v1/top?board=world&n=20")["entries"].size(), 1u);
}

// A service that replays every run before ranking it (the game's own verify
// mode as its verifier).
std::vector<std::string> Replayed(std::vector<std::string> more = {}) {
  std::vector<std::string> args = {"--content", ZV_GAME_CONTENT, "--verifier", ZV_GAME_PROGRAM};
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

// A run still being checked when the game closes is asked about again after the
// next start: the page says "checking" until its replay agrees, then its rank.
TEST_F(RivalsOnline, ARunBeingCheckedIsFollowedAcrossARelaunch) {
  RunRecorder::SetIdentity(ContentIdentity(zv::Device::contentFolder()), "desktop");  // as the program does
  RestartService(Replayed({"--verify-workers", "0"}));  // runs wait: nothing replays them yet
  BecomePlayer("jo", "DE");
  const int score = PlayOneRun(3);
  ASSERT_GT(score, 0);
  ASSERT_TRUE(ScoreService::Get().lastPost().pending);
  const std::string run = ScoreService::Get().lastPost().run;

  Relaunch();
  SettleWithService();
  EXPECT_TRUE(ScoreService::Get().lastPost().pending) << "still followed after the start";
  EXPECT_EQ(ScoreService::Get().lastPost().run, run);
  Click("ButtonRanking");
  SettleWithService();
  Wait(1.5);
  PageAchievement* ranks = Rankings();
  ASSERT_NE(ranks, nullptr);
  EXPECT_EQ(ui::GetText(ranks->fbIndex), ui::Lang(AllLanguages::topChecking));

  RestartService(Replayed());  // a verifier at work
  for (int i = 0; i < 3000 && ScoreService::Get().lastPost().pending; ++i) {  // up to half a minute
    Wait(0.02);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_FALSE(ScoreService::Get().lastPost().pending);
  EXPECT_FALSE(ScoreService::Get().lastPost().refused);
  Wait(1.5);
  EXPECT_EQ(ui::GetText(ranks->fbIndex), "#1");
  Click("ButtonGoHome");
  Relaunch();
  SettleWithService();
  EXPECT_FALSE(ScoreService::Get().lastPost().pending) << "verified: nothing left to follow";
}

// A kept record the service refuses for good (here one that cannot be read) is
// let go: the next starts do not post it again, and the page says it was not
// confirmed rather than "checking".
TEST_F(RivalsOnline, AKeptRecordRefusedForGoodIsNotPostedAgain) {
  RestartService(Replayed({"--verify-workers", "0"}));
  BecomePlayer("ida", "DE");
  service.Stop();
  const int score = PlayOneRun(3);
  ASSERT_GT(score, 0);
  ASSERT_FALSE(SaveLoadData::LoadData(LoadListEnemy::kKeyBestRecord, false).empty());
  SaveLoadData::SaveData(LoadListEnemy::kKeyBestRecord, "bm90IGEgcmVjb3Jk", false);  // "not a record"
  zv::KeyValueStore::Main().Flush();

  RestartService(Replayed({"--verify-workers", "0"}));
  Relaunch();
  SettleWithService();
  EXPECT_TRUE(ScoreService::Get().lastPost().refused);
  EXPECT_TRUE(SaveLoadData::LoadData(LoadListEnemy::kKeyBestRecord, false).empty()) << "refused: the profile lets it go";
  EXPECT_EQ(Modules::bestRunPosted, static_cast<float>(score));
  EXPECT_TRUE(service.Get("/v1/top?board=world&n=20")["entries"].empty());
  Click("ButtonRanking");
  SettleWithService();
  Wait(1.5);
  PageAchievement* ranks = Rankings();
  ASSERT_NE(ranks, nullptr);
  EXPECT_EQ(ui::GetText(ranks->fbIndex), ui::Lang(AllLanguages::topNotConfirmed));
  Click("ButtonGoHome");
  // The next start posts nothing: a post would have come back refused again.
  Relaunch();
  SettleWithService();
  EXPECT_FALSE(ScoreService::Get().lastPost().refused) << "nothing was posted";
}

// A best run played while the service is away keeps its record in the profile;
// at the next start it is posted with it, and the rankings page says "checking"
// while the run waits for its replay, then shows its rank once the replay agrees.
TEST_F(RivalsOnline, ABestRunWaitsWithItsRecordAndIsCheckedBeforeItIsRanked) {
  RunRecorder::SetIdentity(ContentIdentity(zv::Device::contentFolder()), "desktop");  // as the program does
  RestartService(Replayed({"--verify-workers", "0"}));  // runs wait: nothing replays them yet
  BecomePlayer("hal", "DE");
  service.Stop();
  const int score = PlayOneRun(3);
  ASSERT_GT(score, 0);
  const std::string kept = SaveLoadData::LoadData(LoadListEnemy::kKeyBestRecord, false);
  EXPECT_FALSE(kept.empty()) << "the record waits in the profile until the service takes it";
  EXPECT_EQ(kept.find(';'), std::string::npos) << "a saved value may not hold ';'";

  RestartService(Replayed({"--verify-workers", "0"}));
  Relaunch();
  SettleWithService();
  EXPECT_TRUE(ScoreService::Get().lastPost().pending);
  EXPECT_TRUE(SaveLoadData::LoadData(LoadListEnemy::kKeyBestRecord, false).empty()) << "taken: the profile lets it go";
  EXPECT_EQ(Modules::bestRunPosted, static_cast<float>(score));
  EXPECT_TRUE(service.Get("/v1/top?board=world&n=20")["entries"].empty()) << "not ranked before its replay";
  Click("ButtonRanking");
  SettleWithService();
  Wait(1.5);
  PageAchievement* ranks = Rankings();
  ASSERT_NE(ranks, nullptr);
  EXPECT_EQ(ui::GetText(ranks->fbIndex), ui::Lang(AllLanguages::topChecking));

  // The same service with a verifier at work: the page asks again and shows the rank.
  RestartService(Replayed());
  for (int i = 0; i < 3000 && ScoreService::Get().lastPost().pending; ++i) {  // up to half a minute
    Wait(0.02);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_FALSE(ScoreService::Get().lastPost().pending) << "the replay's verdict arrived";
  EXPECT_FALSE(ScoreService::Get().lastPost().refused);
  SettleWithService();
  Wait(1.5);
  EXPECT_EQ(ui::GetText(ranks->fbIndex), "#1");
  const nlohmann::json top = service.Get("/v1/top?board=world&n=20");
  ASSERT_EQ(top["entries"].size(), 1u) << top.dump();
  EXPECT_EQ(top["entries"][0]["score"], score);
}

// The rankings page drawn in a window, opened from the menu after a short run:
// the player's line, not the end-of-run card, with the best run and rank the
// boards agree on; a name typed on it, checked, kept in the profile and shown on
// every board the player is on.
class RankingsInAWindow : public RivalsOnline {
 protected:
  zv::Window window;
  void SetUp() override {
    if (!window.Open(540, 960, "rankings", true)) GTEST_SKIP() << "no offscreen GL";
    RivalsOnline::SetUp();
  }
  void BeforeBoot() override {
    zv::Screen::width = window.width();
    zv::Screen::height = window.height();
    zv::Renderer::Get().EnsureSystem();
  }
  void TearDown() override {
    if (!window.isOpen()) return;
    RivalsOnline::TearDown();
    window.Close();
  }
  void Shot(const std::string& name) {
    std::filesystem::create_directories("build/screens");
    EXPECT_TRUE(zv::Renderer::Get().SaveScreenshot("build/screens/" + name + ".png"));
  }
  void Type(const std::string& text) {
    zv::Input::PushText(text);
    Wait(0.1);
  }
  void Press(zv::Key key) {
    zv::Input::PressKey(key);
    Wait(0.1);
  }
  // The own line's name on each board the player is on (the rivals' board lists
  // only those above).
  std::vector<std::string> OwnLines(PageAchievement* ranks) {
    std::vector<std::string> own;
    for (const PageAchievement::BoardView* v : {&ranks->boardFriend, &ranks->boardCountry, &ranks->boardWorld})
      for (const std::string& line : Lines(*v))
        if (line.rfind(ui::Lang(AllLanguages::topYou), 0) == 0) own.push_back(line);
    return own;
  }
};

TEST_F(RankingsInAWindow, FromTheMenuThePlayersLineShowsTheBestRunAndRankAndTheNameChosenThere) {
  BecomePlayer("eve", "DE");
  const int score = PlayOneRun(0);  // a short run, below a new profile's first target of 100
  ASSERT_GT(score, 0);
  ASSERT_LT(score, 100);
  Click("ButtonRanking");
  SettleWithService();
  Wait(1.5);
  PageAchievement* ranks = Rankings();
  ASSERT_NE(ranks, nullptr);
  EXPECT_FALSE(ranks->panelResult->activeSelf()) << "from the menu: no end-of-run card";
  EXPECT_EQ(ui::GetText(ranks->fbScore), std::to_string(score)) << "the best run, not the first target";
  EXPECT_EQ(ui::GetText(ranks->fbIndex), "#1");
  EXPECT_EQ(ui::GetText(ranks->fbName), ui::Lang(AllLanguages::topYou)) << "no name chosen yet";
  const nlohmann::json before = service.Get("/v1/top?board=world&n=20");
  ASSERT_EQ(before["entries"].size(), 1u);
  EXPECT_EQ(before["entries"][0]["score"], score) << "the service has the same best";

  // Typed names, each ended with Return: what is kept (empty: refused, the
  // name before stays).
  struct Case {
    const char* what;
    std::string typed;
    std::string kept;
  } cases[] = {
      {"letters of two scripts", "Ève 走る", "Ève 走る"},
      {"spaces at either end are dropped", "  Ana  ", "Ana"},
      {"typing stops at 24 characters", std::string(30, 'z'), std::string(24, 'z')},
      {"a control character is not typed", "Bo\x07", "Bo"},
      {"text that is not UTF-8 is refused", "\xff\xfe", "Bo"},
      {"the last name", "Eve Ö", "Eve Ö"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Click("ButtonEditName");
    for (int i = 0; i < 30; ++i) Press(zv::Key::Backspace);  // clear what is there
    Type(c.typed);
    if (&c == &cases[std::size(cases) - 1]) Shot("top_run_typing_name");
    Press(zv::Key::Return);
    if (ranks->nameEntry.active()) {  // refused: still typing, the back key gives up
      host.Key("escape");
      Wait(0.1);
    }
    EXPECT_FALSE(ranks->nameEntry.active());
    EXPECT_EQ(Modules::playerName, c.kept);
    EXPECT_EQ(GameHost::ActivePage(), "ContainAchievement") << "typing never left the page";
  }
  SettleWithService();
  Wait(1.5);
  EXPECT_EQ(ui::GetText(ranks->fbName), "Eve Ö");
  const std::string line = ui::Lang(AllLanguages::topYou) + " · Eve Ö|" + std::to_string(score);
  EXPECT_EQ(OwnLines(ranks), (std::vector<std::string>{line, line, line})) << "friends, country and world";
  const nlohmann::json after = service.Get("/v1/top?board=world&n=20");
  EXPECT_EQ(after["entries"][0]["name"], "Eve Ö") << "the service has the name";
  Shot("top_run_from_menu_named");

  // Kept in the profile: the next start shows it again.
  Click("ButtonGoHome");
  Relaunch();
  SettleWithService();
  EXPECT_EQ(Modules::playerName, "Eve Ö");
  EXPECT_EQ(SaveLoadData::LoadData("SavePlayerName", false), "Eve Ö");
  Click("ButtonRanking");
  SettleWithService();
  Wait(1.5);
  ranks = Rankings();
  EXPECT_EQ(ui::GetText(ranks->fbName), "Eve Ö");
  EXPECT_EQ(ui::GetText(ranks->fbScore), std::to_string(score));
  EXPECT_EQ(ui::GetText(ranks->fbIndex), "#1") << "the rank from the boards, with no run posted since the start";
}

// German and Vietnamese players read the world board: the names of players of
// other languages as they typed them, the nameless one in the reader's own words.
TEST_F(RankingsInAWindow, AWorldBoardShowsEveryNameAsTypedInTheReadersLanguage) {
  const std::vector<std::pair<std::string, int>> players = {
      {"Анна Петрова", 9000}, {"سارة", 8000}, {"さくら", 7000}, {"Nguyễn Văn An", 6000}, {"", 5000}, {"José", 4000}};
  for (const auto& [name, score] : players) ASSERT_TRUE(service.AddPlayerWithScore(name, score, 300)) << name;
  BecomePlayer("lena", "DE");
  struct Reader {
    const char* language;
    const char* noName;
  } readers[] = {{"DE", "Kein Name"}, {"VN", "Không tên"}};
  for (const Reader& r : readers) {
    SCOPED_TRACE(r.language);
    SaveLoadData::SaveData("SaveSetLanguage", r.language, true);
    zv::KeyValueStore::Main().Flush();
    Relaunch();
    SettleWithService();
    ASSERT_EQ(AllLanguages::listLangShort[Modules::indexLanguage], r.language);
    Click("ButtonRanking");
    Click("ButtonTopWorld");
    SettleWithService();
    Wait(1.5);
    PageAchievement* ranks = Rankings();
    ASSERT_NE(ranks, nullptr);
    std::vector<std::string> expected;
    for (const auto& [name, score] : players) expected.push_back((name.empty() ? r.noName : name) + "|" + std::to_string(score));
    EXPECT_EQ(Lines(ranks->boardWorld), expected);
    Shot(std::string("top_world_read_in_") + r.language);
    Click("ButtonGoHome");
  }
}

}  // namespace
