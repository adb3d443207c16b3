#pragma once
// Writes that could not reach the store before the game exited (another process held its lock)
// are kept in a small file beside it, "<store>.unsaved-<stamp>-<pid>", and written into the store
// at the next start. Each journal has a unique name, so games exiting at once never share one,
// and the name is recorded in the store in the merge's own transaction, so a journal is applied
// once however often it is found.
#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "platform/store/preference_write.hpp"

struct StoreJournal {
  std::filesystem::path file;
  std::vector<PreferenceWrite> writes;
};

// Writes a new journal beside `store`: a temporary file, flushed to the disk, then renamed, so a
// journal is either whole or absent. The journal's path, or why it could not be written.
std::variant<std::filesystem::path, std::string> saveStoreJournal(
    const std::filesystem::path& store, const std::vector<PreferenceWrite>& writes);

// The journals beside `store`, in the order they were written.
std::vector<std::filesystem::path> storeJournalsBeside(const std::filesystem::path& store);

// The journal's writes, or what is wrong with the file.
std::variant<StoreJournal, std::string> loadStoreJournal(const std::filesystem::path& journal);
