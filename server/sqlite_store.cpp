// SQLite implementation of the score store. A player without a post has best NULL
// and is on no board; the partial indexes keep every board query an index walk,
// and rank_counts keeps every count of the players ahead a few key lookups.
#include "sqlite_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>

#include "rank_counts.h"
#include "sqlite_checkpoints.h"
#include "sqlite_writes.h"

namespace scores {
// The tables of the sliding-window limits: posts per player, new players per address.
struct WindowTable {
  const char* prune;   // everyone's events older than the window
  const char* count;   // one key's events
  const char* oldest;  // one key's oldest event
  const char* add;
};

namespace {

constexpr int kSchemaVersion = 2;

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

// Wall-clock time, because the stamps are stored in the file and compared again after a restart,
// when a steady clock may count from another origin.
std::int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace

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
  writer_ = std::make_unique<SqliteConnection>(path, true);
  SqliteConnection& db = *writer_;
  try {
    int version = 0;
    {
      // The first read fails on a file that is not a database; nothing is written before it.
      Statement s(db, "PRAGMA user_version");
      if (s.Step()) version = static_cast<int>(s.Int(0));
    }
    if (version > kSchemaVersion)
      throw StoreError("schema version " + std::to_string(version) + " is newer than this program's");
    if (version == 0) {
      // Every file this service made has a version; tables without one belong to something else
      // (say, the game's own profile given by mistake), which is not written into.
      Statement tables(db, "SELECT count(*) FROM sqlite_master");
      tables.Step();
      if (tables.Int(0) > 0) throw StoreError("it holds another program's tables");
    }
    db.Exec("PRAGMA journal_mode=WAL");
    db.Exec("PRAGMA synchronous=NORMAL");
    {
      Transaction t(db, Transaction::kWrite);
      db.Exec(kSchema);
      db.Exec(kRankCountsSchema);
      // A file from before the counts existed gets them from its players, once.
      if (version == 1) RebuildRankCounts(db);
      db.Exec("PRAGMA user_version=2");
      t.Commit();
    }
    // A file with a table of this name but other columns fails here, before serving.
    Statement(db, "SELECT id, token_hash, friend_code, name, country, character, best FROM players LIMIT 0");
    checkpoints_ = std::make_unique<Checkpoints>(path, db);
    writes_ = std::make_unique<WriteQueue>(db);
  } catch (const StoreError& e) {
    writer_.reset();
    throw StoreError(path + " is not a usable scores database (" + e.what() + ")");
  }
}

// One reader connection for the length of a request, back to the pool afterwards.
class SqliteStore::Reader {
 public:
  explicit Reader(SqliteStore& store) : store_(store) {
    {
      std::lock_guard lock(store_.readersMutex_);
      if (!store_.idleReaders_.empty()) {
        connection_ = std::move(store_.idleReaders_.back());
        store_.idleReaders_.pop_back();
      }
    }
    if (!connection_) connection_ = std::make_unique<SqliteConnection>(store_.path_, false);
  }
  ~Reader() {
    std::lock_guard lock(store_.readersMutex_);
    store_.idleReaders_.push_back(std::move(connection_));
  }
  Reader(const Reader&) = delete;
  Reader& operator=(const Reader&) = delete;
  SqliteConnection& operator*() { return *connection_; }

