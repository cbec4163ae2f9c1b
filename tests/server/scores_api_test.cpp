// The score service end to end: the built zorvane-scores on a loopback port, once
// over a SQLite file and once over a real redis-server, driven by an HTTP client.
// Both stores must give the same answers, so every case runs on both.
#include <gtest/gtest.h>
#include <hiredis.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "service_harness.h"

namespace {

using nlohmann::json;
using scorestest::Reply;
using scorestest::Send;

// The test parameter: each TEST_P case below runs once for each value listed in
// INSTANTIATE_TEST_SUITE_P, and the fixture branches on it to choose the service flags and the way
// stored players are counted.
enum class Store { sqlite, redis };

// What a registration hands back: the id, the secret token sent as proof of identity on later
// calls, and the friend code that others may see. All three are empty when Register failed.
struct Player {
  std::string id, token, code;
};

// GoogleTest builds a new fixture for every case and store, so each starts with its own directory,
// its own service process and an empty store. No score, registration count or post limit carries
// over from one case to the next.
class ScoresApiTest : public testing::TestWithParam<Store> {
 protected:
  void SetUp() override {
    // mkdtemp replaces the six X characters in place, so it needs a writable buffer, and the
    // finished name is read back from the same string.
    std::string pattern = testing::TempDir() + "zv-scores-XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    dbPath_ = dir_ + "/scores.sqlite";
    std::string problem;
    // Redis has to be up before the service starts, because StoreArgs puts the address of the
    // running server into the service's flags.
    if (GetParam() == Store::redis) {
      ASSERT_TRUE(redis_.Start(problem)) << problem;
    }
    ASSERT_TRUE(service_.Start(StoreArgs(), problem)) << problem;
    client_ = std::make_unique<httplib::Client>(service_.Client());
  }
  void TearDown() override {
    // The order matters: the client goes first, then the service that holds the SQLite file open,
    // and the directory is removed only once nothing is using it.
    client_.reset();
    service_.Stop();
    std::filesystem::remove_all(dir_);
  }

  // These cases register many players from one address, more than a real one would.
  std::vector<std::string> StoreArgs() const {
    if (GetParam() == Store::redis) return {"--redis", redis_.address(), "--max-registrations", "1000"};
    return {"--db", dbPath_, "--max-registrations", "1000"};
  }

  // Sends one request through the shared client. An empty token stands for a caller without
  // identity, which the refusal cases rely on to get their 401.
  Reply Call(const std::string& method, const std::string& path, const std::string& body = "",
             const std::string& token = "") {
    return Send(*client_, method, path, body, token);
  }

  // Returns a value, so it can't use ASSERT macros, which return void. A failed registration is
  // recorded by EXPECT and yields an empty Player. On success the three fields convert from JSON
  // to strings, and that conversion throws if one is missing or isn't text.
  Player Register(const std::string& name, const std::string& country, int character = 0) {
    Reply r = Call("POST", "/v1/players", json{{"name", name}, {"country", country}, {"character", character}}.dump());
    EXPECT_EQ(r.status, 201) << r.body;
    if (r.status != 201) return {};
    return {r.body["id"], r.body["token"], r.body["friendCode"]};
  }

  // The default of 600 seconds keeps the plausibility check out of the way: at 145 points a second
  // plus 50 it allows 87050, far above any score posted with it here. Cases about that check pass
  // their own seconds.
  Reply Post(const Player& p, std::int64_t score, double seconds = 600) {
    return Call("POST", "/v1/scores", json{{"score", score}, {"seconds", seconds}}.dump(), p.token);
  }

  // The names of a list, best first, with their ranks and scores.
  static std::vector<std::string> Names(const Reply& r) {
    std::vector<std::string> names;
    for (const json& e : r.body["entries"]) names.push_back(e["name"]);
    return names;
  }
  // Like Names, this keeps the order in which the service sent the entries, so comparing the
  // result with a vector checks order as well as content.
  static std::vector<int> Ranks(const Reply& r) {
    std::vector<int> ranks;
    for (const json& e : r.body["entries"]) ranks.push_back(e["rank"]);
    return ranks;
  }

