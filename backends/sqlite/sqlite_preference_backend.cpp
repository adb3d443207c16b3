#include "backends/sqlite/sqlite_preference_backend.hpp"

#include <bit>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <limits>
#include <set>
#include <string>
#include <system_error>
#include <utility>
#include <variant>

#include "backends/sqlite/move_aside.hpp"
#include "backends/sqlite/sqlite_handle.hpp"
#include "platform/util/log.hpp"

namespace fs = std::filesystem;

namespace {
constexpr std::int64_t kSchemaVersion = 1;
// Long enough to ride out another game instance's write, short enough not to stall a frame long.
constexpr int kBusyTimeoutMs = 2000;

// The values of the type column; they are part of the file format.
enum StoredType : std::int64_t { kStoredInt = 1, kStoredFloat = 2, kStoredString = 3 };

// The value column has no declared type, so SQLite keeps each value exactly as bound.
const std::string kCreateSchema =
    "BEGIN IMMEDIATE;"
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL,"
    " value NOT NULL) WITHOUT ROWID;"
    "PRAGMA user_version = " +
    std::to_string(kSchemaVersion) + ";COMMIT;";
// Attachments sit in a table of their own next to prefs, keeping a copy of the value they were
// written with: a read gives the attachment only while that still is the key's value.
constexpr const char* kCreateAttachments =
    "CREATE TABLE IF NOT EXISTS attachments(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL,"
    " value NOT NULL, data BLOB NOT NULL) WITHOUT ROWID";
constexpr std::string_view kSelect = "SELECT type, value FROM prefs WHERE key = ?1";
constexpr std::string_view kSelectAttachment =
    "SELECT a.data FROM attachments a JOIN prefs p ON p.key = a.key"
    " WHERE a.key = ?1 AND p.type = a.type AND p.value IS a.value";
constexpr std::string_view kUpsertAttachment =
    "INSERT INTO attachments(key, type, value, data) VALUES(?1, ?2, ?3, ?4)"
    " ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value,"
    " data = excluded.data";
// A single statement in autocommit mode is its own transaction: durable once it returns.
constexpr std::string_view kUpsert =
    "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3)"
    " ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";

std::string quoted(const fs::path& file) {
  return "\"" + file.string() + "\"";
}

int bindText(sqlite3_stmt* statement, int index, std::string_view text) {
  // A null data pointer would bind SQL NULL; an empty view must stay an empty string.
  return sqlite3_bind_text64(statement, index, text.empty() ? "" : text.data(), text.size(),
                             SQLITE_STATIC, SQLITE_UTF8);
}

// Floats are kept as their 32-bit pattern: exact for every value, including -0, subnormals and
// NaN, which SQLite would otherwise turn into NULL.
std::int64_t floatBits(float value) {
  return static_cast<std::int32_t>(std::bit_cast<std::uint32_t>(value));
}
float floatFromBits(std::int32_t bits) {
  return std::bit_cast<float>(static_cast<std::uint32_t>(bits));
}

// Binds a value as the type (at `typeIndex`) and value (at typeIndex + 1) columns.
int bindValue(sqlite3_stmt* statement, int typeIndex, const PreferenceValue& value) {
  int rc = SQLITE_OK;
  if (const auto* number = std::get_if<std::int32_t>(&value)) {
    rc = sqlite3_bind_int64(statement, typeIndex, kStoredInt);
    if (rc == SQLITE_OK) rc = sqlite3_bind_int64(statement, typeIndex + 1, *number);
  } else if (const auto* real = std::get_if<float>(&value)) {
    rc = sqlite3_bind_int64(statement, typeIndex, kStoredFloat);
    if (rc == SQLITE_OK) rc = sqlite3_bind_int64(statement, typeIndex + 1, floatBits(*real));
  } else {
    rc = sqlite3_bind_int64(statement, typeIndex, kStoredString);
    if (rc == SQLITE_OK) rc = bindText(statement, typeIndex + 1, std::get<std::string>(value));
  }
  return rc;
}

std::optional<std::int32_t> columnInt32(sqlite3_stmt* statement, int column) {
  if (sqlite3_column_type(statement, column) != SQLITE_INTEGER) return std::nullopt;
  std::int64_t value = sqlite3_column_int64(statement, column);
  if (value < std::numeric_limits<std::int32_t>::min() ||
      value > std::numeric_limits<std::int32_t>::max())
    return std::nullopt;
  return static_cast<std::int32_t>(value);
}

// A row that does not hold what its type says (edited by hand, say) reads as absent.
std::optional<PreferenceValue> decodeRow(sqlite3_stmt* statement) {
  auto type = columnInt32(statement, 0);
  if (!type) return std::nullopt;
  switch (*type) {
    case kStoredInt:
      if (auto value = columnInt32(statement, 1)) return PreferenceValue{*value};
      return std::nullopt;
    case kStoredFloat:
      if (auto bits = columnInt32(statement, 1)) return PreferenceValue{floatFromBits(*bits)};
      return std::nullopt;
    case kStoredString: {
      if (sqlite3_column_type(statement, 1) != SQLITE_TEXT) return std::nullopt;
      const unsigned char* text = sqlite3_column_text(statement, 1);
      auto size = static_cast<std::size_t>(sqlite3_column_bytes(statement, 1));
      return PreferenceValue{text ? std::string(reinterpret_cast<const char*>(text), size)
                                  : std::string()};
    }
    default:
      return std::nullopt;
  }
}

struct Statements {
  SqliteStatement select;
  SqliteStatement upsert;
  SqliteStatement selectAttachment;
  SqliteStatement upsertAttachment;
};

class SqlitePreferenceBackend final : public PreferenceBackend {
 public:
  SqlitePreferenceBackend(fs::path file, SqliteConnection db, Statements statements)
      : file_(std::move(file)), db_(std::move(db)), statements_(std::move(statements)) {}

