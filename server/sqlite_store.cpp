// SQLite implementation of the score store. A player without a post has best NULL
// and is on no board; the partial indexes keep every board query an index walk.
#include "sqlite_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>

namespace scores {
// The tables of the sliding-window limits: posts per player, new players per address.
struct WindowTable {
  const char* prune;   // everyone's events older than the window
  const char* count;   // one key's events
  const char* oldest;  // one key's oldest event
  const char* add;
};

namespace {

constexpr int kSchemaVersion = 1;

constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS players(
  id TEXT PRIMARY KEY,
  token_hash TEXT NOT NULL UNIQUE,
  friend_code TEXT NOT NULL UNIQUE,
  name TEXT NOT NULL,
  country TEXT NOT NULL,
  character INTEGER NOT NULL,
  best INTEGER
);
CREATE INDEX IF NOT EXISTS players_world ON players(best DESC, id DESC) WHERE best IS NOT NULL;
CREATE INDEX IF NOT EXISTS players_country ON players(country, best DESC, id DESC) WHERE best IS NOT NULL;
CREATE TABLE IF NOT EXISTS posts(player_id TEXT NOT NULL, at_ms INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS posts_player ON posts(player_id, at_ms);
CREATE INDEX IF NOT EXISTS posts_time ON posts(at_ms);
CREATE TABLE IF NOT EXISTS registrations(address TEXT NOT NULL, at_ms INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS registrations_address ON registrations(address, at_ms);
CREATE INDEX IF NOT EXISTS registrations_time ON registrations(at_ms);
CREATE TABLE IF NOT EXISTS health(id INTEGER PRIMARY KEY, at_ms INTEGER NOT NULL, pad BLOB);
)sql";

constexpr WindowTable kPosts{"DELETE FROM posts WHERE at_ms <= ?", "SELECT count(*) FROM posts WHERE player_id = ?",
                             "SELECT min(at_ms) FROM posts WHERE player_id = ?",
                             "INSERT INTO posts(player_id, at_ms) VALUES(?, ?)"};
constexpr WindowTable kRegistrations{"DELETE FROM registrations WHERE at_ms <= ?",
                                     "SELECT count(*) FROM registrations WHERE address = ?",
                                     "SELECT min(at_ms) FROM registrations WHERE address = ?",
                                     "INSERT INTO registrations(address, at_ms) VALUES(?, ?)"};

std::int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace

// A prepared statement, finalised when it goes out of scope.
class SqliteStore::Statement {
 public:
  Statement(sqlite3* db, const char* sql) : db_(db) {
    if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) Fail();
  }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  Statement& Bind(int i, const std::string& text) {
    if (sqlite3_bind_text(stmt_, i, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT) != SQLITE_OK) Fail();
    return *this;
  }
  Statement& Bind(int i, std::int64_t value) {
    if (sqlite3_bind_int64(stmt_, i, value) != SQLITE_OK) Fail();
    return *this;
  }
  // True while there is a row; false when done.
  bool Step() {
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    Fail();
    return false;
  }
  // Runs to the end; SQLITE_CONSTRAINT comes back as false instead of an error.
  bool Run() {
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_DONE || rc == SQLITE_ROW) return true;
    if ((rc & 0xff) == SQLITE_CONSTRAINT) return false;
    Fail();
    return false;
  }
  std::int64_t Int(int col) const { return sqlite3_column_int64(stmt_, col); }
  bool IsNull(int col) const { return sqlite3_column_type(stmt_, col) == SQLITE_NULL; }
  std::string Text(int col) const {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, col));
    return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, col))) : std::string();
  }

 private:
  [[noreturn]] void Fail() { throw StoreError(std::string("sqlite: ") + sqlite3_errmsg(db_)); }
  sqlite3* db_;
  sqlite3_stmt* stmt_ = nullptr;
};

// The files hold every player's data and token hashes: the owner's alone. A new
// file is made so before SQLite opens it (its -wal and -shm take the file's mode);
// files an older version left readable to others are narrowed too.
static void KeepPrivate(const std::string& path) {
  int fd = open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd >= 0) close(fd);
  for (const char* end : {"", "-wal", "-shm"}) {
    struct stat st {};
    std::string file = path + end;
    if (stat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 077))
      chmod(file.c_str(), st.st_mode & 0700);
  }
}

