// What each store must do beyond the shared protocol: SQLite keeps its data over
// a restart and a crash, refuses a damaged file or another program's database
// without touching it, and never holds a token; many service copies on one
// Redis share their boards and limits, and a Redis that goes away fails
// requests instead of losing them quietly.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <latch>
#include <sstream>
#include <thread>

#include "service_harness.h"

namespace {

using nlohmann::json;
using scorestest::Reply;
using scorestest::ScoresService;
using scorestest::Send;

// Runs the real service program as a child process and judges it by its HTTP answers, exit status
// and files. A test picks a store, starts one or more ScoresService objects on it, then talks to
// them through Send, mostly by way of Register and Post. Register returns the Player whose token
// authorises later posts and whose code finds that player in friends lookups. Stores are declared
// before the services that use them, so C++ destroys them afterwards.
struct Player {
  std::string token, code;
};

// Uses EXPECT because gtest's fatal ASSERT needs a void function. On a failed registration it
// returns an empty Player rather than converting missing fields to strings, which would throw;
// Send then leaves out the Authorization header for the empty token.
Player Register(httplib::Client& c, const std::string& name, const std::string& country) {
  Reply r = Send(c, "POST", "/v1/players", json{{"name", name}, {"country", country}, {"character", 1}}.dump());
  EXPECT_EQ(r.status, 201) << r.body;
  return r.status == 201 ? Player{r.body["token"], r.body["friendCode"]} : Player{};
}

// The play time is fixed at 600 seconds, so tests vary just the score and the player.
Reply Post(httplib::Client& c, const Player& p, int score) {
  return Send(c, "POST", "/v1/scores", json{{"score", score}, {"seconds", 600}}.dump(), p.token);
}

// Reads raw bytes without newline translation, since callers compare whole files. A file that
// cannot be opened gives an empty string, which lets a caller add an optional side file.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class TempDir {
 public:
  TempDir() {
    // mkdtemp replaces the six X characters in place, so it needs a writable buffer; path is set
    // only when the directory was really created.
    std::string pattern = testing::TempDir() + "zv-scores-XXXXXX";
    if (mkdtemp(pattern.data())) path = pattern;
  }
  ~TempDir() { std::filesystem::remove_all(path); }
  std::string path;
};

TEST(SqliteScores, DataOutlivesAStopAndACrash) {
  // 15 is SIGTERM, a request to stop, and 9 is SIGKILL, which the process cannot catch, so in that
  // round nothing can be flushed on the way out. Each round gets its own directory and database.
  for (int signal : {15, 9}) {
    SCOPED_TRACE(signal);
    TempDir dir;
    std::string db = dir.path + "/scores.sqlite", problem;
    Player ana;
    {
      ScoresService first;
      ASSERT_TRUE(first.Start({"--db", db}, problem)) << problem;
      httplib::Client c = first.Client();
      ana = Register(c, "Ana", "DE");
      ASSERT_EQ(Post(c, ana, 1234).status, 200);
      // Stop waits for the process to end, so the second service never opens the file while the
      // first still runs. After signal 9 it returns 128 + 9 = 137, hence the status check for 15
      // alone.
      int status = first.Stop(signal);
      if (signal == 15) {
        EXPECT_EQ(status, 0) << "a stop request ends the service cleanly";
      }
    }
    // A new process on the same file. It listens on its own port, so it needs a new client, while
    // ana still carries the token issued by the first process.
    ScoresService second;
    ASSERT_TRUE(second.Start({"--db", db}, problem)) << problem;
    httplib::Client c = second.Client();
    Reply top = Send(c, "GET", "/v1/top?board=DE");
    // A missing "entries" reads as null with size 0, so this fatal check also guards the [0]
    // lookups below.
    ASSERT_EQ(top.body["entries"].size(), 1u) << top.body;
    EXPECT_EQ(top.body["entries"][0]["name"], "Ana");
    EXPECT_EQ(top.body["entries"][0]["score"], 1234);
    // The token still works, and the post limit's count came through too.
    Reply again = Post(c, ana, 1300);
    EXPECT_EQ(again.status, 200) << again.body;
    // 1300 beats the stored 1234, so the best score moves up.
    EXPECT_EQ(again.body["best"], 1300);
  }
}

