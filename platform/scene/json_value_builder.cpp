/*
 * Turns JSON text into an nlohmann value through rapidjson's event parser. jsonFromText wires the
 * parts together: the reader calls BuilderEvents, which counts depth and forwards to
 * JsonValueBuilder, which puts each value into the innermost open container. A false from a
 * handler stops the parse and fails the whole read. begin must come before the events, and take
 * after complete returns true.
 */
#include "platform/scene/json_value_builder.hpp"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace {

// rapidjson's events handed to a builder.
struct BuilderEvents : NumbersAsText {
  JsonValueBuilder& to;
  int maxDepth;
  int depth = 0;
  rapidjson::InsituStringStream* stream = nullptr;
  bool Null() { return to.null(); }
  bool Bool(bool b) { return to.boolean(b); }
  bool RawNumber(const char* text, rapidjson::SizeType length, bool) {
    return to.number({text, length});
  }
  bool String(const char* text, rapidjson::SizeType length, bool) {
    return to.string({text, length});
  }
  bool Key(const char* text, rapidjson::SizeType length, bool) { return to.key({text, length}); }
  // rapidjson calls these before it reads (recursively) what the value holds: refusing here
  // keeps the parse's own recursion within the limit.
  bool StartObject() { return ++depth <= maxDepth && to.startObject(); }
  bool EndObject(rapidjson::SizeType) {
    --depth;
    return to.end();
  }
  bool StartArray() { return ++depth <= maxDepth && to.startArray(); }
  bool EndArray(rapidjson::SizeType) {
    --depth;
    return to.end();
  }
};

}  // namespace

bool nlohmannTakesString(std::string_view decoded) {
  for (std::size_t i = decoded.find('\xED'); i != std::string_view::npos;
       i = decoded.find('\xED', i + 1))
    if (i + 1 < decoded.size() && static_cast<unsigned char>(decoded[i + 1]) >= 0xA0) return false;
  return true;
}

bool jsonFromText(std::string_view text, nlohmann::json& out, int maxDepth) {
  JsonValueBuilder builder;
  builder.begin();
  BuilderEvents events{{}, builder, maxDepth};
  // out is touched only after success, so on false the caller's value is unchanged.
  if (!readJsonText(text, events) || !builder.complete()) return false;
  out = builder.take();
  return true;
}

bool jsonNumberFromText(std::string_view text, nlohmann::json& out) {
  const char* first = text.data();
  const char* last = first + text.size();
  // The type follows the spelling: "-5" becomes int64, "5" uint64, "5.0" and "5e0" double.
  const bool integer = text.find_first_of(".eE") == std::string_view::npos;
  if (integer && !text.empty() && text[0] == '-') {
    std::int64_t v = 0;
    const auto r = std::from_chars(first, last, v);
    if (r.ec != std::errc() || r.ptr != last) return false;
    out = v;
  } else if (integer) {
    std::uint64_t v = 0;
    const auto r = std::from_chars(first, last, v);
    if (r.ec != std::errc() || r.ptr != last) return false;
    out = v;
  } else {
    double v = 0;
    const auto r = std::from_chars(first, last, v);
    if (r.ec != std::errc() || r.ptr != last || !std::isfinite(v)) return false;
    out = v;
  }
  return true;
}

void JsonValueBuilder::begin() {
  root_ = nullptr;
  open_.clear();
  building_ = true;
  complete_ = false;
}

nlohmann::json JsonValueBuilder::take() {
  building_ = false;
  return std::move(root_);
}

// Stores value in the innermost open container, or as the root, and returns where it now lives.
// Those addresses stay good in open_: an array can grow, and so move its elements, only while it
// is itself the innermost, when no pointer to one of its elements is open.
nlohmann::json* JsonValueBuilder::place(nlohmann::json value) {
  if (open_.empty()) {
    root_ = std::move(value);
    return &root_;
  }
  nlohmann::json& into = *open_.back();
  if (into.is_array()) {
    auto& elements = into.get_ref<nlohmann::json::array_t&>();
    elements.push_back(std::move(value));
    return &elements.back();
  }
  // A repeated key keeps its last value, as in nlohmann's parser.
  nlohmann::json& member = into.get_ref<nlohmann::json::object_t&>()[key_];
  member = std::move(value);
  return &member;
}

bool JsonValueBuilder::null() {
  place(nullptr);
  // Inside a container this stays false; a lone scalar is complete at once.
  complete_ = open_.empty();
  return true;
}

bool JsonValueBuilder::boolean(bool b) {
  place(b);
  complete_ = open_.empty();
  return true;
}

bool JsonValueBuilder::number(std::string_view text) {
  nlohmann::json n;
  if (!jsonNumberFromText(text, n)) return false;
  place(std::move(n));
  complete_ = open_.empty();
  return true;
}

bool JsonValueBuilder::string(std::string_view text) {
  if (!nlohmannTakesString(text)) return false;
  place(std::string(text));
  complete_ = open_.empty();
  return true;
}

bool JsonValueBuilder::key(std::string_view text) {
  if (!nlohmannTakesString(text)) return false;
  // Kept until the member's value is placed; the keys of a nested object may then overwrite it.
  key_.assign(text);
  return true;
}

bool JsonValueBuilder::startObject() {
  open_.push_back(place(nlohmann::json::object()));
  return true;
}

bool JsonValueBuilder::startArray() {
  nlohmann::json* array = place(nlohmann::json::array());
  // Most arrays of a scene are short (positions, sizes, colours): room for them at once.
  array->get_ref<nlohmann::json::array_t&>().reserve(4);
  open_.push_back(array);
  return true;
}

// Serves objects and arrays alike, since open_ holds both; emptying it means the root has closed.
bool JsonValueBuilder::end() {
  open_.pop_back();
  complete_ = open_.empty();
  return true;
}
