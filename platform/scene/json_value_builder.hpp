#pragma once
// Builds nlohmann values from the events of rapidjson's SAX parser (the scene loader's quick
// path): the values nlohmann's own parser would build from the same text. Numbers arrive as their
// text and are converted as nlohmann converts them: integers to int64 (negative) or uint64,
// everything else to double. A number that would not convert exactly so (out of range) fails the
// build; the caller then leaves the text to nlohmann.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#if defined(__SSE2__) && !defined(RAPIDJSON_SSE2)
#define RAPIDJSON_SSE2  // strings and white space are scanned 16 bytes at a time
#endif
#include <rapidjson/reader.h>
#include <nlohmann/json.hpp>

#include "platform/scene/json_limits.hpp"

// Runs rapidjson's SAX parser over the whole of `text` into `handler`, which is given the stream
// (for offsets). Strings' UTF-8 is checked as nlohmann checks it (a text of ASCII bytes only has
// nothing to check); numbers are handed over as text (see JsonValueBuilder::number).
template <class Handler>
bool readJsonText(std::string_view text, Handler& handler) {
  // Read in place: strings are decoded over a copy of the text instead of being copied out.
  // rapidjson's SSE2 scans read whole aligned 16-byte blocks and stop at the block that holds the
  // closing zero byte, which may reach up to 15 bytes past it: the copy owns 16 bytes more than
  // the text, so no read leaves its allocation.
  std::string copy;
  copy.reserve(text.size() + 16);
  copy.assign(text);
  rapidjson::InsituStringStream stream(copy.data());
  handler.stream = &stream;
  rapidjson::Reader reader;
  const bool ascii = std::all_of(text.begin(), text.end(),
                                 [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  constexpr unsigned kFlags = rapidjson::kParseInsituFlag | rapidjson::kParseNumbersAsStringsFlag;
  const bool read =
      ascii ? !reader.Parse<kFlags>(stream, handler).IsError()
            : !reader.Parse<kFlags | rapidjson::kParseValidateEncodingFlag>(stream, handler)
                   .IsError();
  // The stream ends at a zero byte as at the end: the whole text must have been read.
  return read && stream.Tell() == text.size();
}

// The number handlers of a rapidjson handler that readJsonText runs: numbers come as text
// (RawNumber), so these never run; they refuse.
struct NumbersAsText {
  bool Int(int) { return false; }
  bool Uint(unsigned) { return false; }
  bool Int64(std::int64_t) { return false; }
  bool Uint64(std::uint64_t) { return false; }
  bool Double(double) { return false; }
};

class JsonValueBuilder {
 public:
  // Starts a new value; the events up to its end build it.
  void begin();
  bool building() const { return building_; }
  // The value is complete: take() hands it over and ends the build.
  bool complete() const { return building_ && complete_; }
  nlohmann::json take();

  bool null();
  bool boolean(bool b);
  bool number(std::string_view text);
  bool string(std::string_view text);
  bool key(std::string_view text);
  bool startObject();
  bool startArray();
  bool end();  // of the innermost object or array

 private:
  nlohmann::json* place(nlohmann::json value);

  nlohmann::json root_;
  std::vector<nlohmann::json*> open_;  // the objects and arrays being filled, innermost last
  std::string key_;                    // the key of the next member of the innermost object
  bool building_ = false;
  bool complete_ = false;
};

// The number nlohmann reads from `text` (valid JSON number syntax); false when out of range.
bool jsonNumberFromText(std::string_view text, nlohmann::json& out);

// Whether nlohmann takes a string as rapidjson decoded it: rapidjson writes an escaped lone low
// surrogate ("\udc00") as its three bytes, which nlohmann refuses.
bool nlohmannTakesString(std::string_view decoded);

// Reads one whole JSON text with rapidjson into the value nlohmann would read from it. False when
// rapidjson refuses the text, the builder gives up or a value nests deeper than `maxDepth` arrays
// and objects; nlohmann's parser (and pointerBeyondDepth) then say what is wrong.
bool jsonFromText(std::string_view text, nlohmann::json& out, int maxDepth = kMaxJsonDepth);
