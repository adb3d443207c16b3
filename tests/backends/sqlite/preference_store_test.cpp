// The SQLite preference store on real files: type rules, exact round trips, reopening, damaged
// files, unusable locations, run-time failures and writes that survive a killed process.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <random>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "backends/sqlite/preference_store_path.hpp"
#include "backends/sqlite/sqlite_preference_backend.hpp"
#include "platform/store/preference_store.hpp"
#include "platform/util/log.hpp"

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace {
// Owns a freshly made folder under the system's temporary directory and removes it with its
// contents on destruction. Copying is deleted because two owners would both remove the same
// folder.
class TempDir {
 public:
  TempDir() {
    // mkdtemp needs the six trailing X's and writes the name it picks back into the buffer, so the
    // pattern has to be a mutable string that is still alive when path_ is set from it.
    std::string pattern = (fs::temp_directory_path() / "parking-store-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~TempDir() {
    // The error_code overload reports a failed removal here instead of throwing, and an exception
    // leaving a destructor would end the whole test program.
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// Reads the file whole and in binary. A file that cannot be opened reads as an empty string, so
// tests that care about the difference also check that the file exists.
std::string readBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the file's contents, creating the file if needed; the parent folder must already exist.
// The stream is a temporary, so it is flushed and closed before the function returns and SQLite
// can open the file right after.
void writeBytes(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Runs SQL on the file through a connection of its own, as another program would.
void runSql(const fs::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* message = nullptr;
  int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
  // The text is copied before SQLite's buffer is freed, and the result is asserted only after the
  // close: a failing ASSERT returns at once and would leave the connection open.
  std::string text = message ? message : "";
  sqlite3_free(message);
  sqlite3_close(db);
  ASSERT_EQ(rc, SQLITE_OK) << text;
}

// Lists the stores moved aside in the folder. Their -wal, -shm and -journal companions carry the
// same marker in their names and are skipped, so one damaged store counts as one entry however
// many files went with it.
std::vector<fs::path> asideFiles(const fs::path& dir) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(dir)) {
    std::string name = entry.path().filename().string();
    bool companion = name.ends_with("-wal") || name.ends_with("-shm") || name.ends_with("-journal");
    if (name.find(".damaged-") != std::string::npos && !companion) found.push_back(entry.path());
  }
  return found;
}

// A real store holding enough rows to span several pages, closed again.
void makeFilledStore(const fs::path& file) {
  // The backend lives only as long as this function, so the store is closed by the time a caller
  // starts cutting, overwriting or moving its files.
  auto backend = openSqlitePreferenceBackend(file);
  // 300 values of 200 bytes are at least 60,000 bytes, about 15 pages of 4096, so halving the file
  // or spoiling its second page hits real content. Value i repeats one letter: i = 27 gives 200
  // times 'b'.
  for (int i = 0; i < 300; ++i)
    ASSERT_TRUE(backend->write("key_" + std::to_string(i), std::string(200, 'a' + i % 26)));
}

// Leaves committed changes in the store's WAL, as a process killed before a checkpoint does.
void addWalFrames(const fs::path& file) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  // Closing the last connection normally copies the WAL into the database and deletes it. This
  // switch turns that off, so the -wal file stays behind with the committed frames.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  // Needs the rows of makeFilledStore: with no key_0 the UPDATE would change nothing and leave no
  // frames to test with.
  int rc = sqlite3_exec(db, "UPDATE prefs SET value = 'changed' WHERE key = 'key_0'", nullptr,
                        nullptr, nullptr);
  sqlite3_close(db);
  ASSERT_EQ(rc, SQLITE_OK);
  // Guards the setup itself. The size is above zero only if the store is in WAL mode and the
  // frames were left behind; a missing -wal file makes file_size throw.
  ASSERT_GT(fs::file_size(file.string() + "-wal"), 0u);
}

// Equal type and value; floats compare by bit pattern so -0 and NaN count.
testing::AssertionResult sameValue(const std::optional<PreferenceValue>& actual,
                                   const PreferenceValue& expected) {
  if (!actual) return testing::AssertionFailure() << "nothing stored";
  // This check has to come first: once both hold the same alternative, std::get<float> below
  // cannot throw.
  if (actual->index() != expected.index())
    return testing::AssertionFailure() << "stored under type " << actual->index();
  if (const float* f = std::get_if<float>(&expected)) {
    // With == a stored 0.0f would pass for -0.0f, and a NaN would not even equal itself. As
    // integers the two zeros are 0x00000000 and 0x80000000, and a NaN matches its own bits.
    auto want = std::bit_cast<std::uint32_t>(*f);
    auto got = std::bit_cast<std::uint32_t>(std::get<float>(*actual));
    if (want == got) return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << "float bits " << std::hex << got << " instead of " << want;
  }
  if (*actual == expected) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "another value";
}

// Gives each test a folder of its own and a store path in it where nothing exists yet. Tests call
// open() again on the same path to stand for a restart or for a second program.
class SqliteStore : public testing::Test {
 protected:
  // Each call makes an independent backend. In "backend = open()" the new one is opened before the
  // old one is destroyed, so tests that need the file closed first call reset() before it.
  std::unique_ptr<PreferenceBackend> open() const { return openSqlitePreferenceBackend(file_); }

  // Must stay declared before file_, whose initializer calls dir_.path(): members are initialized
  // in declaration order.
  TempDir dir_;
  // Two missing folders, so every test also checks that the parents are created.
  fs::path file_ = dir_.path() / "data" / "parking" / "store.sqlite";
};

TEST_F(SqliteStore, KeysReadAsTheTypeLastWrittenAndDefaultOtherwise) {
  // Run twice, on the store that did the writing and again after a new backend replaces it, so the
  // same answers must come from the file and not just from the running object.
  auto check = [](PreferenceStore& store) {
    EXPECT_EQ(store.getInt("never"), 0);
    EXPECT_EQ(store.getFloat("never"), 0.0f);
    EXPECT_EQ(store.getString("never"), "");

    EXPECT_EQ(store.getInt("score"), 7);
    EXPECT_EQ(store.getFloat("score"), 0.0f);  // not 7.0f: a read under another type
    EXPECT_EQ(store.getString("score"), "");

    EXPECT_EQ(store.getInt("retyped"), 0);
    EXPECT_EQ(store.getFloat("retyped"), 0.0f);
    EXPECT_EQ(store.getString("retyped"), "now text");
    EXPECT_EQ(store.getInt(""), 9);
  };
  PreferenceStore store(open());
  store.setInt("score", 7);
  // The same key goes from float to int to string. Only the last type may answer afterwards, which
  // is why the int and float reads of it expect the defaults.
  store.setFloat("retyped", 2.5f);
  store.setInt("retyped", 3);
  store.setString("retyped", "now text");
  store.setInt(std::string_view(), 9);  // a view without data is the empty key, not SQL NULL
  check(store);

  store.setBackend(open());
  check(store);
}

TEST_F(SqliteStore, ValuesAndKeysRoundTripExactlyAcrossReopening) {
  using Limits = std::numeric_limits<float>;
  // Each text is used both as a value and as a key. The quotes, SQL fragments and placeholder
  // marks would break or change a statement built by pasting text together, and the 100,000-byte
  // one is far larger than a database page.
  const std::vector<std::string> texts = {
      "",
      "it's",
      "say \"hi\"",
      "'; DROP TABLE prefs; --",
      "x' OR '1'='1",
      "?1 :name @p $v %s",
      "h\xC3\xA9llo w\xC3\xB6rld \xE2\x9C\x93 \xE9\xA7\x90\xE8\xBB\x8A \xF0\x9F\x9A\x97",
      "line\nbreak\ttab",
      std::string(100000, 'z'),
  };
  // The floats are picked for what a detour through decimal text or a REAL column could lose: the
  // sign of zero, subnormals, infinities, and NaN, which SQLite turns into NULL when it is bound
  // as a REAL.
  std::vector<PreferenceValue> values = {
      std::int32_t{0},
      std::int32_t{-1},
      std::numeric_limits<std::int32_t>::max(),
      std::numeric_limits<std::int32_t>::min(),
      0.1f,
      -0.0f,
      0.0f,
      1e-30f,
      Limits::denorm_min(),
      -Limits::denorm_min(),
      Limits::min(),
      Limits::max(),
      Limits::lowest(),
      Limits::infinity(),
      -Limits::infinity(),
      Limits::quiet_NaN(),
  };
  for (const auto& text : texts)
    values.emplace_back(text);

  // The prefix keeps these keys apart from the texts, which serve as keys in the same store; a
  // clash would overwrite one of the values under test.
  auto valueKey = [](std::size_t i) { return "value_" + std::to_string(i); };
  auto checkAll = [&](PreferenceBackend& backend) {
    for (std::size_t i = 0; i < values.size(); ++i)
      EXPECT_TRUE(sameValue(backend.read(valueKey(i)), values[i])) << "value " << i;
    // Each text, used as a key, holds its own position as an int: "it's" holds 1. Two keys that
    // were confused with each other would show up as a wrong number.
    for (std::size_t i = 0; i < texts.size(); ++i)
      EXPECT_TRUE(sameValue(backend.read(texts[i]), std::int32_t(i))) << "key " << i;
  };

  auto backend = open();
  for (std::size_t i = 0; i < values.size(); ++i)
    ASSERT_TRUE(backend->write(valueKey(i), values[i]));
  for (std::size_t i = 0; i < texts.size(); ++i)
    ASSERT_TRUE(backend->write(texts[i], std::int32_t(i)));
  checkAll(*backend);

  // Closing first makes the next open a real reopening of a file nobody holds. The capture starts
  // after the close, so it sees the messages of the reopening only.
  backend.reset();
  LogCapture log;
  backend = open();
  EXPECT_THAT(log.errors(), IsEmpty());
  checkAll(*backend);
}

TEST_F(SqliteStore, RelativeNamesThatLookLikeSqliteUrisAreStillFiles) {
  // Moves the process into the folder for the length of the test. `previous` is a default member
  // initializer, so it is filled in before the constructor body changes the folder. The object
  // dies before the fixture's TempDir does, so the process has left the folder when it is deleted.
  struct WorkingFolder {
    explicit WorkingFolder(const fs::path& folder) { fs::current_path(folder); }
    ~WorkingFolder() { fs::current_path(previous); }
    fs::path previous = fs::current_path();
  } inside(dir_.path());
  // SQLite gives these names a meaning of their own: ":memory:" opens a database in memory, and so
  // do the "file:" forms where URI names are enabled.
  for (const char* name : {":memory:", "file:store.sqlite?mode=memory", "file::memory:"}) {
    SCOPED_TRACE(name);
    // The backend is a temporary and closes at the end of the statement. The next line reads
    // through a new one, so a database held in memory would have lost the value by then.
    ASSERT_TRUE(openSqlitePreferenceBackend(name)->write("score", std::int32_t{5}));
    EXPECT_TRUE(sameValue(openSqlitePreferenceBackend(name)->read("score"), std::int32_t{5}));
    EXPECT_TRUE(fs::is_regular_file(dir_.path() / name));
  }
}

// A file of zero bytes is a valid empty database to SQLite. With no WAL beside it there is nothing
// to lose, so it must be neither moved aside nor reported; the damage cases below cover the same
// empty file next to a WAL.
TEST_F(SqliteStore, AnEmptyFileIsTakenAsANewStore) {
  fs::create_directories(file_.parent_path());
  writeBytes(file_, "");
  LogCapture log;
  auto backend = open();
  ASSERT_TRUE(backend->write("level", std::int32_t{4}));
  backend = open();
  EXPECT_TRUE(sameValue(backend->read("level"), std::int32_t{4}));
  EXPECT_THAT(log.errors(), IsEmpty());
}

TEST_F(SqliteStore, ADamagedFileIsMovedAsideWithOneErrorAndAFreshStoreTakesOver) {
  // One way to spoil a store. `apply` receives a path whose parent folder exists but which has no
  // file yet, and must leave the damaged files there with its own connections closed. The lambdas
  // capture nothing, so they convert to the plain function pointer.
  struct Damage {
    const char* name;
    void (*apply)(const fs::path& file);
    const char* reason = nullptr;  // what the message must say, where it matters
  };
  const Damage damages[] = {
      {"an empty file beside a WAL of committed records (SQLite would delete the WAL)",
       [](const fs::path& file) {
         // The WAL has to be a genuine one with committed frames, so a whole store is built under
         // another name and only its -wal is moved over. The leftovers are deleted so that nothing
         // but the empty file and that WAL remains.
         const fs::path elsewhere = file.string() + ".source";
         makeFilledStore(elsewhere);
         addWalFrames(elsewhere);
         fs::rename(elsewhere.string() + "-wal", file.string() + "-wal");
         fs::remove(elsewhere);
         fs::remove(elsewhere.string() + "-shm");
         writeBytes(file, "");
       },
       "is empty while"},
      {"a store beside the WAL of another database",
       [](const fs::path& file) {
         makeFilledStore(file);
         const fs::path other = file.string() + ".other";
         // WAL mode is recorded in the database file, so the connection opened next uses it
         // without asking. This first connection closes normally and takes its own WAL with it;
         // the one moved below holds just the frames of the INSERT.
         runSql(other, "PRAGMA journal_mode = WAL; CREATE TABLE users(id INTEGER PRIMARY KEY)");
         sqlite3* db = nullptr;
         ASSERT_EQ(sqlite3_open(other.c_str(), &db), SQLITE_OK);
         // Keeps the close below from folding the WAL into its own database, which would leave no
         // file to move beside the store.
         sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
         ASSERT_EQ(sqlite3_exec(db, "INSERT INTO users VALUES(1)", nullptr, nullptr, nullptr),
                   SQLITE_OK);
         sqlite3_close(db);
         fs::rename(other.string() + "-wal", file.string() + "-wal");
         fs::remove(other);
         fs::remove(other.string() + "-shm");
       },
       "-wal\" belongs to another database"},
      {"garbage bytes with journals beside them",
       [](const fs::path& file) {
         // The main file lacks SQLite's header, and the companions hold junk as well. The -wal and
         // -journal must still follow the file aside byte for byte, as the snapshot taken below
         // verifies.
         writeBytes(file, std::string(4096, '\x5a'));
         writeBytes(file.string() + "-journal", std::string(4096, '\x17'));
         writeBytes(file.string() + "-wal", "not a wal");
         writeBytes(file.string() + "-shm", "not a shm");
       }},
      {"a database of another program",
       [](const fs::path& file) {
         // A perfectly sound SQLite file, so an integrity check alone would accept it; what gives
         // it away is that it has no prefs table.
         runSql(file,
                "CREATE TABLE users(id INTEGER PRIMARY KEY, name TEXT);"
                "INSERT INTO users(name) VALUES('someone');");
       }},
      {"a prefs table of another layout",
       [](const fs::path& file) {
         // The table has the right name, but it lacks the type column and the primary key. Version
         // 1 is not taken for a newer store either, so only a look at the layout can tell.
         runSql(file, "CREATE TABLE prefs(key TEXT, value); PRAGMA user_version = 1;");
       }},
      {"a store cut to half its size",
       [](const fs::path& file) {
         makeFilledStore(file);
         // The first page survives, so the file still looks like a database when it is opened; the
         // pages it refers to beyond the cut are gone.
         fs::resize_file(file, fs::file_size(file) / 2);
       }},
      {"a store cut to half its size with committed frames in its WAL",
       [](const fs::path& file) {
         makeFilledStore(file);
         addWalFrames(file);
         // The cut comes after the WAL was made, since the UPDATE needs a whole store. The WAL
         // still holds committed frames and so has to be kept with the damaged file.
         fs::resize_file(file, fs::file_size(file) / 2);
       }},
      {"a store cut inside its header",
       [](const fs::path& file) {
         makeFilledStore(file);
         // SQLite's file header is 100 bytes long, so 50 bytes end in the middle of it.
         fs::resize_file(file, 50);
       }},
      {"a store with an overwritten table page",
       [](const fs::path& file) {
         makeFilledStore(file);
         std::string bytes = readBytes(file);
         // Overwrites bytes 4096 to 4607, the start of the second page when pages have 4096 bytes.
         // The header page stays intact, so the damage shows only when that page is read.
         bytes.replace(4096, 512, std::string(512, '\xff'));
         writeBytes(file, bytes);
       }},
  };
  for (const Damage& damage : damages) {
    SCOPED_TRACE(damage.name);
    std::error_code ec;
    // Clears what the previous case left, its moved-aside files included; otherwise the check for
    // exactly one such file would fail from the second case on.
    fs::remove_all(dir_.path(), ec);
    fs::create_directories(file_.parent_path());
    damage.apply(file_);
    // Taken before the store is opened, because opening moves the files. The -shm is left out: it
    // is only an index that SQLite rebuilds from the WAL. Files that do not exist get no entry.
    std::map<std::string, std::string> before;  // suffix -> contents
    for (const char* suffix : {"", "-wal", "-journal"}) {
      if (fs::exists(file_.string() + suffix)) before[suffix] = readBytes(file_.string() + suffix);
    }

    LogCapture log;
    auto backend = open();
    // An ASSERT and not an EXPECT, since the next line takes element 0. It also holds the damage
    // to a single message, even when companions are moved too.
    ASSERT_EQ(log.errors().size(), 1u);
    const std::string error = log.errors()[0];
    const auto aside = asideFiles(file_.parent_path());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_THAT(error, HasSubstr("\"" + file_.string() + "\" is damaged"));
    if (damage.reason) {
      EXPECT_THAT(error, HasSubstr(damage.reason));
    }
    EXPECT_THAT(error, HasSubstr("moved it to \"" + aside[0].string() + "\""));
    EXPECT_THAT(aside[0].filename().string(), testing::StartsWith("store.sqlite.damaged-"));
    // Compared as booleans: a byte dump of a database helps nobody.
    for (const auto& [suffix, contents] : before)
      EXPECT_TRUE(readBytes(aside[0].string() + suffix) == contents) << "file" << suffix;
    // A rollback journal left under the old name could be played back into the fresh store by
    // SQLite. The -wal is not checked the same way, because the new store may have one of its own.
    EXPECT_FALSE(fs::exists(file_.string() + "-journal"));

    ASSERT_TRUE(backend->write("coins", std::int32_t{12}));
    // The replacement must be an ordinary store: it keeps a value across another opening, and the
    // count of errors stays at the one already seen.
    backend = open();
    EXPECT_TRUE(sameValue(backend->read("coins"), std::int32_t{12}));
    EXPECT_EQ(log.errors().size(), 1u);
  }
}

TEST_F(SqliteStore, ASecondDamagedFileNeverReplacesTheFirstOneMovedAside) {
  fs::create_directories(file_.parent_path());
  LogCapture log;
  writeBytes(file_, std::string(2048, 'A'));
  // The returned backend is dropped at once, so the fresh store it made is closed again before the
  // next line overwrites it with the second kind of garbage.
  open();
  writeBytes(file_, std::string(2048, 'B'));
  open();

  auto aside = asideFiles(file_.parent_path());
  ASSERT_EQ(aside.size(), 2u);
  // Directory order is unspecified, hence the comparison without order. If the second move reused
  // the first name, the 'A' bytes would be gone and only one file would be found.
  std::vector<std::string> contents = {readBytes(aside[0]), readBytes(aside[1])};
  EXPECT_THAT(contents,
              testing::UnorderedElementsAre(std::string(2048, 'A'), std::string(2048, 'B')));
  EXPECT_EQ(log.errors().size(), 2u);
}

TEST_F(SqliteStore, AStoreOfANewerVersionIsLeftAloneAndMemoryIsUsed) {
  fs::create_directories(file_.parent_path());
  // The extra column and the version of 2 together look like what a later program might write.
  // Such a file is sound, so it must not be treated like the damaged ones above.
  runSql(file_,
         "CREATE TABLE prefs(key TEXT PRIMARY KEY, type INTEGER, value, extra);"
         "PRAGMA user_version = 2;");
  const std::string before = readBytes(file_);

  LogCapture log;
  auto backend = open();
  ASSERT_EQ(log.errors().size(), 1u);
  EXPECT_THAT(log.errors()[0], HasSubstr(file_.string()));
  EXPECT_THAT(log.errors()[0], HasSubstr("newer version"));
  EXPECT_THAT(log.errors()[0], HasSubstr("in memory"));
  // The fallback in memory counts as a normal backend: the write reports success and can be read
  // back, although nothing reaches the file.
  EXPECT_TRUE(backend->write("music", std::int32_t{1}));
  EXPECT_TRUE(sameValue(backend->read("music"), std::int32_t{1}));

  // The backend is destroyed before the bytes are compared, so anything written on closing would
  // be noticed too.
  backend.reset();
  EXPECT_EQ(readBytes(file_), before);
  EXPECT_THAT(asideFiles(file_.parent_path()), IsEmpty());
}

TEST_F(SqliteStore, AnUnusableLocationFallsBackToMemory) {
  struct Case {
    const char* name;
    fs::path file;
    void (*prepare)(const fs::path& file);
  };
  // In the first case creating the parent folders has to fail, because one of them is a regular
  // file. In the second the folder has something inside, so removing or replacing it would show in
  // the checks after the loop.
  const Case cases[] = {
      {"a folder on the path is a file", dir_.path() / "blocker" / "store.sqlite",
       [](const fs::path& file) { writeBytes(file.parent_path(), "a file"); }},
      {"the store path is a folder", dir_.path() / "folder.sqlite",
       [](const fs::path& file) { fs::create_directories(file / "inside"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.prepare(c.file);
    LogCapture log;
    // Goes through PreferenceStore and not the bare backend, to show that the calls a game makes
    // keep working for the rest of the run.
    PreferenceStore store(openSqlitePreferenceBackend(c.file));
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_THAT(log.errors()[0], HasSubstr("\"" + c.file.string() + "\" cannot be used"));
    EXPECT_THAT(log.errors()[0], HasSubstr("in memory"));
    store.setString("website", "kept for this run");
    EXPECT_EQ(store.getString("website"), "kept for this run");
  }
  EXPECT_TRUE(fs::is_directory(dir_.path() / "folder.sqlite" / "inside"));
  EXPECT_EQ(readBytes(dir_.path() / "blocker"), "a file");
}

TEST_F(SqliteStore, FailuresAtRunTimeAreLoggedOncePerErrorAndTheValuesKeptInMemory) {
  auto backend = open();
  ASSERT_TRUE(backend->write("sound", std::int32_t{1}));
  // Dropped through a second connection while the backend is open, so its next statements fail at
  // run time and not on opening.
  runSql(file_, "DROP TABLE prefs;");

  LogCapture log;
  EXPECT_FALSE(backend->write("sound", std::int32_t{0}));
  // Fails for the same reason as the write before it, so it returns false but adds no second
  // message.
  EXPECT_FALSE(backend->write("music", std::int32_t{0}));
  // Not durable, but not lost either: this run reads what it wrote.
  EXPECT_TRUE(sameValue(backend->read("sound"), std::int32_t{0}));
  EXPECT_TRUE(sameValue(backend->read("music"), std::int32_t{0}));
  // This key was never written, so memory has no answer and the file is asked. That read fails
  // with an error of its own kind: three failing calls, two messages.
  EXPECT_EQ(backend->read("coins"), std::nullopt);

  const auto errors = log.errors();
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_THAT(errors[0], HasSubstr("could not write \"sound\""));
  EXPECT_THAT(errors[0], HasSubstr("no such table"));
  EXPECT_THAT(errors[0], HasSubstr("kept in memory"));
  EXPECT_THAT(errors[1], HasSubstr("could not read \"coins\""));
}

TEST_F(SqliteStore, RowsThatContradictTheirTypeReadAsAbsent) {
  // Creates the file with its prefs table and closes it again, so that rows the backend itself
  // would not write can be inserted by hand.
  open();
  // Types 1, 2 and 3 are int, float and string. 5000000000 is above the int32 maximum of
  // 2147483647, and a float is kept as the integer of its bit pattern, so a real 1.5 does not fit
  // type 2. Each row must read as absent, not as a converted value.
  runSql(file_,
         "INSERT INTO prefs VALUES"
         "('int beyond 32 bits', 1, 5000000000), ('unknown type', 9, 1),"
         "('int held as text', 1, 'abc'), ('string held as int', 3, 42),"
         "('float held as real', 2, 1.5), ('type held as text', 'x', 1);");
  auto backend = open();
  for (const char* key : {"int beyond 32 bits", "unknown type", "int held as text",
                          "string held as int", "float held as real", "type held as text"})
    EXPECT_EQ(backend->read(key), std::nullopt) << key;
}

// Child side: writes a counter and one new key per step until killed, and reports each step to
// the parent only once both writes have returned.
[[noreturn]] void writeUntilKilled(const fs::path& file, int reportFd) {
  // Opened here in the child, because a SQLite connection must not be carried across fork().
  auto backend = openSqlitePreferenceBackend(file);
  std::int32_t counter = 0;
  // Goes on from what earlier rounds stored. With 41 on file the next step writes 42 and key_42;
  // starting from 0 again would take the counter below steps that were already reported.
  if (auto stored = backend->read("counter")) counter = std::get<std::int32_t>(*stored);
  for (int step = 0; step < 100000; ++step) {
    ++counter;
    // These are two separate writes, so a kill between them can leave the counter one step ahead
    // of the newest key. The parent therefore checks keys only for steps that were reported.
    if (!backend->write("counter", counter) ||
        !backend->write("key_" + std::to_string(counter), std::to_string(counter)))
      _exit(2);
    // Four bytes are well under PIPE_BUF, so the pipe takes a report whole or not at all, even
    // when the kill comes at this point.
    if (write(reportFd, &counter, sizeof counter) != sizeof counter) _exit(3);
  }
  _exit(0);
}

// Reads one report; false at the end of the pipe.
bool readReport(int fd, std::int32_t& value) {
  char buffer[sizeof value];
  std::size_t got = 0;
  // read() may return fewer bytes than asked for or be interrupted by a signal, so the loop
  // collects until the value is complete. A return of 0 means that no process holds the write end
  // any more.
  while (got < sizeof buffer) {
    ssize_t n = read(fd, buffer + got, sizeof buffer - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    got += static_cast<std::size_t>(n);
  }
  std::memcpy(&value, buffer, sizeof value);
  return true;
}

// Starts `writer` in a child process, lets it report up to `maxWaits` writes, kills it with
// SIGKILL at a random moment (often inside a write) and appends every write it reported to
// `reported`: reports still in the pipe stand for writes that had returned before the kill.
void killWriterMidway(const fs::path& file, void (*writer)(const fs::path&, int), int maxWaits,
                      std::mt19937& random, std::vector<std::int32_t>& reported) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(fds[0]);
    writer(file, fds[1]);
  }
  // The parent has to give up its copy of the write end. While it is open the pipe never reports
  // its end, and the draining loop below would wait forever.
  close(fds[1]);

  // Zero waits kill the child while it opens or creates the store.
  const int waitFor = std::uniform_int_distribution<int>(0, maxWaits)(random);
  std::int32_t value = 0;
  // Each readReport blocks until the child has finished another step, so the number of reports
  // sets how far the child gets before the kill.
  for (int i = 0; i < waitFor && readReport(fds[0], value); ++i)
    reported.push_back(value);
  usleep(std::uniform_int_distribution<useconds_t>(0, 3000)(random));  // lands inside a write
  kill(child, SIGKILL);
  int status = 0;
  // Waiting reaps the child and makes sure it is gone, along with its file locks, before the
  // caller opens the store again.
  ASSERT_EQ(waitpid(child, &status, 0), child);
  while (readReport(fds[0], value))
    reported.push_back(value);
  close(fds[0]);
  // A child that left through one of its _exit calls was not killed, so the round would prove
  // nothing about a kill. Its exit status, 2 or 3 for a failed write or report, is printed to tell
  // why.
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
      << "the writer stopped by itself with status " << status;
}

TEST_F(SqliteStore, EveryReportedWriteSurvivesAKilledProcess) {
  // A new seed in each run varies the moments of the kills. It goes into the trace so that a
  // failure names the seed it happened with.
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  std::vector<std::int32_t> reported;  // over all rounds, since they share the file

  for (int round = 0; round < 8; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    // An ASSERT failing inside the helper only leaves the helper; this wrapper makes it end the
    // test as well.
    ASSERT_NO_FATAL_FAILURE(killWriterMidway(file_, writeUntilKilled, 20, random, reported));

    LogCapture log;
    // Declared inside the loop so that it is closed before the next round forks.
    auto backend = open();
    EXPECT_THAT(log.errors(), IsEmpty());
    // The kill may have come before the first report, and then even a missing counter is correct.
    if (reported.empty()) continue;
    auto counter = backend->read("counter");
    ASSERT_TRUE(counter && std::holds_alternative<std::int32_t>(*counter));
    // Not an equality: the child may have stored a step and been killed before it could report it.
    EXPECT_GE(std::get<std::int32_t>(*counter), reported.back());
    // Goes through the steps of earlier rounds too, so a recovery that dropped older rows would be
    // caught.
    for (std::int32_t step : reported) {
      ASSERT_TRUE(sameValue(backend->read("key_" + std::to_string(step)), std::to_string(step)))
          << "step " << step;
    }
  }
}

// Another connection holding the file's write lock, as a second game in the middle of a write.
class WriteLock {
 public:
  explicit WriteLock(const fs::path& file) {
    // EXPECT instead of ASSERT, because ASSERT contains a return statement that a constructor does
    // not allow.
    EXPECT_EQ(sqlite3_open(file.c_str(), &db_), SQLITE_OK);
    // IMMEDIATE takes the write lock at once. A plain BEGIN would wait for the first write, and
    // the backend under test would find the file unlocked.
    EXPECT_EQ(sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  }
  ~WriteLock() { release(); }
  WriteLock(const WriteLock&) = delete;
  WriteLock& operator=(const WriteLock&) = delete;
  // Writes as the lock's holder and commits, which lets the lock go.
  void commitWith(const std::string& sql) {
    EXPECT_EQ(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    release();
  }
  void release() {
    // Makes a second call do nothing, so the destructor can run after an explicit release() or
    // commitWith().
    if (!db_) return;
    // After commitWith() there is no transaction left to undo; the error this then returns is
    // ignored on purpose.
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db_);
    db_ = nullptr;
  }

 private:
  sqlite3* db_ = nullptr;
};

// What another program reading the file finds under `key` (the type column and the value).
std::optional<std::string> storedRow(const fs::path& file, const std::string& key) {
  sqlite3* db = nullptr;
  std::optional<std::string> row;
  // Read-only, so that looking can neither create the file nor change it. A file that is missing
  // gives nullopt.
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* statement = nullptr;
    // Joins both columns into one string: the int 7 reads as "1:7". If there is no prefs table
    // yet, the prepare fails, the statement stays null and the step yields no row, so the result
    // is nullopt again.
    sqlite3_prepare_v2(db, "SELECT type || ':' || value FROM prefs WHERE key = ?1", -1, &statement,
                       nullptr);
    sqlite3_bind_text(statement, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    if (sqlite3_step(statement) == SQLITE_ROW)
      row = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    sqlite3_finalize(statement);
  }
  // Also runs after a failed open, because SQLite usually hands out a handle even then and it has
  // to be closed.
  sqlite3_close(db);
  return row;
}

// Polls the file until another program sees `expected` under `key`, for at most 20 s.
bool becomesDurable(const fs::path& file, const std::string& key, const std::string& expected) {
  for (int i = 0; i < 400; ++i) {
    if (storedRow(file, key) == expected) return true;
    usleep(50000);
  }
  return false;
}

TEST_F(SqliteStore, AWriteToALockedFileIsKeptReadableAndWrittenOnceTheLockGoes) {
  auto backend = open();
  ASSERT_TRUE(backend->write("level_3_time", 40.0f));
  LogCapture log;
  // Taken after the first write, so the file holds 40 for level_3_time while the newer times have
  // to wait.
  WriteLock lock(file_);

  // Not durable yet: kept, and this run reads the newest value of each key.
  EXPECT_FALSE(backend->write("level_3_time", 31.5f));
  // Replaces the 31.5 that is already waiting for this key; only 30.25 may reach the file once the
  // lock goes.
  EXPECT_FALSE(backend->write("level_3_time", 30.25f));
  EXPECT_FALSE(backend->write("coins", std::int32_t{7}));
  EXPECT_TRUE(sameValue(backend->read("level_3_time"), 30.25f));
  EXPECT_TRUE(sameValue(backend->read("coins"), std::int32_t{7}));
  // A later write of a key that is not waiting still only tries once.
  EXPECT_FALSE(backend->write("music", std::int32_t{2}));
  // A best time with its track waits as one.
  EXPECT_FALSE(backend->writeWithAttachment("level_4_time", 20.0f, "track"));
  EXPECT_TRUE(sameValue(backend->read("level_4_time"), 20.0f));
  EXPECT_EQ(backend->readAttachment("level_4_time"), "track");

  lock.release();
  // Floats are stored as the signed integer of their bits: 30.25f is 0x41F20000, so the row is
  // expected to read "2:1106378752".
  const std::string bits = std::to_string(std::bit_cast<std::int32_t>(30.25f));
  // The test makes no further call on the backend, so the waiting writes have to land by the
  // backend's own retries.
  EXPECT_TRUE(becomesDurable(file_, "level_3_time", "2:" + bits));
  EXPECT_TRUE(becomesDurable(file_, "coins", "1:7"));
  EXPECT_TRUE(becomesDurable(file_, "music", "1:2"));
  EXPECT_TRUE(becomesDurable(file_, "level_4_time",
                             "2:" + std::to_string(std::bit_cast<std::int32_t>(20.0f))));
  // Asked through a second backend, which knows nothing of the first one's memory; the answer can
  // only come from the file.
  EXPECT_EQ(open()->readAttachment("level_4_time"), "track") << "the file has both";
  // Another process's lock is no fault of the file: nothing to report.
  EXPECT_THAT(log.errors(), IsEmpty());
  // With the lock gone and the waiting writes landed, a new write succeeds directly again.
  EXPECT_TRUE(backend->write("level_3_time", 29.0f));
}

// The journals an earlier run left beside the store.
std::vector<fs::path> journalsIn(const fs::path& dir) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.path().filename().string().find(".unsaved-") != std::string::npos)
      found.push_back(entry.path());
  return found;
}

TEST_F(SqliteStore, WritesStillLockedOutAtExitGoToAJournalMergedOnceAtTheNextStart) {
  auto backend = open();
  ASSERT_TRUE(backend->write("level_9_time", 20.0f));
  {
    WriteLock lock(file_);
    // One batch with three different rules. The attachment is given its length of 7 because it
    // contains a zero byte, at which a plain literal would end. The last key carries an escape
    // character that must not reach a terminal raw.
    const PreferenceWrite result[] = {
        {"level_9_time", 12.0f, StoreRule::IfLowerOrNone, std::string("track\0\xff", 7)},
        {"level_9_stars", std::int32_t{3}, StoreRule::IfHigher, std::nullopt},
        {"key\x1b[2J", std::string("text \x7f"), StoreRule::Always, std::nullopt}};
    EXPECT_FALSE(backend->commit(result));
    LogCapture log;
    // Closing is the last chance to write. WriteLock still holds the file, so the values have to
    // go somewhere else, and the message must say where.
    backend.reset();  // gives up after its last try: the lock is still held
    const auto errors = log.errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], HasSubstr("3 value(s)"));
    // The keys are named in another order than in the batch, where the time comes before the
    // stars.
    EXPECT_THAT(errors[0], HasSubstr("\"level_9_stars\", \"level_9_time\""));
    EXPECT_THAT(errors[0], HasSubstr("key\\x1b[2J")) << "a control byte is shown escaped";
    const auto journals = journalsIn(file_.parent_path());
    ASSERT_EQ(journals.size(), 1u);
    EXPECT_THAT(errors[0], HasSubstr("kept in \"" + journals[0].string() + "\""));
    // Meanwhile the lock's holder, another game, stores a time better than the journal's.
    lock.commitWith(
        "UPDATE prefs SET value = " + std::to_string(std::bit_cast<std::int32_t>(10.0f)) +
        " WHERE key = 'level_9_time'");
  }
  const fs::path journal = journalsIn(file_.parent_path()).at(0);
  // Kept so that the very same journal can be put back after it has been merged and removed.
  const std::string journalBytes = readBytes(journal);

  LogCapture log;
  backend = open();
  EXPECT_THAT(log.errors(), IsEmpty());
  // Success is logged but not as an error. The merged time of 12 loses against the 10 now stored,
  // yet all three values count as dealt with.
  EXPECT_TRUE(log.contains("wrote the 3 value(s) an earlier run kept in"));
  EXPECT_THAT(journalsIn(file_.parent_path()), IsEmpty());
  // The journal's writes are compared with what the store holds when they land.
  EXPECT_TRUE(sameValue(backend->read("level_9_time"), 10.0f));
  EXPECT_TRUE(sameValue(backend->read("level_9_stars"), std::int32_t{3}));
  EXPECT_TRUE(sameValue(backend->read("key\x1b[2J"), std::string("text \x7f")));

  // A journal found again (its removal lost in a crash) is not applied twice.
  ASSERT_TRUE(backend->write("key\x1b[2J", std::string("newer")));
  backend.reset();
  // Puts the journal back under its old name with its old contents. The rule for this key is
  // Always, so no comparison of values would stop a second merge: "newer" survives only if the
  // store remembers that this journal was already applied.
  writeBytes(journal, journalBytes);
  backend = open();
  EXPECT_TRUE(sameValue(backend->read("key\x1b[2J"), std::string("newer")));
  EXPECT_THAT(journalsIn(file_.parent_path()), IsEmpty());

  // One that is not a journal is named and left alone.
  backend.reset();
  writeBytes(journal, "{\"format\": 7}");
  // Drops the earlier messages so that the count below covers the bad journal alone.
  log.clear();
  backend = open();
  ASSERT_EQ(log.errors().size(), 1u);
  EXPECT_THAT(log.errors()[0], HasSubstr("it is not a store journal"));
  // The unreadable journal stays in place, so whatever it holds is not lost by the start that
  // could not use it.
  EXPECT_TRUE(fs::exists(journal));
}

TEST_F(SqliteStore, AConditionalWriteIsComparedWithTheValueStoredWhenItLands) {
  // On the file at once, and when a lock held it back and another game wrote meanwhile.
  auto backend = open();
  ASSERT_TRUE(backend->write("best", 30.0f));
  // 35 is not lower than the stored 30, so nothing changes, and still commit returns true: the
  // result says that the write was settled, not that it replaced the value.
  const PreferenceWrite worse{"best", 35.0f, StoreRule::IfLowerOrNone, std::nullopt};
  EXPECT_TRUE(backend->commit(std::span(&worse, 1)));
  EXPECT_TRUE(sameValue(backend->read("best"), 30.0f));
  {
    WriteLock lock(file_);
    const PreferenceWrite better{"best", 25.0f, StoreRule::IfLowerOrNone, std::string("mine")};
    EXPECT_FALSE(backend->commit(std::span(&better, 1)));
    EXPECT_TRUE(sameValue(backend->read("best"), 25.0f)) << "this game reads its own write";
    EXPECT_EQ(backend->readAttachment("best"), "mine");
    // Changes only the value in prefs, as the other game's better time. The 25 that waits with its
    // attachment now has to lose when it is retried.
    lock.commitWith("UPDATE prefs SET value = " +
                    std::to_string(std::bit_cast<std::int32_t>(20.0f)) + " WHERE key = 'best'");
  }
  // While 25 waits, this backend answers with 25; once the retry has compared it with the file, it
  // answers with the stored 20. The loop allows 100 times 20 ms, about 2 seconds, for that.
  const std::string bits20 = std::to_string(std::bit_cast<std::int32_t>(20.0f));
  // The retry lands and finds 20 stored: 25 is not written over it.
  for (int i = 0; i < 100 && backend->read("best") != PreferenceValue{20.0f}; ++i)
    usleep(20000);
  backend.reset();
  EXPECT_EQ(storedRow(file_, "best"), "2:" + bits20);
  // The attachment "mine" belongs to the 25 that was turned down; next to the 20 it would describe
  // another result.
  EXPECT_EQ(open()->readAttachment("best"), std::nullopt) << "no track of another result";
}

TEST_F(SqliteStore, AGroupOfWritesLandsInOneTransaction) {
  PreferenceStore store(open());
  {
    // The group ends with this scope. Its destructor commits the collected writes, which is why
    // the file is checked again right after the closing brace.
    PreferenceStore::Group result(store);
    store.setFloatIfLowerOrNone("level_2_time", 14.5f);
    store.setIntIfHigher("level_2_stars", 2);
    store.setIntIfHigher("level", 3);
    // Reads in the group see its writes; the file has none of them yet.
    EXPECT_EQ(store.getFloat("level_2_time"), 14.5f);
    EXPECT_EQ(store.getInt("level"), 3);
    // Read through a separate connection, so it shows what is committed and not what the store
    // holds for the group.
    EXPECT_EQ(storedRow(file_, "level"), std::nullopt);
  }
  EXPECT_EQ(storedRow(file_, "level"), "1:3");
  EXPECT_EQ(storedRow(file_, "level_2_stars"), "1:2");
  // 2 is not higher than the stored 3, so the value stays.
  store.setIntIfHigher("level", 2);
  EXPECT_EQ(store.getInt("level"), 3);
}

// Child side: opens the store (maybe creating it), writes its own key and closes it (a write
// the other game's lock held back is written by then); exits 0 only when nothing was reported.
[[noreturn]] void openAndWriteOnce(const fs::path& file, int who) {
  // The inner block ends before _exit, which runs no destructors of its own.
  int status = 0;
  {
    LogCapture log;
    auto backend = openSqlitePreferenceBackend(file);
    // The result is not checked: false may just mean that the other player holds the lock, and
    // closing the backend is what settles the write.
    backend->write("player_" + std::to_string(who), std::int32_t{who});
    // Closed while the capture is still active, so that a message logged on closing also counts as
    // a failure.
    backend.reset();
    if (!log.errors().empty()) {
      status = 2;
      std::fprintf(stderr, "player %d: %s\n", who, log.errors().front().c_str());
    }
  }
  _exit(status);
}

TEST_F(SqliteStore, TwoGamesCreatingTheSameNewStoreAtOnceBothKeepTheirRecords) {
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    // Each round uses a folder that does not exist yet, so the children race to create the folder,
    // the file and the tables as well as to write.
    const fs::path file = dir_.path() / ("race" + std::to_string(round)) / "store.sqlite";
    pid_t children[2];
    for (int who = 0; who < 2; ++who) {
      // The parent has no backend open at this point, so no connection is inherited. The child
      // leaves through _exit in openAndWriteOnce and never goes on with the loop.
      children[who] = fork();
      ASSERT_GE(children[who], 0);
      if (children[who] == 0) openAndWriteOnce(file, who + 1);
    }
    for (pid_t child : children) {
      int status = 0;
      ASSERT_EQ(waitpid(child, &status, 0), child);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    }
    // Neither child may mistake the other's half-made store for a damaged one and move it away,
    // which would take a record with it.
    EXPECT_THAT(asideFiles(file.parent_path()), IsEmpty());
    EXPECT_EQ(storedRow(file, "player_1"), "1:1");
    EXPECT_EQ(storedRow(file, "player_2"), "1:2");
  }
}