  std::optional<PreferenceValue> read(std::string_view key) override {
    sqlite3_stmt* statement = statements_.select.get();
    StatementUse use(statement);
    int rc = bindText(statement, 1, key);
    if (rc == SQLITE_OK) rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) return decodeRow(statement);
    if (rc != SQLITE_DONE) reportOnce("read", key);
    return std::nullopt;
  }

  bool write(std::string_view key, const PreferenceValue& value) override {
    if (upsert(key, value)) return true;
    reportOnce("write", key);
    return false;
  }

  bool writeWithAttachment(std::string_view key, const PreferenceValue& value,
                           std::string_view data) override {
    SqliteError error;
    bool ok = execute(db_.get(), "BEGIN IMMEDIATE", error);
    if (ok) {
      ok = upsert(key, value) && upsertAttachment(key, value, data) &&
           execute(db_.get(), "COMMIT", error);
      if (!ok) {
        const std::string why = lastError(db_.get()).message;
        sqlite3_exec(db_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
        report("write", key, why);
      }
      return ok;
    }
    report("write", key, error.message);
    return false;
  }

  std::optional<std::string> readAttachment(std::string_view key) override {
    sqlite3_stmt* statement = statements_.selectAttachment.get();
    StatementUse use(statement);
    int rc = bindText(statement, 1, key);
    if (rc == SQLITE_OK) rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) {
      const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement, 0));
      const auto size = static_cast<std::size_t>(sqlite3_column_bytes(statement, 0));
      return bytes ? std::string(bytes, size) : std::string();
    }
    if (rc != SQLITE_DONE) reportOnce("read the attachment of", key);
    return std::nullopt;
  }

 private:
  // One statement in autocommit mode is its own durable transaction.
  bool upsert(std::string_view key, const PreferenceValue& value) {
    sqlite3_stmt* statement = statements_.upsert.get();
    StatementUse use(statement);
    int rc = bindText(statement, 1, key);
    if (rc == SQLITE_OK) rc = bindValue(statement, 2, value);
    if (rc == SQLITE_OK) rc = sqlite3_step(statement);
    return rc == SQLITE_DONE;
  }

  bool upsertAttachment(std::string_view key, const PreferenceValue& value, std::string_view data) {
    sqlite3_stmt* statement = statements_.upsertAttachment.get();
    StatementUse use(statement);
    int rc = bindText(statement, 1, key);
    if (rc == SQLITE_OK) rc = bindValue(statement, 2, value);
    // A null pointer would bind SQL NULL; empty data stays an empty blob.
    if (rc == SQLITE_OK)
      rc = sqlite3_bind_blob64(statement, 4, data.empty() ? "" : data.data(), data.size(),
                               SQLITE_STATIC);
    if (rc == SQLITE_OK) rc = sqlite3_step(statement);
    return rc == SQLITE_DONE;
  }

  void reportOnce(std::string_view action, std::string_view key) {
    report(action, key, lastError(db_.get()).message);
  }

  // A failing disk fails every call; one line per kind of failure is enough to diagnose it.
  void report(std::string_view action, std::string_view key, const std::string& message) {
    if (!reported_.insert(std::string(action) + ":" + message).second) return;
    Log::error("Preference store " + quoted(file_) + ": could not " + std::string(action) + " \"" +
               std::string(key) + "\" (" + message + ")");
  }

  fs::path file_;
  SqliteConnection db_;  // declared before the statements, so it is closed after them
  Statements statements_;
  std::set<std::string> reported_;
};

