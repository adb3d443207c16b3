#pragma once
// Limits on JSON read from outside (scene files, prefabs, input-script arguments): how deep values
// may nest, and how much of a value a message shows. No real scene comes near the depth limit;
// it keeps every recursive walk of a value (copies, checks, messages) far from the stack's end.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

inline constexpr int kMaxJsonDepth = 256;

// Empty when no value in `text` nests deeper than `maxDepth` arrays and objects; otherwise the
// JSON pointer of the first value that does ("/objects/0/children/0/..."). Text that is not JSON
// passes unless its brackets alone nest too deep before the syntax error.
std::optional<std::string> pointerBeyondDepth(std::string_view text, int maxDepth = kMaxJsonDepth);

// Where and why `text` is not JSON that the reader holds, as ":LINE:COLUMN: syntax error: WHAT"
// or ":LINE:COLUMN: number out of range: WHAT" (a number such as 1e309), to follow a file's name;
// ": syntax error" when the reader gives no place.
std::string whereJsonFails(std::string_view text);

// A value as JSON text cut to about `limit` characters ("..." marks the cut). Never throws,
// and costs no more than the part it shows, however large the value is.
std::string describeJson(const nlohmann::json& value, std::size_t limit = 60);

// Dumps a value (of either key order) for output; text that is not valid UTF-8 is replaced,
// never thrown at.
template <class JsonValue>
std::string dumpJsonForOutput(const JsonValue& value) {
  return value.dump(-1, ' ', false, JsonValue::error_handler_t::replace);
}