TEST(SqliteScores, KeepsOnlyTheHashOfATokenOnDisk) {
  TempDir dir;
  std::string db = dir.path + "/scores.sqlite", problem;
  ScoresService service;
  ASSERT_TRUE(service.Start({"--db", db}, problem)) << problem;
  httplib::Client c = service.Client();
  Player ana = Register(c, "Ana", "DE");
  ASSERT_EQ(Post(c, ana, 10).status, 200);
  service.Stop();
  // Recent SQLite writes may still sit in the write-ahead log beside the database, so both files
  // are searched. A log that is already gone adds nothing to the string.
  std::string bytes = ReadFile(db) + ReadFile(db + "-wal");
  // The friend code is stored as plain text, so finding it proves the search looks at the right
  // data; without this, the missing token below could just mean an empty file.
  EXPECT_NE(bytes.find(ana.code), std::string::npos) << "the file is the one the service wrote";
  EXPECT_EQ(bytes.find(ana.token), std::string::npos);
}

TEST(SqliteScores, ABurstOfNewClientsIsServedInFull) {
  TempDir dir;
  std::string problem;
  ScoresService service;
  ASSERT_TRUE(service.Start({"--db", dir.path + "/scores.sqlite"}, problem)) << problem;
  // Many players opening a connection at the same moment (a new season, a push
  // notice): each must get an answer, none a reset connection.
  constexpr int kClients = 96;
  // Holds every thread until all 96 have built their client. The client connects on its first
  // request, so the connections open together once the latch drops.
  std::latch ready(kClients);
  std::atomic<int> registered{0};
  std::vector<std::thread> threads;
  for (int i = 0; i < kClients; ++i)
    threads.emplace_back([&, i] {
      httplib::Client c = service.Client();
      ready.arrive_and_wait();
      Reply r = Send(c, "POST", "/v1/players", json{{"name", "P" + std::to_string(i)}, {"country", ""}, {"character", 0}}.dump());
      // A refused or reset connection gives status 0 from Send and is not counted. The counter is
      // atomic because all the threads raise it.
      if (r.status == 201) ++registered;
    });
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(registered.load(), kClients);
}

// Exit status 1 stands for a store that cannot be used and 2 for a bad command line. Several
// status 2 cases also name the damaged file, so they pass only if the arguments are rejected
// before the store is reported.
TEST(ScoresStartup, RefusesStoresItCannotUseWithAMessage) {
  TempDir dir;
  const std::string damaged = dir.path + "/damaged.sqlite";
  std::string garbage;
  for (int i = 0; i < 200; ++i) garbage += "this is not a scores database ";
  // The temporary stream closes at the end of this statement, so all 6000 bytes are on disk before
  // a child opens the file.
  std::ofstream(damaged, std::ios::binary) << garbage;
  const std::string other = dir.path + "/profile.sqlite";
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(other.c_str(), &db), SQLITE_OK);
    // A valid SQLite file with a foreign table, so the refusal has to come from looking at the
    // tables and not from a broken file format.
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE kv(k TEXT, v TEXT)", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
  }
  // Taken after the connection is closed, so later differences can come only from the service
  // runs.
  const std::string otherBefore = ReadFile(other);
  const std::string folder = dir.path + "/folder";
  std::filesystem::create_directory(folder);

  struct Case {
    std::vector<std::string> args;
    int status;
    std::string says;
  };
  const Case cases[] = {
      {{"--db", damaged}, 1, "damaged.sqlite is not a usable scores database"},
      {{"--db", folder}, 1, "folder"},
      {{"--db", other}, 1, "profile.sqlite is not a usable scores database (it holds another program's tables)"},
      {{"--redis", "127.0.0.1:" + std::to_string(scorestest::FreePort())}, 1, "cannot reach Redis at 127.0.0.1:"},
      {{"--redis", "nowhere"}, 2, "--redis must be HOST:PORT"},
      {{"--db", damaged, "--redis", "127.0.0.1:6379"}, 2, "exactly one of"},
      {{}, 2, "exactly one of"},
      {{"--db", damaged, "--port", "70000"}, 2, "--port must be"},
      {{"--db", damaged, "--max-rate", "-3"}, 2, "--max-rate must be"},
      {{"--db", damaged, "--max-rate", "nan"}, 2, "--max-rate must be"},
      {{"--db", damaged, "--verbose", "1"}, 2, "unknown flag --verbose"},
      {{"--db"}, 2, "--db needs a value"},
      {{"--db", damaged, "--allow-origin", "https://play.example/"}, 2, "--allow-origin must be"},
      {{"--db", damaged, "--allow-origin", "ftp://play.example"}, 2, "--allow-origin must be"},
      {{"--db", damaged, "--allow-origin", "http://a b"}, 2, "--allow-origin must be"},
      {{"--db", damaged, "--allow-origin", ""}, 2, "--allow-origin must be"},
  };
  for (const Case& c : cases) {
    std::string command = std::string(ZV_SCORES_PROGRAM) + " --port 0";
    // The quotes keep the empty argument and the one with a space as single shell words; a case
    // must not contain a single quote itself. The port case follows the leading --port 0 with a
    // second --port.
    for (const std::string& a : c.args) command += " '" + a + "'";
    SCOPED_TRACE(command);
    // popen captures standard output alone, so standard error is joined to it to catch messages on
    // either stream.
    FILE* p = popen((command + " 2>&1").c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string output;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, p)) output += buffer;
    // pclose returns a wait status, not an exit code, so it must be unpacked with the macros
    // below.
    int status = pclose(p);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), c.status) << output;
    EXPECT_NE(output.find(c.says), std::string::npos) << output;
  }
  EXPECT_EQ(ReadFile(damaged), garbage) << "a damaged file is left exactly as it was";
  EXPECT_EQ(ReadFile(other), otherBefore) << "another program's database is not written into";
}

