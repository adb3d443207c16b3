/*
 * Saves writes the store could not take as a JSON file beside it, and lists and reads such files
 * back at a later start. Saving encodes each write, flushes the text under a temporary name,
 * renames it to its final name and then flushes the folder, so a journal gets its final name only
 * once its content is on disk. Loading runs the same encoding backwards and refuses the whole
 * journal if one write does not decode. Errors come back as text for the caller to log; nothing
 * here deletes a finished journal.
 */
#include "backends/sqlite/store_journal.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>

#include <nlohmann/json.hpp>

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {
constexpr std::string_view kSuffix = ".unsaved-";
// Loading demands exactly this text, so changing it makes journals already on disk unreadable to
// the new build.
constexpr std::string_view kFormat = "parking store journal 1";
// A journal holds a few records; anything larger is not one of ours.
constexpr std::uintmax_t kMaxJournalBytes = 4u << 20;

// Keys, texts and attachments are the game's bytes, not always UTF-8: kept as hex, exactly.
std::string hex(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  // The unsigned type matters: a byte of 0x80 or more held in a signed char would shift to a
  // negative index.
  for (unsigned char c : bytes) {
    out += kDigits[c >> 4];
    out += kDigits[c & 15];
  }
  return out;
}

// Strict inverse of hex: an odd length, an uppercase digit or a value that is not a string gives
// nullopt. For example "4a" becomes 4 * 16 + 10 = 74, the letter J.
std::optional<std::string> unhex(const Json& value) {
  if (!value.is_string()) return std::nullopt;
  const std::string& text = value.get_ref<const std::string&>();
  if (text.size() % 2) return std::nullopt;
  const auto digit = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  };
  std::string out;
  for (std::size_t i = 0; i < text.size(); i += 2) {
    const int high = digit(text[i]), low = digit(text[i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    out += static_cast<char>(high * 16 + low);
  }
  return out;
}

// The value's type is carried by which of "int", "float_bits" or "string" is present, and decode
// picks the type by the same names. Hex also keeps dump() from throwing on bytes that are not
// UTF-8.
Json encode(const PreferenceWrite& w) {
  Json out = {{"key", hex(w.key)}, {"rule", std::string(ruleName(w.rule))}};
  if (const auto* number = std::get_if<std::int32_t>(&w.value)) {
    out["int"] = *number;
  } else if (const auto* real = std::get_if<float>(&w.value)) {
    // For example 1.0f is stored as 1065353216 (0x3f800000).
    out["float_bits"] = std::bit_cast<std::uint32_t>(*real);  // exact, NaN included
  } else {
    out["string"] = hex(std::get<std::string>(w.value));
  }
  if (w.attachment) out["attachment"] = hex(*w.attachment);
  return out;
}

// Checks each member's presence and type before using it, because operator[] on a const Json needs
// the key to exist and get_ref throws on another type.
std::optional<PreferenceWrite> decode(const Json& in) {
  if (!in.is_object()) return std::nullopt;
  PreferenceWrite w;
  auto key = in.contains("key") ? unhex(in["key"]) : std::nullopt;
  auto rule = in.contains("rule") && in["rule"].is_string()
                  ? ruleNamed(in["rule"].get_ref<const std::string&>())
                  : std::nullopt;
  if (!key || !rule) return std::nullopt;
  w.key = *key;
  w.rule = *rule;
  if (in.contains("int") && in["int"].is_number_integer()) {
    const auto number = in["int"].get<std::int64_t>();
    if (number < INT32_MIN || number > INT32_MAX) return std::nullopt;
    w.value = static_cast<std::int32_t>(number);
  } else if (in.contains("float_bits") && in["float_bits"].is_number_unsigned()) {
    const auto bits = in["float_bits"].get<std::uint64_t>();
    // Checked before narrowing, which would otherwise drop the high bits and give a different
    // float.
    if (bits > UINT32_MAX) return std::nullopt;
    w.value = std::bit_cast<float>(static_cast<std::uint32_t>(bits));
  } else if (auto text = in.contains("string") ? unhex(in["string"]) : std::nullopt) {
    w.value = *text;
  } else {
    return std::nullopt;
  }
  // A missing attachment is normal, but one that does not decode refuses the write instead of
  // silently dropping the data.
  if (in.contains("attachment")) {
    auto data = unhex(in["attachment"]);
    if (!data) return std::nullopt;
    w.attachment = std::move(*data);
  }
  return w;
}

std::string errnoText() {
  return std::error_code(errno, std::generic_category()).message();
}

// Writes `text` to `file` and flushes it to the disk.
std::optional<std::string> writeDurably(const fs::path& file, const std::string& text) {
  // O_EXCL makes the call fail on an existing file instead of writing into it.
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return "creating " + file.string() + " failed: " + errnoText();
  std::size_t done = 0;
  // write may take only part of the text, so each round goes on from the bytes already taken; a
  // signal's interruption is simply tried again.
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // The text is taken before close, which may overwrite errno.
      const std::string why = errnoText();
      ::close(fd);
      return "writing " + file.string() + " failed: " + why;
    }
    done += static_cast<std::size_t>(n);
  }
  const bool synced = ::fsync(fd) == 0;
  const std::string why = synced ? "" : errnoText();
  ::close(fd);
  if (!synced) return "flushing " + file.string() + " failed: " + why;
  return std::nullopt;
}

