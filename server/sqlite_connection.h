// One SQLite connection with its prepared statements kept for reuse, and the
// small wrappers the store uses on it: a statement borrowed from the cache
// (reset when it goes out of scope) and a transaction rolled back unless committed.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace scores {

class SqliteConnection {
 public:
  // Opens (and, with `create`, creates) the file; throws StoreError naming it.
  SqliteConnection(const std::string& path, bool create);
  ~SqliteConnection();
  SqliteConnection(const SqliteConnection&) = delete;
  SqliteConnection& operator=(const SqliteConnection&) = delete;

  void Exec(const char* sql);
  // The statement for this text, prepared once per connection.
  sqlite3_stmt* Prepared(const std::string& sql);
  [[noreturn]] void Fail();
  sqlite3* db() { return db_; }

 private:
  sqlite3* db_ = nullptr;
  std::unordered_map<std::string, sqlite3_stmt*> statements_;
};

// A cached statement in use; its bindings are cleared and it is reset when this goes.
class Statement {
 public:
  Statement(SqliteConnection& connection, const std::string& sql)
      : connection_(connection), stmt_(connection.Prepared(sql)) {}
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  Statement& Bind(int i, const std::string& text);
  Statement& Bind(int i, std::int64_t value);
  // True while there is a row; false when done.
  bool Step();
  // Runs to the end; SQLITE_CONSTRAINT comes back as false instead of an error.
  bool Run();
  std::int64_t Int(int col) const;
  bool IsNull(int col) const;
  std::string Text(int col) const;

 private:
  SqliteConnection& connection_;
  sqlite3_stmt* stmt_;
};

// BEGIN IMMEDIATE (a write) or BEGIN (a read that sees one state throughout) on
// construction; ROLLBACK unless Commit was reached.
class Transaction {
 public:
  enum Kind { kRead, kWrite };
  Transaction(SqliteConnection& connection, Kind kind);
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  void Commit();

 private:
  SqliteConnection& connection_;
  bool open_ = true;
};

}  // namespace scores