// Gives each test a fresh Redis, so boards and post counts never carry over. The server is a
// fixture member and outlives the services, which are locals of the test body.
class RedisScores : public testing::Test {
 protected:
  void SetUp() override {
    std::string problem;
    ASSERT_TRUE(redis_.Start(problem)) << problem;
  }
  void StartCopy(ScoresService& s) {
    std::string problem;
    ASSERT_TRUE(s.Start({"--redis", redis_.address()}, problem)) << problem;
  }
  scorestest::RedisServer redis_;
};

TEST_F(RedisScores, CopiesOfTheServiceShareBoardsAndLimits) {
  ScoresService a, b;
  StartCopy(a);
  StartCopy(b);
  httplib::Client ca = a.Client(), cb = b.Client();

  Player ana = Register(ca, "Ana", "DE");
  Player bea = Register(cb, "Bea", "DE");
  ASSERT_EQ(Post(cb, ana, 900).status, 200) << "a token from one copy works on the other";
  Reply r = Post(ca, bea, 1200);
  ASSERT_EQ(r.status, 200);
  // Bea's 1200 beats the 900 that Ana posted through the other copy, so rank 1 here needs the
  // shared board.
  EXPECT_EQ(r.body["countryRank"], 1);
  ASSERT_EQ(Send(cb, "PUT", "/v1/players/me", R"({"name": "Ana B"})", ana.token).status, 200);

  for (httplib::Client* c : {&ca, &cb}) {
    Reply top = Send(*c, "GET", "/v1/top?board=DE");
    ASSERT_EQ(top.body["entries"].size(), 2u) << top.body;
    EXPECT_EQ(top.body["entries"][0]["name"], "Bea");
    EXPECT_EQ(top.body["entries"][1]["name"], "Ana B");
    Reply friends = Send(*c, "GET", "/v1/friends?codes=" + ana.code);
    EXPECT_EQ(friends.body["entries"][0]["score"], 900);
  }
  // Six posts a minute in all, whichever copies they reach.
  for (int i = 0; i < 5; ++i) ASSERT_EQ(Post(i % 2 ? ca : cb, ana, 1000 + i).status, 200) << i;
  EXPECT_EQ(Post(ca, ana, 5000).status, 429);
  EXPECT_EQ(Post(cb, ana, 5000).status, 429);
  // The last accepted post was 1000 + 4; had a refused 5000 been stored, it would show here.
  EXPECT_EQ(Send(ca, "GET", "/v1/friends?codes=" + ana.code).body["entries"][0]["score"], 1004);
}

TEST_F(RedisScores, AStoreThatIsGoneFailsRequestsPlainly) {
  ScoresService s;
  StartCopy(s);
  httplib::Client c = s.Client();
  Player ana = Register(c, "Ana", "DE");
  ASSERT_EQ(Post(c, ana, 10).status, 200);
  // The service has already used its Redis connection by now, so the requests below meet a store
  // lost in mid-run, not one missing at startup.
  redis_.Stop();
  for (const char* path : {"/v1/top", "/v1/friends?codes=ZZZZ2222"}) {
    Reply r = Send(c, "GET", path);
    EXPECT_EQ(r.status, 503) << path;
    EXPECT_TRUE(r.body["error"].is_string()) << path;
  }
  // Writes must fail as openly as reads: a 200 here would tell the player that a lost score was
  // kept.
  EXPECT_EQ(Post(c, ana, 20).status, 503);
  EXPECT_EQ(Send(c, "POST", "/v1/players", R"({"name": "Bea", "country": "", "character": 0})").status, 503);
  EXPECT_EQ(Send(c, "GET", "/v1/health").status, 200) << "the service itself lives on";
}

}  // namespace