// Flushing a file does not cover its name in the folder, so without this a power cut could undo
// the rename. It is best effort: a failure goes unreported, since the journal is already in place.
void syncFolder(const fs::path& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Gives time, process id and counter, such as "1700000000000000000-4242-0". The last two keep
// names apart when two processes, or two calls in one process, read the same clock value.
std::string uniqueStamp() {
  static std::atomic<unsigned> counter{0};
  const auto now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count();
  return std::to_string(now) + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
}
}  // namespace

std::variant<fs::path, std::string> saveStoreJournal(const fs::path& store,
                                                     const std::vector<PreferenceWrite>& writes) {
  Json list = Json::array();
  for (const PreferenceWrite& w : writes)
    list.push_back(encode(w));
  const std::string text =
      Json{{"format", std::string(kFormat)}, {"writes", std::move(list)}}.dump() + "\n";
  const fs::path journal = fs::path(store.native() + std::string(kSuffix) + uniqueStamp());
  // The temporary name does not match the journals' pattern, so a half-written one is never read.
  const fs::path partial = fs::path(journal.native() + ".partial");
  if (auto failure = writeDurably(partial, text)) {
    std::error_code ec;
    fs::remove(partial, ec);
    return *failure;
  }
  std::error_code ec;
  // Both names are in one folder, so the rename replaces no content and a reader sees either no
  // journal or a complete one.
  fs::rename(partial, journal, ec);
  if (ec) {
    fs::remove(partial, ec);
    return "renaming " + partial.string() + " failed: " + ec.message();
  }
  syncFolder(store.parent_path());
  return journal;
}

// mergeJournals applies the files in the order returned here. A folder that cannot be read ends
// the loop without an exception, leaving whatever was found so far.
std::vector<fs::path> storeJournalsBeside(const fs::path& store) {
  std::vector<std::pair<std::string, fs::path>> found;
  const fs::path folder = store.has_parent_path() ? store.parent_path() : fs::path(".");
  const std::string prefix = store.filename().string() + std::string(kSuffix);
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // rfind from position 0 matches only at the start of the name, so it is a prefix test.
    if (name.rfind(prefix, 0) != 0 || name.ends_with(".partial")) continue;
    found.emplace_back(name.substr(prefix.size()),
                       store.has_parent_path() ? it->path() : fs::path(name));
  }
  // The stamp starts with the time in nanoseconds: ordered by length, then text, it is in time
  // order.
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
    return a.first.size() != b.first.size() ? a.first.size() < b.first.size() : a.first < b.first;
  });
  std::vector<fs::path> out;
  for (auto& [stamp, path] : found)
    out.push_back(std::move(path));
  return out;
}

std::variant<StoreJournal, std::string> loadStoreJournal(const fs::path& journal) {
  std::error_code ec;
  if (!fs::is_regular_file(journal, ec)) return std::string("it is not a regular file");
  // When the size cannot be read, file_size returns the largest possible value, so that case is
  // refused here too.
  if (fs::file_size(journal, ec) > kMaxJournalBytes) return std::string("it is too large");
  std::ifstream in(journal, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  if (!in && !in.eof()) return std::string("it could not be read");
  // With exceptions off, bad JSON yields a discarded value, which is not an object and so fails
  // the next check.
  const Json json = Json::parse(text.str(), nullptr, false);
  if (!json.is_object() || !json.contains("format") || json["format"] != std::string(kFormat) ||
      !json.contains("writes") || !json["writes"].is_array())
    return std::string("it is not a store journal");
  StoreJournal out{journal, {}};
  for (std::size_t i = 0; i < json["writes"].size(); ++i) {
    auto w = decode(json["writes"][i]);
    if (!w) return "its write " + std::to_string(i) + " is damaged";
    out.writes.push_back(std::move(*w));
  }
  return out;
}
