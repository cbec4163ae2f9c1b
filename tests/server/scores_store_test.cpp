// What each store must do beyond the shared protocol: SQLite keeps its data over
// a restart and a crash, refuses a damaged file or another program's database
// without touching it, and never holds a token; many service copies on one
// Redis share their boards and limits, a copy reads over a few connections
// shared by all its requests (each caller getting its own answers), and a Redis
// that goes away or stops answering fails requests instead of losing them
// quietly or keeping them waiting.
#include <gtest/gtest.h>
#include <hiredis.h>
#include <sqlite3.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <latch>
#include <mutex>
#include <sstream>
#include <thread>

#include "redis_pipe.h"
#include "service_harness.h"
#include "store.h"

namespace {

using nlohmann::json;
using scorestest::Reply;
using scorestest::ScoresService;
using scorestest::Send;

struct Player {
  std::string token, code;
};

// A refused registration is recorded with EXPECT, because gtest's ASSERT macros work only in
// functions that return void. The caller then gets a Player with an empty token and code and the
// test goes on, so the first failure in the log is the one to read.
Player Register(httplib::Client& c, const std::string& name, const std::string& country) {
  Reply r = Send(c, "POST", "/v1/players", json{{"name", name}, {"country", country}, {"character", 1}}.dump());
  EXPECT_EQ(r.status, 201) << r.body;
  return r.status == 201 ? Player{r.body["token"], r.body["friendCode"]} : Player{};
}

// The run length is fixed at 600 seconds so that the small scores used here count as reachable.
// The limit test further down sends its own body because it needs a short run: 999999 points in 1
// second is answered 422.
Reply Post(httplib::Client& c, const Player& p, int score) {
  return Send(c, "POST", "/v1/scores", json{{"score", score}, {"seconds", 600}}.dump(), p.token);
}

// A file that cannot be opened gives an empty string and no error. The token test relies on this
// for the -wal file, which SQLite normally removes when the last connection closes.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A folder that lives as long as the object. Declare it before any service that writes into it:
// locals are destroyed in reverse order, so the service ends before its files are removed. Don't
// copy it, since each copy's destructor would delete the same folder.
class TempDir {
 public:
  TempDir() {
    std::string pattern = testing::TempDir() + "zv-scores-XXXXXX";
    // mkdtemp replaces the six X's inside the string's own buffer, so pattern holds the real name
    // afterwards. On failure path stays empty.
    if (mkdtemp(pattern.data())) path = pattern;
  }
  ~TempDir() { std::filesystem::remove_all(path); }
  std::string path;
};

TEST(SqliteScores, DataOutlivesAStopAndACrash) {
  // 15 is SIGTERM, a polite stop, and 9 is SIGKILL, which leaves the process no chance to flush or
  // close anything. The data must survive both, but an exit status of 0 can be asked only of the
  // first.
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
      int status = first.Stop(signal);
      if (signal == 15) {
        EXPECT_EQ(status, 0) << "a stop request ends the service cleanly";
      }
    }
    // A new process on the same file: whatever it answers was read back from disk, since the first
    // service and its memory are gone.
    ScoresService second;
    ASSERT_TRUE(second.Start({"--db", db}, problem)) << problem;
    httplib::Client c = second.Client();
    Reply top = Send(c, "GET", "/v1/top?board=DE");
    ASSERT_EQ(top.body["entries"].size(), 1u) << top.body;
    EXPECT_EQ(top.body["entries"][0]["name"], "Ana");
    EXPECT_EQ(top.body["entries"][0]["score"], 1234);
    // The token still works, and the post limit's count came through too.
    Reply again = Post(c, ana, 1300);
    EXPECT_EQ(again.status, 200) << again.body;
    // 1300 beats the 1234 stored before the restart, so the best has to move on from the old
    // value.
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
  // Rows can sit in the main file or still in the write-ahead log, so both are searched. The
  // friend code is the control: it is stored in plain form, and finding it shows that Ana's row is
  // in these bytes. Without it, a missing token could simply mean that the wrong or an empty file
  // was read.
  std::string bytes = ReadFile(db) + ReadFile(db + "-wal");
  EXPECT_NE(bytes.find(ana.code), std::string::npos) << "the file is the one the service wrote";
  EXPECT_EQ(bytes.find(ana.token), std::string::npos);
}

