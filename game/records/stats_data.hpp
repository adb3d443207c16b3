#pragma once
// A label that shows one stored value, prefixed with "$": the key's text if it holds one, else
// its int ("00"), else its float ("00.00"), else "-". Enabling any of these labels also gives a
// fresh store its first records (superScore 1, score 250000).
#include <string>

#include "platform/core/component.hpp"

class ComponentRegistry;

class StatsData : public Component {
 public:
  std::string variableName;

  void onEnable() override;

  // The text the label shows for what is stored under `key`, without the prefix.
  static std::string storedText(const std::string& key);
};

void register_records(ComponentRegistry& registry);
