#include "backends/sqlite/sqlite_preference_backend.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <limits>
#include <set>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <variant>

#include "backends/sqlite/move_aside.hpp"
#include "backends/sqlite/pending_writes.hpp"
#include "backends/sqlite/preference_rows.hpp"
#include "backends/sqlite/sqlite_handle.hpp"
#include "backends/sqlite/store_journal.hpp"
#include "backends/sqlite/store_transaction.hpp"
#include "platform/util/log.hpp"
#include "platform/util/printable.hpp"

namespace fs = std::filesystem;

namespace {
constexpr std::int64_t kSchemaVersion = 1;
// While the store opens, another game starting at the same moment may be creating or checking
// it: waiting for it is part of the start-up. Once open, the frame never waits (see write).
constexpr int kOpenBusyTimeoutMs = 10000;
// What a write at exit may still wait for a lock before the values are given up.
constexpr std::chrono::milliseconds kLastTryAtExit{1500};
// What a read waits out when the file is locked: another game's checkpoint or the rebuild of the
// WAL's index after its last connection closed holds it for a few milliseconds, and a read that
// gave up would hand the game a default (a stored level read as none) and an error.
constexpr int kReadBusyTimeoutMs = 250;
// How often another connection's commits are looked for (see outsideChanges).
constexpr std::chrono::milliseconds kDataVersionEvery{100};

// The value column has no declared type, so SQLite keeps each value exactly as bound. Run inside
// the transaction that checked the file was empty.
const std::string kCreateSchema =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL,"
    " value NOT NULL) WITHOUT ROWID;"
    "PRAGMA user_version = " +
    std::to_string(kSchemaVersion) + ";";
// Attachments sit in a table of their own next to prefs, keeping a copy of the value they were
// written with: a read gives the attachment only while that still is the key's value.
constexpr const char* kCreateAttachments =
    "CREATE TABLE IF NOT EXISTS attachments(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL,"
    " value NOT NULL, data BLOB NOT NULL) WITHOUT ROWID";
// The journals already written into the store, by file name (see mergeJournals).
constexpr const char* kCreateMergedJournals =
    "CREATE TABLE IF NOT EXISTS merged_journals(name TEXT PRIMARY KEY NOT NULL) WITHOUT ROWID";
constexpr std::string_view kInsertMergedJournal =
    "INSERT INTO merged_journals(name) VALUES(?1) ON CONFLICT(name) DO NOTHING";

std::string quoted(const fs::path& file) {
  return "\"" + file.string() + "\"";
}

class SqlitePreferenceBackend final : public PreferenceBackend {
 public:
  SqlitePreferenceBackend(fs::path file, SqliteConnection db, StoreStatements statements,
                          std::string sqliteName)
      : file_(std::move(file)),
        db_(std::move(db)),
        statements_(std::move(statements)),
        pending_(std::move(sqliteName)) {}

  // What another process's lock still holds back at exit goes to a journal beside the file,
  // written into the store at the next start; only when even that fails is it lost.
  ~SqlitePreferenceBackend() override {
    const std::vector<PreferenceWrite> left = pending_.finish(kLastTryAtExit);
    if (left.empty()) return;
    std::string keys;
    for (const PreferenceWrite& w : left)
      if (keys.find("\"" + w.key + "\"") == std::string::npos)
        keys += (keys.empty() ? "\"" : ", \"") + w.key + "\"";
    const std::string what = std::to_string(left.size()) + " value(s) (" + printable(keys) +
                             ") could not be written before exit";
    auto saved = saveStoreJournal(file_, left);
    if (const auto* journal = std::get_if<fs::path>(&saved)) {
      Log::error("Preference store " + quoted(file_) + ": " + what + "; kept in " +
                 quoted(*journal) + " and written into the store at the next start");
      return;
    }
    Log::error("Preference store " + quoted(file_) + ": " + what + " and are lost (" +
               std::get<std::string>(saved) + ")");
  }

