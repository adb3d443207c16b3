/*
 * Checks JSON text for excessive depth, locates where it fails to parse and shortens values for
 * messages. The two checks on text use parser callbacks that build no value: one tracks the path
 * of open objects and arrays, the other waits for the error. Shortening walks a value already
 * built and stops once the limit is passed.
 */
#include "platform/scene/json_limits.hpp"

#include <algorithm>
#include <vector>

namespace {

using Json = nlohmann::json;

// True as soon as the brackets of `text` (outside strings) nest deeper than `maxDepth`.
bool bracketsNestDeeper(std::string_view text, int maxDepth) {
  int depth = 0;
  bool inString = false;
  bool escaped = false;
  for (const char c : text) {
    if (inString) {
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > maxDepth) return true;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return false;
}

// One pass over the characters keeps the added tildes from being escaped again: "a/b~c" becomes
// "a~1b~0c".
std::string escapePointerToken(const std::string& key) {
  std::string out;
  for (const char c : key) {
    if (c == '~')
      out += "~0";
    else if (c == '/')
      out += "~1";
    else
      out += c;
  }
  return out;
}

// Follows the parse with a path of keys and indices and stops at the first value too deep.
class DepthFinder {
 public:
  explicit DepthFinder(int maxDepth) : max_depth_(maxDepth) {}

  std::optional<std::string> found;

  bool null() { return value(); }
  bool boolean(bool) { return value(); }
  bool number_integer(Json::number_integer_t) { return value(); }
  bool number_unsigned(Json::number_unsigned_t) { return value(); }
  bool number_float(Json::number_float_t, const std::string&) { return value(); }
  bool string(std::string&) { return value(); }
  bool binary(Json::binary_t&) { return value(); }
  bool start_object(std::size_t) { return open(false); }
  bool start_array(std::size_t) { return open(true); }
  bool key(std::string& k) {
    frames_.back().key = k;
    return true;
  }
  bool end_object() { return close(); }
  bool end_array() { return close(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) {
    return false;
  }

 private:
  struct Frame {
    bool array = false;
    std::size_t index = 0;
    std::string key;
  };

  bool open(bool array) {
    // The open frames are the containers around the new one. With a limit of 2, [[1,[2]]] is
    // refused at its third bracket with the pointer "/0/1".
    if (static_cast<int>(frames_.size()) >= max_depth_) {
      std::string pointer;
      for (const Frame& f : frames_)
        pointer += "/" + (f.array ? std::to_string(f.index) : escapePointerToken(f.key));
      found = pointer;
      return false;
    }
    frames_.push_back({array, 0, {}});
    return true;
  }
  bool close() {
    frames_.pop_back();
    // A finished container is itself a value of its parent, so the parent's index moves on.
    return value();
  }
  // A value of the innermost array ended: the next one has the next index.
  bool value() {
    if (!frames_.empty() && frames_.back().array) ++frames_.back().index;
    return true;
  }

  int max_depth_;
  std::vector<Frame> frames_;
};

// Appends a string value's JSON text, cut to what is left of the budget.
void appendString(const std::string& text, std::size_t budget, std::string& out) {
  // The budget counts bytes of the text, without the quotes and escapes that dump adds. The cut
  // may split a UTF-8 character, which dump must replace because it would throw by default.
  const bool cut = text.size() > budget;
  const Json piece = cut ? text.substr(0, budget) : text;
  out += piece.dump(-1, ' ', false, Json::error_handler_t::replace);
}

void describeInto(const Json& j, std::size_t limit, std::string& out) {
  // Passing the limit ends the walk, and the overrun is what tells describeJson to cut; the test
  // also keeps the subtraction below from wrapping.
  if (out.size() > limit) return;
  const std::size_t left = limit - out.size();
  if (j.is_string()) {
    appendString(j.get_ref<const std::string&>(), left, out);
  } else if (j.is_object()) {
    out += '{';
    bool first = true;
    for (auto it = j.begin(); it != j.end() && out.size() <= limit; ++it) {
      if (!first) out += ',';
      first = false;
      // The comma may have taken out past the limit; min then gives a budget of 0 instead of a
      // wrapped size.
      appendString(it.key(), limit - std::min(limit, out.size()), out);
      out += ':';
      describeInto(it.value(), limit, out);
    }
    out += '}';
  } else if (j.is_array()) {
    out += '[';
    bool first = true;
    for (auto it = j.begin(); it != j.end() && out.size() <= limit; ++it) {
      if (!first) out += ',';
      first = false;
      describeInto(*it, limit, out);
    }
    out += ']';
  } else {
    out += j.dump(-1, ' ', false, Json::error_handler_t::replace);
  }
}

}  // namespace

std::optional<std::string> pointerBeyondDepth(std::string_view text, int maxDepth) {
  // The cheap scan spares text with shallow brackets the parse, which is needed only to build the
  // pointer.
  if (!bracketsNestDeeper(text, maxDepth)) return std::nullopt;
  DepthFinder finder(maxDepth);
  // The result is false for a syntax error as well as for depth; found tells them apart.
  Json::sax_parse(text.begin(), text.end(), &finder, nlohmann::detail::input_format_t::json, false);
  return finder.found;
}

std::string describeJson(const nlohmann::json& value, std::size_t limit) {
  std::string out;
  describeInto(value, limit, out);
  // With a limit of 60, 57 characters and the dots remain; a limit of 3 or less leaves only the
  // dots.
  if (out.size() > limit) out = out.substr(0, limit > 3 ? limit - 3 : 0) + "...";
  return out;
}

namespace {
// Accepts every value and keeps where and why the text goes wrong: a syntax error, or a number
// beyond what the reader holds, which it reports through the same call.
struct ErrorFinder {
  std::size_t at = 0;
  std::string what;
  bool null() { return true; }
  bool boolean(bool) { return true; }
  bool number_integer(Json::number_integer_t) { return true; }
  bool number_unsigned(Json::number_unsigned_t) { return true; }
  bool number_float(Json::number_float_t, const std::string&) { return true; }
  bool string(std::string&) { return true; }
  bool binary(Json::binary_t&) { return true; }
  bool start_object(std::size_t) { return true; }
  bool end_object() { return true; }
  bool start_array(std::size_t) { return true; }
  bool end_array() { return true; }
  bool key(std::string&) { return true; }
  bool parse_error(std::size_t position, const std::string& token,
                   const nlohmann::detail::exception& e) {
    // Counted from 1. An overflowing "1e309" with position 6 gives 6 - 5 + 1 = 2, the place of its
    // first digit.
    at = position;
    what = e.what();
    // A number out of range is named where it starts; a syntax error where reading stopped.
    if (e.id == 406 && token.size() < position) at = position - token.size() + 1;
    return false;
  }
};
}  // namespace

// Meant for text whose parse already failed; good text also yields ": syntax error".
std::string whereJsonFails(std::string_view text) {
  ErrorFinder finder;
  Json::sax_parse(text, &finder);
  if (finder.what.empty()) return ": syntax error";
  std::size_t line = 1, column = 1;
  // Covers the characters before the failing one, held to the text's length. For an open brace, a
  // newline, two spaces and an x that fails at 5, four are walked and the place is 2:3.
  const std::size_t end = std::min<std::size_t>(finder.at > 0 ? finder.at - 1 : 0, text.size());
  for (std::size_t i = 0; i < end; ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  std::string what = finder.what;
  if (const auto bracket = what.find("] "); what.starts_with("[") && bracket != std::string::npos)
    what = what.substr(bracket + 2);  // the reader's exception id
  // Tested after the id is removed, because it looks at the front of the message.
  const bool overflow = what.starts_with("number overflow");
  const auto colon = what.rfind(": ");
  if (!overflow && colon != std::string::npos) what = what.substr(colon + 2);
  return ":" + std::to_string(line) + ":" + std::to_string(column) +
         (overflow ? ": number out of range: " : ": syntax error: ") + what;
}
