#pragma once
// Plays an input script into an engine, frame by frame, as a player's window input would arrive:
// the headless runner and the window's --replay both feed a run through it.
#include <map>
#include <string>
#include <string_view>

#include "app/scripts/input_script.hpp"

class Engine;
class GameObject;

// An object by its path from the scene root ("/Canvas/panel/button"), active or not.
GameObject* objectAtPath(Engine& engine, std::string_view path);

class ScriptPlayer {
 public:
  // `label` names the script in messages ("FILE:LINE: no object at ...").
  ScriptPlayer(Engine& engine, ParsedScript script, std::string label);

  // Applies the events of the frame about to run (the engine's next frame); call it just before
  // each frame.
  void beforeFrame();
  // beforeFrame, then a scene read in the background is finished, so that runs replay frame for
  // frame. False when the script asked to quit: no frame should run then.
  bool prepareFrame();
  // True once every event was applied.
  bool finished() const { return next_ >= script_.events.size(); }
  // A line could not be played (it names an object, component or operation that is not there):
  // the run is a failed one, as bad input is.
  bool failed() const { return failed_; }

 private:
  void apply(const ScriptEvent& e);
  void warn(const ScriptEvent& e, const std::string& what);
  void pressVerb(const ScriptEvent& e);
  void call(const ScriptEvent& e);

  Engine& engine_;
  ParsedScript script_;
  std::string label_;
  std::size_t next_ = 0;
  std::map<std::string, int> held_;
  int next_pointer_ = kMaxScriptPointer + 1;
  bool failed_ = false;
};
