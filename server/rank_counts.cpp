// The prefix counts behind the SQLite store's ranks (see rank_counts.h).
#include "rank_counts.h"

#include <algorithm>
#include <map>
#include <vector>

#include "sqlite_connection.h"

namespace scores {

// Answers "how many are above this score" from stored prefix counts rather than a scan. CountBest
// moves the rows of one best up or down, CountAbove sums the rows a score asks for, and
// RebuildRankCounts refills the table from players. All three have to agree on levels 0 to 62 and
// on storing odd prefixes only.
const char* const kRankCountsSchema = R"sql(
CREATE TABLE IF NOT EXISTS rank_counts(
  board TEXT NOT NULL,
  level INTEGER NOT NULL,
  prefix INTEGER NOT NULL,
  players INTEGER NOT NULL,
  PRIMARY KEY(board, level, prefix)
) WITHOUT ROWID;
)sql";

namespace {

// Bit positions 0..62 cover every score from 0 to the largest 64-bit integer.
constexpr int kLevels = 63;
#define ZV_LEVELS "WITH RECURSIVE levels(level) AS (SELECT 0 UNION ALL SELECT level + 1 FROM levels WHERE level < 62) "

// For score 5 (binary 101), level 1 asks for prefix 3, which covers bests 6 and 7, and level 3
// asks for prefix 1, which covers 8 to 15; higher levels cover the rest without overlap.
constexpr const char* kCountAbove =
    ZV_LEVELS
    "SELECT coalesce(sum(c.players), 0) FROM levels JOIN rank_counts c ON c.board = ?1 AND c.level = levels.level "
    "AND c.prefix = ((?2 >> levels.level) | 1) WHERE ((?2 >> levels.level) & 1) = 0";

// A best of 6 (binary 110) touches level 1 prefix 3 and level 2 prefix 1. Removing it must pass
// the same best, so that the same rows go down.
constexpr const char* kCountBest =
    ZV_LEVELS
    "INSERT INTO rank_counts(board, level, prefix, players) SELECT ?1, level, ?2 >> level, ?3 FROM levels "
    "WHERE ((?2 >> level) & 1) = 1 ON CONFLICT(board, level, prefix) DO UPDATE SET players = players + excluded.players";
#undef ZV_LEVELS

}  // namespace

std::int64_t CountAbove(SqliteConnection& connection, const std::string& board, std::int64_t score) {
  Statement s(connection, kCountAbove);
  s.Bind(1, board).Bind(2, score);
  // The aggregate yields one row even when nothing matches, and coalesce makes its sum 0.
  s.Step();
  return s.Int(0);
}

void CountBest(SqliteConnection& connection, const std::string& board, std::int64_t best, int change) {
  Statement(connection, kCountBest).Bind(1, board).Bind(2, best).Bind(3, std::int64_t{change}).Run();
}

void RebuildRankCounts(SqliteConnection& connection) {
  std::map<std::string, std::vector<std::int64_t>> boards;
  {
    Statement s(connection, "SELECT country, best FROM players WHERE best IS NOT NULL");
    while (s.Step()) {
      std::int64_t best = s.Int(1);
      boards["world"].push_back(best);
      std::string country = s.Text(0);
      // A player without a country counts on the world board only.
      if (!country.empty()) boards[country].push_back(best);
    }
  }
  // The inserts below have no conflict clause, so a leftover row with the same key would make them
  // fail.
  connection.Exec("DELETE FROM rank_counts");
  for (auto& [board, bests] : boards) {
    std::sort(bests.begin(), bests.end());
    // Sorted bests keep each prefix's bests together at every level: one pass a level.
    for (int level = 0; level < kLevels; ++level) {
      for (std::size_t i = 0; i < bests.size();) {
        std::int64_t prefix = bests[i] >> level;
        std::size_t j = i;
        while (j < bests.size() && (bests[j] >> level) == prefix) ++j;
        // With bests 4, 6, 7 at level 1 the prefixes are 2, 3, 3: the run of 2 is skipped and
        // prefix 3 is stored with 2 players.
        if (prefix & 1) {
          Statement row(connection, "INSERT INTO rank_counts(board, level, prefix, players) VALUES(?, ?, ?, ?)");
          row.Bind(1, board).Bind(2, std::int64_t{level}).Bind(3, prefix).Bind(4, static_cast<std::int64_t>(j - i));
          row.Run();
        }
        i = j;
      }
    }
  }
}

}  // namespace scores