  std::optional<PreferenceValue> read(std::string_view key) override {
    std::optional<PreferenceValue> stored;
    SqliteError error;
    bool ok = selectValue(db_.get(), statements_.select.get(), key, stored, error);
    if (!ok && isLockedOut(error.code)) {
      sqlite3_busy_timeout(db_.get(), kReadBusyTimeoutMs);
      ok = selectValue(db_.get(), statements_.select.get(), key, stored, error);
      sqlite3_busy_timeout(db_.get(), 0);  // writes never wait in the frame (see commit)
    }
    // A key waiting to be written reads as this run made it, whatever the file says now.
    if (pending_.holds(key)) return pending_.over(key, std::move(stored));
    if (!ok) report("read", key, error.message, "");
    return stored;
  }

  // Tries once, without waiting for another process's lock. Writes the file does not take at
  // once are kept (reads see them) and written by the retry thread, all in one transaction and
  // compared again there; false says they are not durable yet. A write of a key that is still
  // waiting waits behind it, so they land in the order they were made.
  bool commit(std::span<const PreferenceWrite> writes) override {
    if (writes.empty()) return true;
    if (pending_.holdsAny(writes)) {
      pending_.add(writes);
      return false;
    }
    SqliteError error;
    if (writeInOneTransaction(db_.get(), statements_, writes, error)) return true;
    if (!isLockedOut(error.code)) report("write", writes.front().key, error.message, kKeptText);
    pending_.add(writes);
    return false;
  }

  std::optional<std::string> readAttachment(std::string_view key) override {
    if (pending_.holds(key)) {
      std::optional<PreferenceValue> stored;
      SqliteError error;
      selectValue(db_.get(), statements_.select.get(), key, stored, error);
      if (auto waiting = pending_.attachmentOver(key, std::move(stored))) return *waiting;
    }
    sqlite3_stmt* statement = statements_.selectAttachment.get();
    StatementUse use(statement);
    int rc = bindPreferenceKey(statement, key);
    if (rc == SQLITE_OK) rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) {
      const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement, 0));
      const auto size = static_cast<std::size_t>(sqlite3_column_bytes(statement, 0));
      return bytes ? std::string(bytes, size) : std::string();
    }
    if (rc != SQLITE_DONE) report("read the attachment of", key, lastError(db_.get()).message, "");
    return std::nullopt;
  }

  // SQLite's data version moves when another connection commits. Asking takes a read lock on
  // the file (about 3.4 us, as much as reading a value), so it is asked at most every 100 ms and
  // the last answer stands in between. A failed look moves the answer, so a reader reads again.
  std::uint64_t outsideChanges() override {
    const auto now = std::chrono::steady_clock::now();
    if (data_version_ && now - data_version_asked_ < kDataVersionEvery) return data_version_seen_;
    data_version_asked_ = now;
    if (!data_version_) {
      SqliteError error;
      if (auto prepared = preparePersistent(db_.get(), "PRAGMA data_version", error))
        data_version_ = std::move(*prepared);
      else
        return ++data_version_seen_;
    }
    sqlite3_stmt* statement = data_version_.get();
    StatementUse use(statement);
    if (sqlite3_step(statement) == SQLITE_ROW)
      data_version_seen_ = static_cast<std::uint64_t>(sqlite3_column_int64(statement, 0));
    else
      ++data_version_seen_;
    return data_version_seen_;
  }

 private:
  static constexpr std::string_view kKeptText = "; kept in memory and retried";

  // A failing disk fails every call; one line per kind of failure is enough to diagnose it.
  void report(std::string_view action, std::string_view key, const std::string& message,
              std::string_view after) {
    if (!reported_.insert(std::string(action) + ":" + message).second) return;
    Log::error("Preference store " + quoted(file_) + ": could not " + std::string(action) + " \"" +
               printable(key) + "\" (" + message + ")" + std::string(after));
  }

  fs::path file_;
  SqliteConnection db_;  // declared before the statements, so it is closed after them
  StoreStatements statements_;
  SqliteStatement data_version_;  // prepared on first use
  std::uint64_t data_version_seen_ = 0;
  std::chrono::steady_clock::time_point data_version_asked_;
  std::set<std::string> reported_;
  PendingWrites pending_;
};

