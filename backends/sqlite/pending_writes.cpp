#include "backends/sqlite/pending_writes.hpp"

#include <system_error>

#include "backends/sqlite/preference_rows.hpp"
#include "backends/sqlite/sqlite_handle.hpp"

struct PendingWrites::Connection {
  SqliteConnection db;  // declared before the statements, so it is closed after them
  SqliteStatement upsert;
  SqliteStatement upsertAttachment;
};

namespace {
// Steps a statement whose values `bound` says were bound; resets it either way.
bool step(sqlite3_stmt* statement, int bound) {
  StatementUse use(statement);
  return bound == SQLITE_OK && sqlite3_step(statement) == SQLITE_DONE;
}
}  // namespace

PendingWrites::PendingWrites(std::string file) : file_(std::move(file)) {}

PendingWrites::~PendingWrites() {
  finish(std::chrono::milliseconds(0));
}

std::optional<PendingWrites::Waiting> PendingWrites::find(std::string_view key) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = entries_.find(key);
  if (it == entries_.end()) return std::nullopt;
  return it->second.waiting;
}

bool PendingWrites::holds(std::string_view key) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return entries_.find(key) != entries_.end();
}

void PendingWrites::add(std::string_view key, PreferenceValue value,
                        std::optional<std::string> attachment) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = entries_.find(key);
    if (it == entries_.end()) it = entries_.emplace(std::string(key), Entry{}).first;
    it->second = {{std::move(value), std::move(attachment)}, next_version_++};
    if (!worker_.joinable() && !stopping_) {
      // Where no thread can start (a browser page), the value waits in memory, read as
      // written, and the close names it if it was never stored.
      try {
        worker_ = std::thread([this] { run(); });
      } catch (const std::system_error&) {
      }
    }
  }
  wake_.notify_one();
}

std::vector<std::string> PendingWrites::finish(std::chrono::milliseconds lastTry) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!stopping_) give_up_at_ = std::chrono::steady_clock::now() + lastTry;
    stopping_ = true;
  }
  wake_.notify_one();
  if (worker_.joinable()) worker_.join();
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<std::string> left;
  for (const auto& [key, entry] : entries_)
    left.push_back(key);
  return left;
}

void PendingWrites::run() {
  Connection connection;
  std::unique_lock<std::mutex> lock(mutex_);
  while (true) {
    wake_.wait(lock, [this] { return stopping_ || !entries_.empty(); });
    if (entries_.empty()) break;  // stopping with nothing left
    std::vector<Snapshot> batch;
    for (const auto& [key, entry] : entries_)
      batch.push_back({key, entry.waiting, entry.version});
    lock.unlock();
    const bool written = writeAll(connection, batch);
    lock.lock();
    if (written) {
      // A newer value that arrived meanwhile stays for the next round.
      for (const Snapshot& s : batch) {
        auto it = entries_.find(s.key);
        if (it != entries_.end() && it->second.version == s.version) entries_.erase(it);
      }
      continue;
    }
    if (stopping_ && std::chrono::steady_clock::now() >= give_up_at_) break;
    wake_.wait_for(lock, kRetryPause, [this] { return stopping_; });
  }
}

bool PendingWrites::connect(Connection& connection) const {
  if (connection.db) return true;
  sqlite3* raw = nullptr;
  const int rc = sqlite3_open_v2(file_.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
  SqliteConnection db(raw);
  if (rc != SQLITE_OK) return false;
  sqlite3_busy_timeout(raw, kTryBusyTimeoutMs);
  SqliteError error;
  if (!execute(raw, "PRAGMA synchronous = FULL", error)) return false;
  auto upsert = preparePersistent(raw, kUpsertPreference, error);
  auto upsertAttachment = upsert ? preparePersistent(raw, kUpsertAttachment, error) : std::nullopt;
  if (!upsertAttachment) return false;
  connection.db = std::move(db);
  connection.upsert = std::move(*upsert);
  connection.upsertAttachment = std::move(*upsertAttachment);
  return true;
}

bool PendingWrites::writeAll(Connection& connection, const std::vector<Snapshot>& batch) const {
  if (!connect(connection)) return false;
  sqlite3* db = connection.db.get();
  SqliteError error;
  if (!execute(db, "BEGIN IMMEDIATE", error)) return false;
  for (const Snapshot& s : batch) {
    if (!step(connection.upsert.get(),
              bindPreferenceRow(connection.upsert.get(), s.key, s.waiting.value)) ||
        (s.waiting.attachment &&
         !step(connection.upsertAttachment.get(),
               bindAttachmentRow(connection.upsertAttachment.get(), s.key, s.waiting.value,
                                 *s.waiting.attachment)))) {
      execute(db, "ROLLBACK", error);
      return false;
    }
  }
  if (execute(db, "COMMIT", error)) return true;
  execute(db, "ROLLBACK", error);
  return false;
}
