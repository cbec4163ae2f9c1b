// The persistent key-value store: text and integer values under text keys, kept
// in SQLite. Writes go to memory; Flush() makes every change since the last flush
// durable in one transaction (WAL, synchronous FULL). The folder is made 0700 and
// the file 0600.
//
// What Open finds decides what happens to the file:
// - this program's profile (its application id, or an older profile of exactly
//   its one table without an id, which is then stamped): loaded;
// - a file that is not a database, or fails the integrity check: damaged, renamed
//   aside as ….damaged-<time> (never deleted) and a fresh store is used;
// - another program's database: renamed aside as ….foreign-<time>, unchanged,
//   and a fresh store is used;
// - a profile that cannot be used now (a full disk, an I/O error, a read-only
//   file, folder or file system, another program holding its lock past a wait of
//   a few seconds): never called damaged. It is read as it stands and played from
//   memory.
// Whenever saving stops working (at Open, or when a flush fails for lack of
// space, an I/O error or a lock), one line on stderr says so and why, and the
// store keeps every change in memory; each later flush tries again and, once the
// file can be written, commits them all. A profile that could not be read at all
// is never written that run (it would be overwritten with a fresh one).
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

  // Opens (or creates) the store file. Returns false only when neither the file
  // nor a fresh store could be used; the store then works in memory for this run.
  bool Open(const std::string& path);
  void Close();
  const std::string& path() const { return path_; }
  // Where a damaged or foreign file was moved, if that happened at Open.
  const std::string& movedAsidePath() const { return movedAside_; }
  // Why progress is not reaching the file now (empty while saves are kept).
  const std::string& notSavedReason() const { return notSaved_; }
  // True once each time saving stops working (the game tells the player then).
  bool TakeNotSavedNotice();

  void SetString(const std::string& key, const std::string& value);
  void SetInt(const std::string& key, int value);
  std::string GetString(const std::string& key, const std::string& fallback = "") const;
  int GetInt(const std::string& key, int fallback = 0) const;
  bool HasKey(const std::string& key) const;
  void DeleteKey(const std::string& key);
  void DeleteAll();
  // One durable commit of everything changed since the last flush that reached
  // the file; false when it did not reach it (the changes are kept for the next).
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
  // What a file turned out to be.
  enum class Found { kProfile, kNew, kDamaged, kForeign, kUnavailable };
  Found OpenFile(int waitMs, std::string& why);
  Found Examine(std::string& why, bool& legacy);
  Found Failure(std::string& why) const;
  Found ReadAsItStands(std::string& why);
  bool LoadAll();
  bool MoveAside(Found found, const std::string& why);
  bool Commit();
  void SaveFailed(const std::string& why);
  void CloseFile();
  void NotSaved(const std::string& what, const std::string& why, const std::string& then = "");

  sqlite3* db_ = nullptr;  // open only while it can be written
  std::string path_;
  std::string movedAside_;
  std::string notSaved_;
  bool retry_ = false;  // a flush may open the file again and write it
  bool noticePending_ = false;
  std::map<std::string, Value> values_;
  std::map<std::string, std::optional<Value>> dirty_;  // nullopt = deleted
  bool clearAll_ = false;
  uint64_t changes_ = 0;
};

}  // namespace zv
