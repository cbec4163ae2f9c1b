#include "platform/store/kv_store.h"

#include <sqlite3.h>

#include <cstdio>
#include <ctime>
#include <filesystem>

#include "platform/core/log.h"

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

bool KeyValueStore::Open(const std::string& path) {
  Close();
  path_ = path;
  movedAside_.clear();
  std::error_code ec;
  fs::path parent = fs::path(path).parent_path();
  if (!parent.empty()) fs::create_directories(parent, ec);
  if (OpenFile(path) && LoadAll()) return true;
  MoveAside("it could not be read");
  if (OpenFile(path) && LoadAll()) return true;
  LogWarning("the saved data at " + path + " cannot be created; progress is kept only until the game closes");
  Close();
  return false;
}

bool KeyValueStore::OpenFile(const std::string& path) {
  if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
    return false;
  }
  sqlite3_busy_timeout(db_, 2000);
  return Exec(db_, "PRAGMA journal_mode=WAL;") && Exec(db_, "PRAGMA synchronous=FULL;") &&
         Exec(db_, "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY, kind INTEGER NOT NULL, ivalue INTEGER, svalue TEXT);");
}

bool KeyValueStore::LoadAll() {
  sqlite3_stmt* check = nullptr;
  bool ok = sqlite3_prepare_v2(db_, "PRAGMA quick_check;", -1, &check, nullptr) == SQLITE_OK &&
            sqlite3_step(check) == SQLITE_ROW &&
            std::string(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))) == "ok";
  sqlite3_finalize(check);
  if (!ok) return false;
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db_, "SELECT key, kind, ivalue, svalue FROM prefs;", -1, &st, nullptr) != SQLITE_OK) return false;
  values_.clear();
  int rc;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    Value v;
    v.isInt = sqlite3_column_int(st, 1) == 1;
    v.i = sqlite3_column_int(st, 2);
    const unsigned char* s = sqlite3_column_text(st, 3);
    v.s = s ? reinterpret_cast<const char*>(s) : "";
    values_[reinterpret_cast<const char*>(sqlite3_column_text(st, 0))] = v;
  }
  sqlite3_finalize(st);
  return rc == SQLITE_DONE;
}

void KeyValueStore::MoveAside(const std::string& why) {
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
  values_.clear();
  std::error_code ec;
  if (!fs::exists(path_, ec)) return;
  std::string aside = path_ + ".damaged-" + std::to_string(static_cast<long long>(std::time(nullptr)));
  for (int n = 1; fs::exists(aside, ec); ++n) aside = path_ + ".damaged-" + std::to_string(std::time(nullptr)) + "-" + std::to_string(n);
  fs::rename(path_, aside, ec);
  for (const char* suffix : {"-wal", "-shm"}) {
    if (fs::exists(path_ + suffix, ec)) fs::rename(path_ + suffix, aside + suffix, ec);
  }
  movedAside_ = aside;
  std::fprintf(stderr, "zorvane: the saved data at %s was damaged (%s); it was kept as %s and a fresh profile is used\n",
               path_.c_str(), why.c_str(), aside.c_str());
}

void KeyValueStore::SetString(const std::string& key, const std::string& value) {
  Value v;
  v.s = value;
  values_[key] = v;
  dirty_[key] = v;
}

void KeyValueStore::SetInt(const std::string& key, int value) {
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
  values_.erase(key);
  dirty_[key] = std::nullopt;
}

void KeyValueStore::DeleteAll() {
  values_.clear();
  dirty_.clear();
  clearAll_ = true;
}

bool KeyValueStore::Flush() {
  if (!db_) return false;
  if (dirty_.empty() && !clearAll_) return true;
  if (!Exec(db_, "BEGIN IMMEDIATE;")) return false;
  bool ok = true;
  if (clearAll_) ok = Exec(db_, "DELETE FROM prefs;");
  sqlite3_stmt* put = nullptr;
  sqlite3_stmt* del = nullptr;
  ok = ok && sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO prefs (key, kind, ivalue, svalue) VALUES (?, ?, ?, ?);", -1, &put, nullptr) == SQLITE_OK;
  ok = ok && sqlite3_prepare_v2(db_, "DELETE FROM prefs WHERE key = ?;", -1, &del, nullptr) == SQLITE_OK;
  for (auto& [key, value] : dirty_) {
    if (!ok) break;
    if (value) {
      sqlite3_bind_text(put, 1, key.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_int(put, 2, value->isInt ? 1 : 0);
      sqlite3_bind_int(put, 3, value->i);
      sqlite3_bind_text(put, 4, value->s.c_str(), -1, SQLITE_TRANSIENT);
      ok = sqlite3_step(put) == SQLITE_DONE;
      sqlite3_reset(put);
    } else {
      sqlite3_bind_text(del, 1, key.c_str(), -1, SQLITE_TRANSIENT);
      ok = sqlite3_step(del) == SQLITE_DONE;
      sqlite3_reset(del);
    }
  }
  sqlite3_finalize(put);
  sqlite3_finalize(del);
  if (ok && Exec(db_, "COMMIT;")) {
    dirty_.clear();
    clearAll_ = false;
    return true;
  }
  Exec(db_, "ROLLBACK;");
  LogWarning("saving to " + path_ + " failed: " + sqlite3_errmsg(db_));
  return false;
}

}  // namespace zv
