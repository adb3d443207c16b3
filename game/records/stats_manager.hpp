#pragma once
// The player's records, read and written straight through the preference store: four named
// ints and by-name access to any key. Nothing is cached, so every accessor sees every write.
#include <string>

class StatsManager {
 public:
  StatsManager() = delete;

  static int score();
  static void setScore(int value);
  static int superScore();
  static void setSuperScore(int value);
  // The highest level the level selection treats as unlocked.
  static int level();
  static void setLevel(int value);
  static int coins();
  static void setCoins(int value);

  static int GetIntByName(const std::string& value);
  static float GetFloatByName(const std::string& value);
  static std::string GetStringByName(const std::string& value);
  static void setIntByName(const std::string& name, int value);
  static void setFloatByName(const std::string& name, float value);
  static void setStringByName(const std::string& name, const std::string& value);

  // "Store it if it is better" as one conditional write: the store compares with the value the
  // key holds at the moment of writing, so a better record that another game stored since this
  // one read the key is never overwritten by a worse one.
  static void setIntByNameIfHigher(const std::string& name, int value);
  static void setFloatByNameIfHigher(const std::string& name, float value);
  // A stored 0 counts as no value yet (a level never timed).
  static void setFloatByNameIfLowerOrNone(const std::string& name, float value);
};
