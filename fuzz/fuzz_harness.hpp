#pragma once
// One input for the loaders under a fuzzer or the seeded mutation driver: whatever the bytes,
// these must return (with messages) and never crash, hang or run out of memory.
#include <string>
#include <string_view>

// Parses the bytes as a scene (with the game's prefabs) and, when they form a valid scene,
// builds it in a headless engine and runs a few frames (then returns true). Aborts when the
// loader's quick reader and the reader through the whole document disagree on them.
bool loadSceneInput(std::string_view bytes);

// Empty when both of the loader's readers give the same messages or the same plan for the bytes
// (read with the game's prefabs); otherwise where they part.
std::string readersDisagree(std::string_view bytes);

// Runs the bytes as the headless runner's input script on the demo scene: refused with
// messages, or played for its first frames (then returns true).
bool playScriptInput(std::string_view bytes);
