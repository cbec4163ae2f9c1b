// The persistent key-value store: text and integer values under text keys, kept
// in SQLite. Writes go to memory; Flush() makes every change since the last flush
// durable in one transaction (WAL, synchronous FULL). A damaged file is renamed
// aside (never deleted) and a fresh store is used, with one line on stderr saying
// so. A file that is intact but cannot be written (read-only file, folder or file
// system) is loaded read-only instead: the game plays with it, one line says that
// progress will not be saved and why, and flushes change nothing on disk. The
// folder is made 0700 and the file 0600.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>

struct sqlite3;

namespace zv {

class KeyValueStore {
 public:
  KeyValueStore() = default;
  ~KeyValueStore();
  KeyValueStore(const KeyValueStore&) = delete;
  KeyValueStore& operator=(const KeyValueStore&) = delete;

  // Opens (or creates) the store file. Returns false only when not even a fresh
  // store could be made; the store then works in memory for this run.
  bool Open(const std::string& path);
  void Close();
  const std::string& path() const { return path_; }
  // Where a damaged file was moved, if that happened at Open.
  const std::string& movedAsidePath() const { return movedAside_; }
  // Why nothing this run is written to disk (empty when flushes are kept).
  const std::string& notSavedReason() const { return notSaved_; }

  void SetString(const std::string& key, const std::string& value);
  void SetInt(const std::string& key, int value);
  std::string GetString(const std::string& key, const std::string& fallback = "") const;
  int GetInt(const std::string& key, int fallback = 0) const;
  bool HasKey(const std::string& key) const;
  void DeleteKey(const std::string& key);
  void DeleteAll();
  // One durable commit of everything changed since the last flush.
  bool Flush();
  // Called after each commit that reached the file (the browser build copies the
  // file to lasting storage then); null by default.
  void (*onCommitted)() = nullptr;
  size_t size() const { return values_.size(); }
  // Every value, in key order: (key, isInt, integer, text).
  template <class F>
  void ForEach(F f) const {
    for (const auto& [key, v] : values_) f(key, v.isInt, v.i, v.s);
  }
  // Values set or deleted since the store was made: a save is the one moment of
  // a frame allowed to allocate, and the allocation counts tell it apart by this.
  uint64_t changes() const { return changes_; }

  // The process-wide store the game uses (opened by the app at start-up).
  static KeyValueStore& Main();

 private:
  struct Value {
    bool isInt = false;
    int i = 0;
    std::string s;
    bool operator==(const Value&) const = default;
  };
  bool OpenFile(const std::string& path);
  bool OpenReadOnly(const std::string& path);
  bool LoadAll();
  bool MoveAside(const std::string& why);
  void NotSaved(const std::string& message, const std::string& why);
  std::string LastError() const;

  sqlite3* db_ = nullptr;
  std::string path_;
  std::string movedAside_;
  std::string notSaved_;
  bool readOnly_ = false;
  std::map<std::string, Value> values_;
  std::map<std::string, std::optional<Value>> dirty_;  // nullopt = deleted
  bool clearAll_ = false;
  uint64_t changes_ = 0;
};

}  // namespace zv
