// Ranks on the SQLite store are exact: on random boards full of equal scores,
// every rank a post returns and every rivals list agree with the plain count of
// the players ahead (a better score, or the same score and a higher id), after
// country changes, after reopening, and in a file from before the rank counts.
// Reads are answered while another connection holds the file's write lock.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <future>
#include <map>
#include <optional>
#include <random>
#include <thread>

#include "service_harness.h"
#include "sqlite_store.h"

namespace {

using scorestest::Reply;
using scorestest::Send;

struct ModelPlayer {
  std::string country;
  std::optional<std::int64_t> best;
};

// The straightforward answers, from a plain list of players.
class Model {
 public:
  std::map<std::string, ModelPlayer> players;

  bool OnBoard(const ModelPlayer& p, const std::string& board) const {
    return p.best && (board == "world" || p.country == board);
  }
  int Rank(const std::string& board, const std::string& id) const {
    const ModelPlayer& me = players.at(id);
    int ahead = 0;
    for (const auto& [otherId, p] : players)
      if (OnBoard(p, board) && (*p.best > *me.best || (*p.best == *me.best && otherId > id))) ++ahead;
    return ahead + 1;
  }
  // Everyone on the board, best first, equal scores by id, highest first.
  std::vector<std::pair<std::string, std::int64_t>> Board(const std::string& board) const {
    std::vector<std::pair<std::string, std::int64_t>> out;
    for (const auto& [id, p] : players)
      if (OnBoard(p, board)) out.push_back({id, *p.best});
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) {
      return a.second != b.second ? a.second > b.second : a.first > b.first;
    });
    return out;
  }
};

std::string TempFile(const char* name) {
  return testing::TempDir() + "zv-ranks-" + std::to_string(getpid()) + "-" + name + ".sqlite";
}

void RemoveDatabase(const std::string& path) {
  for (const char* end : {"", "-wal", "-shm"}) std::filesystem::remove(path + end);
}

// Compares every board's top, rivals above a spread of scores, and the ranks of a few players.
void ExpectBoardsMatch(scores::SqliteStore& store, const Model& model, const std::vector<std::string>& boards,
                       std::mt19937_64& random, std::int64_t maxScore) {
  for (const std::string& board : boards) {
    auto expected = model.Board(board);
    std::vector<scores::Entry> top = store.Top(board, 100);
    ASSERT_EQ(top.size(), std::min<std::size_t>(100, expected.size())) << board;
    for (std::size_t i = 0; i < top.size(); ++i) {
      EXPECT_EQ(top[i].score, expected[i].second) << board << " #" << i;
      EXPECT_EQ(top[i].rank, static_cast<int>(i) + 1);
    }
    for (int probe = 0; probe < 40; ++probe) {
      std::int64_t score = probe == 0 ? 0 : static_cast<std::int64_t>(random() % static_cast<std::uint64_t>(maxScore + 2));
      int n = 1 + static_cast<int>(random() % 7);
      // The n smallest scores above `score`, nearest last; the nearest's rank is the count above.
      long ahead = std::count_if(expected.begin(), expected.end(), [&](const auto& e) { return e.second > score; });
      std::vector<scores::Entry> above = store.Above(board, score, n);
      long shown = std::min<long>(n, ahead);
      ASSERT_EQ(static_cast<long>(above.size()), shown) << board << " above " << score;
      for (long i = 0; i < shown; ++i) {
        const auto& want = expected[static_cast<std::size_t>(ahead - shown + i)];
        EXPECT_EQ(above[static_cast<std::size_t>(i)].score, want.second) << board << " above " << score;
        EXPECT_EQ(above[static_cast<std::size_t>(i)].rank, ahead - shown + i + 1) << board << " above " << score;
      }
    }
  }
}

struct RankCase {
  const char* name;
  int players;
  int posts;
  std::int64_t maxScore;  // scores drawn from 0..maxScore; a small one makes many equal scores
  bool bitEdges;          // scores near powers of two, where the counts change level
  int countries;
};

class ExactRanks : public testing::TestWithParam<RankCase> {};

