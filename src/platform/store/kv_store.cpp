#include "platform/store/kv_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <functional>

#include "platform/core/log.h"
#include "platform/store/private_files.h"

namespace zv {

namespace fs = std::filesystem;

namespace {

// Marks the file as this program's (the SQLite header's application id).
constexpr int kApplicationId = 0x5A765066;
// The one table, as SQLite keeps its text (a profile from before the id has exactly it).
constexpr const char* kTableSql =
    "CREATE TABLE prefs (key TEXT PRIMARY KEY, kind INTEGER NOT NULL, ivalue INTEGER, svalue TEXT)";
// How long a lock held by another program is waited for: at start-up a few
// seconds, during play less, since a save blocks its frame.
constexpr int kOpenWaitMs = 3000;
constexpr int kSaveWaitMs = 1000;

bool Exec(sqlite3* db, const char* sql) {
  char* err = nullptr;
  int rc = sqlite3_exec(db, sql, nullptr, nullptr, &err);
  if (err) sqlite3_free(err);
  return rc == SQLITE_OK;
}

// Runs a query, calling `row` for each result; false on an error, which the
// connection then reports.
bool Query(sqlite3* db, const char* sql, const std::function<void(sqlite3_stmt*)>& row) {
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) return false;
  int rc;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) row(st);
  sqlite3_finalize(st);  // keeps the step's error on the connection
  return rc == SQLITE_DONE;
}

// A text column as bytes (embedded zeros kept); nullopt for SQL NULL.
std::optional<std::string> ColumnText(sqlite3_stmt* st, int column) {
  const unsigned char* text = sqlite3_column_text(st, column);
  if (!text) return std::nullopt;
  return std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(sqlite3_column_bytes(st, column)));
}

// The first finding of an integrity check, as one short printable line.
std::string FirstFinding(std::string text) {
  const std::string heading = "*** in database main ***\n";
  if (text.rfind(heading, 0) == 0) text.erase(0, heading.size());
  text = text.substr(0, text.find('\n')).substr(0, 160);
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  return text;
}

// "file:" URI of a path, for reading a store as it stands.
std::string ImmutableUri(const std::string& path) {
  std::string uri = "file:";
  static const char* hex = "0123456789ABCDEF";
  for (unsigned char c : path) {
    if (std::isalnum(c) || c == '/' || c == '.' || c == '-' || c == '_') {
      uri += static_cast<char>(c);
    } else {
      uri += '%';
      uri += hex[c >> 4];
      uri += hex[c & 15];
    }
  }
  return uri + "?immutable=1";
}

}  // namespace

KeyValueStore::~KeyValueStore() { Close(); }

KeyValueStore& KeyValueStore::Main() {
  static KeyValueStore store;
  return store;
}

void KeyValueStore::CloseFile() {
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
}

void KeyValueStore::Close() {
  CloseFile();
  retry_ = false;
  values_.clear();
  dirty_.clear();
  clearAll_ = false;
}

bool KeyValueStore::TakeNotSavedNotice() {
  const bool pending = noticePending_;
  noticePending_ = false;
  return pending;
}

bool KeyValueStore::Open(const std::string& path) {
  Close();
  path_ = path;
  movedAside_.clear();
  notSaved_.clear();
  noticePending_ = false;
  std::string folder = fs::path(path).parent_path().string();
  std::string why;
  if (!MakePrivateFolder(folder, why)) {
    NotSaved("the data folder " + folder + " cannot be created", why);
    return false;
  }
  if (folder.empty()) folder = ".";
  std::string cannotWrite = WhyNotWritable(path);
  if (cannotWrite.empty()) cannotWrite = WhyNotWritable(folder);
  Found found = Found::kUnavailable;
  if (cannotWrite.empty()) {
    found = OpenFile(kOpenWaitMs, why);
    if (found == Found::kProfile && !LoadAll()) found = Failure(why);
  } else {
    why = cannotWrite;
  }
  if (found == Found::kProfile || found == Found::kNew) {
    sqlite3_busy_timeout(db_, kSaveWaitMs);
    retry_ = true;
    return true;
  }
  CloseFile();
  std::error_code ec;
  if (found == Found::kUnavailable && !fs::exists(path_, ec)) {
    retry_ = true;  // nothing there to lose: a later save may make it
    NotSaved("there is no saved data at " + path_ + " and it cannot be made now", why);
    return false;
  }
  if (found == Found::kUnavailable) {
    // Not damage: the profile is read as it stands and each save tries again.
    std::string readWhy;
    const Found read = ReadAsItStands(readWhy);
    if (read == Found::kProfile || read == Found::kNew) {
      retry_ = true;
      NotSaved("the saved data at " + path_ + " cannot be written now", why, "it is loaded as it is and played from memory");
      return true;
    }
    values_.clear();
    NotSaved("the saved data at " + path_ + " cannot be written now", why,
             "nor read (" + readWhy + "): it is left as it is and a fresh profile is played from memory");
    return false;
  }
  if (!MoveAside(found, why)) return false;
  retry_ = true;  // the place is free: a later save may make the fresh profile there
  found = OpenFile(kOpenWaitMs, why);
  if (found == Found::kNew) {
    sqlite3_busy_timeout(db_, kSaveWaitMs);
    return true;
  }
  CloseFile();
  NotSaved("a fresh profile cannot be made at " + path_ + " now", why);
  return false;
}