// The data a writer attaches to its step-th value: large enough that a kill often lands inside
// the transaction, and different for every step.
std::string attachmentFor(std::int32_t step) {
  // 48 KiB filled with one letter. The letters repeat every 26 steps, so the step number is copied
  // over the first bytes: steps 1 and 27 both use 'b' and still differ.
  std::string data(48 * 1024, static_cast<char>('a' + step % 26));
  std::memcpy(data.data(), &step, sizeof step);
  return data;
}

TEST_F(SqliteStore, AttachmentsGoWithTheirValueAndAPlainWriteHidesThem) {
  struct Backend {
    const char* name;
    std::function<std::unique_ptr<PreferenceBackend>()> open;
  };
  // The same checks run on both backends, because the one in memory stands in when a file cannot
  // be used and has to behave alike. The first lambda captures the fixture, which is why the field
  // is a std::function.
  const Backend backends[] = {{"sqlite", [this] { return open(); }},
                              {"memory", [] { return makeMemoryPreferenceBackend(); }}};
  for (const Backend& b : backends) {
    SCOPED_TRACE(b.name);
    auto backend = b.open();
    EXPECT_EQ(backend->readAttachment("best"), std::nullopt);
    ASSERT_TRUE(backend->writeWithAttachment("best", 12.5f, "track A"));
    EXPECT_TRUE(sameValue(backend->read("best"), 12.5f));
    EXPECT_EQ(backend->readAttachment("best"), "track A");
    // Length 3 keeps the byte after the zero; data cut off at the zero would come back as "B".
    ASSERT_TRUE(backend->writeWithAttachment("best", 11.0f, std::string("B\0b", 3)));
    EXPECT_EQ(backend->readAttachment("best"), std::string("B\0b", 3)) << "binary data round trips";
    ASSERT_TRUE(backend->writeWithAttachment("empty", 1, ""));
    EXPECT_EQ(backend->readAttachment("empty"), "") << "empty data is not no data";
    // A value written without its attachment leaves none that could disagree with it.
    ASSERT_TRUE(backend->write("best", 10.0f));
    EXPECT_EQ(backend->readAttachment("best"), std::nullopt);
    EXPECT_EQ(backend->readAttachment("other"), std::nullopt);
  }
  // The file keeps them, and a store made before attachments existed gains its table.
  auto reopened = open();
  EXPECT_EQ(reopened->readAttachment("empty"), "");
  // Closed before the table is dropped, so the next open finds a store that simply has no
  // attachments table.
  reopened.reset();
  runSql(file_, "DROP TABLE attachments");
  LogCapture log;
  auto older = open();
  EXPECT_THAT(log.errors(), IsEmpty());
  // Adding the table must leave the values that are already there untouched.
  EXPECT_TRUE(sameValue(older->read("best"), 10.0f));
  ASSERT_TRUE(older->writeWithAttachment("best", 9.0f, "track C"));
  EXPECT_EQ(older->readAttachment("best"), "track C");
}