// Why a file could not serve as the store. Only a damaged file is moved aside; any other
// failure (locked, read-only, no space, a newer format) leaves the file as it is.
struct OpenFailure {
  bool damaged = false;
  std::string reason;
  bool lockedOut = false;  // another connection held the file: worth another try
};
using OpenResult = std::variant<std::unique_ptr<PreferenceBackend>, OpenFailure>;

OpenFailure failureFrom(const SqliteError& error) {
  bool damaged =
      error.code == SQLITE_NOTADB || error.code == SQLITE_CORRUPT || error.code == SQLITE_FORMAT;
  return {damaged, error.message, isLockedOut(error.code)};
}

std::uintmax_t companionBytes(const fs::path& file, const char* suffix) {
  std::error_code ec;
  const std::uintmax_t size = fs::file_size(fs::path(file.native() + suffix), ec);
  return ec ? 0 : size;
}

// Whether another process holds any of SQLite's locks on the file (the lock bytes SQLite uses
// from offset 2^30: pending, reserved and the shared range).
bool lockedByAnotherProcess(const fs::path& file) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct flock probe {};
  probe.l_type = F_WRLCK;
  probe.l_whence = SEEK_SET;
  probe.l_start = 0x40000000;
  probe.l_len = 2 + 510;
  const bool held = ::fcntl(fd, F_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
  ::close(fd);
  return held;
}

// SQLite takes a WAL beside an empty file as left over and deletes it, with the records it holds.
// Unless a game is creating the file at this moment (it then holds the file's lock), such a pair
// is moved aside like a damaged store. A rollback journal beside an empty file is different: it
// holds the pages as they were before a transaction, and before a store's first transaction
// there were none (a game killed while creating the store leaves one), so SQLite's removal of it
// loses nothing.
std::optional<OpenFailure> checkEmptyBesideLog(const fs::path& file) {
  std::error_code ec;
  if (fs::file_size(file, ec) != 0 || ec) return std::nullopt;
  const std::uintmax_t bytes = companionBytes(file, "-wal");
  if (bytes == 0 || lockedByAnotherProcess(file)) return std::nullopt;
  return OpenFailure{true, "it is empty while " + quoted(fs::path(file.native() + "-wal")) +
                               " beside it holds " + std::to_string(bytes) +
                               " bytes, which opening it would delete"};
}

// Writes the journals an earlier run left beside the file (see store_journal.hpp), each in one
// transaction that also records its name, so none is applied twice; a merged journal is removed.
void mergeJournals(sqlite3* db, StoreStatements& statements, const fs::path& file) {
  for (const fs::path& journal : storeJournalsBeside(file)) {
    auto loaded = loadStoreJournal(journal);
    if (const auto* why = std::get_if<std::string>(&loaded)) {
      Log::error("Preference store " + quoted(file) + ": the journal " + quoted(journal) +
                 " cannot be merged (" + *why + "); it is left as it is");
      continue;
    }
    const StoreJournal& found = std::get<StoreJournal>(loaded);
    const std::string name = journal.filename().string();
    bool mergedBefore = false;
    SqliteError error;
    const bool written =
        writeInOneTransaction(db, statements, found.writes, error, [&](SqliteError& inner) {
          auto insert = preparePersistent(db, kInsertMergedJournal, inner);
          if (!insert) return false;
          StatementUse use(insert->get());
          if (bindPreferenceKey(insert->get(), name) != SQLITE_OK ||
              sqlite3_step(insert->get()) != SQLITE_DONE) {
            inner = lastError(db);
            return false;
          }
          // A journal merged before (its file outlived the merge) writes nothing again.
          mergedBefore = sqlite3_changes(db) == 0;
          return !mergedBefore;
        });
    if (!written && !mergedBefore) {
      Log::error("Preference store " + quoted(file) + ": the journal " + quoted(journal) +
                 " could not be merged (" + error.message + "); it stays for the next start");
      continue;
    }
    std::error_code ec;
    fs::remove(journal, ec);
    if (written)
      Log::info("Preference store " + quoted(file) + ": wrote the " +
                std::to_string(found.writes.size()) + " value(s) an earlier run kept in " +
                quoted(journal) + " when the store was busy at its exit");
  }
}