TEST(SqliteScores, ABurstOfNewClientsIsServedInFull) {
  TempDir dir;
  std::string problem;
  ScoresService service;
  // Many players opening a connection at the same moment (a new season, a push
  // notice): each must get an answer, none a reset connection. Here they all come
  // from one address, so its limits are opened wide.
  constexpr int kClients = 96;
  ASSERT_TRUE(service.Start({"--db", dir.path + "/scores.sqlite", "--max-connections-per-address", "200",
                             "--max-registrations", "1000"},
                            problem))
      << problem;
  // An httplib client connects on its first request, not when it is built. Waiting at the latch
  // between the two makes all 96 connections start together. Both limits given above, 200
  // connections and 1000 registrations, lie over 96, so neither can be the cause of a refusal.
  std::latch ready(kClients);
  std::atomic<int> registered{0};
  std::vector<std::thread> threads;
  for (int i = 0; i < kClients; ++i)
    threads.emplace_back([&, i] {
      httplib::Client c = service.Client();
      ready.arrive_and_wait();
      Reply r = Send(c, "POST", "/v1/players", json{{"name", "P" + std::to_string(i)}, {"country", ""}, {"character", 0}}.dump());
      if (r.status == 201) ++registered;
    });
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(registered.load(), kClients);
}

TEST(SqliteScores, TheFilesAreTheOwnersAlone) {
  TempDir dir;
  const std::string db = dir.path + "/scores.sqlite";
  // Gives the permission bits alone, without the file type, or -1 when the file is missing. A
  // missing -wal or -shm therefore fails the comparison with 0600 as well.
  auto mode = [](const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 0777) : -1;
  };
  for (const char* when : {"made by the service", "left readable to others by an older version"}) {
    SCOPED_TRACE(when);
    ScoresService service;
    std::string problem;
    ASSERT_TRUE(service.Start({"--db", db}, problem)) << problem;
    httplib::Client c = service.Client();
    Player ana = Register(c, "Ana", "DE");
    ASSERT_EQ(Post(c, ana, 10).status, 200);
    // This has to run before the stop: SQLite keeps the -wal and -shm files while a connection is
    // open and normally deletes them when the last one closes.
    for (const char* end : {"", "-wal", "-shm"}) EXPECT_EQ(mode(db + end), 0600) << db + end;
    service.Stop();
    // Prepares the second round, in which the service opens a database that others may read and
    // must bring it back to 0600. The result of chmod is ignored because the two side files may
    // already be gone.
    for (const char* end : {"", "-wal", "-shm"}) chmod((db + end).c_str(), 0644);
  }
}

