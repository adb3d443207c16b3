#pragma once
// The one place where the store's writes are committed: the game's connection, the retry thread
// and the merge of a journal all go through writeInOneTransaction. Code that must follow every
// durable write (a copy of the file kept elsewhere, say) hooks in there.
#include <sqlite3.h>

#include <functional>
#include <optional>
#include <span>

#include "backends/sqlite/sqlite_handle.hpp"
#include "platform/store/preference_write.hpp"

// The statements a connection keeps for the store's reads and writes.
struct StoreStatements {
  SqliteStatement select;
  SqliteStatement upsert;
  SqliteStatement selectAttachment;
  SqliteStatement upsertAttachment;
};

// Prepares all four; the tables must exist.
std::optional<StoreStatements> prepareStoreStatements(sqlite3* db, SqliteError& error);

// Reads the key's value with `select`; false with `error` set when the read failed. A row that
// does not hold what its type says reads as nothing.
bool selectValue(sqlite3* db, sqlite3_stmt* select, std::string_view key,
                 std::optional<PreferenceValue>& value, SqliteError& error);

// BEGIN IMMEDIATE, then each write in order, compared (when conditional) with what its key holds
// inside the transaction, with its attachment; then `alsoInside` (more work of the same
// transaction, returning false to give up), then COMMIT. Anything failing rolls the whole
// transaction back and leaves the reason in `error` (SQLITE_BUSY when another process holds the
// lock).
bool writeInOneTransaction(sqlite3* db, StoreStatements& statements,
                           std::span<const PreferenceWrite> writes, SqliteError& error,
                           const std::function<bool(SqliteError&)>& alsoInside = {});

inline bool isLockedOut(int rc) {
  return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED;
}
