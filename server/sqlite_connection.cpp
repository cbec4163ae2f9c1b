// SQLite connection helpers of the score store (see sqlite_connection.h).
#include "sqlite_connection.h"

#include <sqlite3.h>

namespace scores {

// Wraps one SQLite handle so that failures become StoreError and SQL text is compiled once.
// Statements stay in the connection's cache; a Statement borrows one, binds, steps and reads it,
// and its destructor resets it for the next user. A Transaction brackets several of these and
// rolls back unless Commit succeeded. Both hold a reference to the connection, so it must outlive
// them.
SqliteConnection::SqliteConnection(const std::string& path, bool create) {
  // Each connection is used by one thread at a time (the store hands them out), so SQLite's own mutex is not needed.
  int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (create ? SQLITE_OPEN_CREATE : 0);
  if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
    std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
    // SQLite usually hands back a handle even when opening fails, and it must be closed; the
    // message is copied first because it belongs to that handle.
    sqlite3_close(db_);
    db_ = nullptr;
    throw StoreError("cannot open " + path + ": " + why);
  }
  sqlite3_busy_timeout(db_, 5000);
}

SqliteConnection::~SqliteConnection() {
  // Statements go first: sqlite3_close refuses to close a connection that still has unfinalized
  // ones.
  for (auto& [sql, stmt] : statements_) sqlite3_finalize(stmt);
  sqlite3_close(db_);
}

void SqliteConnection::Fail() { throw StoreError(std::string("sqlite: ") + sqlite3_errmsg(db_)); }

void SqliteConnection::Exec(const char* sql) {
  char* error = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
    std::string why = error ? error : sqlite3_errmsg(db_);
    sqlite3_free(error);
    throw StoreError("sqlite: " + why);
  }
}

// The cache owns the statement. Two live Statements with the same text would share it and disturb
// each other's bindings and position.
sqlite3_stmt* SqliteConnection::Prepared(const std::string& sql) {
  auto found = statements_.find(sql);
  if (found != statements_.end()) return found->second;
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v3(db_, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK) Fail();
  statements_.emplace(sql, stmt);
  return stmt;
}

Statement::~Statement() {
  sqlite3_reset(stmt_);
  sqlite3_clear_bindings(stmt_);
}

Statement& Statement::Bind(int i, const std::string& text) {
  // SQLITE_TRANSIENT makes SQLite copy the text, so a temporary may be bound.
  if (sqlite3_bind_text(stmt_, i, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT) != SQLITE_OK)
    connection_.Fail();
  return *this;
}

Statement& Statement::Bind(int i, std::int64_t value) {
  if (sqlite3_bind_int64(stmt_, i, value) != SQLITE_OK) connection_.Fail();
  return *this;
}

bool Statement::Step() {
  int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  connection_.Fail();
}

bool Statement::Run() {
  int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_DONE || rc == SQLITE_ROW) return true;
  // The low byte is the primary code: 2067 (a UNIQUE violation) & 0xff is 19, SQLITE_CONSTRAINT.
  if ((rc & 0xff) == SQLITE_CONSTRAINT) return false;
  connection_.Fail();
}

std::int64_t Statement::Int(int col) const { return sqlite3_column_int64(stmt_, col); }

bool Statement::IsNull(int col) const { return sqlite3_column_type(stmt_, col) == SQLITE_NULL; }

std::string Statement::Text(int col) const {
  const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, col));
  return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, col))) : std::string();
}

Transaction::Transaction(SqliteConnection& connection, Kind kind) : connection_(connection) {
  connection_.Exec(kind == kWrite ? "BEGIN IMMEDIATE" : "BEGIN");
}

Transaction::~Transaction() {
  // Calls SQLite directly, since Exec could throw from a destructor.
  if (open_) sqlite3_exec(connection_.db(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void Transaction::Commit() {
  // If this throws, open_ is still true and the destructor rolls back.
  connection_.Exec("COMMIT");
  open_ = false;
}

}  // namespace scores