SqliteStore::SqliteStore(const std::string& path) : path_(path) {
  KeepPrivate(path);
  if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                      nullptr) != SQLITE_OK) {
    std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
    sqlite3_close(db_);
    db_ = nullptr;
    throw StoreError("cannot open " + path + ": " + why);
  }
  try {
    sqlite3_busy_timeout(db_, 5000);
    int version = 0;
    {
      // The first read fails on a file that is not a database; nothing is written before it.
      Statement s(db_, "PRAGMA user_version");
      if (s.Step()) version = static_cast<int>(s.Int(0));
    }
    if (version > kSchemaVersion)
      throw StoreError("schema version " + std::to_string(version) + " is newer than this program's");
    if (version == 0) {
      // Every file this service made has a version; tables without one belong to something else
      // (say, the game's own profile given by mistake), which is not written into.
      Statement tables(db_, "SELECT count(*) FROM sqlite_master");
      tables.Step();
      if (tables.Int(0) > 0) throw StoreError("it holds another program's tables");
    }
    Exec("PRAGMA journal_mode=WAL");
    Exec("PRAGMA synchronous=NORMAL");
    Exec("BEGIN");
    Exec(kSchema);
    Exec("PRAGMA user_version=1");
    Exec("COMMIT");
    // A file with a table of this name but other columns fails here, before serving.
    Statement(db_, "SELECT id, token_hash, friend_code, name, country, character, best FROM players LIMIT 0");
  } catch (const StoreError& e) {
    sqlite3_close(db_);
    db_ = nullptr;
    throw StoreError(path + " is not a usable scores database (" + e.what() + ")");
  }
}

SqliteStore::~SqliteStore() { sqlite3_close(db_); }

void SqliteStore::Exec(const char* sql) {
  char* error = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
    std::string why = error ? error : sqlite3_errmsg(db_);
    sqlite3_free(error);
    throw StoreError("sqlite: " + why);
  }
}

bool SqliteStore::AddPlayer(const NewPlayer& p) {
  std::lock_guard lock(mutex_);
  Statement s(db_,
              "INSERT INTO players(id, token_hash, friend_code, name, country, character) VALUES(?, ?, ?, ?, ?, ?)");
  s.Bind(1, p.id).Bind(2, p.tokenHash).Bind(3, p.friendCode).Bind(4, p.profile.name).Bind(5, p.profile.country);
  s.Bind(6, std::int64_t{p.profile.character});
  return s.Run();
}

std::optional<std::string> SqliteStore::PlayerForToken(const std::string& tokenHash) {
  std::lock_guard lock(mutex_);
  Statement s(db_, "SELECT id FROM players WHERE token_hash = ?");
  s.Bind(1, tokenHash);
  if (!s.Step()) return std::nullopt;
  return s.Text(0);
}

void SqliteStore::UpdatePlayer(const std::string& id, const ProfileChange& change) {
  std::lock_guard lock(mutex_);
  // The boards are queries over the players table, so a new country moves the best with it.
  Statement s(db_,
              "UPDATE players SET name = coalesce(?, name), country = coalesce(?, country), "
              "character = coalesce(?, character) WHERE id = ?");
  if (change.name) s.Bind(1, *change.name);
  if (change.country) s.Bind(2, *change.country);
  if (change.character) s.Bind(3, std::int64_t{*change.character});
  s.Bind(4, id);
  s.Run();
}