TEST_P(ExactRanks, AgreeWithAPlainCountOfThePlayersAhead) {
  const RankCase& c = GetParam();
  const std::string path = TempFile(c.name);
  RemoveDatabase(path);
  const char* kCountries[] = {"", "DE", "BR", "JP", "FR"};
  std::mt19937_64 random(0x5eed + static_cast<unsigned>(c.players));
  auto drawScore = [&]() -> std::int64_t {
    if (c.bitEdges && random() % 2) {
      int bit = static_cast<int>(random() % 62);
      return std::max<std::int64_t>(0, (std::int64_t{1} << bit) + static_cast<std::int64_t>(random() % 3) - 1);
    }
    return static_cast<std::int64_t>(random() % static_cast<std::uint64_t>(c.maxScore + 1));
  };
  std::vector<std::string> boards{"world"};
  for (int i = 1; i <= c.countries; ++i) boards.push_back(kCountries[i]);
  Model model;
  std::vector<std::string> ids;
  {
    scores::SqliteStore store(path);
    for (int i = 0; i < c.players; ++i) {
      char id[17];
      std::snprintf(id, sizeof id, "%016llx", static_cast<unsigned long long>(random()));
      scores::NewPlayer p{id, "hash" + std::string(id), "C" + std::to_string(i), {"P", "", 0}};
      p.profile.country = kCountries[random() % static_cast<unsigned>(c.countries + 1)];
      ASSERT_TRUE(store.AddPlayer(p));
      model.players[id] = {p.profile.country, std::nullopt};
      ids.push_back(id);
    }
    for (int k = 0; k < c.posts; ++k) {
      const std::string& id = ids[random() % ids.size()];
      ModelPlayer& m = model.players[id];
      if (random() % 8 == 0) {  // a move to another country takes the best along
        scores::ProfileChange change;
        change.country = kCountries[random() % static_cast<unsigned>(c.countries + 1)];
        store.UpdatePlayer(id, change);
        m.country = *change.country;
        continue;
      }
      std::int64_t score = drawScore();
      scores::PostResult r = store.PostScore(id, score);
      m.best = m.best ? std::max(*m.best, score) : score;
      ASSERT_EQ(r.best, *m.best);
      ASSERT_EQ(r.worldRank, model.Rank("world", id)) << "post " << k << " of " << score;
      ASSERT_EQ(r.countryRank, m.country.empty() ? 0 : model.Rank(m.country, id)) << "post " << k;
    }
    ExpectBoardsMatch(store, model, boards, random, c.maxScore);
  }
  {
    SCOPED_TRACE("reopened");
    scores::SqliteStore store(path);
    ExpectBoardsMatch(store, model, boards, random, c.maxScore);
  }
  {
    // A file written before the counts existed: no such table, schema version 1.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "DROP TABLE rank_counts; PRAGMA user_version=1;", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    SCOPED_TRACE("from an older file");
    scores::SqliteStore store(path);
    ExpectBoardsMatch(store, model, boards, random, c.maxScore);
    // And the rebuilt counts keep moving with new bests.
    for (int k = 0; k < 50; ++k) {
      const std::string& id = ids[random() % ids.size()];
      ModelPlayer& m = model.players[id];
      std::int64_t score = drawScore() + 1;
      scores::PostResult r = store.PostScore(id, score);
      m.best = m.best ? std::max(*m.best, score) : score;
      ASSERT_EQ(r.worldRank, model.Rank("world", id)) << "post " << k << " of " << score;
      ASSERT_EQ(r.countryRank, m.country.empty() ? 0 : model.Rank(m.country, id)) << "post " << k;
    }
    ExpectBoardsMatch(store, model, boards, random, c.maxScore + 1);
  }
  RemoveDatabase(path);
}

INSTANTIATE_TEST_SUITE_P(Boards, ExactRanks,
                         testing::Values(RankCase{"ties", 400, 1500, 12, false, 3},
                                         RankCase{"all_equal", 150, 400, 0, false, 2},
                                         RankCase{"wide", 400, 1500, 5'000'000, true, 4},
                                         RankCase{"powers_of_two", 250, 1000, 64, true, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SqliteScores, ReadsAreAnsweredWhileAWriteWaitsForTheFile) {
  const std::string path = TempFile("locked");
  RemoveDatabase(path);
  scorestest::ScoresService service;
  std::string problem;
  ASSERT_TRUE(service.Start({"--db", path}, problem)) << problem;
  httplib::Client c = service.Client();
  Reply player = Send(c, "POST", "/v1/players", R"({"name": "Ana", "country": "DE", "character": 1})");
  ASSERT_EQ(player.status, 201);
  std::string token = player.body["token"];
  ASSERT_EQ(Send(c, "POST", "/v1/scores", R"({"score": 50, "seconds": 60})", token).status, 200);

  // Another program holds the write lock (as a long write would): a post waits for it...
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE; INSERT INTO health(id, at_ms) VALUES(7, 0);", nullptr, nullptr,
                         nullptr),
            SQLITE_OK);
  auto post = std::async(std::launch::async, [&] {
    httplib::Client poster = service.Client();
    return Send(poster, "POST", "/v1/scores", R"({"score": 90, "seconds": 60})", token).status;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(200));  // let the post reach the lock
  // ...while boards and rivals are read from the last committed state.
  for (const char* path : {"/v1/top?board=world&n=5", "/v1/rivals?board=DE&score=10&n=5", "/v1/top?board=DE"}) {
    Reply r = Send(c, "GET", path);
    EXPECT_EQ(r.status, 200) << path;
    EXPECT_EQ(r.body["entries"][0]["score"], 50) << path;
  }
  EXPECT_EQ(post.wait_for(std::chrono::seconds(0)), std::future_status::timeout) << "the post did not wait for the lock";
  sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  EXPECT_EQ(post.get(), 200);
  EXPECT_EQ(Send(c, "GET", "/v1/top?board=world&n=5").body["entries"][0]["score"], 90);
  service.Stop();
  RemoveDatabase(path);
}

}  // namespace
