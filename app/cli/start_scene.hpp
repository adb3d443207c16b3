#pragma once
// The scene a run starts on, as the command line gives it: a name under the scenes folders
// ("level_1", looked up in --assets folders first) or a path to a .json file anywhere.
#include <string>

class Engine;

// True for "dir/x.json", "x.json", "./x": a file rather than a scene name.
bool isScenePath(const std::string& scene);

// Loads it, or logs why not and returns false.
bool loadStartScene(Engine& engine, const std::string& scene);