// Reads the header and schema; a file that is not a database or is cut short fails here.
// Sets `fresh` for an empty database that still needs its schema.
std::optional<OpenFailure> checkContents(sqlite3* db, bool& fresh) {
  SqliteError error;
  auto version = queryInteger(db, "PRAGMA user_version", error);
  if (!version) return failureFrom(error);
  auto objects = queryInteger(db, "SELECT count(*) FROM sqlite_schema", error);
  if (!objects) return failureFrom(error);
  fresh = *version == 0 && *objects == 0;
  if (fresh) return std::nullopt;
  if (*version > kSchemaVersion) {
    return OpenFailure{false, "it was written by a newer version of the game (schema version " +
                                  std::to_string(*version) + ")"};
  }
  if (*version != kSchemaVersion) {
    return OpenFailure{true, "it is not a preference store (schema version " +
                                 std::to_string(*version) + " instead of " +
                                 std::to_string(kSchemaVersion) + ")"};
  }
  auto check = queryText(db, "PRAGMA quick_check", error);
  if (!check) return failureFrom(error);
  if (*check != "ok") return OpenFailure{true, "integrity check failed: " + *check};
  return std::nullopt;
}

std::optional<OpenFailure> configureJournal(sqlite3* db, const fs::path& file) {
  SqliteError error;
  auto mode = queryText(db, "PRAGMA journal_mode = WAL", error);
  if (!mode) return failureFrom(error);
  if (*mode != "wal") {
    // Still durable: with synchronous FULL a rollback journal commits safely too.
    Log::info("Preference store " + quoted(file) + " uses journal mode " + *mode +
              " because WAL is not available");
  }
  if (!execute(db, "PRAGMA synchronous = FULL", error)) return failureFrom(error);
  return std::nullopt;
}

// A file that does not even start like a SQLite database is never handed to SQLite, which
// could otherwise replay a journal lying beside it into the file.
std::optional<OpenFailure> checkHeader(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;  // missing, or SQLite will say why it cannot be opened
  char header[100];
  in.read(header, sizeof header);
  const std::streamsize got = in.gcount();
  if (got == 0) return std::nullopt;                   // an empty file is an empty database
  static constexpr char kMagic[] = "SQLite format 3";  // 16 bytes with its NUL
  if (got < static_cast<std::streamsize>(sizeof header) ||
      std::memcmp(header, kMagic, sizeof kMagic) != 0)
    return OpenFailure{true, "it does not start with a SQLite database header"};
  return std::nullopt;
}

// Stores written before attachments or journals existed get their tables here, once the file has
// passed its checks.
std::variant<StoreStatements, OpenFailure> prepareStatements(sqlite3* db) {
  SqliteError error;
  // A plain SQL error here means the prefs table lacks the columns or the key constraint.
  if (!preparePersistent(db, kSelectPreference, error) ||
      !preparePersistent(db, kUpsertPreference, error)) {
    if (error.code == SQLITE_ERROR)
      return OpenFailure{true, "its prefs table has another layout: " + error.message};
    return failureFrom(error);
  }
  if (!execute(db, kCreateAttachments, error) || !execute(db, kCreateMergedJournals, error))
    return failureFrom(error);
  if (auto statements = prepareStoreStatements(db, error)) return std::move(*statements);
  if (error.code == SQLITE_ERROR)
    return OpenFailure{true, "its attachments table has another layout: " + error.message};
  return failureFrom(error);
}

