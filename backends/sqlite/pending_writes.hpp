#pragma once
// Writes the store could not take at once (another process holds the file's lock, a passing
// failure): kept in memory, where reads find them, and retried on a thread of their own until
// they are durable. The frame never waits for the file. A conditional write is compared again
// with what the file holds when the retry writes it.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/store/preference_write.hpp"

class PendingWrites {
 public:
  // `file` is the name SQLite opens (see plainFileName in the backend).
  explicit PendingWrites(std::string file);
  ~PendingWrites();
  PendingWrites(const PendingWrites&) = delete;
  PendingWrites& operator=(const PendingWrites&) = delete;

  bool holdsAny(std::span<const PreferenceWrite> writes) const;
  bool holds(std::string_view key) const;
  // What `key` holds once its waiting writes land on `stored`.
  std::optional<PreferenceValue> over(std::string_view key,
                                      std::optional<PreferenceValue> stored) const;
  // The attachment of the last waiting write that changes `key` from `stored`; nothing when no
  // waiting write changes it (the file's attachment then stands).
  std::optional<std::optional<std::string>> attachmentOver(
      std::string_view key, std::optional<PreferenceValue> stored) const;

  // Keeps the writes (a group stays one transaction: every try writes all that wait) and wakes
  // the retry thread. A write that has the same effect folded into the one waiting before it
  // replaces it, so a key waits with one write in the common case.
  void add(std::span<const PreferenceWrite> writes);

  // Tries for at most `lastTry` more, stops the thread and returns the writes still not made.
  std::vector<PreferenceWrite> finish(std::chrono::milliseconds lastTry);

  // How long one try waits for another process's lock.
  static constexpr int kTryBusyTimeoutMs = 250;
  // The pause between failed tries.
  static constexpr std::chrono::milliseconds kRetryPause{100};

 private:
  struct Entry {
    std::vector<PreferenceWrite> writes;  // in the order they were made
    std::uint64_t version = 0;
  };
  struct Snapshot {
    std::string key;
    std::uint64_t version;
  };

  struct Connection;
  void run();
  // Opens the thread's own connection on first use.
  bool connect(Connection& connection) const;

  std::string file_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::map<std::string, Entry, std::less<>> entries_;
  std::uint64_t next_version_ = 1;
  bool stopping_ = false;
  std::chrono::steady_clock::time_point give_up_at_{};
  std::thread worker_;
};
