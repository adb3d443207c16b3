#pragma once
// Owning handles for SQLite connections and statements, and the few query helpers the
// preference store needs while it checks a file.
#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct SqliteCloser {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct SqliteFinalizer {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using SqliteConnection = std::unique_ptr<sqlite3, SqliteCloser>;
using SqliteStatement = std::unique_ptr<sqlite3_stmt, SqliteFinalizer>;

// A failed SQLite call: its primary result code and SQLite's message.
struct SqliteError {
  int code = SQLITE_OK;
  std::string message;
};

// Resets a cached statement and drops its bindings when a call is done with it, so bound
// pointers never outlive the call and the next use starts clean.
class StatementUse {
 public:
  explicit StatementUse(sqlite3_stmt* statement) : statement_(statement) {}
  ~StatementUse() {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
  }
  StatementUse(const StatementUse&) = delete;
  StatementUse& operator=(const StatementUse&) = delete;

 private:
  sqlite3_stmt* statement_;
};

SqliteError lastError(sqlite3* db);

// Prepares a statement that is kept for the connection's whole life.
std::optional<SqliteStatement> preparePersistent(sqlite3* db, std::string_view sql,
                                                 SqliteError& error);

// Runs one or more statements that return no rows.
bool execute(sqlite3* db, const char* sql, SqliteError& error);

// Runs a statement and gives the first column of its first row as text ("" for no row).
std::optional<std::string> queryText(sqlite3* db, std::string_view sql, SqliteError& error);

// Runs a statement and gives the first column of its first row as an integer (0 for no row).
std::optional<std::int64_t> queryInteger(sqlite3* db, std::string_view sql, SqliteError& error);