Slot SqliteStore::TakeSlot(const WindowTable& table, const std::string& key, int limit, int windowSeconds) {
  std::lock_guard lock(mutex_);
  std::int64_t now = NowMs();
  std::int64_t windowMs = std::int64_t{windowSeconds} * 1000;
  Exec("BEGIN IMMEDIATE");
  try {
    // Every key's events older than the window go, so the table holds one window's worth at most.
    Statement(db_, table.prune).Bind(1, now - windowMs).Run();
    Statement count(db_, table.count);
    count.Bind(1, key);
    count.Step();
    Slot slot;
    slot.taken = count.Int(0) < limit;
    if (slot.taken) {
      Statement(db_, table.add).Bind(1, key).Bind(2, now).Run();
    } else {
      Statement oldest(db_, table.oldest);
      oldest.Bind(1, key);
      oldest.Step();
      slot.retryAfterSeconds = static_cast<int>(std::max<std::int64_t>(1, (oldest.Int(0) + windowMs - now + 999) / 1000));
    }
    Exec("COMMIT");
    return slot;
  } catch (...) {
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
}

Slot SqliteStore::TakePostSlot(const std::string& id, int limit, int windowSeconds) {
  return TakeSlot(kPosts, id, limit, windowSeconds);
}

Slot SqliteStore::TakeRegistrationSlot(const std::string& address, int limit, int windowSeconds) {
  return TakeSlot(kRegistrations, address, limit, windowSeconds);
}

void SqliteStore::ProbeWrite() {
  // About as many pages as a post or a registration writes, so a file that has no
  // room for one has none for this either.
  constexpr std::int64_t kPostSizedBytes = 24 * 1024;
  std::lock_guard lock(mutex_);
  Exec("BEGIN IMMEDIATE");
  try {
    Statement(db_, "INSERT OR REPLACE INTO health(id, at_ms, pad) VALUES(1, ?, zeroblob(?))")
        .Bind(1, NowMs())
        .Bind(2, kPostSizedBytes)
        .Run();
    Exec("COMMIT");
  } catch (...) {
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
}

int SqliteStore::RankOn(const std::string& country, std::int64_t best, const std::string& id) {
  // Everyone ahead: a better score, or the same score and a higher id.
  Statement s(db_, country.empty()
                       ? "SELECT count(*) FROM players WHERE best IS NOT NULL AND (best > ?1 OR (best = ?1 AND id > ?2))"
                       : "SELECT count(*) FROM players WHERE best IS NOT NULL AND country = ?3 "
                         "AND (best > ?1 OR (best = ?1 AND id > ?2))");
  s.Bind(1, best).Bind(2, id);
  if (!country.empty()) s.Bind(3, country);
  s.Step();
  return static_cast<int>(s.Int(0)) + 1;
}

PostResult SqliteStore::PostScore(const std::string& id, std::int64_t score) {
  std::lock_guard lock(mutex_);
  Exec("BEGIN IMMEDIATE");
  try {
    Statement(db_, "UPDATE players SET best = ?1 WHERE id = ?2 AND (best IS NULL OR best < ?1)")
        .Bind(1, score)
        .Bind(2, id)
        .Run();
    Statement s(db_, "SELECT best, country FROM players WHERE id = ?");
    s.Bind(1, id);
    if (!s.Step()) throw StoreError("player " + id + " vanished during a post");
    PostResult r;
    r.best = s.Int(0);
    std::string country = s.Text(1);
    r.worldRank = RankOn("", r.best, id);
    r.countryRank = country.empty() ? 0 : RankOn(country, r.best, id);
    Exec("COMMIT");
    return r;
  } catch (...) {
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
}

namespace {

Entry ReadEntry(const std::string& name, const std::string& country, std::int64_t character, std::int64_t score,
                const std::string& code) {
  Entry e;
  e.profile = {name, country, static_cast<int>(character)};
  e.score = score;
  e.friendCode = code;
  return e;
}

}  // namespace

std::vector<Entry> SqliteStore::Top(const std::string& board, int n) {
  std::lock_guard lock(mutex_);
  bool world = board == "world";
  Statement s(db_, world ? "SELECT name, country, character, best, friend_code FROM players WHERE best IS NOT NULL "
                           "ORDER BY best DESC, id DESC LIMIT ?1"
                         : "SELECT name, country, character, best, friend_code FROM players WHERE best IS NOT NULL "
                           "AND country = ?2 ORDER BY best DESC, id DESC LIMIT ?1");
  s.Bind(1, std::int64_t{n});
  if (!world) s.Bind(2, board);
  std::vector<Entry> out;
  while (s.Step()) {
    out.push_back(ReadEntry(s.Text(0), s.Text(1), s.Int(2), s.Int(3), s.Text(4)));
    out.back().rank = static_cast<int>(out.size());
  }
  return out;
}

std::vector<Entry> SqliteStore::Above(const std::string& board, std::int64_t score, int n) {
  std::lock_guard lock(mutex_);
  bool world = board == "world";
  Statement s(db_, world ? "SELECT name, country, character, best, friend_code FROM players WHERE best IS NOT NULL "
                           "AND best > ?2 ORDER BY best ASC, id ASC LIMIT ?1"
                         : "SELECT name, country, character, best, friend_code FROM players WHERE best IS NOT NULL "
                           "AND country = ?3 AND best > ?2 ORDER BY best ASC, id ASC LIMIT ?1");
  s.Bind(1, std::int64_t{n}).Bind(2, score);
  if (!world) s.Bind(3, board);
  std::vector<Entry> nearestFirst;
  while (s.Step()) nearestFirst.push_back(ReadEntry(s.Text(0), s.Text(1), s.Int(2), s.Int(3), s.Text(4)));

  Statement count(db_, world ? "SELECT count(*) FROM players WHERE best IS NOT NULL AND best > ?1"
                             : "SELECT count(*) FROM players WHERE best IS NOT NULL AND country = ?2 AND best > ?1");
  count.Bind(1, score);
  if (!world) count.Bind(2, board);
  count.Step();
  // The nearest rival above is last of all those above: its rank is their count.
  int ahead = static_cast<int>(count.Int(0));
  std::vector<Entry> out(nearestFirst.rbegin(), nearestFirst.rend());
  for (std::size_t i = 0; i < out.size(); ++i) out[i].rank = ahead - static_cast<int>(out.size() - 1 - i);
  return out;
}

std::vector<Entry> SqliteStore::Friends(const std::vector<std::string>& codes) {
  std::lock_guard lock(mutex_);
  // One bound parameter per code (at most 50): still a prepared statement, never text in the SQL.
  std::string sql = "SELECT name, country, character, best, friend_code FROM players WHERE best IS NOT NULL AND "
                    "friend_code IN (";
  for (std::size_t i = 0; i < codes.size(); ++i) sql += i ? ",?" : "?";
  sql += ") ORDER BY best DESC, id DESC";
  std::vector<Entry> out;
  if (codes.empty()) return out;
  Statement s(db_, sql.c_str());
  for (std::size_t i = 0; i < codes.size(); ++i) s.Bind(static_cast<int>(i) + 1, codes[i]);
  while (s.Step()) {
    out.push_back(ReadEntry(s.Text(0), s.Text(1), s.Int(2), s.Int(3), s.Text(4)));
    out.back().rank = static_cast<int>(out.size());
  }
  return out;
}

}  // namespace scores
