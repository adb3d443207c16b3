#pragma once
// Writes the store could not take at once (another process holds the file's lock, a passing
// failure): kept in memory, where reads find them, and retried on a thread of their own until
// they are durable. The frame never waits for the file.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/store/preference_store.hpp"

class PendingWrites {
 public:
  // `file` is the name SQLite opens (see plainFileName in the backend).
  explicit PendingWrites(std::string file);
  ~PendingWrites();
  PendingWrites(const PendingWrites&) = delete;
  PendingWrites& operator=(const PendingWrites&) = delete;

  struct Waiting {
    PreferenceValue value;
    std::optional<std::string> attachment;  // written with the value in one transaction
  };

  // The newest value waiting for `key`.
  std::optional<Waiting> find(std::string_view key) const;
  bool holds(std::string_view key) const;
  // Keeps the value (replacing an older one of the same key) and wakes the retry thread.
  void add(std::string_view key, PreferenceValue value, std::optional<std::string> attachment);

  // Tries for at most `lastTry` more, stops the thread and returns the keys still not written.
  std::vector<std::string> finish(std::chrono::milliseconds lastTry);

  // How long one try waits for another process's lock.
  static constexpr int kTryBusyTimeoutMs = 250;
  // The pause between failed tries.
  static constexpr std::chrono::milliseconds kRetryPause{100};

 private:
  struct Entry {
    Waiting waiting;
    std::uint64_t version = 0;
  };
  struct Snapshot {
    std::string key;
    Waiting waiting;
    std::uint64_t version;
  };

  struct Connection;
  void run();
  // Opens the thread's own connection on first use.
  bool connect(Connection& connection) const;
  // Writes all of them in one transaction; false when the file would not take them.
  bool writeAll(Connection& connection, const std::vector<Snapshot>& batch) const;

  std::string file_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::map<std::string, Entry, std::less<>> entries_;
  std::uint64_t next_version_ = 1;
  bool stopping_ = false;
  std::chrono::steady_clock::time_point give_up_at_{};
  std::thread worker_;
};