// Why a file could not serve as the store. Only a damaged file is moved aside; any other
// failure (locked, read-only, no space, a newer format) leaves the file as it is.
struct OpenFailure {
  bool damaged = false;
  std::string reason;
};
using OpenResult = std::variant<std::unique_ptr<PreferenceBackend>, OpenFailure>;

OpenFailure failureFrom(const SqliteError& error) {
  bool damaged =
      error.code == SQLITE_NOTADB || error.code == SQLITE_CORRUPT || error.code == SQLITE_FORMAT;
  return {damaged, error.message};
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
  auto select = preparePersistent(db, kSelect, error);
  auto upsert = select ? preparePersistent(db, kUpsert, error) : std::nullopt;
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

OpenResult tryOpen(const fs::path& file) {
  std::error_code ec;
  fs::file_status status = fs::status(file, ec);
  if (fs::exists(status) && !fs::is_regular_file(status))
    return OpenFailure{false, "it is not a regular file"};
  if (auto failure = checkHeader(file)) return *failure;

  sqlite3* raw = nullptr;
  int rc = sqlite3_open_v2(plainFileName(file).c_str(), &raw,
                           SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  SqliteConnection db(raw);
  if (rc != SQLITE_OK) return OpenFailure{false, raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc)};
  if (sqlite3_db_readonly(raw, "main") == 1) return OpenFailure{false, "it is read-only"};
  sqlite3_busy_timeout(raw, kBusyTimeoutMs);
  // Until the file has passed its checks, closing must neither checkpoint into it nor delete
  // its WAL: both go aside with it untouched.
  sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

  bool fresh = false;
  if (auto failure = checkContents(raw, fresh)) return *failure;
  // An existing store's layout is checked before anything is written to the file.
  auto statements = fresh ? std::variant<Statements, OpenFailure>() : prepareStatements(raw);
  if (auto* failure = std::get_if<OpenFailure>(&statements)) return *failure;
  if (auto failure = configureJournal(raw, file)) return *failure;
  if (fresh) {
    SqliteError error;
    if (!execute(raw, kCreateSchema.c_str(), error)) {
      sqlite3_exec(raw, "ROLLBACK", nullptr, nullptr, nullptr);
      return failureFrom(error);
    }
    statements = prepareStatements(raw);
    if (auto* failure = std::get_if<OpenFailure>(&statements)) return *failure;
  }
  auto& ready = std::get<Statements>(statements);
  if (auto failure = prepareAttachments(raw, ready)) return *failure;
  sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  return std::make_unique<SqlitePreferenceBackend>(file, std::move(db), std::move(ready));
}

std::unique_ptr<PreferenceBackend> inMemory(const fs::path& file, std::string_view why) {
  Log::error("Preference store " + quoted(file) + " cannot be used (" + std::string(why) +
             "); settings and records are kept in memory for this run only");
  return makeMemoryPreferenceBackend();
}
}  // namespace

std::unique_ptr<PreferenceBackend> openSqlitePreferenceBackend(const fs::path& file) {
  std::error_code ec;
  if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
  if (ec) return inMemory(file, "its folder could not be created: " + ec.message());

  OpenResult result = tryOpen(file);
  if (auto* backend = std::get_if<std::unique_ptr<PreferenceBackend>>(&result))
    return std::move(*backend);
  const OpenFailure failure = std::get<OpenFailure>(result);
  if (!failure.damaged) return inMemory(file, failure.reason);

  const std::string damaged = "it is damaged (" + failure.reason + ")";
  MoveAsideResult moved = moveDamagedFileAside(file);
  if (!moved.moved) return inMemory(file, damaged + " and moving it aside failed: " + moved.error);

  result = tryOpen(file);
  const std::string movedText = "moved it to " + quoted(moved.aside);
  if (auto* backend = std::get_if<std::unique_ptr<PreferenceBackend>>(&result)) {
    Log::error("Preference store " + quoted(file) + " is damaged (" + failure.reason + "); " +
               movedText + " and started a fresh store");
    return std::move(*backend);
  }
  return inMemory(file, damaged + "; " + movedText + ", but a fresh store failed too: " +
                            std::get<OpenFailure>(result).reason);
}
