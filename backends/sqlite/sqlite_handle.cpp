/*
 * Wraps SQLite calls so that a failure comes back as false or an empty optional, with the code and
 * message stored in the caller's error. On success that error is left untouched. The two query
 * helpers prepare a statement, step it once and finalize it on return, while preparePersistent
 * hands its statement to the caller.
 */
#include "backends/sqlite/sqlite_handle.hpp"

SqliteError lastError(sqlite3* db) {
  // Masking keeps the primary code: SQLITE_BUSY_SNAPSHOT, 517, becomes 5, SQLITE_BUSY. The message
  // is copied, as SQLite may overwrite its own text on the next call.
  return {sqlite3_errcode(db) & 0xff, sqlite3_errmsg(db)};
}

namespace {
std::optional<SqliteStatement> prepare(sqlite3* db, std::string_view sql, unsigned flags,
                                       SqliteError& error) {
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()), flags, &raw, nullptr) !=
      SQLITE_OK) {
    // Read before the finalize, so that no later call can change the connection's error.
    error = lastError(db);
    sqlite3_finalize(raw);
    return std::nullopt;
  }
  return SqliteStatement(raw);
}

// Steps once; false with `error` set when the statement failed.
bool stepFirstRow(sqlite3* db, sqlite3_stmt* statement, bool& hasRow, SqliteError& error) {
  int rc = sqlite3_step(statement);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
    error = lastError(db);
    return false;
  }
  hasRow = rc == SQLITE_ROW;
  return true;
}
}  // namespace

std::optional<SqliteStatement> preparePersistent(sqlite3* db, std::string_view sql,
                                                 SqliteError& error) {
  return prepare(db, sql, SQLITE_PREPARE_PERSISTENT, error);
}

bool execute(sqlite3* db, const char* sql, SqliteError& error) {
  if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
  error = lastError(db);
  return false;
}

std::optional<std::string> queryText(sqlite3* db, std::string_view sql, SqliteError& error) {
  auto statement = prepare(db, sql, 0, error);
  bool hasRow = false;
  if (!statement || !stepFirstRow(db, statement->get(), hasRow, error)) return std::nullopt;
  // No row and an SQL NULL both give an empty string; only a failure gives nothing.
  if (!hasRow) return std::string();
  const unsigned char* text = sqlite3_column_text(statement->get(), 0);
  if (!text) return std::string();
  return std::string(reinterpret_cast<const char*>(text),
                     static_cast<std::size_t>(sqlite3_column_bytes(statement->get(), 0)));
}

std::optional<std::int64_t> queryInteger(sqlite3* db, std::string_view sql, SqliteError& error) {
  auto statement = prepare(db, sql, 0, error);
  bool hasRow = false;
  if (!statement || !stepFirstRow(db, statement->get(), hasRow, error)) return std::nullopt;
  return hasRow ? sqlite3_column_int64(statement->get(), 0) : 0;
}