void KeyValueStore::NotSaved(const std::string& what, const std::string& why, const std::string& then) {
  notSaved_ = why.empty() ? "no reason was given" : why;
  noticePending_ = true;
  std::fprintf(stderr, "zorvane: %s (%s)%s%s; progress will not be saved %s\n", what.c_str(), notSaved_.c_str(),
               then.empty() ? "" : "; ", then.c_str(),
               retry_ ? "until a save reaches the file again (each save tries)" : "this run");
}

KeyValueStore::Found KeyValueStore::Failure(std::string& why) const {
  const int code = db_ ? sqlite3_errcode(db_) & 0xff : SQLITE_CANTOPEN;
  why = db_ ? sqlite3_errmsg(db_) : "it could not be opened";
  if (code == SQLITE_NOTADB) {
    why = "the file is not a database";
    return Found::kDamaged;
  }
  if (code == SQLITE_CORRUPT) return Found::kDamaged;
  if (code == SQLITE_BUSY || code == SQLITE_LOCKED) why = "another program holds its lock: " + why;
  return Found::kUnavailable;
}

KeyValueStore::Found KeyValueStore::Examine(std::string& why, bool& legacy) {
  legacy = false;
  int applicationId = 0;
  if (!Query(db_, "PRAGMA application_id;", [&](sqlite3_stmt* st) { applicationId = sqlite3_column_int(st, 0); }))
    return Failure(why);
  int objects = 0;
  bool table = false, index = false;
  const bool listed = Query(db_, "SELECT type, name, sql FROM sqlite_master;", [&](sqlite3_stmt* st) {
    ++objects;
    const std::string type = ColumnText(st, 0).value_or(""), name = ColumnText(st, 1).value_or("");
    const std::optional<std::string> sql = ColumnText(st, 2);
    if (type == "table" && name == "prefs" && sql == std::optional<std::string>(kTableSql)) table = true;
    if (type == "index" && name == "sqlite_autoindex_prefs_1" && !sql) index = true;
  });
  if (!listed) return Failure(why);
  const bool ours = applicationId == kApplicationId;
  if (objects == 0 && (ours || applicationId == 0)) return Found::kNew;
  // Without the id, only the exact table of an older profile is taken as ours.
  legacy = applicationId == 0 && table && index && objects == 2;
  if (!(ours && table) && !legacy) {
    why = "another program's database: application id " + std::to_string(applicationId) + ", " +
          std::to_string(objects) + " object(s) in its schema";
    return Found::kForeign;
  }
  std::string first;
  if (!Query(db_, "PRAGMA integrity_check(1);", [&](sqlite3_stmt* st) {
        if (first.empty()) first = ColumnText(st, 0).value_or("");
      }))
    return Failure(why);
  if (first != "ok") {
    why = "the integrity check found: " + FirstFinding(first);
    return Found::kDamaged;
  }
  return Found::kProfile;
}