TEST(SqliteScores, HealthSaysWhenTheStoreCannotWrite) {
  TempDir dir;
  ScoresService service;
  // The service may grow no file past 256 KB: its database fills up after a few players.
  service.set_launcher({"prlimit", "--fsize=262144"});
  std::string problem;
  ASSERT_TRUE(service.Start({"--db", dir.path + "/scores.sqlite", "--max-registrations", "100000"}, problem))
      << problem;
  httplib::Client c = service.Client();
  ASSERT_EQ(Send(c, "GET", "/v1/health").status, 200);
  int registered = 0;
  Reply r;
  // Registers until the first refusal. The registration limit of 100000 is far above the 5000
  // tries, so the limit cannot answer 429 before the file is full. If the loop ran out with the
  // last answer still 201, the check for 503 below would report it.
  for (int i = 0; i < 5000; ++i) {
    r = Send(c, "POST", "/v1/players", json{{"name", "P" + std::to_string(i)}, {"country", "DE"}, {"character", 1}}.dump());
    if (r.status != 201) break;
    ++registered;
  }
  ASSERT_EQ(r.status, 503) << "the file never filled: " << r.body;
  ASSERT_GT(registered, 0);
  // A good answer stands for a second; within a few the store's state shows.
  Reply health;
  // Up to 40 tries with 100 ms between them, so roughly four seconds. That outlasts a good verdict
  // from before the file filled up, and the loop ends as soon as the 503 shows.
  for (int i = 0; i < 40 && health.status != 503; ++i) {
    health = Send(c, "GET", "/v1/health");
    if (health.status != 503) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_EQ(health.status, 503) << health.body;
  EXPECT_EQ(health.body["ok"], false);
  EXPECT_TRUE(health.body["error"].is_string()) << health.body;
  EXPECT_EQ(Send(c, "GET", "/v1/top").status, 200) << "the boards are still read";
}

TEST(ScoresStartup, APortInUseStopsTheStartUnlessSharingIsAsked) {
  TempDir dir;
  struct Case {
    const char* what;
    bool firstShares, secondShares;
    bool secondListens;
  };
  // On Linux, sockets share a port only if each of them set SO_REUSEPORT before binding. One side
  // asking is not enough, whichever side it is, so only the last row expects the second service to
  // listen.
  const Case cases[] = {
      {"neither asks to share", false, false, false},
      {"only the first asks", true, false, false},
      {"only the second asks", false, true, false},
      {"both ask", true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string problem;
    ScoresService first, second;
    std::vector<std::string> args{"--db", dir.path + "/first.sqlite"};
    if (c.firstShares) args.push_back("--reuse-port");
    ASSERT_TRUE(first.Start(args, problem)) << problem;
    // The second service gets a database of its own and the port the first one really listens on.
    // The port is then all they have in common, and a failed start cannot come from a shared file.
    args = {"--db", dir.path + "/second.sqlite", "--port", std::to_string(first.port())};
    if (c.secondShares) args.push_back("--reuse-port");
    second.set_launcher(scorestest::kWithErrors);
    bool listens = second.Start(args, problem);
    EXPECT_EQ(listens, c.secondListens) << problem;
    if (!c.secondListens) {
      EXPECT_NE(problem.find("address in use"), std::string::npos) << problem;
      EXPECT_NE(problem.find("exit status 1"), std::string::npos) << problem;
    }
  }
}

TEST(ScoresStartup, RefusesStoresItCannotUseWithAMessage) {
  TempDir dir;
  const std::string damaged = dir.path + "/damaged.sqlite";
  std::string garbage;
  // 200 times 30 characters make 6000 bytes, well over SQLite's 100-byte file header, so there is
  // a full header to reject. An empty file would not do, because SQLite takes it for a new
  // database.
  for (int i = 0; i < 200; ++i) garbage += "this is not a scores database ";
  std::ofstream(damaged, std::ios::binary) << garbage;
  const std::string other = dir.path + "/profile.sqlite";
  {
    // A sound SQLite file holding a table that is not the service's, so opening it succeeds and
    // only a look at its tables can tell. It is closed before its bytes are read below, so the
    // later comparison starts from a finished file.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(other.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE kv(k TEXT, v TEXT)", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
  }
  const std::string otherBefore = ReadFile(other);
  const std::string folder = dir.path + "/folder";
  std::filesystem::create_directory(folder);

  // One command line with the exit status and a piece of the message it must give. Status 1 stands
  // for a store that cannot be used, 2 for a wrong command line. Many rows expecting 2 name the
  // damaged file on purpose: if the store were opened before the flags were checked, they would
  // end with 1 instead.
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
    std::string command = std::string(ZV_SCORES_PROGRAM) + " --port 0 --unverified";
    for (const std::string& a : c.args) command += " '" + a + "'";
    SCOPED_TRACE(command);
    // popen hands over standard output only, so the error stream is joined to it to catch the
    // message. The loop reads until the program closes its output, which means a row added here
    // must be one that makes the program end by itself.
    FILE* p = popen((command + " 2>&1").c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string output;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, p)) output += buffer;
    int status = pclose(p);
    // WEXITSTATUS means something only for a process that exited by itself, so a program killed by
    // a signal is reported here first.
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), c.status) << output;
    EXPECT_NE(output.find(c.says), std::string::npos) << output;
  }
  EXPECT_EQ(ReadFile(damaged), garbage) << "a damaged file is left exactly as it was";
  EXPECT_EQ(ReadFile(other), otherBefore) << "another program's database is not written into";
}

