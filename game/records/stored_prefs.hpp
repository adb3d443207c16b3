#pragma once
// The running engine's preference store, or null when no engine runs (a read then gives the
// type's default and a write is dropped).
class PreferenceStore;

PreferenceStore* runningPrefs();