KeyValueStore::Found KeyValueStore::OpenFile(int waitMs, std::string& why) {
  CloseFile();
  // Made here first so that SQLite (and its -wal and -shm files) keep this mode.
  if (int fd = ::open(path_.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0600); fd >= 0) ::close(fd);
  if (sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    Failure(why);
    CloseFile();
    return Found::kUnavailable;
  }
  // Until the file is known to be ours, closing must not write into it.
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  sqlite3_busy_timeout(db_, waitMs);
  if (sqlite3_db_readonly(db_, "main") == 1) {
    why = WhyNotWritable(path_);
    if (why.empty()) why = "SQLite can open it only for reading";
    return Found::kUnavailable;
  }
  bool legacy = false;
  const Found found = Examine(why, legacy);
  if (found != Found::kProfile && found != Found::kNew) return found;
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  for (const char* suffix : {"", "-wal", "-shm"}) ::chmod((path_ + suffix).c_str(), 0600);
#ifdef __EMSCRIPTEN__
  // The browser copies every changed file whole to IndexedDB after each commit:
  // a rollback journal (gone at the commit's end) leaves only the small store to
  // copy, where a WAL would grow towards megabytes between checkpoints. One page,
  // one connection: nothing needs WAL's readers alongside a writer. An older
  // profile in WAL mode is checkpointed and switched here.
  const char* journal = "PRAGMA journal_mode=DELETE;";
#else
  const char* journal = "PRAGMA journal_mode=WAL;";
#endif
  bool ok = Exec(db_, journal) && Exec(db_, "PRAGMA synchronous=FULL;");
  if (ok && (found == Found::kNew || legacy)) {
    // A new profile gets its table and id, an older one its id, in one commit.
    const std::string stamp = "BEGIN IMMEDIATE; CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY, kind INTEGER NOT NULL, "
                              "ivalue INTEGER, svalue TEXT); PRAGMA application_id=" +
                              std::to_string(kApplicationId) + "; COMMIT;";
    ok = Exec(db_, stamp.c_str());
  }
  if (ok) return found;
  Failure(why);
  Exec(db_, "ROLLBACK;");
  return Found::kUnavailable;
}

KeyValueStore::Found KeyValueStore::ReadAsItStands(std::string& why) {
  // Three ways of reading without writing, each for what stops the one before:
  // a read-only connection; where that needs a write (the WAL's shared index on
  // a full disk), one in exclusive locking mode, which keeps that index in
  // memory and still reads the WAL's commits; where another program holds the
  // lock, the file as it stands (without the WAL, which that program may be
  // writing).
  Found found = Found::kUnavailable;
  for (int attempt = 0; attempt < 3; ++attempt) {
    CloseFile();
    const bool immutable = attempt == 2;
    const std::string name = immutable ? ImmutableUri(path_) : path_;
    const int flags = (attempt == 1 ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY) | (immutable ? SQLITE_OPEN_URI : 0);
    if (sqlite3_open_v2(name.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
      found = Failure(why);
      continue;
    }
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    if (attempt == 1 && !Exec(db_, "PRAGMA locking_mode=EXCLUSIVE;")) {
      found = Failure(why);
      continue;
    }
    bool legacy = false;
    found = Examine(why, legacy);
    if (found == Found::kProfile && !LoadAll()) found = Failure(why);
    if (found != Found::kUnavailable) break;
  }
  CloseFile();
  return found;
}

bool KeyValueStore::LoadAll() {
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db_, "SELECT key, kind, ivalue, svalue FROM prefs;", -1, &st, nullptr) != SQLITE_OK) return false;
  values_.clear();
  int rc;
  int skipped = 0;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    std::optional<std::string> key = ColumnText(st, 0);
    if (!key) {
      ++skipped;  // a row no save of ours writes; the rest of the profile is still good
      continue;
    }
    Value v;
    v.isInt = sqlite3_column_int(st, 1) == 1;
    v.i = sqlite3_column_int(st, 2);
    v.s = ColumnText(st, 3).value_or("");
    values_[*key] = v;
  }
  sqlite3_finalize(st);
  if (skipped > 0)
    LogWarning("the saved data at " + path_ + " has " + std::to_string(skipped) + " row(s) without a key; they were skipped");
  if (rc != SQLITE_DONE) values_.clear();
  return rc == SQLITE_DONE;
}

bool KeyValueStore::MoveAside(Found found, const std::string& why) {
  CloseFile();
  values_.clear();
  const bool foreign = found == Found::kForeign;
  std::error_code ec;
  if (!fs::exists(path_, ec)) return true;
  const std::string stamp = std::string(foreign ? ".foreign-" : ".damaged-") +
                            std::to_string(static_cast<long long>(std::time(nullptr)));
  std::string aside = path_ + stamp;
  for (int n = 1; fs::exists(aside, ec); ++n) aside = path_ + stamp + "-" + std::to_string(n);
  fs::rename(path_, aside, ec);
  // A journal left beside a fresh file would be replayed into it: it moves too,
  // and when it cannot, nothing is written this run.
  for (const char* suffix : {"-wal", "-shm"}) {
    std::error_code absent;
    if (!ec && fs::exists(path_ + suffix, absent)) fs::rename(path_ + suffix, aside + suffix, ec);
  }
  const std::string what = foreign ? "is not this program's saved data" : "is damaged";
  if (ec) {
    NotSaved("the file at " + path_ + " " + what + " (" + why + ") and could not be moved aside", ec.message(),
             "a fresh profile is played from memory");
    return false;
  }
  movedAside_ = aside;
  std::fprintf(stderr, "zorvane: the file at %s %s (%s); it was kept%s as %s and a fresh profile is used\n",
               path_.c_str(), what.c_str(), why.c_str(), foreign ? ", unchanged," : "", aside.c_str());
  return true;
}