// gtest builds a new fixture object for each test, so each one starts with a Redis of its own. The
// services are locals of the test bodies and are gone before redis_ is destroyed.
class RedisScores : public testing::Test {
 protected:
  void SetUp() override {
    std::string problem;
    ASSERT_TRUE(redis_.Start(problem)) << problem;
  }
  // Allows three registrations from one address. All the clients here come from loopback, so a
  // test on this fixture can register three players in all, however many copies it starts.
  void StartCopy(ScoresService& s) {
    std::string problem;
    ASSERT_TRUE(s.Start({"--redis", redis_.address(), "--max-registrations", "3"}, problem)) << problem;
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
  // Ana's 900 and the five posts above make six: four went through the second copy and two through
  // the first. Neither copy saw six by itself, so a count kept inside each copy would let this
  // seventh post through.
  EXPECT_EQ(Post(ca, ana, 5000).status, 429);
  EXPECT_EQ(Post(cb, ana, 5000).status, 429);
  // The best is the last accepted post, 1000 + 4. Had either refused post been stored, it would
  // read 5000.
  EXPECT_EQ(Send(ca, "GET", "/v1/friends?codes=" + ana.code).body["entries"][0]["score"], 1004);
  // Three new players an address in all, whichever copies they reach.
  Register(ca, "Cai", "DE");
  // Ana and Cai registered on the first copy and Bea on the second, which makes three. This copy
  // has taken only one of them itself, so the refusal has to come from a shared count.
  Reply fourth = Send(cb, "POST", "/v1/players", R"({"name": "Dov", "country": "DE", "character": 1})");
  EXPECT_EQ(fourth.status, 429) << fourth.body;
}

TEST_F(RedisScores, PlayersStoredBeforeTheEntriesHashAreListedInFull) {
  ScoresService s;
  StartCopy(s);
  httplib::Client c = s.Client();
  Player ana = Register(c, "Ana", "DE");
  Player bea = Register(c, "Bea", "DE");
  ASSERT_EQ(Post(c, ana, 900).status, 200);
  ASSERT_EQ(Post(c, bea, 800).status, 200);
  // A store written by an earlier version: the players' own hashes only, and one of them renamed since.
  redisContext* r = redisConnect("127.0.0.1", redis_.port());
  ASSERT_TRUE(r && !r->err);
  freeReplyObject(redisCommand(r, "DEL zv:entries"));
  redisFree(r);
  // Only Bea is changed after the deletion, so the store may now hold a fresh entry for her and
  // none for Ana. The three lists below must show both in full either way: Ana first with 900,
  // then Bea with 800, under her new name and character.
  ASSERT_EQ(Send(c, "PUT", "/v1/players/me", R"({"name": "Bea B", "character": 7})", bea.token).status, 200);
  for (const std::string& path : {std::string("/v1/top?board=DE"), std::string("/v1/rivals?board=world&score=0"),
                                  "/v1/friends?codes=" + ana.code + "," + bea.code}) {
    Reply list = Send(c, "GET", path);
    ASSERT_EQ(list.body["entries"].size(), 2u) << path << list.body;
    EXPECT_EQ(list.body["entries"][0]["name"], "Ana") << path;
    EXPECT_EQ(list.body["entries"][0]["country"], "DE") << path;
    EXPECT_EQ(list.body["entries"][0]["character"], 1) << path;
    EXPECT_EQ(list.body["entries"][0]["friendCode"], ana.code) << path;
    EXPECT_EQ(list.body["entries"][1]["name"], "Bea B") << path;
    EXPECT_EQ(list.body["entries"][1]["character"], 7) << path;
  }
}

TEST_F(RedisScores, AStoreThatIsGoneFailsRequestsPlainly) {
  ScoresService s;
  StartCopy(s);
  httplib::Client c = s.Client();
  Player ana = Register(c, "Ana", "DE");
  ASSERT_EQ(Post(c, ana, 10).status, 200);
  redis_.Stop();
  // A store that cannot be reached must not look like an empty one: an empty list with 200 would
  // tell players that their scores are gone.
  for (const char* path : {"/v1/top", "/v1/friends?codes=ZZZZ2222"}) {
    Reply r = Send(c, "GET", path);
    EXPECT_EQ(r.status, 503) << path;
    EXPECT_TRUE(r.body["error"].is_string()) << path;
  }
  EXPECT_EQ(Post(c, ana, 20).status, 503);
  EXPECT_EQ(Send(c, "POST", "/v1/players", R"({"name": "Bea", "country": "", "character": 0})").status, 503);
  // The service itself lives on, and its health says what a post would meet.
  Reply health = Send(c, "GET", "/v1/health");
  EXPECT_EQ(health.status, 503);
  EXPECT_EQ(health.body["ok"], false) << health.body;
  EXPECT_TRUE(health.body["error"].is_string()) << health.body;
}

// A field of Redis's INFO, as a number.
long RedisInfo(int port, const std::string& section, const std::string& field) {
  redisContext* r = redisConnect("127.0.0.1", port);
  // The connection opened here is itself one of Redis's connected clients, so a caller reading
  // that number has to take one off.
  auto* info = r && !r->err ? static_cast<redisReply*>(redisCommand(r, "INFO %s", section.c_str())) : nullptr;
  std::string text = info && info->type == REDIS_REPLY_STRING ? std::string(info->str, info->len) : "";
  if (info) freeReplyObject(info);
  redisFree(r);
  // INFO gives one "name:value" pair a line. The search includes the colon, the number starts
  // right after it, and atol stops at the line's end. The result is -1 when Redis did not answer
  // or has no such field.
  std::size_t at = text.find(field + ":");
  return at == std::string::npos ? -1 : std::atol(text.c_str() + at + field.size() + 1);
}

TEST_F(RedisScores, ManyClientsAtOnceAreReadOverAFewRedisConnections) {
  ScoresService s;
  StartCopy(s);
  httplib::Client c = s.Client();
  Player ana = Register(c, "Ana", "DE");
  ASSERT_EQ(Post(c, ana, 900).status, 200);
  const long before = RedisInfo(redis_.port(), "clients", "connected_clients");
  constexpr int kClients = 24, kEach = 40;  // within the connections one address may hold
  std::latch start(kClients);
  std::atomic<int> right{0};
  std::vector<std::thread> clients;
  for (int t = 0; t < kClients; ++t)
    clients.emplace_back([&, t] {
      httplib::Client mine = s.Client();
      // Each thread sends its 40 requests over one kept HTTP connection, so the service sees 24
      // client connections and not 960.
      mine.set_keep_alive(true);
      start.arrive_and_wait();
      for (int i = 0; i < kEach; ++i) {
        // The sum t + i shifts the order from thread to thread: thread 0 begins with the board,
        // thread 1 with the rivals, thread 2 with the friends. Different questions are thus under
        // way together, while the right answer to each is the same single entry, Ana with 900.
        const std::string path = (t + i) % 3 == 0   ? "/v1/top?board=DE"
                                 : (t + i) % 3 == 1 ? "/v1/rivals?board=world&score=100"
                                                    : "/v1/friends?codes=" + ana.code;
        Reply r = Send(mine, "GET", path);
        if (r.status == 200 && r.body["entries"].size() == 1 && r.body["entries"][0]["name"] == "Ana" &&
            r.body["entries"][0]["score"] == 900)
          ++right;
        else
          ADD_FAILURE() << path << ": " << r.status << " " << r.body;
      }
    });
  for (std::thread& t : clients) t.join();
  EXPECT_EQ(right, kClients * kEach);
  // This test's own INFO connection aside, the copy holds no more than its few shared ones, however many
  // requests it serves at once: a Redis serves many copies within its connection limit.
  const long after = RedisInfo(redis_.port(), "clients", "connected_clients");
  EXPECT_LE(after - 1, 4) << "before the load: " << before - 1;
}

// The scripts Redis has run (each a change or a list, and each change a sync of the append-only file).
long ScriptsRun(int port) {
  long calls = 0;
  redisContext* r = redisConnect("127.0.0.1", port);
  auto* info = r && !r->err ? static_cast<redisReply*>(redisCommand(r, "INFO commandstats")) : nullptr;
  std::string text = info && info->type == REDIS_REPLY_STRING ? std::string(info->str, info->len) : "";
  if (info) freeReplyObject(info);
  redisFree(r);
  // A script can be sent in full or by its hash, and Redis counts the two apart, so both are added
  // up. Redis lists only commands that have been called, so a missing name adds nothing. The colon
  // keeps the first name from matching evalsha.
  for (const char* name : {"cmdstat_eval:calls=", "cmdstat_evalsha:calls="}) {
    std::size_t at = text.find(name);
    if (at != std::string::npos) calls += std::atol(text.c_str() + at + std::strlen(name));
  }
  return calls;
}

TEST_F(RedisScores, APostWithItsLimitIsOneScript) {
  ScoresService s;
  StartCopy(s);
  httplib::Client c = s.Client();
  Player ana = Register(c, "Ana", "DE");
  struct Case {
    int score;
    double seconds;
    int status;
  };
  // Stored, refused as unreachable (the slot still counts), then the limit of six reached.
  const std::vector<Case> cases = {{900, 600, 200}, {999999, 1, 422}, {950, 600, 200}, {10, 600, 200},
                                   {20, 600, 200},  {30, 600, 200},    {40, 600, 429}};
  // The first six posts use up the minute's slots, the 422 among them, so the seventh is answered
  // 429. The count must rise by exactly one for each, refused or not: checking the limit in a
  // script of its own would make it two for a stored post.
  for (const Case& k : cases) {
    const long before = ScriptsRun(redis_.port());
    Reply r = Send(c, "POST", "/v1/scores", json{{"score", k.score}, {"seconds", k.seconds}}.dump(), ana.token);
    EXPECT_EQ(r.status, k.status) << k.score << " " << r.body;
    EXPECT_EQ(ScriptsRun(redis_.port()) - before, 1) << k.score;
  }
  Reply top = Send(c, "GET", "/v1/top?board=DE");
  ASSERT_EQ(top.body["entries"].size(), 1u);
  // The best is 950: the 10, 20 and 30 after it were accepted but are lower, and the 999999 was
  // never stored.
  EXPECT_EQ(top.body["entries"][0]["score"], 950);
}

TEST_F(RedisScores, EachCallerOnASharedConnectionGetsItsOwnAnswers) {
  redisContext* context = redisConnect("127.0.0.1", redis_.port());
  ASSERT_TRUE(context && !context->err);
  scores::RedisPipe pipe(context, std::chrono::milliseconds(2000));
  constexpr int kThreads = 16, kEach = 200;
  std::atomic<int> right{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < kEach; ++i) {
        // Values differ across threads as well as turns, since i stays below 100000: thread 3 on
        // turn 7 writes 300007. An answer handed to the wrong caller, or one left over from an
        // earlier turn, therefore cannot pass for the right one.
        const std::string key = "k" + std::to_string(t), value = std::to_string(t * 100000 + i);
        // A call's commands run in order, none of another caller's between them.
        std::vector<scores::Reply> r =
            pipe.Call({{"SET", key, value}, {"GET", key}, {"APPEND", key, "!"}, {"GET", key}, {"NOSUCHCOMMAND"}});
        // The size is checked first so that the indexes below are valid. For 300007 the APPEND
        // must answer 7, the length with the added mark. The unknown command comes last to show
        // that an error reply takes its own place in the list and, by the check after the threads,
        // does not break the pipe.
        if (r.size() == 5 && r[1]->type == REDIS_REPLY_STRING && std::string(r[1]->str, r[1]->len) == value &&
            r[2]->type == REDIS_REPLY_INTEGER && r[2]->integer == static_cast<long long>(value.size() + 1) &&
            std::string(r[3]->str, r[3]->len) == value + "!" && r[4]->type == REDIS_REPLY_ERROR)
          ++right;
      }
    });
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(right, kThreads * kEach);
  EXPECT_FALSE(pipe.broken());
}