// This SQLite takes names starting "file:" as URIs (with options such as mode=memory) and
// ":memory:" as no file at all; a name starting with "/" or "./" is always a plain file.
fs::path plainFileName(const fs::path& file) {
  return file.is_absolute() ? file : fs::path(".") / file;
}

// Checks the file, or gives a new one its schema, inside one write transaction: a second game
// opening the same new file at the same moment waits for the first one's schema and then finds
// a sound store. The new file gets its first pages in the rollback journal mode, before WAL is
// turned on, so no other connection ever sees a WAL beside an empty file (which SQLite would
// take as left over and delete).
std::variant<StoreStatements, OpenFailure> checkOrCreate(sqlite3* db) {
  SqliteError error;
  if (!execute(db, "BEGIN IMMEDIATE", error)) return failureFrom(error);
  bool fresh = false;
  std::variant<StoreStatements, OpenFailure> result;
  if (auto failure = checkContents(db, fresh))
    result = *failure;
  else if (fresh && !execute(db, kCreateSchema.c_str(), error))
    result = failureFrom(error);
  else
    result = prepareStatements(db);
  if (std::holds_alternative<OpenFailure>(result)) {
    execute(db, "ROLLBACK", error);
    return result;
  }
  if (!execute(db, "COMMIT", error)) {
    execute(db, "ROLLBACK", error);
    return failureFrom(error);
  }
  return result;
}

// A file another game is creating right now may be seen with its first page half written; such
// a short header is read again before the file counts as damaged.
std::optional<OpenFailure> checkHeaderSettled(const fs::path& file) {
  std::optional<OpenFailure> failure = checkHeader(file);
  for (int attempt = 0; failure && attempt < 10; ++attempt) {
    std::error_code ec;
    if (fs::file_size(file, ec) >= 100 || ec) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    failure = checkHeader(file);
  }
  return failure;
}

OpenResult tryOpen(const fs::path& file) {
  std::error_code ec;
  fs::file_status status = fs::status(file, ec);
  if (fs::exists(status) && !fs::is_regular_file(status))
    return OpenFailure{false, "it is not a regular file"};
  if (auto failure = checkEmptyBesideLog(file)) return *failure;
  if (auto failure = checkHeaderSettled(file)) return *failure;

  const std::string sqliteName = plainFileName(file).string();
  sqlite3* raw = nullptr;
  int rc = sqlite3_open_v2(sqliteName.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                           nullptr);
  SqliteConnection db(raw);
  if (rc != SQLITE_OK) return OpenFailure{false, raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc)};
  if (sqlite3_db_readonly(raw, "main") == 1) return OpenFailure{false, "it is read-only"};
  sqlite3_busy_timeout(raw, kOpenBusyTimeoutMs);
  // Until the file has passed its checks, closing must neither checkpoint into it nor delete
  // its WAL: both go aside with it untouched.
  sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

  auto statements = checkOrCreate(raw);
  if (auto* failure = std::get_if<OpenFailure>(&statements)) return *failure;
  if (auto failure = configureJournal(raw, file)) return *failure;
  mergeJournals(raw, std::get<StoreStatements>(statements), file);
  sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  // From here on a locked file makes a write wait in memory, not the frame (see write).
  sqlite3_busy_timeout(raw, 0);
  return std::make_unique<SqlitePreferenceBackend>(
      file, std::move(db), std::move(std::get<StoreStatements>(statements)), sqliteName);
}

