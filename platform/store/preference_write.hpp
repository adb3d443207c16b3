#pragma once
// One write of a preference: the key, the value, how it treats the value already stored, and
// data kept with it. A backend stores a group of them in one transaction, comparing each
// conditional write with what the key holds at that moment, never with an earlier read.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

// One stored value: a 32-bit int, a 32-bit float or a string.
using PreferenceValue = std::variant<std::int32_t, float, std::string>;

enum class StoreRule : std::uint8_t {
  Always,        // replaces whatever is stored
  IfHigher,      // only a value above the stored one (a best score, the unlocked level)
  IfLowerOrNone  // only a value below the stored one, or any while none is stored (a best time)
};

struct PreferenceWrite {
  std::string key;
  PreferenceValue value;
  StoreRule rule = StoreRule::Always;
  // Data of the game's own written with the value (the track of a best run), or none.
  std::optional<std::string> attachment;
};

// Whether `write` changes a key that holds `stored` (nothing when the key was never written).
// The stored value is read as the write's type: a key of another type holds that type's default,
// as a read would give it.
bool admits(const PreferenceWrite& write, const std::optional<PreferenceValue>& stored);

// What a key that holds `stored` comes to once the writes of `writes` that name it have been
// applied in order: its value, and the attachment of the last write that changed it (none at all
// when no write changed it, so the stored attachment stands).
struct AfterWrites {
  std::optional<PreferenceValue> value;
  std::optional<std::optional<std::string>> attachment;
};
AfterWrites afterWrites(std::span<const PreferenceWrite> writes, std::string_view key,
                        std::optional<PreferenceValue> stored);

// Folds `later` into `earlier` (both of one key) when a single write has the same effect as the
// two in order; false when both must stay.
bool foldInto(PreferenceWrite& earlier, const PreferenceWrite& later);

// The rule's name in messages and journals ("always", "if_higher", "if_lower_or_none").
std::string_view ruleName(StoreRule rule);
std::optional<StoreRule> ruleNamed(std::string_view name);
