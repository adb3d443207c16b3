#include "platform/store/preference_write.hpp"

#include <array>
#include <utility>

namespace {
// The stored value as a read of the write's type gives it.
PreferenceValue storedAs(const PreferenceValue& like,
                         const std::optional<PreferenceValue>& stored) {
  return std::visit(
      [&](const auto& typed) -> PreferenceValue {
        using T = std::decay_t<decltype(typed)>;
        if (stored)
          if (const T* same = std::get_if<T>(&*stored)) return *same;
        return T{};
      },
      like);
}

constexpr std::array<std::pair<StoreRule, std::string_view>, 3> kRuleNames = {{
    {StoreRule::Always, "always"},
    {StoreRule::IfHigher, "if_higher"},
    {StoreRule::IfLowerOrNone, "if_lower_or_none"},
}};
}  // namespace

bool admits(const PreferenceWrite& write, const std::optional<PreferenceValue>& stored) {
  if (write.rule == StoreRule::Always) return true;
  const PreferenceValue current = storedAs(write.value, stored);
  return std::visit(
      [&](const auto& value) {
        using T = std::decay_t<decltype(value)>;
        const T& old = std::get<T>(current);
        if (write.rule == StoreRule::IfHigher) return old < value;
        return old == T{} || value < old;
      },
      write.value);
}

AfterWrites afterWrites(std::span<const PreferenceWrite> writes, std::string_view key,
                        std::optional<PreferenceValue> stored) {
  AfterWrites after{std::move(stored), std::nullopt};
  for (const PreferenceWrite& w : writes) {
    if (w.key != key || !admits(w, after.value)) continue;
    after.value = w.value;
    after.attachment = w.attachment;
  }
  return after;
}

bool foldInto(PreferenceWrite& earlier, const PreferenceWrite& later) {
  if (later.rule == StoreRule::Always) {
    earlier = later;
    return true;
  }
  // After an unconditional write the key holds its value; after a conditional one of the same
  // rule it holds the better of the stored value and it. Either way the later write only has
  // to beat the earlier value.
  if (earlier.rule != StoreRule::Always &&
      (earlier.rule != later.rule || earlier.value.index() != later.value.index()))
    return false;
  if (admits(later, earlier.value)) {
    earlier.value = later.value;
    earlier.attachment = later.attachment;
  }
  return true;
}

std::string_view ruleName(StoreRule rule) {
  for (const auto& [r, name] : kRuleNames)
    if (r == rule) return name;
  return "always";
}

std::optional<StoreRule> ruleNamed(std::string_view name) {
  for (const auto& [r, n] : kRuleNames)
    if (n == name) return r;
  return std::nullopt;
}
