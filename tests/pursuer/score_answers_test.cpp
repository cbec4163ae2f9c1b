// The score service's answers are outside input: against a loopback server that
// answers what a broken or hostile service might, the boards say offline or take
// what is sound, registration refuses a token that is not hex, and nothing throws.
#include <httplib.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <mutex>
#include <thread>

#include "common/game_fixture.h"
#include "platform/object/engine.h"
#include "platform/store/kv_store.h"
#include "pursuer/score_service.h"

namespace {

// Runs the score client against a real HTTP server on a loopback port whose replies each test sets
// beforehand. The fixture opens a store of its own, resets the service and points it at that
// server. A test then sets a reply, starts a request and ticks the engine until nothing is in
// flight before it looks at the result. The reply fields are written by the test and read by the
// server's threads, so one mutex guards them.
class OddService {
 public:
  OddService() {
    server_.Get(".*", [this](const httplib::Request&, httplib::Response& res) {
      std::lock_guard<std::mutex> lock(mutex_);
      res.status = status_;
      res.set_content(body_, "application/json");
    });
    server_.Post("/v1/players", [this](const httplib::Request&, httplib::Response& res) {
      std::lock_guard<std::mutex> lock(mutex_);
      res.status = 201;
      res.set_content(registration_, "application/json");
    });
    // One request per connection leaves no idle keep-alive connection for the destructor to wait
    // on.
    server_.set_keep_alive_max_count(1);
    // The system picks a free port, and binding before the thread starts means url() is already
    // right when the constructor returns.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
  }
  ~OddService() {
    // Stopping makes the listen call return so that the join can finish; destroying a thread that
    // is still joinable would terminate the program.
    server_.stop();
    thread_.join();
  }
  void Answer(int status, std::string body) {
    std::lock_guard<std::mutex> lock(mutex_);
    status_ = status;
    body_ = std::move(body);
  }
  void Registration(std::string body) {
    std::lock_guard<std::mutex> lock(mutex_);
    registration_ = std::move(body);
  }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }

 private:
  httplib::Server server_;
  std::mutex mutex_;
  int status_ = 200;
  std::string body_, registration_;
  int port_ = 0;
  std::thread thread_;
};

class ScoreAnswersTest : public zvtest::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    store_ = (std::filesystem::temp_directory_path() / ("zorvane-answers-" + std::to_string(::getpid()))).string();
    ASSERT_TRUE(zv::KeyValueStore::Main().Open(store_));
    ScoreService::ResetForTests();
    std::string error;
    ASSERT_TRUE(ScoreService::Get().SetAddress(service.url(), error));
  }
  void TearDown() override {
    ScoreService::ResetForTests();
    zv::KeyValueStore::Main().Close();
    std::error_code ec;
    for (const char* end : {"", "-wal", "-shm"}) std::filesystem::remove(store_ + end, ec);
    GameTest::TearDown();
  }
  void Settle() {
    // Up to 3000 ticks, 50 seconds of engine time, with a 1 ms sleep each so the server's threads
    // get real time to answer.
    for (int i = 0; i < 3000 && ScoreService::Get().inFlight() > 0; ++i) {
      engine().Tick(1.0 / 60.0);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(ScoreService::Get().inFlight(), 0);
  }
  // Built before SetUp and destroyed after TearDown, so the server outlives the requests of its
  // test.
  OddService service;

 private:
  std::string store_;
};

TEST_F(ScoreAnswersTest, BoardsTakeOnlyWhatIsSound) {
  struct Case {
    const char* what;
    int status;
    const char* body;
    BoardState state;
    std::size_t entries;
  };
  const Case cases[] = {
      {"a sound list", 200, R"({"board":"world","entries":[{"rank":1,"name":"Ana","country":"DE","character":1,"score":900,"friendCode":"AB23CD45"}]})",
       BoardState::Ready, 1},
      {"fields of the wrong types", 200, R"({"entries":[{"rank":"1","name":5,"score":"x","character":null,"friendCode":[]}]})",
       BoardState::Ready, 1},
      {"a score out of range", 200, R"({"entries":[{"rank":1,"name":"A","score":1e308}]})", BoardState::Ready, 1},
      {"not JSON", 200, "<html>", BoardState::Offline, 0},
      {"entries that are not a list", 200, R"({"entries":{}})", BoardState::Offline, 0},
      {"an entry that is not an object", 200, R"({"entries":[3]})", BoardState::Offline, 0},
      {"a server error", 500, R"({"error":"broken"})", BoardState::Offline, 0},
  };
  // The service is not reset between cases: "not JSON" follows a case that left one entry, so its
  // expected 0 also shows that a failed refresh drops the old list.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    service.Answer(c.status, c.body);
    ScoreService::Get().RefreshBoards("DE", 100);
    Settle();
    const ScoreBoard& world = ScoreService::Get().board(BoardKind::World);
    EXPECT_EQ(world.state, c.state);
    ASSERT_EQ(world.entries.size(), c.entries);
    for (const ScoreEntry& e : world.entries) {
      EXPECT_GE(e.score, 0.0f);
      // 1e308 fits a double but is far past a float's largest value, about 3.4e38, so a score
      // taken over unbounded fails here. A NaN would fail both comparisons.
      EXPECT_LE(e.score, 1e12f);
    }
  }
}

TEST_F(ScoreAnswersTest, RegistrationRefusesATokenThatIsNotHex) {
  const std::string hex64(64, 'a');
  struct Case {
    const char* what;
    std::string body;
    bool registered;
  };
  // In a raw string the \r\n stays a JSON escape, so the parser turns it into a real line break
  // inside the token. The sound answer must come last, because once it is saved LoadAccount finds
  // an account.
  const Case cases[] = {
      {"a line break in the token", R"({"id":"0123456789abcdef","token":"aaaaaaaaaaaaaaaa\r\nX-Evil: 1","friendCode":"AB23CD45"})", false},
      {"a friend code outside the alphabet", R"({"id":"0123456789abcdef","token":")" + hex64 + R"(","friendCode":"AB23CD40"})", false},
      {"a missing id", R"({"token":")" + hex64 + R"(","friendCode":"AB23CD45"})", false},
      {"a sound answer", R"({"id":"0123456789abcdef","token":")" + hex64 + R"(","friendCode":"AB23CD45"})", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScoreService::Get().LoadAccount();  // nothing saved yet: not registered
    // From the second case on, this also proves that the refused answer before it was not saved.
    ASSERT_FALSE(ScoreService::Get().registered());
    service.Registration(c.body);
    // Kept apart from ok, so a callback that never ran is not mistaken for a refusal.
    bool answered = false, ok = false;
    ScoreService::Get().EnsurePlayer({"Ana", "DE", 1}, [&](bool r) {
      answered = true;
      ok = r;
    });
    Settle();
    EXPECT_TRUE(answered);
    EXPECT_EQ(ok, c.registered);
    EXPECT_EQ(ScoreService::Get().registered(), c.registered);
  }
  // The sound account was kept in the profile store and reads back whole.
  ScoreService::Get().LoadAccount();
  EXPECT_TRUE(ScoreService::Get().registered());
  EXPECT_EQ(ScoreService::Get().friendCode(), "AB23CD45");
}

}  // namespace
