#include "backends/sqlite/preference_rows.hpp"

#include <bit>
#include <cstdint>
#include <limits>
#include <string>

namespace {
// The values of the type column; they are part of the file format.
enum StoredType : std::int64_t { kStoredInt = 1, kStoredFloat = 2, kStoredString = 3 };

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

std::optional<std::int32_t> columnInt32(sqlite3_stmt* statement, int column) {
  if (sqlite3_column_type(statement, column) != SQLITE_INTEGER) return std::nullopt;
  std::int64_t value = sqlite3_column_int64(statement, column);
  if (value < std::numeric_limits<std::int32_t>::min() ||
      value > std::numeric_limits<std::int32_t>::max())
    return std::nullopt;
  return static_cast<std::int32_t>(value);
}
}  // namespace

int bindPreferenceKey(sqlite3_stmt* statement, std::string_view key) {
  return bindText(statement, 1, key);
}

int bindPreferenceRow(sqlite3_stmt* upsert, std::string_view key, const PreferenceValue& value) {
  int rc = bindText(upsert, 1, key);
  if (rc != SQLITE_OK) return rc;
  if (const auto* number = std::get_if<std::int32_t>(&value)) {
    rc = sqlite3_bind_int64(upsert, 2, kStoredInt);
    return rc == SQLITE_OK ? sqlite3_bind_int64(upsert, 3, *number) : rc;
  }
  if (const auto* real = std::get_if<float>(&value)) {
    rc = sqlite3_bind_int64(upsert, 2, kStoredFloat);
    return rc == SQLITE_OK ? sqlite3_bind_int64(upsert, 3, floatBits(*real)) : rc;
  }
  rc = sqlite3_bind_int64(upsert, 2, kStoredString);
  return rc == SQLITE_OK ? bindText(upsert, 3, std::get<std::string>(value)) : rc;
}

int bindAttachmentRow(sqlite3_stmt* upsert, std::string_view key, const PreferenceValue& value,
                      std::string_view data) {
  int rc = bindPreferenceRow(upsert, key, value);
  // A null pointer would bind SQL NULL; empty data stays an empty blob.
  if (rc == SQLITE_OK)
    rc =
        sqlite3_bind_blob64(upsert, 4, data.empty() ? "" : data.data(), data.size(), SQLITE_STATIC);
  return rc;
}

std::optional<PreferenceValue> decodePreferenceRow(sqlite3_stmt* statement) {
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
