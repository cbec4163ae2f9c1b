#include "platform/store/kv_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <ctime>
#include <filesystem>

#include "platform/core/log.h"
#include "platform/store/private_files.h"

namespace zv {

namespace fs = std::filesystem;

KeyValueStore::~KeyValueStore() { Close(); }

KeyValueStore& KeyValueStore::Main() {
  static KeyValueStore store;
  return store;
}

void KeyValueStore::Close() {
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
  readOnly_ = false;
  values_.clear();
  dirty_.clear();
  clearAll_ = false;
}

static bool Exec(sqlite3* db, const char* sql) {
  char* err = nullptr;
  int rc = sqlite3_exec(db, sql, nullptr, nullptr, &err);
  if (err) sqlite3_free(err);
  return rc == SQLITE_OK;
}

// A text column as bytes (embedded zeros kept); nullopt for SQL NULL.
static std::optional<std::string> ColumnText(sqlite3_stmt* st, int column) {
  const unsigned char* text = sqlite3_column_text(st, column);
  if (!text) return std::nullopt;
  return std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(sqlite3_column_bytes(st, column)));
}

// "file:" URI of a path, for opening a store whose folder cannot be written.
static std::string ImmutableUri(const std::string& path) {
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

bool KeyValueStore::Open(const std::string& path) {
  Close();
  path_ = path;
  movedAside_.clear();
  notSaved_.clear();
  std::string folder = fs::path(path).parent_path().string();
  std::string why;
  if (!MakePrivateFolder(folder, why)) {
    NotSaved("the data folder " + folder + " cannot be created", why);
    return false;
  }
  if (folder.empty()) folder = ".";
  // An intact profile that cannot be written is played read-only, never called damaged.
  std::string cannotWrite = WhyNotWritable(path);
  if (cannotWrite.empty()) cannotWrite = WhyNotWritable(folder);
  if (!cannotWrite.empty()) {
    std::error_code ec;
    if (!fs::exists(path, ec)) {
      NotSaved("there is no saved data at " + path + " and it cannot be created", cannotWrite);
      return false;
    }
    if (OpenReadOnly(path) && LoadAll()) {
      readOnly_ = true;
      NotSaved("the saved data at " + path + " cannot be written; it is loaded as it is", cannotWrite);
      return true;
    }
    const std::string error = LastError();
    Close();
    NotSaved("the saved data at " + path + " cannot be read (" + error + ") and cannot be moved aside; a fresh profile is used",
             cannotWrite);
    return false;
  }
  if (OpenFile(path) && LoadAll()) {
    if (sqlite3_db_readonly(db_, "main") == 1) {
      readOnly_ = true;
      NotSaved("the saved data at " + path + " cannot be written; it is loaded as it is", "SQLite opened it read-only");
    }
    return true;
  }
  if (!MoveAside(LastError())) return false;
  if (OpenFile(path) && LoadAll()) return true;
  const std::string error = LastError();
  Close();
  NotSaved("the saved data at " + path + " cannot be created", error);
  return false;
}

void KeyValueStore::NotSaved(const std::string& message, const std::string& why) {
  notSaved_ = why;
  std::fprintf(stderr, "zorvane: %s (%s); progress will not be saved\n", message.c_str(), why.c_str());
}

std::string KeyValueStore::LastError() const {
  return db_ ? sqlite3_errmsg(db_) : "it could not be opened";
}

bool KeyValueStore::OpenFile(const std::string& path) {
  // Made here first so that SQLite (and its -wal and -shm files) keep this mode.
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  if (fd >= 0) {
    ::fchmod(fd, 0600);
    ::close(fd);
  }
  if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) return false;
  sqlite3_busy_timeout(db_, 2000);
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
  return Exec(db_, journal) && Exec(db_, "PRAGMA synchronous=FULL;") &&
         Exec(db_, "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY, kind INTEGER NOT NULL, ivalue INTEGER, svalue TEXT);");
}

bool KeyValueStore::OpenReadOnly(const std::string& path) {
  if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
      Exec(db_, "SELECT count(*) FROM sqlite_master;"))
    return true;
  // A WAL store in a folder that cannot be written cannot make its -shm file;
  // read the file as it stands instead.
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
  return sqlite3_open_v2(ImmutableUri(path).c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK;
}

bool KeyValueStore::LoadAll() {
  sqlite3_stmt* check = nullptr;
  bool ok = sqlite3_prepare_v2(db_, "PRAGMA quick_check;", -1, &check, nullptr) == SQLITE_OK &&
            sqlite3_step(check) == SQLITE_ROW && ColumnText(check, 0) == std::optional<std::string>("ok");
  sqlite3_finalize(check);
  if (!ok) return false;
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
  return rc == SQLITE_DONE;
}

bool KeyValueStore::MoveAside(const std::string& why) {
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
  values_.clear();
  std::error_code ec;
  if (!fs::exists(path_, ec)) return true;
  const std::string stamp = std::to_string(static_cast<long long>(std::time(nullptr)));
  std::string aside = path_ + ".damaged-" + stamp;
  for (int n = 1; fs::exists(aside, ec); ++n) aside = path_ + ".damaged-" + stamp + "-" + std::to_string(n);
  fs::rename(path_, aside, ec);
  // A journal left beside a fresh file would be replayed into it: it moves too,
  // and when it cannot, nothing is written this run.
  for (const char* suffix : {"-wal", "-shm"}) {
    std::error_code absent;
    if (!ec && fs::exists(path_ + suffix, absent)) fs::rename(path_ + suffix, aside + suffix, ec);
  }
  if (ec) {
    NotSaved("the saved data at " + path_ + " is damaged (" + why + ") and could not be moved aside; a fresh profile is used",
             ec.message());
    return false;
  }
  movedAside_ = aside;
  std::fprintf(stderr, "zorvane: the saved data at %s was damaged (%s); it was kept as %s and a fresh profile is used\n",
               path_.c_str(), why.c_str(), aside.c_str());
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
  if (!db_ || readOnly_) return false;
  if (dirty_.empty() && !clearAll_) return true;
  if (!Exec(db_, "BEGIN IMMEDIATE;")) {
    LogWarning("saving to " + path_ + " failed: " + sqlite3_errmsg(db_));
    return false;
  }
  bool ok = true;
  if (clearAll_) ok = Exec(db_, "DELETE FROM prefs;");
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
  sqlite3_finalize(put);
  sqlite3_finalize(del);
  if (ok && Exec(db_, "COMMIT;")) {
    dirty_.clear();
    clearAll_ = false;
    if (onCommitted) onCommitted();
    return true;
  }
  // The reason is read before the rollback replaces it.
  const std::string error = sqlite3_errmsg(db_);
  Exec(db_, "ROLLBACK;");
  LogWarning("saving to " + path_ + " failed: " + error);
  return false;
}

}  // namespace zv
