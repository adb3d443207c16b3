#pragma once
// Member names of the enumerations that scene data and log messages use.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct EnumInfo {
  std::string name;
  std::vector<std::pair<std::string, int>> members;

  std::optional<int> value(std::string_view member) const {
    for (const auto& [n, v] : members)
      if (n == member) return v;
    return std::nullopt;
  }
  // The first member with this value, or the number itself when none has it.
  std::string nameOf(int v) const {
    for (const auto& [n, value] : members)
      if (value == v) return n;
    return std::to_string(v);
  }
};

template <class E>
struct EnumNames {
  // Filled once, by the enumeration's registration (ComponentRegistry::enumeration).
  static EnumInfo& info() {
    static EnumInfo instance;
    return instance;
  }
};

template <class E>
std::string enumName(E value) {
  return EnumNames<E>::info().nameOf(static_cast<int>(value));
}

template <class E>
std::optional<E> enumFromName(std::string_view name) {
  if (auto v = EnumNames<E>::info().value(name)) return static_cast<E>(*v);
  return std::nullopt;
}
