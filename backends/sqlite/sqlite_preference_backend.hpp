#pragma once
// The preference store kept in a SQLite file: one row per key with its type, each write its own
// durable transaction. A write never waits for another process's lock: what the file cannot take
// at once is kept in memory (reads see it) and retried in the background until it is durable;
// a value still not written when the store closes is reported in one error line.
#include <filesystem>
#include <memory>

#include "platform/store/preference_store.hpp"

// Opens (creating it and its folders if needed) the store at `file`. A file that is not a
// valid store is moved aside with one error line and a fresh store takes its place. When no
// file can be used at all the error is logged and an in-memory backend is returned, so the
// game runs on; the result is never null.
std::unique_ptr<PreferenceBackend> openSqlitePreferenceBackend(const std::filesystem::path& file);