TEST_F(SqliteStore, AnAttachmentSourceWiredToAKeyGoesWithEveryWriteOfIt) {
  PreferenceStore store(open());
  std::string track = "first";
  // The source is called when a write happens, not now. It refers to `track` by reference, so the
  // change further down is seen by the second write.
  store.setAttachmentSource("level_1_time", [&track] { return track; });
  store.setFloat("level_1_time", 8.0f);
  EXPECT_EQ(store.getAttachment("level_1_time"), "first");
  track = "second";
  store.setFloat("level_1_time", 7.0f);
  EXPECT_EQ(store.getAttachment("level_1_time"), "second");
  store.setInt("other", 1);
  EXPECT_EQ(store.getAttachment("other"), std::nullopt);
  // An empty function removes the source. The next write goes out without an attachment, and the
  // one from before must not show up beside the new value.
  store.setAttachmentSource("level_1_time", {});
  store.setFloat("level_1_time", 6.0f);
  EXPECT_EQ(store.getAttachment("level_1_time"), std::nullopt);
  EXPECT_EQ(store.getFloat("level_1_time"), 6.0f);
}

// Child side: stores its step number as the value with that step's attachment until killed,
// and reports each step once the write has returned.
[[noreturn]] void attachUntilKilled(const fs::path& file, int reportFd) {
  auto backend = openSqlitePreferenceBackend(file);
  std::int32_t step = 0;
  // Continues from the stored step, so that the numbers keep rising over the rounds, which all use
  // the same file.
  if (auto stored = backend->read("best")) step = std::get<std::int32_t>(*stored);
  for (int i = 0; i < 100000; ++i) {
    ++step;
    // Value and attachment go in with one call. The attachment is rebuilt from the step alone, so
    // the parent can work out what it must be from the value it finds.
    if (!backend->writeWithAttachment("best", step, attachmentFor(step))) _exit(2);
    if (write(reportFd, &step, sizeof step) != sizeof step) _exit(3);
  }
  _exit(0);
}