  // How many players the store holds, read from the store itself.
  int StoredPlayers() {
    // Redis holds one zv:player: key for each player, so the length of the KEYS answer is the
    // count. A separate connection is used, so the number doesn't depend on anything the service
    // reports.
    if (GetParam() == Store::redis) {
      redisContext* c = redisConnect("127.0.0.1", redis_.port());
      auto* r = static_cast<redisReply*>(redisCommand(c, "KEYS zv:player:*"));
      // A null reply means the connection failed, and an error reply has another type. Both give
      // -1, which no expected count can match, so a failed read never passes for an empty store.
      int n = r && r->type == REDIS_REPLY_ARRAY ? static_cast<int>(r->elements) : -1;
      freeReplyObject(r);
      redisFree(c);
      return n;
    }
    sqlite3* db = nullptr;
    // Stays -1 unless the open, the prepare and the step all succeed, as in the Redis branch.
    int n = -1;
    // Read-only, so the check can't create a missing database or change the one the running
    // service has open.
    if (sqlite3_open_v2(dbPath_.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
      sqlite3_stmt* s = nullptr;
      if (sqlite3_prepare_v2(db, "SELECT count(*) FROM players", -1, &s, nullptr) == SQLITE_OK &&
          sqlite3_step(s) == SQLITE_ROW)
        n = sqlite3_column_int(s, 0);
      sqlite3_finalize(s);
    }
    // SQLite may hand out a handle even when the open fails, so the close sits outside the success
    // branch. Closing a null handle does nothing.
    sqlite3_close(db);
    return n;
  }

  // Four players on two countries and none, with bests 3000 (Bea, BR), 2500 (Ana, DE),
  // 2000 (Cai, DE), 500 (Dov, no country); Eli (DE) has never posted.
  std::map<std::string, Player> SeedBoards() {
    // Eli is registered but gets no post below, which gives the cases a player who exists in the
    // store yet must not appear on any list.
    std::map<std::string, Player> p{{"Ana", Register("Ana", "DE", 3)}, {"Bea", Register("Bea", "BR", 1)},
                                    {"Cai", Register("Cai", "DE", 7)}, {"Dov", Register("Dov", "", 0)},
                                    {"Eli", Register("Eli", "DE", 2)}};
    // Ana posts twice on purpose. After the first four posts the order is Bea 3000, Cai 2000, Ana
    // 1000, Dov 500; her 2500 must then replace the 1000 and lift her past Cai, instead of adding
    // a second entry.
    EXPECT_EQ(Post(p["Ana"], 1000).status, 200);
    EXPECT_EQ(Post(p["Bea"], 3000).status, 200);
    EXPECT_EQ(Post(p["Cai"], 2000).status, 200);
    EXPECT_EQ(Post(p["Dov"], 500).status, 200);
    EXPECT_EQ(Post(p["Ana"], 2500).status, 200);
    return p;
  }

  std::string dir_, dbPath_;
  scorestest::RedisServer redis_;
  scorestest::ScoresService service_;
  std::unique_ptr<httplib::Client> client_;
};

TEST_P(ScoresApiTest, RegistersPlayersWithFreshIdentities) {
  Reply health = Call("GET", "/v1/health");
  EXPECT_EQ(health.status, 200);
  EXPECT_EQ(health.body, (json{{"ok", true}}));

  // Both registrations carry exactly the same fields, so any difference between the two identities
  // has to come from the service. Equal names are allowed and make two players.
  Player a = Register("Ana", "DE", 2), b = Register("Ana", "DE", 2);
  for (const Player& p : {a, b}) {
    EXPECT_EQ(p.id.size(), 16u);
    EXPECT_EQ(p.token.size(), 64u);
    EXPECT_EQ(p.code.size(), 8u);
  }
  EXPECT_NE(a.id, b.id);
  EXPECT_NE(a.token, b.token);
  EXPECT_NE(a.code, b.code);
  EXPECT_EQ(StoredPlayers(), 2);
}

TEST_P(ScoresApiTest, BoardsKeepEachPlayersBestInOrder) {
  std::map<std::string, Player> p = SeedBoards();

  // A lower score leaves the best; the answer ranks the best on both boards.
  Reply lower = Post(p["Ana"], 800);
  // Ana's 800 is below her 2500, so the answer must repeat the stored best with its ranks: second
  // in the world behind Bea, first in DE ahead of Cai.
  ASSERT_EQ(lower.status, 200) << lower.body;
  EXPECT_EQ(lower.body, (json{{"best", 2500}, {"worldRank", 2}, {"countryRank", 1}}));
  Reply cai = Post(p["Cai"], 100);
  EXPECT_EQ(cai.body, (json{{"best", 2000}, {"worldRank", 3}, {"countryRank", 2}}));
  // Dov's 600 does raise his best from 500, but he stays fourth behind Cai's 2000. A country rank
  // of 0 means that the player is on no country board.
  Reply noCountry = Post(p["Dov"], 600);
  EXPECT_EQ(noCountry.body, (json{{"best", 600}, {"worldRank", 4}, {"countryRank", 0}}));

  Reply world = Call("GET", "/v1/top?board=world&n=20");
  ASSERT_EQ(world.status, 200);
  EXPECT_EQ(world.body["board"], "world");
  EXPECT_EQ(Names(world), (std::vector<std::string>{"Bea", "Ana", "Cai", "Dov"}));
  EXPECT_EQ(Ranks(world), (std::vector<int>{1, 2, 3, 4}));
  // Compares the whole entry, so an extra field fails the case just as a missing or wrong one
  // does.
  EXPECT_EQ(world.body["entries"][1], (json{{"rank", 2}, {"name", "Ana"}, {"country", "DE"}, {"character", 3},
                                            {"score", 2500}, {"friendCode", p["Ana"].code}}));
  // Ids and tokens never leave the service in a list.
  std::string text = world.body.dump();
  // Searches the raw text of the answer, so an id or token would be found under any field name and
  // at any depth.
  for (const auto& [name, player] : p) {
    EXPECT_EQ(text.find(player.id), std::string::npos) << name;
    EXPECT_EQ(text.find(player.token), std::string::npos) << name;
  }

  struct Case {
    const char* query;
    std::vector<std::string> names;
  };
  // FR is a well-formed country without players and must answer 200 with an empty list. That
  // differs from a malformed board such as EUR, which the refusal case expects to be a 400.
  const Case cases[] = {
      {"/v1/top", {"Bea", "Ana", "Cai", "Dov"}},  // world and 20 by default
      {"/v1/top?board=DE", {"Ana", "Cai"}},
      {"/v1/top?board=BR", {"Bea"}},
      {"/v1/top?board=FR", {}},
      {"/v1/top?n=2", {"Bea", "Ana"}},
      {"/v1/top?board=DE&n=1", {"Ana"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.query);
    Reply r = Call("GET", c.query);
    ASSERT_EQ(r.status, 200) << r.body;
    EXPECT_EQ(Names(r), c.names);
  }
}

TEST_P(ScoresApiTest, RivalsAreTheNearestScoresAboveBestFirst) {
  SeedBoards();
  struct Case {
    const char* query;
    std::vector<std::string> names;
    std::vector<int> ranks;
  };
  // Ranks are positions on the whole board, not in the returned list. For score 999 and n=2, three
  // players are above (3000, 2500, 2000); the nearest two are Ana and Cai, shown best first with
  // ranks 2 and 3. On the DE board the same two rank 1 and 2, since Bea isn't counted there.
  const Case cases[] = {
      {"/v1/rivals?board=world&score=2000&n=5", {"Bea", "Ana"}, {1, 2}},  // strictly above: Cai's own 2000 is not
      {"/v1/rivals?board=world&score=999&n=2", {"Ana", "Cai"}, {2, 3}},   // the nearest two, the nearest last
      {"/v1/rivals?board=world&score=0&n=1", {"Dov"}, {4}},
      {"/v1/rivals?board=world&score=3000&n=5", {}, {}},
      {"/v1/rivals?board=DE&score=0&n=5", {"Ana", "Cai"}, {1, 2}},
      {"/v1/rivals?board=DE&score=2200", {"Ana"}, {1}},
      {"/v1/rivals?board=BR&score=2999&n=3", {"Bea"}, {1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.query);
    Reply r = Call("GET", c.query);
    ASSERT_EQ(r.status, 200) << r.body;
    EXPECT_EQ(Names(r), c.names);
    EXPECT_EQ(Ranks(r), c.ranks);
  }
}

TEST_P(ScoresApiTest, FriendsAreRankedAmongThemselves) {
  std::map<std::string, Player> p = SeedBoards();
  // Unknown codes and a friend who never posted are left out; a repeated code counts once.
  std::string codes = p["Dov"].code + "," + p["Cai"].code + ",ZZZZ2222," + p["Eli"].code + "," + p["Dov"].code;
  Reply r = Call("GET", "/v1/friends?codes=" + codes);
  ASSERT_EQ(r.status, 200) << r.body;
  EXPECT_EQ(Names(r), (std::vector<std::string>{"Cai", "Dov"}));
  // Ranks count within the group of friends: Cai is third in the world but first here, and Dov is
  // second instead of fourth.
  EXPECT_EQ(Ranks(r), (std::vector<int>{1, 2}));
  EXPECT_EQ(r.body["entries"][0]["score"], 2000);
  EXPECT_EQ(r.body["entries"][1]["friendCode"], p["Dov"].code);

  // When no code leads to a listed player the answer is still a 200 with an empty list; only
  // missing or malformed codes are an error.
  Reply none = Call("GET", "/v1/friends?codes=ZZZZ2222");
  ASSERT_EQ(none.status, 200);
  EXPECT_TRUE(none.body["entries"].empty());
}

// Lists are written as text directly; the text is the one the JSON library writes for them.
TEST_P(ScoresApiTest, ListsAreTheJsonLibrarysOwnText) {
  // Each name tests a different part of string writing: the empty string, a quote and a backslash
  // that need escapes, UTF-8 characters of two, three and four bytes, and a slash and angle
  // brackets, which the library leaves as they are.
  const std::vector<std::string> names = {"", "Ana \"the\" best", "back\\slash", "Jürgen", "ゆき", "🏃 run", "a/b <c>"};
  std::string codes;
  // The index spreads the fields: odd players are in DE and even ones have no country, characters
  // run 0, 9, 18 up to 54 and so stay below 64, and scores cycle through 100, 101, 102, which
  // makes ties.
  for (std::size_t i = 0; i < names.size(); ++i) {
    Player p = Register(names[i], i % 2 ? "DE" : "", static_cast<int>(i * 9));
    ASSERT_EQ(Post(p, 100 + static_cast<std::int64_t>(i % 3)).status, 200);
    codes += (i ? "," : "") + p.code;
  }
  // One path for each kind of list, plus a limited one and an empty one. The rivals query asks for
  // scores above 100, so it returns only the four players with 101 or 102.
  const std::vector<std::string> paths = {"/v1/top?board=world", "/v1/top?board=DE&n=2",
                                          "/v1/rivals?board=world&score=100", "/v1/friends?codes=" + codes,
                                          "/v1/top?board=FR"};
  for (const std::string& path : paths) {
    // Goes past Call because the exact bytes are needed, and a parsed Reply no longer has them.
    httplib::Result r = client_->Get(path);
    ASSERT_TRUE(r) << path;
    ASSERT_EQ(r->status, 200) << path;
    json parsed = json::parse(r->body, nullptr, false);
    ASSERT_FALSE(parsed.is_discarded()) << r->body;
    // The library's dump writes object keys in alphabetical order and without spaces. The
    // service's text must therefore do the same: a list with reordered keys or added blanks is
    // valid JSON but fails here.
    EXPECT_EQ(r->body, parsed.dump()) << path;
    EXPECT_EQ(r->get_header_value("Content-Type"), "application/json");
  }
  httplib::Result top = client_->Get("/v1/top?board=world");
  ASSERT_TRUE(top);
  json all = json::parse(top->body);
  std::vector<std::string> listed;
  for (const json& e : all["entries"]) listed.push_back(e["name"]);
  // Both sides are sorted because the case doesn't know how tied players are ordered. What it
  // checks is that every name came back unchanged, byte for byte.
  std::vector<std::string> sortedListed = listed, sortedNames = names;
  std::sort(sortedListed.begin(), sortedListed.end());
  std::sort(sortedNames.begin(), sortedNames.end());
  EXPECT_EQ(sortedListed, sortedNames);
}

TEST_P(ScoresApiTest, EqualScoresGetOneOrderOnEveryList) {
  Player a = Register("Ana", "DE"), b = Register("Bea", "DE"), c = Register("Cai", "DE");
  // All three hold 700, so only the tie-break decides their order. The test doesn't fix which
  // order that is; it takes the one from the top list and requires the other lists to agree with
  // it.
  for (const Player* x : {&a, &b, &c}) ASSERT_EQ(Post(*x, 700).status, 200);
  Reply top = Call("GET", "/v1/top?board=DE");
  Reply friends = Call("GET", "/v1/friends?codes=" + a.code + "," + b.code + "," + c.code);
  // Rivals are strictly above the given score, so 699 is the highest value that still returns all
  // three players.
  Reply rivals = Call("GET", "/v1/rivals?board=DE&score=699");
  EXPECT_EQ(Names(top).size(), 3u);
  EXPECT_EQ(Names(friends), Names(top));
  EXPECT_EQ(Names(rivals), Names(top));
  EXPECT_EQ(Ranks(rivals), (std::vector<int>{1, 2, 3}));
  // Each player's own rank is where the lists show them.
  for (std::size_t i = 0; i < 3; ++i) {
    const Player& x = Names(top)[i] == "Ana" ? a : Names(top)[i] == "Bea" ? b : c;
    // Posting 1 is a way to ask for the rank: it is below the best of 700, so nothing moves and
    // the answer tells where the player stands.
    EXPECT_EQ(Post(x, 1).body["worldRank"], static_cast<int>(i) + 1) << Names(top)[i];
  }
}

TEST_P(ScoresApiTest, ProfileChangesShowOnTheBoardsAndMoveTheCountry) {
  std::map<std::string, Player> p = SeedBoards();
  // A profile change has to carry the score along: Ana's 2500 must leave the DE board and appear
  // on BR, below Bea's 3000, together with the new name and character.
  Reply r = Call("PUT", "/v1/players/me", json{{"name", "Ana Lía"}, {"country", "BR"}, {"character", 9}}.dump(),
                 p["Ana"].token);
  ASSERT_EQ(r.status, 200) << r.body;
  EXPECT_EQ(r.body, (json{{"ok", true}}));
  EXPECT_EQ(Names(Call("GET", "/v1/top?board=DE")), (std::vector<std::string>{"Cai"}));
  Reply br = Call("GET", "/v1/top?board=BR");
  EXPECT_EQ(Names(br), (std::vector<std::string>{"Bea", "Ana Lía"}));
  EXPECT_EQ(br.body["entries"][1]["character"], 9);
  EXPECT_EQ(br.body["entries"][1]["score"], 2500);

  // Fields left out stay; leaving the country takes the player off every country board.
  ASSERT_EQ(Call("PUT", "/v1/players/me", R"({"country": ""})", p["Ana"].token).status, 200);
  EXPECT_EQ(Names(Call("GET", "/v1/top?board=BR")), (std::vector<std::string>{"Bea"}));
  Reply world = Call("GET", "/v1/top?n=2");
  EXPECT_EQ(world.body["entries"][1]["name"], "Ana Lía");
  EXPECT_EQ(world.body["entries"][1]["country"], "");
  // The 10 is below Ana's best and changes nothing; it is posted to read the country rank, which
  // is 0 without a country.
  EXPECT_EQ(Post(p["Ana"], 10).body["countryRank"], 0);

  // A player who changes country before the first post lands on the new board with it.
  ASSERT_EQ(Call("PUT", "/v1/players/me", R"({"country": "FR"})", p["Eli"].token).status, 200);
  ASSERT_EQ(Post(p["Eli"], 50).status, 200);
  EXPECT_EQ(Names(Call("GET", "/v1/top?board=FR")), (std::vector<std::string>{"Eli"}));
  EXPECT_EQ(Names(Call("GET", "/v1/top?board=DE")), (std::vector<std::string>{"Cai"}));
}

TEST_P(ScoresApiTest, RefusesWhatCannotBeRealAndStoresNothing) {
  // Fills the world and DE boards, so the snapshots taken below have entries that a wrongly
  // accepted request could disturb.
  std::map<std::string, Player> seeded = SeedBoards();
  // Which Authorization header a case sends: none, the token of the case's own player, a token of
  // the right length that was never issued, or a valid token under the Basic scheme.
  enum class Auth { none, own, unknown, basic };
  struct Case {
    const char* what;
    const char* method;
    std::string path;
    std::string body;
    Auth auth;
    int status;
  };
  // A score post carries its run record, so its bound is far above the other routes' 4096 bytes.
  const std::string big = json{{"score", 10}, {"seconds", 10}, {"pad", std::string(200 * 1024, 'x')}}.dump();
  // Just 5000 bytes of padding is enough here, because registrations fall under the 4096-byte
  // bound.
  const std::string bigPlayer = json{{"name", "Big"}, {"country", "DE"}, {"character", 1}, {"pad", std::string(5000, 'x')}}.dump();
  // Most entries break one rule and keep the rest valid, so the status shows which check answered.
  // The huge score is 2^64 - 1, which fits an unsigned 64-bit number but not a signed one. The 51
  // friend codes are only two different ones, so the limit must count codes as listed, before
  // repeats are dropped.
  const Case cases[] = {
      {"no token", "POST", "/v1/scores", R"({"score": 10, "seconds": 10})", Auth::none, 401},
      {"unknown token", "POST", "/v1/scores", R"({"score": 10, "seconds": 10})", Auth::unknown, 401},
      {"not a bearer token", "POST", "/v1/scores", R"({"score": 10, "seconds": 10})", Auth::basic, 401},
      {"profile without token", "PUT", "/v1/players/me", R"({"name": "Thief"})", Auth::none, 401},
      {"profile, unknown token", "PUT", "/v1/players/me", R"({"name": "Thief"})", Auth::unknown, 401},
      // 10 s at 145 points a second, plus the slack of 50, allows 1500.
      {"score above the fastest rate", "POST", "/v1/scores", R"({"score": 1501, "seconds": 10})", Auth::own, 422},
      {"no time", "POST", "/v1/scores", R"({"score": 0, "seconds": 0})", Auth::own, 422},
      {"negative time", "POST", "/v1/scores", R"({"score": 10, "seconds": -5})", Auth::own, 422},
      {"over ten hours", "POST", "/v1/scores", R"({"score": 10, "seconds": 36000.5})", Auth::own, 422},
      {"not JSON", "POST", "/v1/scores", "score=10", Auth::own, 400},
      {"not an object", "POST", "/v1/scores", "[10, 10]", Auth::own, 400},
      {"no seconds", "POST", "/v1/scores", R"({"score": 10})", Auth::own, 400},
      {"negative score", "POST", "/v1/scores", R"({"score": -1, "seconds": 10})", Auth::own, 400},
      {"fractional score", "POST", "/v1/scores", R"({"score": 10.5, "seconds": 10})", Auth::own, 400},
      {"score as text", "POST", "/v1/scores", R"({"score": "10", "seconds": 10})", Auth::own, 400},
      {"seconds as text", "POST", "/v1/scores", R"({"score": 10, "seconds": "10"})", Auth::own, 400},
      {"huge score", "POST", "/v1/scores", R"({"score": 18446744073709551615, "seconds": 10})", Auth::own, 400},
      {"oversized post", "POST", "/v1/scores", big, Auth::own, 413},
      {"oversized registration", "POST", "/v1/players", bigPlayer, Auth::none, 413},
      {"name with a control", "POST", "/v1/players", R"({"name": "a\nb", "country": "DE", "character": 1})", Auth::none, 400},
      {"25 characters", "POST", "/v1/players", R"({"name": "abcdefghijklmnopqrstuvwxy", "country": "DE", "character": 1})", Auth::none, 400},
      {"control in name", "POST", "/v1/players", R"({"name": "a\nb", "country": "DE", "character": 1})", Auth::none, 400},
      {"C1 control in name", "POST", "/v1/players", R"({"name": "a\u0085b", "country": "DE", "character": 1})", Auth::none, 400},
      {"broken UTF-8", "POST", "/v1/players", "{\"name\": \"a\xC3\x28\", \"country\": \"DE\", \"character\": 1}", Auth::none, 400},
      {"lower-case country", "POST", "/v1/players", R"({"name": "Ed", "country": "de", "character": 1})", Auth::none, 400},
      {"three-letter country", "POST", "/v1/players", R"({"name": "Ed", "country": "DEU", "character": 1})", Auth::none, 400},
      {"character 64", "POST", "/v1/players", R"({"name": "Ed", "country": "DE", "character": 64})", Auth::none, 400},
      {"character -1", "POST", "/v1/players", R"({"name": "Ed", "country": "DE", "character": -1})", Auth::none, 400},
      {"no character", "POST", "/v1/players", R"({"name": "Ed", "country": "DE"})", Auth::none, 400},
      {"name not text", "POST", "/v1/players", R"({"name": 5, "country": "DE", "character": 1})", Auth::none, 400},
      {"profile, bad country", "PUT", "/v1/players/me", R"({"name": "New", "country": "xx"})", Auth::own, 400},
      {"profile, bad name", "PUT", "/v1/players/me", R"({"name": "a\u0007b", "country": "FR"})", Auth::own, 400},
      {"n of 0", "GET", "/v1/top?n=0", "", Auth::none, 400},
      {"n of 101", "GET", "/v1/top?n=101", "", Auth::none, 400},
      {"n not a number", "GET", "/v1/top?n=ten", "", Auth::none, 400},
      {"unknown board", "GET", "/v1/top?board=EUR", "", Auth::none, 400},
      {"rivals without score", "GET", "/v1/rivals?board=world", "", Auth::none, 400},
      {"rivals, negative score", "GET", "/v1/rivals?score=-1", "", Auth::none, 400},
      {"no friend codes", "GET", "/v1/friends?codes=", "", Auth::none, 400},
      {"malformed friend code", "GET", "/v1/friends?codes=abc", "", Auth::none, 400},
      {"51 friend codes",  "GET", "/v1/friends?codes=" + [] { std::string s = "ZZZZ2222"; for (int i = 0; i < 50; ++i) s += ",ZZZZ2223"; return s; }(), "", Auth::none, 400},
      {"unknown path", "GET", "/v1/scores/all", "", Auth::none, 404},
  };
  // The cases that get past the token each have a player of their own, so the
  // post limit never decides one.
  std::vector<Player> own;
  // One player for every case, used or not, so that own[i] lines up with cases[i].
  for (std::size_t i = 0; i < std::size(cases); ++i) own.push_back(Register("Own" + std::to_string(i), "DE"));
  // Counted after the registrations above, so the number already includes those players and any
  // later rise comes from a request that should have been refused.
  const int players = StoredPlayers();
  const std::string worldBefore = Call("GET", "/v1/top?n=100").body.dump();
  const std::string deBefore = Call("GET", "/v1/top?board=DE&n=100").body.dump();
  const std::string frBefore = Call("GET", "/v1/top?board=FR&n=100").body.dump();

  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.what);
    // The made-up token has the 64 characters of a real one, so it has to fail because nobody owns
    // it and not because of its length. In the basic case this stays empty, as that branch builds
    // its own header.
    std::string token = c.auth == Auth::own ? own[i].token : c.auth == Auth::unknown ? std::string(64, 'a') : "";
    Reply r;
    if (c.auth == Auth::basic) {
      // The token is valid and belongs to a registered player, so the scheme is the only reason
      // left for a 401.
      httplib::Result res = client_->Post(c.path, {{"Authorization", "Basic " + own[i].token}}, c.body, "application/json");
      ASSERT_TRUE(res);
      // Parsing without exceptions turns a body that isn't JSON into a discarded value, which then
      // fails the is_object check below with a readable message.
      r = {res->status, json::parse(res->body, nullptr, false)};
    } else {
      r = Call(c.method, c.path, c.body, token);
    }
    EXPECT_EQ(r.status, c.status) << r.body;
    ASSERT_TRUE(r.body.is_object()) << "every refusal answers in JSON";
    EXPECT_TRUE(r.body["error"].is_string()) << r.body;
  }

  // A refusal must leave no trace: the same number of players, and the same text for each of the
  // three boards as before the loop.
  EXPECT_EQ(StoredPlayers(), players);
  EXPECT_EQ(Call("GET", "/v1/top?n=100").body.dump(), worldBefore);
  EXPECT_EQ(Call("GET", "/v1/top?board=DE&n=100").body.dump(), deBefore);
  EXPECT_EQ(Call("GET", "/v1/top?board=FR&n=100").body.dump(), frBefore);
  // The refused players can still post for real.
  EXPECT_EQ(Post(own[5], 1500, 10).status, 200) << "the limit itself is allowed";
}

TEST_P(ScoresApiTest, AtMostSixPostsAMinutePerPlayer) {
  Player a = Register("Ana", "DE"), b = Register("Bea", "DE");
  for (int i = 1; i <= 6; ++i) {
    Reply r = Post(a, 100 * i);
    ASSERT_EQ(r.status, 200) << i << " " << r.body;
  }
  // Sent directly through the client because the Retry-After header is needed. The 9000 is
  // plausible for 600 seconds and would be a new best, so only the post limit can refuse it.
  httplib::Result seventh = client_->Post("/v1/scores", {{"Authorization", "Bearer " + a.token}},
                                          json{{"score", 9000}, {"seconds", 600}}.dump(), "application/json");
  ASSERT_TRUE(seventh);
  EXPECT_EQ(seventh->status, 429) << seventh->body;
  EXPECT_TRUE(json::parse(seventh->body, nullptr, false)["error"].is_string());
  // When the oldest of the six leaves the minute.
  int retryAfter = std::atoi(seventh->get_header_value("Retry-After").c_str());
  EXPECT_GE(retryAfter, 1) << seventh->get_header_value("Retry-After");
  EXPECT_LE(retryAfter, 60);
  Reply top = Call("GET", "/v1/top");
  // Bea is registered but hasn't posted yet, so Ana's is the only entry. Her best is the 600 of
  // the sixth post, which shows that the refused 9000 was not stored.
  ASSERT_EQ(top.body["entries"].size(), 1u);
  EXPECT_EQ(top.body["entries"][0]["score"], 600);
  // The limit is each player's own.
  EXPECT_EQ(Post(b, 700).status, 200);
}

TEST_P(ScoresApiTest, NewPlayersAreLimitedPerAddress) {
  service_.Stop();
  std::vector<std::string> args = StoreArgs();
  // StoreArgs already sets this flag to 1000, so the case relies on the service taking the later
  // value when a flag is repeated.
  args.insert(args.end(), {"--max-registrations", "3"});
  std::string problem;
  ASSERT_TRUE(service_.Start(args, problem)) << problem;
  client_ = std::make_unique<httplib::Client>(service_.Client());
  const std::string body = R"({"name": "Ana", "country": "DE", "character": 1})";
  // SetUp registers nobody, so these three use up exactly the allowance of the restarted service.
  for (int i = 0; i < 3; ++i) ASSERT_EQ(Call("POST", "/v1/players", body).status, 201) << i;
  httplib::Result fourth = client_->Post("/v1/players", body, "application/json");
  ASSERT_TRUE(fourth);
  EXPECT_EQ(fourth->status, 429) << fourth->body;
  EXPECT_TRUE(json::parse(fourth->body, nullptr, false)["error"].is_string()) << fourth->body;
  int retryAfter = std::atoi(fourth->get_header_value("Retry-After").c_str());
  EXPECT_GE(retryAfter, 1) << fourth->get_header_value("Retry-After");
  EXPECT_LE(retryAfter, 3600);
  EXPECT_EQ(StoredPlayers(), 3);
  // A malformed registration is refused for what it is and not counted.
  EXPECT_EQ(Call("POST", "/v1/players", "{").status, 400);

  // Another address has its own count.
  scorestest::RawClient other(service_.port(), "127.0.0.2");
  ASSERT_TRUE(other.connected());
  ASSERT_TRUE(other.Write("POST /v1/players HTTP/1.1\r\nHost: x\r\nContent-Length: " + std::to_string(body.size()) +
                          "\r\n\r\n" + body));
  std::vector<scorestest::RawAnswer> answers = other.Read(1, 5);
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].status, 201) << answers[0].body;
  // The three from the first address and this one; neither the fourth attempt nor the malformed
  // one left a player behind.
  EXPECT_EQ(StoredPlayers(), 4);
}

