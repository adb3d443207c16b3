/*
 * Queues writes by key under one mutex and stores them from a worker thread. add() folds or
 * appends a write, gives its entry a new version and wakes run(), which copies everything waiting,
 * writes it with the mutex released and erases the entries whose version has not moved. Reads lay
 * the waiting writes over the stored value their caller passes in. finish() sets the deadline,
 * joins the worker and collects what is left.
 */
#include "backends/sqlite/pending_writes.hpp"

#include <memory>
#include <system_error>

#include "backends/sqlite/sqlite_handle.hpp"
#include "backends/sqlite/store_transaction.hpp"

// Lives on run()'s stack, so only the worker thread uses it.
struct PendingWrites::Connection {
  SqliteConnection db;  // declared before the statements, so it is closed after them
  std::optional<StoreStatements> statements;
};

PendingWrites::PendingWrites(std::string file) : file_(std::move(file)) {}

// Destroying a thread that was not joined would end the program. A worker still running with
// writes waiting gets one last try.
PendingWrites::~PendingWrites() {
  finish(std::chrono::milliseconds(0));
}

bool PendingWrites::holdsAny(std::span<const PreferenceWrite> writes) const {
  std::lock_guard<std::mutex> lock(mutex_);
  for (const PreferenceWrite& w : writes)
    if (entries_.find(w.key) != entries_.end()) return true;
  return false;
}

bool PendingWrites::holds(std::string_view key) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return entries_.find(key) != entries_.end();
}

std::optional<PreferenceValue> PendingWrites::over(std::string_view key,
                                                   std::optional<PreferenceValue> stored) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = entries_.find(key);
  return it == entries_.end() ? stored : afterWrites(it->second.writes, key, stored).value;
}

// An empty outer optional means no waiting write changes the key; an empty inner one means the
// change leaves it without an attachment.
std::optional<std::optional<std::string>> PendingWrites::attachmentOver(
    std::string_view key, std::optional<PreferenceValue> stored) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = entries_.find(key);
  if (it == entries_.end()) return std::nullopt;
  return afterWrites(it->second.writes, key, std::move(stored)).attachment;
}

void PendingWrites::add(std::span<const PreferenceWrite> writes) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const PreferenceWrite& w : writes) {
      Entry& entry = entries_[w.key];
      if (entry.writes.empty() || !foldInto(entry.writes.back(), w)) entry.writes.push_back(w);
      // Folded writes get a new version too: if run() copied version 5 and this makes it 6, the
      // entry survives that round.
      entry.version = next_version_++;
    }
    // Started by the first write. If that fails, worker_ stays unjoinable and the next add() tries
    // again.
    if (!worker_.joinable() && !stopping_) {
      // Where no thread can start (a browser page), the values wait in memory, read as
      // written, and the close names them if they were never stored.
      try {
        worker_ = std::thread([this] { run(); });
      } catch (const std::system_error&) {
      }
    }
  }
  wake_.notify_one();
}

std::vector<PreferenceWrite> PendingWrites::finish(std::chrono::milliseconds lastTry) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Only the first call sets the deadline, so the destructor cannot change it after an earlier
    // finish().
    if (!stopping_) give_up_at_ = std::chrono::steady_clock::now() + lastTry;
    stopping_ = true;
  }
  wake_.notify_one();
  // The mutex must be free here, as the worker needs it to end.
  if (worker_.joinable()) worker_.join();
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<PreferenceWrite> left;
  for (const auto& [key, entry] : entries_)
    left.insert(left.end(), entry.writes.begin(), entry.writes.end());
  return left;
}

void PendingWrites::run() {
  Connection connection;
  std::unique_lock<std::mutex> lock(mutex_);
  while (true) {
    wake_.wait(lock, [this] { return stopping_ || !entries_.empty(); });
    if (entries_.empty()) break;  // stopping with nothing left
    // Everything that waits goes in one transaction, so a group written together stays together.
    std::vector<PreferenceWrite> batch;
    std::vector<Snapshot> taken;
    for (const auto& [key, entry] : entries_) {
      batch.insert(batch.end(), entry.writes.begin(), entry.writes.end());
      taken.push_back({key, entry.version});
    }
    // Released during the file work, so callers never wait for the disk or another process's lock.
    lock.unlock();
    SqliteError error;
    const bool written =
        connect(connection) &&
        writeInOneTransaction(connection.db.get(), *connection.statements, batch, error);
    lock.lock();
    if (written) {
      // A newer write that arrived meanwhile stays for the next round.
      for (const Snapshot& s : taken) {
        auto it = entries_.find(s.key);
        if (it != entries_.end() && it->second.version == s.version) entries_.erase(it);
      }
      continue;
    }
    // Checked only after a failed try, so a try under way at the deadline can overrun it.
    if (stopping_ && std::chrono::steady_clock::now() >= give_up_at_) break;
    // A stop cuts the pause short; a new write does not. Once stopping, tries follow one another
    // without a pause.
    wake_.wait_for(lock, kRetryPause, [this] { return stopping_; });
  }
}

bool PendingWrites::connect(Connection& connection) const {
  if (connection.db) return true;
  sqlite3* raw = nullptr;
  // Without the create flag, a missing file is a failed try and no empty one is made.
  const int rc = sqlite3_open_v2(file_.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
  SqliteConnection db(raw);
  if (rc != SQLITE_OK) return false;
  sqlite3_busy_timeout(raw, kTryBusyTimeoutMs);
  SqliteError error;
  if (!execute(raw, "PRAGMA synchronous = FULL", error)) return false;
  auto statements = prepareStoreStatements(raw, error);
  if (!statements) return false;
  // Filled in only after every step succeeded, so a failed try leaves `connection` empty and the
  // next starts afresh.
  connection.statements = std::move(statements);
  connection.db = std::move(db);
  return true;
}