TEST_F(SqliteStore, AKilledWriterNeverLeavesAnAttachmentDisagreeingWithItsValue) {
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  // Kept over the rounds because the file is. A round killed before its first report must still
  // find at least the last step an earlier round reported.
  std::int32_t lastReported = 0;
  for (int round = 0; round < 8; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    std::vector<std::int32_t> reported;
    ASSERT_NO_FATAL_FAILURE(killWriterMidway(file_, attachUntilKilled, 10, random, reported));
    if (!reported.empty()) lastReported = reported.back();

    LogCapture log;
    auto backend = open();
    EXPECT_THAT(log.errors(), IsEmpty());
    auto stored = backend->read("best");
    // An empty store is right only while no step has been reported, and then there must be no
    // attachment without a value either.
    if (!stored) {
      EXPECT_EQ(lastReported, 0) << "a reported write was lost";
      EXPECT_EQ(backend->readAttachment("best"), std::nullopt);
      continue;
    }
    const std::int32_t step = std::get<std::int32_t>(*stored);
    EXPECT_GE(step, lastReported);
    // The attachment has to be that of the stored step itself, which may be later than the last
    // one reported.
    EXPECT_EQ(backend->readAttachment("best"), attachmentFor(step));
    // Closes the backend so that the query below looks at the file through the only open
    // connection.
    backend.reset();
    // In the file itself, the attachment's copy of the value is the value.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file_.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* q = nullptr;
    // The attachments table repeats the type and value its data was written with. Only "best" ever
    // gets an attachment here, so one matching row is the expected count and 0 means that the two
    // tables disagree.
    ASSERT_EQ(sqlite3_prepare_v2(db,
                                 "SELECT count(*) FROM attachments a JOIN prefs p USING(key)"
                                 " WHERE p.type = a.type AND p.value IS a.value",
                                 -1, &q, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(q), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(q, 0), 1);
    sqlite3_finalize(q);
    sqlite3_close(db);
  }
}

// Sets a variable for the life of the object, or removes it when `value` is null, and then puts
// back what was there. Only the pointer to the name is kept, so the name must outlive the object;
// string literals do.
class EnvironmentVariable {
 public:
  EnvironmentVariable(const char* name, const char* value) : name_(name) {
    // Copied into a string before the change below, because the pointer getenv returns may no
    // longer be valid after setenv or unsetenv.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~EnvironmentVariable() {
    // An empty old_ means the variable was not set at all, which is not the same as set to "", so
    // it is removed and not set to an empty text.
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }
  EnvironmentVariable(const EnvironmentVariable&) = delete;
  EnvironmentVariable& operator=(const EnvironmentVariable&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(DefaultPreferenceStorePath, PrefersAnAbsoluteXdgDataHomeThenHomeThenTheWorkingFolder) {
  struct Case {
    const char* dataHome;
    const char* home;
    const char* expected;
  };
  // A relative or empty XDG_DATA_HOME counts as not set and gives way to HOME. An empty HOME is
  // passed over in the same way, which leaves the file in the working folder.
  const Case cases[] = {
      {"/data", "/home/p", "/data/parking/store.sqlite"},
      {"relative/data", "/home/p", "/home/p/.local/share/parking/store.sqlite"},
      {"", "/home/p", "/home/p/.local/share/parking/store.sqlite"},
      {nullptr, "/home/p", "/home/p/.local/share/parking/store.sqlite"},
      {"relative/data", nullptr, "./parking-store.sqlite"},
      {nullptr, "", "./parking-store.sqlite"},
  };
  for (const Case& c : cases) {
    // Both objects live for one iteration, so the real environment is back before the next case
    // sets its own values.
    EnvironmentVariable dataHome("XDG_DATA_HOME", c.dataHome);
    EnvironmentVariable home("HOME", c.home);
    EXPECT_EQ(defaultPreferenceStorePath(), fs::path(c.expected))
        << (c.dataHome ? c.dataHome : "(unset)") << ", " << (c.home ? c.home : "(unset)");
  }
}
}  // namespace
