#include "backends/sqlite/sqlite_preference_backend.hpp"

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
#include "platform/util/log.hpp"

namespace fs = std::filesystem;

namespace {
constexpr std::int64_t kSchemaVersion = 1;
// While the store opens, another game starting at the same moment may be creating or checking
// it: waiting for it is part of the start-up. Once open, the frame never waits (see write).
constexpr int kOpenBusyTimeoutMs = 10000;
// What a write at exit may still wait for a lock before the values are given up.
constexpr std::chrono::milliseconds kLastTryAtExit{1500};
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

std::string quoted(const fs::path& file) {
  return "\"" + file.string() + "\"";
}

bool isLockedOut(int rc) {
  return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED;
}

struct Statements {
  SqliteStatement select;
  SqliteStatement upsert;
  SqliteStatement selectAttachment;
  SqliteStatement upsertAttachment;
};

class SqlitePreferenceBackend final : public PreferenceBackend {
 public:
  SqlitePreferenceBackend(fs::path file, SqliteConnection db, Statements statements,
                          std::string sqliteName)
      : file_(std::move(file)),
        db_(std::move(db)),
        statements_(std::move(statements)),
        pending_(std::move(sqliteName)) {}

  ~SqlitePreferenceBackend() override {
    const std::vector<std::string> lost = pending_.finish(kLastTryAtExit);
    if (lost.empty()) return;
    std::string keys;
    for (const auto& key : lost)
      keys += (keys.empty() ? "\"" : ", \"") + key + "\"";
    Log::error("Preference store " + quoted(file_) + ": " + std::to_string(lost.size()) +
               " value(s) could not be written before exit and are lost: " + keys);
  }

  std::optional<PreferenceValue> read(std::string_view key) override {
    if (auto waiting = pending_.find(key)) return waiting->value;
    sqlite3_stmt* statement = statements_.select.get();
    StatementUse use(statement);
    int rc = bindPreferenceKey(statement, key);
    if (rc == SQLITE_OK) rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) return decodePreferenceRow(statement);
    if (rc != SQLITE_DONE) reportOnce("read", key, "");
    return std::nullopt;
  }

  // Tries once, without waiting for another process's lock. A value the file does not take at
  // once is kept (reads see it) and written by the retry thread; false says it is not durable
  // yet. A newer value of a key that is still waiting waits behind it, so the last one wins.
  bool write(std::string_view key, const PreferenceValue& value) override {
    if (pending_.holds(key)) {
      pending_.add(key, value, std::nullopt);
      return false;
    }
    const int rc = upsert(key, value);
    if (rc == SQLITE_DONE) return true;
    if (!isLockedOut(rc)) reportOnce("write", key, kKeptText);
    pending_.add(key, value, std::nullopt);
    return false;
  }

  // The same, with the value and its attachment in one transaction.
  bool writeWithAttachment(std::string_view key, const PreferenceValue& value,
                           std::string_view data) override {
    if (pending_.holds(key)) {
      pending_.add(key, value, std::string(data));
      return false;
    }
    SqliteError error;
    if (execute(db_.get(), "BEGIN IMMEDIATE", error)) {
      if (upsert(key, value) == SQLITE_DONE && upsertAttachment(key, value, data) &&
          execute(db_.get(), "COMMIT", error))
        return true;
      const int rc = sqlite3_extended_errcode(db_.get());
      const std::string why = lastError(db_.get()).message;
      sqlite3_exec(db_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
      if (!isLockedOut(rc)) report("write", key, why, kKeptText);
    } else if (!isLockedOut(error.code)) {
      report("write", key, error.message, kKeptText);
    }
    pending_.add(key, value, std::string(data));
    return false;
  }

  std::optional<std::string> readAttachment(std::string_view key) override {
    if (auto waiting = pending_.find(key)) return waiting->attachment;
    sqlite3_stmt* statement = statements_.selectAttachment.get();
    StatementUse use(statement);
    int rc = bindPreferenceKey(statement, key);
    if (rc == SQLITE_OK) rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) {
      const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement, 0));
      const auto size = static_cast<std::size_t>(sqlite3_column_bytes(statement, 0));
      return bytes ? std::string(bytes, size) : std::string();
    }
    if (rc != SQLITE_DONE) reportOnce("read the attachment of", key, "");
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

  // One statement in autocommit mode is its own durable transaction. SQLITE_DONE when stored.
  int upsert(std::string_view key, const PreferenceValue& value) {
    sqlite3_stmt* statement = statements_.upsert.get();
    StatementUse use(statement);
    int rc = bindPreferenceRow(statement, key, value);
    if (rc == SQLITE_OK) rc = sqlite3_step(statement);
    return rc;
  }

  bool upsertAttachment(std::string_view key, const PreferenceValue& value, std::string_view data) {
    sqlite3_stmt* statement = statements_.upsertAttachment.get();
    StatementUse use(statement);
    int rc = bindAttachmentRow(statement, key, value, data);
    if (rc == SQLITE_OK) rc = sqlite3_step(statement);
    return rc == SQLITE_DONE;
  }

  void reportOnce(std::string_view action, std::string_view key, std::string_view after) {
    report(action, key, lastError(db_.get()).message, after);
  }

  // A failing disk fails every call; one line per kind of failure is enough to diagnose it.
  void report(std::string_view action, std::string_view key, const std::string& message,
              std::string_view after) {
    if (!reported_.insert(std::string(action) + ":" + message).second) return;
    Log::error("Preference store " + quoted(file_) + ": could not " + std::string(action) + " \"" +
               std::string(key) + "\" (" + message + ")" + std::string(after));
  }

  fs::path file_;
  SqliteConnection db_;  // declared before the statements, so it is closed after them
  Statements statements_;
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