TEST_F(RedisScores, ARedisThatStopsAnsweringFailsEveryWaitingRequestAndIsUsedAgainAfter) {
  ScoresService s;
  StartCopy(s);
  httplib::Client c = s.Client();
  Player ana = Register(c, "Ana", "DE");
  ASSERT_EQ(Post(c, ana, 900).status, 200);
  const long pid = RedisInfo(redis_.port(), "server", "process_id");
  ASSERT_GT(pid, 0);
  // A stopped process keeps its sockets open, and the kernel still takes in data for it. Nothing
  // is refused or reset as it is when Redis ends, so only a time limit on the service's side can
  // release the waiting requests.
  ASSERT_EQ(kill(static_cast<pid_t>(pid), SIGSTOP), 0);
  // Requests waiting on the shared connections at once: each gets its answer (503), none waits for ever.
  std::vector<std::thread> waiting;
  std::atomic<int> refused{0};
  for (int t = 0; t < 8; ++t)
    waiting.emplace_back([&] {
      httplib::Client mine = s.Client();
      Reply r = Send(mine, "GET", "/v1/top?board=DE");
      if (r.status == 503 && r.body["error"].is_string()) ++refused;
    });
  // All eight threads are joined before Redis is woken. If it ran again earlier, a late request
  // could get a proper answer and the count would fall short.
  for (std::thread& t : waiting) t.join();
  kill(static_cast<pid_t>(pid), SIGCONT);
  // Checked only after SIGCONT, so a wrong count does not leave Redis frozen when the fixture
  // wants to end it.
  EXPECT_EQ(refused, 8);
  Reply back = Send(c, "GET", "/v1/top?board=DE");
  ASSERT_EQ(back.status, 200) << back.body;
  EXPECT_EQ(back.body["entries"][0]["name"], "Ana");
  EXPECT_EQ(Post(c, ana, 950).status, 200);
}

