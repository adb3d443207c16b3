#pragma once
// Finds loops of scene wiring that can only end in a stack overflow: an event whose listener
// calls an operation that always invokes an event (OperationInfo::raises) whose listeners lead
// back to the first one, e.g. a button whose click calls its own click.
#include <cstddef>
#include <string>
#include <vector>

class ComponentRegistry;
struct ScenePlan;

// A component of the plan and the JSON pointer it was read from.
struct ComponentSite {
  int object = -1;
  std::size_t component = 0;
  std::string pointer;
};

// An event that fires for ever: the JSON pointer of its field and what leads back to it.
struct EventLoop {
  std::string pointer;
  std::string message;
};

// Every event caught in such a loop. The plan's listeners must already be checked.
std::vector<EventLoop> findEventCycles(const ScenePlan& plan,
                                       const std::vector<ComponentSite>& sites,
                                       const ComponentRegistry& registry);
