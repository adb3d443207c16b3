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

  // Moves on whenever this process writes an on/off setting. The store is a file that a read
  // goes to disk for, so a reader polling a setting every step keeps its last answer while this
  // stays the same.
  static unsigned switchWrites();
};
