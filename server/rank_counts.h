// Exact ranks on SQLite without counting every player ahead. For each board the
// table rank_counts holds, for every bit position L, how many bests share each
// prefix best >> L (only odd prefixes, the ones a count ever asks for). The
// players above a score s are then the sum, over the positions L where s has a
// 0 bit, of the count of prefix (s >> L) | 1: those bests agree with s above L
// and have a 1 where s has a 0. That is at most 63 key lookups, whatever the
// number of players, and a best's change touches one row per 1 bit of it.
#pragma once

#include <cstdint>
#include <string>

namespace scores {

class SqliteConnection;

// The table, created with the rest of the schema.
extern const char* const kRankCountsSchema;

// Players on `board` ("world" or a country code) whose best is above `score` (≥ 0).
std::int64_t CountAbove(SqliteConnection& connection, const std::string& board, std::int64_t score);
// Adds (+1) or removes (-1) one best on a board; inside the caller's write transaction.
void CountBest(SqliteConnection& connection, const std::string& board, std::int64_t best, int change);
// Counts every board again from the players table (a file made before the table existed).
void RebuildRankCounts(SqliteConnection& connection);

}  // namespace scores