TEST_P(ScoresApiTest, TheScoreLimitFollowsMaxRate) {
  service_.Stop();
  std::vector<std::string> args = StoreArgs();
  args.insert(args.end(), {"--max-rate", "10"});
  std::string problem;
  ASSERT_TRUE(service_.Start(args, problem)) << problem;
  client_ = std::make_unique<httplib::Client>(service_.Client());
  Player a = Register("Ana", "DE");
  // With a rate of 10 the bound is 150 for 10 seconds and 1050 for 100 seconds. Each is tested at
  // the limit and one point above it, and the four posts stay within the six a minute.
  EXPECT_EQ(Post(a, 151, 10).status, 422);  // 10 s x 10 + 50
  EXPECT_EQ(Post(a, 150, 10).status, 200);
  EXPECT_EQ(Post(a, 1050, 100.0).status, 200);
  EXPECT_EQ(Post(a, 1051, 100.0).status, 422);
  EXPECT_EQ(Call("GET", "/v1/top").body["entries"][0]["score"], 1050);
}

// The function supplies the suffix of each test name, so a failure reads Sqlite or Redis in place
// of a parameter index. Suffixes must be unique and may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Stores, ScoresApiTest, testing::Values(Store::sqlite, Store::redis),
                         [](const testing::TestParamInfo<Store>& info) {
                           return info.param == Store::sqlite ? "Sqlite" : "Redis";
                         });

}  // namespace

