#pragma once
// The player's settings, read and written straight through the preference store. "sound" and
// "music" hold 2 for on and 1 for off; 0 (never written) reads as on and is stored as on.

class SettingsManager {
 public:
  SettingsManager() = delete;

  static int selectedID();
  static void setSelectedID(int id);
  static bool sound();
  static void setSound(bool on);
  static bool music();
  static void setMusic(bool on);
};