std::variant<Statements, OpenFailure> prepareStatements(sqlite3* db) {
  SqliteError error;
  auto select = preparePersistent(db, kSelectPreference, error);
  auto upsert = select ? preparePersistent(db, kUpsertPreference, error) : std::nullopt;
  if (upsert) return Statements{std::move(*select), std::move(*upsert), nullptr, nullptr};
  // A plain SQL error here means the prefs table lacks the columns or the key constraint.
  if (error.code == SQLITE_ERROR)
    return OpenFailure{true, "its prefs table has another layout: " + error.message};
  return failureFrom(error);
}

// Stores written before attachments existed get their table here, once the file has passed
// its checks.
std::optional<OpenFailure> prepareAttachments(sqlite3* db, Statements& statements) {
  SqliteError error;
  if (!execute(db, kCreateAttachments, error)) return failureFrom(error);
  auto select = preparePersistent(db, kSelectAttachment, error);
  auto upsert = select ? preparePersistent(db, kUpsertAttachment, error) : std::nullopt;
  if (!upsert) {
    if (error.code == SQLITE_ERROR)
      return OpenFailure{true, "its attachments table has another layout: " + error.message};
    return failureFrom(error);
  }
  statements.selectAttachment = std::move(*select);
  statements.upsertAttachment = std::move(*upsert);
  return std::nullopt;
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
std::variant<Statements, OpenFailure> checkOrCreate(sqlite3* db) {
  SqliteError error;
  if (!execute(db, "BEGIN IMMEDIATE", error)) return failureFrom(error);
  bool fresh = false;
  std::variant<Statements, OpenFailure> result;
  if (auto failure = checkContents(db, fresh))
    result = *failure;
  else if (fresh && !execute(db, kCreateSchema.c_str(), error))
    result = failureFrom(error);
  else
    result = prepareStatements(db);
  if (auto* ready = std::get_if<Statements>(&result))
    if (auto failure = prepareAttachments(db, *ready)) result = *failure;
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
  sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  // From here on a locked file makes a write wait in memory, not the frame (see write).
  sqlite3_busy_timeout(raw, 0);
  return std::make_unique<SqlitePreferenceBackend>(
      file, std::move(db), std::move(std::get<Statements>(statements)), sqliteName);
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

  const std::string damaged = "it is damaged (" + failure.reason + ")";
  MoveAsideResult moved = moveDamagedFileAside(file);
  if (!moved.moved) return inMemory(file, damaged + " and moving it aside failed: " + moved.error);

  result = tryOpenWhileLocked(file);
  const std::string movedText = "moved it to " + quoted(moved.aside);
  if (auto* backend = std::get_if<std::unique_ptr<PreferenceBackend>>(&result)) {
    Log::error("Preference store " + quoted(file) + " is damaged (" + failure.reason + "); " +
               movedText + " and started a fresh store");
    return std::move(*backend);
  }
  return inMemory(file, damaged + "; " + movedText + ", but a fresh store failed too: " +
                            std::get<OpenFailure>(result).reason);
}