TEST(RedisDurability, TheServiceStartsOnlyOnARedisThatKeepsWhatItAcknowledges) {
  struct Case {
    std::vector<std::string> persistence;  // redis-server's
    std::vector<std::string> flags;        // the service's
    std::string says;                      // "" when it starts
  };
  const std::vector<std::string> none{"--appendonly", "no"};
  const std::vector<std::string> everysec{"--appendonly", "yes", "--appendfsync", "everysec"};
  const std::vector<std::string> unsynced{"--appendonly", "yes", "--appendfsync", "no"};
  // Without a flag only the durable settings pass. The everysec flag lets in a Redis that syncs
  // once a second, but not one with appendfsync no, where the operating system decides when data
  // reaches the disk, nor one with no append-only file. With unchecked, even that last one is
  // accepted.
  const Case cases[] = {
      {none, {}, "keeps no append-only file (appendonly no)"},
      {none, {"--redis-durability", "everysec"}, "keeps no append-only file (appendonly no)"},
      {none, {"--redis-durability", "unchecked"}, ""},
      {everysec, {}, "appendfsync everysec"},
      {everysec, {"--redis-durability", "everysec"}, ""},
      {unsynced, {"--redis-durability", "everysec"}, "appendfsync no"},
      {scorestest::kDurableRedis, {}, ""},
  };
  for (const Case& c : cases) {
    std::string trace;
    for (const std::string& a : c.persistence) trace += a + " ";
    for (const std::string& a : c.flags) trace += a + " ";
    SCOPED_TRACE(trace);
    scorestest::RedisServer redis;
    std::string problem;
    ASSERT_TRUE(redis.Start(problem, c.persistence)) << problem;
    ScoresService service;
    service.set_launcher(scorestest::kWithErrors);
    std::vector<std::string> args{"--redis", redis.address()};
    args.insert(args.end(), c.flags.begin(), c.flags.end());
    bool started = service.Start(args, problem);
    EXPECT_EQ(started, c.says.empty()) << problem;
    if (!c.says.empty()) {
      EXPECT_NE(problem.find(c.says), std::string::npos) << problem;
      EXPECT_NE(problem.find("exit status 1"), std::string::npos) << problem;
    }
  }
}