// A browser page from another origin: what the game's browser build meets. The
// store does not matter here, so one SQLite copy serves each case.
class ScoresCrossOrigin : public testing::Test {
 protected:
  // Called by each test instead of SetUp, since the allowed origins differ. A test that calls it
  // twice must stop the service and remove the directory in between, because dir_ is overwritten.
  void Start(const std::vector<std::string>& origins) {
    std::string pattern = testing::TempDir() + "zv-cors-XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    std::vector<std::string> args{"--db", dir_ + "/scores.sqlite"};
    // Every origin gets a flag of its own. An empty list passes none, which leaves the service at
    // its default.
    for (const std::string& o : origins) args.insert(args.end(), {"--allow-origin", o});
    std::string problem;
    ASSERT_TRUE(service_.Start(args, problem)) << problem;
  }
  void TearDown() override {
    service_.Stop();
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
  }
  // The answer's status and headers for a request sent from a page at `origin` ("" sends no Origin).
  httplib::Result Ask(const std::string& method, const std::string& path, const std::string& origin,
                      const std::string& body = "", httplib::Headers headers = {}) {
    // A new client for each request, so an answer that ends its connection, as a refusal of an
    // oversized body may, has no effect on the next request.
    httplib::Client client = service_.Client();
    if (!origin.empty()) headers.emplace("Origin", origin);
    // Imitates the preflight that a browser sends before a call with an Authorization header or a
    // JSON body. The requested method is always POST, whatever the path.
    if (method == "OPTIONS") {
      headers.emplace("Access-Control-Request-Method", "POST");
      headers.emplace("Access-Control-Request-Headers", "authorization,content-type");
      return client.Options(path.c_str(), headers);
    }
    if (method == "GET") return client.Get(path.c_str(), headers);
    return client.Post(path.c_str(), headers, body, "application/json");
  }
  scorestest::ScoresService service_;
  std::string dir_;
};