void KeyValueStore::SetString(const std::string& key, const std::string& value) {
  ++changes_;
  Value v;
  v.s = value;
  values_[key] = v;
  dirty_[key] = v;
}

void KeyValueStore::SetInt(const std::string& key, int value) {
  ++changes_;
  Value v;
  v.isInt = true;
  v.i = value;
  values_[key] = v;
  dirty_[key] = v;
}

std::string KeyValueStore::GetString(const std::string& key, const std::string& fallback) const {
  auto it = values_.find(key);
  if (it == values_.end() || it->second.isInt) return fallback;
  return it->second.s;
}

int KeyValueStore::GetInt(const std::string& key, int fallback) const {
  auto it = values_.find(key);
  if (it == values_.end() || !it->second.isInt) return fallback;
  return it->second.i;
}

bool KeyValueStore::HasKey(const std::string& key) const { return values_.count(key) > 0; }

void KeyValueStore::DeleteKey(const std::string& key) {
  ++changes_;
  values_.erase(key);
  dirty_[key] = std::nullopt;
}

void KeyValueStore::DeleteAll() {
  ++changes_;
  values_.clear();
  dirty_.clear();
  clearAll_ = true;
}

bool KeyValueStore::Flush() {
  if (dirty_.empty() && !clearAll_) return db_ != nullptr;
  if (!db_) {
    if (!retry_) return false;
    // Once saving has stopped, a retry does not wait: a lock still held or a
    // disk still full fails at once, and play goes on.
    std::string why;
    const Found found = OpenFile(0, why);
    if (found != Found::kProfile && found != Found::kNew) {
      CloseFile();
      SaveFailed(why);
      return false;
    }
    // A file made anew (the old one gone) gets the whole profile, not only the changes.
    if (found == Found::kNew)
      for (const auto& [key, value] : values_) dirty_[key] = value;
  }
  if (!Commit()) return false;
  if (!notSaved_.empty()) {
    notSaved_.clear();
    sqlite3_busy_timeout(db_, kSaveWaitMs);
    std::fprintf(stderr, "zorvane: saving to %s works again; progress is saved\n", path_.c_str());
  }
  if (onCommitted) onCommitted();
  return true;
}

void KeyValueStore::SaveFailed(const std::string& why) {
  if (!notSaved_.empty()) {
    notSaved_ = why;  // said once, when saving stopped working
    return;
  }
  NotSaved("saving to " + path_ + " failed", why);
}

bool KeyValueStore::Commit() {
  bool ok = Exec(db_, "BEGIN IMMEDIATE;");
  if (ok && clearAll_) ok = Exec(db_, "DELETE FROM prefs;");
  sqlite3_stmt* put = nullptr;
  sqlite3_stmt* del = nullptr;
  ok = ok && sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO prefs (key, kind, ivalue, svalue) VALUES (?, ?, ?, ?);", -1, &put, nullptr) == SQLITE_OK;
  ok = ok && sqlite3_prepare_v2(db_, "DELETE FROM prefs WHERE key = ?;", -1, &del, nullptr) == SQLITE_OK;
  for (auto& [key, value] : dirty_) {
    if (!ok) break;
    if (value) {
      // Lengths given, so a zero byte inside a key or value is kept, not an end.
      sqlite3_bind_text(put, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
      sqlite3_bind_int(put, 2, value->isInt ? 1 : 0);
      sqlite3_bind_int(put, 3, value->i);
      sqlite3_bind_text(put, 4, value->s.data(), static_cast<int>(value->s.size()), SQLITE_TRANSIENT);
      ok = sqlite3_step(put) == SQLITE_DONE;
      sqlite3_reset(put);
    } else {
      sqlite3_bind_text(del, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
      ok = sqlite3_step(del) == SQLITE_DONE;
      sqlite3_reset(del);
    }
  }
  // The reason is read before finalizing and the rollback replace it.
  std::string why;
  if (!ok) Failure(why);
  sqlite3_finalize(put);
  sqlite3_finalize(del);
  if (ok && Exec(db_, "COMMIT;")) {
    dirty_.clear();
    clearAll_ = false;
    return true;
  }
  if (ok) Failure(why);
  Exec(db_, "ROLLBACK;");
  // The changes stay in memory; the next save opens the file afresh (a
  // connection that met a full disk or an I/O error starts clean).
  CloseFile();
  SaveFailed(why);
  return false;
}

}  // namespace zv
