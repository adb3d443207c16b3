/*
 * Applies a batch of preference writes to SQLite as a single unit, with statements prepared once
 * and reused for each write. prepareStoreStatements has to succeed on the same connection before
 * anything is read or written. writeInOneTransaction takes the write lock first, so a conditional
 * write compares against a value that no other process can change before the upsert.
 */
#include "backends/sqlite/store_transaction.hpp"

#include "backends/sqlite/preference_rows.hpp"

namespace {
// `bound` is the result of a binding the caller has already done; a failed one skips the step and
// is reported like a failed step.
bool stepWrite(sqlite3* db, sqlite3_stmt* statement, int bound, SqliteError& error) {
  StatementUse use(statement);
  if (bound == SQLITE_OK && sqlite3_step(statement) == SQLITE_DONE) return true;
  error = lastError(db);
  return false;
}

bool writeOne(sqlite3* db, StoreStatements& s, const PreferenceWrite& w, SqliteError& error) {
  if (w.rule != StoreRule::Always) {
    std::optional<PreferenceValue> stored;
    if (!selectValue(db, s.select.get(), w.key, stored, error)) return false;
    // A write its rule refuses counts as success: the batch goes on, and the attachment is left
    // alone too.
    if (!admits(w, stored)) return true;
  }
  if (!stepWrite(db, s.upsert.get(), bindPreferenceRow(s.upsert.get(), w.key, w.value), error))
    return false;
  return !w.attachment ||
         stepWrite(db, s.upsertAttachment.get(),
                   bindAttachmentRow(s.upsertAttachment.get(), w.key, w.value, *w.attachment),
                   error);
}
}  // namespace

std::optional<StoreStatements> prepareStoreStatements(sqlite3* db, SqliteError& error) {
  auto select = preparePersistent(db, kSelectPreference, error);
  // Each statement is prepared only if the one before it was, so `error` keeps the first failure
  // and testing the last optional covers all four.
  auto upsert = select ? preparePersistent(db, kUpsertPreference, error) : std::nullopt;
  auto selectAttachment = upsert ? preparePersistent(db, kSelectAttachment, error) : std::nullopt;
  auto upsertAttachment =
      selectAttachment ? preparePersistent(db, kUpsertAttachment, error) : std::nullopt;
  if (!upsertAttachment) return std::nullopt;
  return StoreStatements{std::move(*select), std::move(*upsert), std::move(*selectAttachment),
                         std::move(*upsertAttachment)};
}

bool selectValue(sqlite3* db, sqlite3_stmt* select, std::string_view key,
                 std::optional<PreferenceValue>& value, SqliteError& error) {
  StatementUse use(select);
  int rc = bindPreferenceKey(select, key);
  if (rc == SQLITE_OK) rc = sqlite3_step(select);
  // Cleared on every path, so a missing key gives true with an empty value and a failed read
  // leaves no old one.
  value.reset();
  if (rc == SQLITE_ROW) value = decodePreferenceRow(select);
  if (rc == SQLITE_ROW || rc == SQLITE_DONE) return true;
  error = lastError(db);
  return false;
}

bool writeInOneTransaction(sqlite3* db, StoreStatements& statements,
                           std::span<const PreferenceWrite> writes, SqliteError& error,
                           const std::function<bool(SqliteError&)>& alsoInside) {
  if (!execute(db, "BEGIN IMMEDIATE", error)) return false;
  bool done = true;
  for (const PreferenceWrite& w : writes)
    if (!(done = writeOne(db, statements, w, error))) break;
  if (done && alsoInside) done = alsoInside(error);
  // A COMMIT that fails can leave the transaction open, so it falls through to the rollback;
  // otherwise the next BEGIN would fail.
  if (done && execute(db, "COMMIT", error)) return true;
  // The transaction's reason stays in `error`, whatever the rollback says.
  sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  return false;
}