TEST_F(ScoresCrossOrigin, AnAllowedPageMayCallAndReadEveryAnswer) {
  const std::string page = "http://127.0.0.1:8080";
  // The page is the second of two allowed origins, so the service has to search its whole list and
  // answer with the one that matched.
  Start({"https://play.example", page});
  httplib::Result pre = Ask("OPTIONS", "/v1/scores", page);
  ASSERT_TRUE(pre);
  EXPECT_EQ(pre->status, 204);
  EXPECT_EQ(pre->get_header_value("Access-Control-Allow-Origin"), page);
  // Profile changes use PUT, which a browser sends across origins only if the preflight answer
  // names it.
  EXPECT_NE(pre->get_header_value("Access-Control-Allow-Methods").find("PUT"), std::string::npos);
  EXPECT_EQ(pre->get_header_value("Access-Control-Allow-Headers"), "Authorization, Content-Type");
  // Players are identified by a token in the Authorization header, not by cookies, so the page
  // needs no credentials permission.
  EXPECT_FALSE(pre->has_header("Access-Control-Allow-Credentials"));

  // Answers of every kind carry the header, so the page can read a refusal (a 401
  // makes the game register again) as well as a success.
  const std::string big(5000, 'x');
  struct Case {
    const char* method;
    const char* path;
    std::string body;
    int status;
  };
  const Case cases[] = {
      {"POST", "/v1/players", R"({"name":"Ana","country":"DE","character":1})", 201},
      {"GET", "/v1/top", "", 200},
      {"POST", "/v1/scores", R"({"score":10,"seconds":5})", 401},
      {"GET", "/v1/nowhere", "", 404},
      {"POST", "/v1/players", "{", 400},
      {"POST", "/v1/players", big, 413},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.method) + " " + c.path);
    httplib::Result r = Ask(c.method, c.path, page, c.body);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, c.status);
    EXPECT_EQ(r->get_header_value("Access-Control-Allow-Origin"), page);
    // The answer depends on the Origin header, so a cache must not reuse it for a page from
    // another origin.
    EXPECT_EQ(r->get_header_value("Vary"), "Origin");
  }
}