 private:
  SqliteStore& store_;
  std::unique_ptr<SqliteConnection> connection_;
};

SqliteStore::~SqliteStore() {
  // Before the writer they use: the last writes are committed, then its commits are no longer watched.
  writes_.reset();
  checkpoints_.reset();
}

bool SqliteStore::AddPlayer(const NewPlayer& p) {
  bool added = false;
  writes_->Run([&](SqliteConnection& db) {
    Statement s(db,
                "INSERT INTO players(id, token_hash, friend_code, name, country, character) VALUES(?, ?, ?, ?, ?, ?)");
    s.Bind(1, p.id).Bind(2, p.tokenHash).Bind(3, p.friendCode).Bind(4, p.profile.name).Bind(5, p.profile.country);
    s.Bind(6, std::int64_t{p.profile.character});
    added = s.Run();
  });
  return added;
}

std::optional<std::string> SqliteStore::PlayerForToken(const std::string& tokenHash) {
  Reader reader(*this);
  Statement s(*reader, "SELECT id FROM players WHERE token_hash = ?");
  s.Bind(1, tokenHash);
  if (!s.Step()) return std::nullopt;
  return s.Text(0);
}

void SqliteStore::UpdatePlayer(const std::string& id, const ProfileChange& change) {
  writes_->Run([&](SqliteConnection& db) { UpdateIn(db, id, change); });
}

void SqliteStore::UpdateIn(SqliteConnection& db, const std::string& id, const ProfileChange& change) {
  std::string oldCountry;
  std::optional<std::int64_t> best;
  {
    Statement old(db, "SELECT country, best FROM players WHERE id = ?");
    old.Bind(1, id);
    if (!old.Step()) return;
    oldCountry = old.Text(0);
    if (!old.IsNull(1)) best = old.Int(1);
  }
  // The boards are queries over the players table, so a new country moves the best with it;
  // the counts behind the ranks move in the same transaction.
  Statement s(db,
              "UPDATE players SET name = coalesce(?, name), country = coalesce(?, country), "
              "character = coalesce(?, character) WHERE id = ?");
  if (change.name) s.Bind(1, *change.name);
  if (change.country) s.Bind(2, *change.country);
  if (change.character) s.Bind(3, std::int64_t{*change.character});
  s.Bind(4, id);
  s.Run();
  if (best && change.country && *change.country != oldCountry) {
    if (!oldCountry.empty()) CountBest(db, oldCountry, *best, -1);
    if (!change.country->empty()) CountBest(db, *change.country, *best, +1);
  }
}

Slot SqliteStore::TakeSlot(const WindowTable& table, const std::string& key, int limit, int windowSeconds) {
  Slot slot;
  writes_->Run([&](SqliteConnection& db) { slot = TakeSlotIn(db, table, key, limit, windowSeconds); });
  return slot;
}

Slot SqliteStore::TakeSlotIn(SqliteConnection& db, const WindowTable& table, const std::string& key, int limit,
                             int windowSeconds) {
  std::int64_t now = NowMs();
  std::int64_t windowMs = std::int64_t{windowSeconds} * 1000;
  // Every key's events older than the window go, so the table holds one window's worth at most.
  Statement(db, table.prune).Bind(1, now - windowMs).Run();
  Slot slot;
  {
    Statement count(db, table.count);
    count.Bind(1, key);
    count.Step();
    slot.taken = count.Int(0) < limit;
  }
  if (slot.taken) {
    Statement(db, table.add).Bind(1, key).Bind(2, now).Run();
  } else {
    Statement oldest(db, table.oldest);
    oldest.Bind(1, key);
    oldest.Step();
    slot.retryAfterSeconds = static_cast<int>(std::max<std::int64_t>(1, (oldest.Int(0) + windowMs - now + 999) / 1000));
  }
  return slot;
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
  writes_->Run([&](SqliteConnection& db) {
    Statement(db, "INSERT OR REPLACE INTO health(id, at_ms, pad) VALUES(1, ?, zeroblob(?))")
        .Bind(1, NowMs())
        .Bind(2, kPostSizedBytes)
        .Run();
  });
}

// Everyone ahead: a better score (from the counts), or the same score and a higher id (an index walk over the ties).
static std::int64_t Ahead(SqliteConnection& db, const std::string& board, std::int64_t best, const std::string& id) {
  bool world = board == "world";
  Statement ties(db, world ? "SELECT count(*) FROM players WHERE best IS NOT NULL AND best = ?1 AND id > ?2"
                           : "SELECT count(*) FROM players WHERE best IS NOT NULL AND country = ?3 AND best = ?1 "
                             "AND id > ?2");
  ties.Bind(1, best).Bind(2, id);
  if (!world) ties.Bind(3, board);
  ties.Step();
  return CountAbove(db, board, best) + ties.Int(0);
}

PostResult SqliteStore::PostScore(const std::string& id, std::int64_t score) {
  PostResult r;
  writes_->Run([&](SqliteConnection& db) { r = PostIn(db, id, score); });
  return r;
}

PostResult SqliteStore::PostIn(SqliteConnection& db, const std::string& id, std::int64_t score) {
  PostResult r;
  std::string country;
  std::optional<std::int64_t> old;
  {
    Statement s(db, "SELECT best, country FROM players WHERE id = ?");
    s.Bind(1, id);
    if (!s.Step()) throw StoreError("player " + id + " vanished during a post");
    if (!s.IsNull(0)) old = s.Int(0);
    country = s.Text(1);
  }
  r.best = old ? std::max(*old, score) : score;
  if (!old || score > *old) {
    Statement(db, "UPDATE players SET best = ?1 WHERE id = ?2").Bind(1, score).Bind(2, id).Run();
    for (const std::string& board : {std::string("world"), country}) {
      if (board.empty()) continue;
      if (old) CountBest(db, board, *old, -1);
      CountBest(db, board, score, +1);
    }
  }
  r.worldRank = static_cast<int>(Ahead(db, "world", r.best, id)) + 1;
  r.countryRank = country.empty() ? 0 : static_cast<int>(Ahead(db, country, r.best, id)) + 1;
  return r;
}

namespace {

constexpr const char* kEntryColumns = "SELECT name, country, character, best, friend_code FROM players ";

Entry ReadEntry(const Statement& s) {
  Entry e;
  e.profile = {s.Text(0), s.Text(1), static_cast<int>(s.Int(2))};
  e.score = s.Int(3);
  e.friendCode = s.Text(4);
  return e;
}

}  // namespace

std::vector<Entry> SqliteStore::Top(const std::string& board, int n) {
  Reader reader(*this);
  bool world = board == "world";
  Statement s(*reader, std::string(kEntryColumns) +
                           (world ? "WHERE best IS NOT NULL ORDER BY best DESC, id DESC LIMIT ?1"
                                  : "WHERE best IS NOT NULL AND country = ?2 ORDER BY best DESC, id DESC LIMIT ?1"));
  s.Bind(1, std::int64_t{n});
  if (!world) s.Bind(2, board);
  std::vector<Entry> out;
  while (s.Step()) {
    out.push_back(ReadEntry(s));
    out.back().rank = static_cast<int>(out.size());
  }
  return out;
}

std::vector<Entry> SqliteStore::Above(const std::string& board, std::int64_t score, int n) {
  Reader reader(*this);
  // The rows and the count come from one snapshot, so their ranks agree.
  Transaction t(*reader, Transaction::kRead);
  bool world = board == "world";
  std::vector<Entry> nearestFirst;
  {
    Statement s(*reader, std::string(kEntryColumns) +
                             (world ? "WHERE best IS NOT NULL AND best > ?2 ORDER BY best ASC, id ASC LIMIT ?1"
                                    : "WHERE best IS NOT NULL AND country = ?3 AND best > ?2 "
                                      "ORDER BY best ASC, id ASC LIMIT ?1"));
    s.Bind(1, std::int64_t{n}).Bind(2, score);
    if (!world) s.Bind(3, board);
    while (s.Step()) nearestFirst.push_back(ReadEntry(s));
  }
  // The nearest rival above is last of all those above: its rank is their count.
  int ahead = score < 0 ? 0 : static_cast<int>(CountAbove(*reader, board, score));
  if (score < 0) {
    Statement all(*reader, world ? "SELECT count(*) FROM players WHERE best IS NOT NULL"
                                 : "SELECT count(*) FROM players WHERE best IS NOT NULL AND country = ?1");
    if (!world) all.Bind(1, board);
    all.Step();
    ahead = static_cast<int>(all.Int(0));
  }
  t.Commit();
  std::vector<Entry> out(nearestFirst.rbegin(), nearestFirst.rend());
  for (std::size_t i = 0; i < out.size(); ++i) out[i].rank = ahead - static_cast<int>(out.size() - 1 - i);
  return out;
}

std::vector<Entry> SqliteStore::Friends(const std::vector<std::string>& codes) {
  std::vector<Entry> out;
  if (codes.empty()) return out;
  // One bound parameter per code (at most 50): still a prepared statement, never text in the SQL.
  std::string sql = std::string(kEntryColumns) + "WHERE best IS NOT NULL AND friend_code IN (";
  for (std::size_t i = 0; i < codes.size(); ++i) sql += i ? ",?" : "?";
  sql += ") ORDER BY best DESC, id DESC";
  Reader reader(*this);
  Statement s(*reader, sql);
  for (std::size_t i = 0; i < codes.size(); ++i) s.Bind(static_cast<int>(i) + 1, codes[i]);
  while (s.Step()) {
    out.push_back(ReadEntry(s));
    out.back().rank = static_cast<int>(out.size());
  }
  return out;
}

void SqliteStore::Import(const std::vector<ImportedPlayer>& players) {
  writes_->Run([&](SqliteConnection& db) { ImportIn(db, players); });
}

void SqliteStore::ImportIn(SqliteConnection& db, const std::vector<ImportedPlayer>& players) {
  for (const ImportedPlayer& i : players) {
    const NewPlayer& p = i.player;
    Statement s(db, "INSERT INTO players(id, token_hash, friend_code, name, country, character, best) "
                    "VALUES(?, ?, ?, ?, ?, ?, ?)");
    s.Bind(1, p.id).Bind(2, p.tokenHash).Bind(3, p.friendCode).Bind(4, p.profile.name).Bind(5, p.profile.country);
    s.Bind(6, std::int64_t{p.profile.character});
    if (i.best) s.Bind(7, *i.best);
    if (!s.Run()) throw StoreError("sqlite: an imported player's id, code or token is taken");
  }
  // Counting every board afresh is one pass over sorted bests, far less than a row update per best.
  RebuildRankCounts(db);
}

}  // namespace scores