// Redis killed as in a crash, under load, with the persistence the README asks
// for: every registration and post the service acknowledged is there after it
// comes back; while it is away, requests fail instead of being acknowledged.
TEST(RedisDurability, NothingAcknowledgedIsLostWhenRedisIsKilled) {
  scorestest::RedisServer redis;
  std::string problem;
  ASSERT_TRUE(redis.Start(problem)) << problem;
  ScoresService service;
  ASSERT_TRUE(service.Start({"--redis", redis.address(), "--max-registrations", "1000000"}, problem)) << problem;

  // What the service has promised: an entry is added only after a 201, and best rises only after a
  // 200. A request that got no good answer may or may not have reached Redis, and neither outcome
  // counts as a loss.
  struct Acknowledged {
    std::string id;
    int best = -1;  // -1: registered, no post acknowledged
  };
  std::mutex mutex;
  std::vector<Acknowledged> acknowledged;
  std::atomic<int> posts{0}, refused{0};
  std::atomic<bool> stop{false};
  std::vector<std::thread> clients;
  for (int t = 0; t < 8; ++t)
    clients.emplace_back([&, t] {
      httplib::Client c = service.Client();
      // Keeps a client from waiting long on a single request during the outage, so it goes back to
      // trying soon after Redis returns.
      c.set_read_timeout(3);
      for (int n = 0; !stop; ++n) {
        Reply r = Send(c, "POST", "/v1/players",
                       json{{"name", "R" + std::to_string(t)}, {"country", "DE"}, {"character", 1}}.dump());
        if (r.status != 201) {
          ++refused;
          std::this_thread::sleep_for(std::chrono::milliseconds(5));
          continue;
        }
        std::size_t mine;
        {
          std::lock_guard lock(mutex);
          acknowledged.push_back({r.body["id"], -1});
          // An index is kept, not a reference: other threads append to the vector while this one
          // posts, and growing it can move the elements.
          mine = acknowledged.size() - 1;
        }
        // Six posts each, the most a player may send in a minute.
        for (int k = 1; k <= 6 && !stop; ++k) {
          // Scores rise with each post, so every accepted one is a new best that Redis has to
          // keep. Thread 3 sends 103, 203 and so on up to 603.
          int score = 100 * k + t;
          Reply p = Send(c, "POST", "/v1/scores", json{{"score", score}, {"seconds", 600}}.dump(), r.body["token"]);
          if (p.status == 200) {
            std::lock_guard lock(mutex);
            acknowledged[mine].best = std::max(acknowledged[mine].best, score);
            ++posts;
          } else {
            ++refused;
          }
        }
      }
    });
  // Waits about ten seconds at most and returns whether or not the count was reached, so the
  // checks after the join have to judge the result.
  auto waitForPosts = [&](int count) {
    for (int i = 0; i < 1000 && posts < count; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  };
  waitForPosts(300);
  redis.Kill();
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  // Read while Redis is down, 200 ms after the kill, so answers already on their way have had time
  // to be counted. Any growth beyond this number then comes from posts acknowledged after the
  // restart.
  const int beforeRestart = posts;
  ASSERT_TRUE(redis.Restart(problem)) << problem;
  waitForPosts(beforeRestart + 300);
  stop = true;
  for (std::thread& t : clients) t.join();
  ASSERT_GE(beforeRestart, 300) << "the load reached Redis before it was killed";
  EXPECT_GT(posts.load(), beforeRestart) << "the service carried on after Redis came back";
  EXPECT_GT(refused.load(), 0) << "requests during the outage were refused, not acknowledged";

  // Read straight from Redis, as it came back from its files.
  redisContext* rc = redisConnect("127.0.0.1", redis.port());
  ASSERT_TRUE(rc && !rc->err);
  int lostPlayers = 0, lostPosts = 0;
  for (const Acknowledged& a : acknowledged) {
    auto* exists = static_cast<redisReply*>(redisCommand(rc, "EXISTS zv:player:%s", a.id.c_str()));
    if (!exists || exists->integer != 1) ++lostPlayers;
    freeReplyObject(exists);
    // No post of this player was acknowledged, so a place on the board is not owed and only the
    // registration is checked.
    if (a.best < 0) continue;
    auto* best = static_cast<redisReply*>(redisCommand(rc, "ZSCORE zv:board:world %s", a.id.c_str()));
    // A player missing from the board gives a nil reply, not a string, and counts as lost. A
    // stored score above the acknowledged one is fine: with 300 acknowledged and the answer to 400
    // cut off by the kill, Redis may hold either.
    if (!best || best->type != REDIS_REPLY_STRING || std::atoi(best->str) < a.best) ++lostPosts;
    freeReplyObject(best);
  }
  redisFree(rc);
  EXPECT_EQ(lostPlayers, 0) << "of " << acknowledged.size() << " acknowledged registrations";
  EXPECT_EQ(lostPosts, 0) << "of " << posts.load() << " acknowledged posts";
}

}  // namespace
