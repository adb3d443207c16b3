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

// Attachments: data kept with a key's value, readable only while that still is the value.
inline constexpr std::string_view kSelectAttachment =
    "SELECT a.data FROM attachments a JOIN prefs p ON p.key = a.key"
    " WHERE a.key = ?1 AND p.type = a.type AND p.value IS a.value";
inline constexpr std::string_view kUpsertAttachment =
    "INSERT INTO attachments(key, type, value, data) VALUES(?1, ?2, ?3, ?4)"
    " ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value,"
    " data = excluded.data";

// Binds the key to ?1 and the select statement is ready; returns SQLite's result code.
int bindPreferenceKey(sqlite3_stmt* statement, std::string_view key);
// Binds key, type and value to the upsert statement; returns SQLite's result code. The key and
// a string value are bound without a copy: they must outlive the step.
int bindPreferenceRow(sqlite3_stmt* upsert, std::string_view key, const PreferenceValue& value);

// The same for the attachment upsert, with the data as ?4 (bound without a copy too).
int bindAttachmentRow(sqlite3_stmt* upsert, std::string_view key, const PreferenceValue& value,
                      std::string_view data);

// The value of a selected row, or nothing when the row does not hold what its type says (edited
// by hand, say).
std::optional<PreferenceValue> decodePreferenceRow(sqlite3_stmt* select);