TEST_F(ScoresCrossOrigin, OtherPagesGetNoPermission) {
  Start({"https://play.example"});
  // The second origin begins with the allowed one, so it gets through if only a prefix is
  // compared. Browsers send the text null for pages without an origin of their own, such as
  // sandboxed frames.
  for (const char* origin : {"https://evil.example", "https://play.example.evil.example", "null"}) {
    SCOPED_TRACE(origin);
    httplib::Result pre = Ask("OPTIONS", "/v1/scores", origin);
    ASSERT_TRUE(pre);
    EXPECT_EQ(pre->status, 403);
    EXPECT_FALSE(pre->has_header("Access-Control-Allow-Origin"));
    httplib::Result r = Ask("GET", "/v1/top", origin);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 200) << "the service itself still answers; the browser keeps the answer from the page";
    EXPECT_FALSE(r->has_header("Access-Control-Allow-Origin"));
  }
  // The game itself (no Origin) is unaffected.
  httplib::Result app = Ask("GET", "/v1/top", "");
  ASSERT_TRUE(app);
  EXPECT_EQ(app->status, 200);
  EXPECT_FALSE(app->has_header("Access-Control-Allow-Origin"));
}

TEST_F(ScoresCrossOrigin, NoOriginsByDefaultAndAnyWithAStar) {
  Start({});
  httplib::Result pre = Ask("OPTIONS", "/v1/top", "https://play.example");
  ASSERT_TRUE(pre);
  EXPECT_EQ(pre->status, 403);
  service_.Stop();
  // Must come before the second Start, which puts a new path in dir_; TearDown removes only the
  // directory named there last.
  std::filesystem::remove_all(dir_);
  Start({"*"});
  pre = Ask("OPTIONS", "/v1/top", "https://anywhere.example");
  ASSERT_TRUE(pre);
  EXPECT_EQ(pre->status, 204);
  EXPECT_EQ(pre->get_header_value("Access-Control-Allow-Origin"), "*");
  httplib::Result r = Ask("GET", "/v1/top", "https://anywhere.example");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->get_header_value("Access-Control-Allow-Origin"), "*");
  // With a star the answer is the same for every origin, so caches have nothing to tell apart.
  EXPECT_FALSE(r->has_header("Vary"));
}