// SQLite gives up at once, without its busy wait, where waiting could deadlock (two games
// switching the same new file to WAL): the whole open is tried again instead.
OpenResult tryOpenWhileLocked(const fs::path& file) {
  const auto giveUpAt =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(kOpenBusyTimeoutMs);
  while (true) {
    OpenResult result = tryOpen(file);
    const auto* failure = std::get_if<OpenFailure>(&result);
    if (!failure || !failure->lockedOut || std::chrono::steady_clock::now() >= giveUpAt)
      return result;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

// Before SQLite's first use in the process: its page cache would otherwise lay out room for 20
// pages at a connection's first read, touching every one of them; the store is a few pages,
// which it then takes one at a time. Once SQLite runs, the call is refused and changes nothing.
// sqlite3_config must not run while another thread uses SQLite: the store's own writer thread
// starts only after an open, and nothing else in the game uses SQLite, so the first open is the
// safe point. Code that uses SQLite on another thread before it would have to call this first.
void takeCachePagesOneByOne() {
  static const int once = sqlite3_config(SQLITE_CONFIG_PAGECACHE, nullptr, 0, 0);
  (void)once;
}

// Whether the main file, read without the WAL beside it, is a sound store: then what made it look
// damaged is a log that belongs to another database. Checked on a copy, so that nothing touches
// the file or its log before they are moved aside.
bool mainFileAloneIsSound(const fs::path& file) {
  std::error_code ec;
  const fs::path copy = fs::temp_directory_path(ec) /
                        ("parking-store-check-" + std::to_string(::getpid()) + ".sqlite");
  if (ec || !fs::copy_file(file, copy, fs::copy_options::overwrite_existing, ec)) return false;
  bool sound = false;
  {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(copy.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    SqliteConnection db(raw);
    bool fresh = false;
    sound = rc == SQLITE_OK && !checkContents(raw, fresh) && !fresh;
  }
  for (const char* suffix : {"", "-wal", "-shm"})
    fs::remove(fs::path(copy.native() + suffix), ec);
  return sound;
}

std::unique_ptr<PreferenceBackend> inMemory(const fs::path& file, std::string_view why) {
  Log::error("Preference store " + quoted(file) + " cannot be used (" + std::string(why) +
             "); settings and records are kept in memory for this run only");
  return makeMemoryPreferenceBackend();
}
}  // namespace

std::unique_ptr<PreferenceBackend> openSqlitePreferenceBackend(const fs::path& file) {
  takeCachePagesOneByOne();
  std::error_code ec;
  if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
  if (ec) return inMemory(file, "its folder could not be created: " + ec.message());

  OpenResult result = tryOpenWhileLocked(file);
  if (auto* backend = std::get_if<std::unique_ptr<PreferenceBackend>>(&result))
    return std::move(*backend);
  const OpenFailure failure = std::get<OpenFailure>(result);
  if (!failure.damaged) return inMemory(file, failure.reason);

  std::string reason = failure.reason;
  if (companionBytes(file, "-wal") > 0 && mainFileAloneIsSound(file))
    reason = "its write-ahead log " + quoted(fs::path(file.native() + "-wal")) +
             " belongs to another database: the file alone is a sound store, read through the"
             " log it is not (" +
             reason + ")";
  const std::string damaged = "it is damaged (" + reason + ")";
  MoveAsideResult moved = moveDamagedFileAside(file);
  if (!moved.moved) return inMemory(file, damaged + " and moving it aside failed: " + moved.error);

  result = tryOpenWhileLocked(file);
  const std::string movedText = "moved it to " + quoted(moved.aside);
  if (auto* backend = std::get_if<std::unique_ptr<PreferenceBackend>>(&result)) {
    Log::error("Preference store " + quoted(file) + " is damaged (" + reason + "); " + movedText +
               " and started a fresh store");
    return std::move(*backend);
  }
  return inMemory(file, damaged + "; " + movedText + ", but a fresh store failed too: " +
                            std::get<OpenFailure>(result).reason);
}
