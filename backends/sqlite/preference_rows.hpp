#pragma once
// How a preference is kept in the prefs table: one row per key with its type column and the
// value as bound. Shared by the store's connection and its retry writer.
#include <sqlite3.h>

#include <optional>
#include <string_view>

#include "platform/store/preference_store.hpp"

inline constexpr std::string_view kSelectPreference =
    "SELECT type, value FROM prefs WHERE key = ?1";
// A single statement in autocommit mode is its own transaction: durable once it returns.
inline constexpr std::string_view kUpsertPreference =
    "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3)"
    " ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";

// Binds the key to ?1 and the select statement is ready; returns SQLite's result code.
int bindPreferenceKey(sqlite3_stmt* statement, std::string_view key);
// Binds key, type and value to the upsert statement; returns SQLite's result code. The key and
// a string value are bound without a copy: they must outlive the step.
int bindPreferenceRow(sqlite3_stmt* upsert, std::string_view key, const PreferenceValue& value);

// The value of a selected row, or nothing when the row does not hold what its type says (edited
// by hand, say).
std::optional<PreferenceValue> decodePreferenceRow(sqlite3_stmt* select);
