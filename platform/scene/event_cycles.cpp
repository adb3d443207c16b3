/*
 * Looks for endless event loops by turning the plan into a graph of events and calls and striking
 * out what can come to an end. Events are gathered first, then the calls their listeners make,
 * then the events those calls invoke; each step reads what the one before it stored. Nodes refer
 * to each other by index, so the vectors may grow while the graph is built.
 */
#include "platform/scene/event_cycles.hpp"

#include <algorithm>
#include <map>
#include <utility>

#include "platform/scene/registry.hpp"
#include "platform/scene/scene_plan.hpp"

namespace {

// An event of the file and the operation calls among its listeners (indices into calls_).
struct EventNode {
  std::size_t site;
  std::string name;
  std::vector<std::size_t> calls;
};

// A listener's call: the target component, the operation, and the events that the call may
// invoke (one of them each time; SIZE_MAX for an event without listeners, which ends a chain).
struct CallNode {
  // The component that the call reaches, as an index into sites_, not the one that holds the
  // listener.
  std::size_t site;
  const OperationInfo* op;
  std::vector<std::size_t> raises;
};

// Marks an invoked event that has no node; no vector grows this large, so it can't clash with a
// real index.
constexpr std::size_t kNoListeners = static_cast<std::size_t>(-1);

class CycleFinder {
 public:
  CycleFinder(const ScenePlan& plan, const std::vector<ComponentSite>& sites,
              const ComponentRegistry& registry)
      : plan_(plan), sites_(sites), registry_(registry) {}

  std::vector<EventLoop> run() {
    collectEvents();
    for (EventNode& e : events_)
      collectCalls(e);
    resolveRaises();
    return endless();
  }

 private:
  const ComponentPlan& component(std::size_t site) const {
    const ComponentSite& s = sites_[site];
    return plan_.objects[static_cast<std::size_t>(s.object)].components[s.component];
  }

  void collectEvents() {
    by_component_.reserve(sites_.size());
    for (std::size_t i = 0; i < sites_.size(); ++i) {
      // Added before the event test, because a component without events can still be the target of
      // a call.
      by_component_.push_back({{sites_[i].object, sites_[i].component}, i});
      if (!hasEvents(*component(i).kind)) continue;
      for (const auto& [key, value] : component(i).fields->items()) {
        const FieldInfo* f = component(i).kind->field(key);
        if (!f || !f->isEvent || !value.is_array()) continue;
        event_index_[{i, key}] = events_.size();
        events_.push_back({i, key, {}});
      }
    }
    // The sites come in plan order already; sorting is only a guard.
    if (!std::is_sorted(by_component_.begin(), by_component_.end()))
      std::sort(by_component_.begin(), by_component_.end());
  }

  // Answers from a cache keyed by the kind's address, so the fields of a kind shared by many
  // components are scanned once.
  bool hasEvents(const ComponentKind& kind) {
    auto [it, added] = has_events_.try_emplace(&kind, false);
    if (added)
      it->second = std::any_of(kind.fields.begin(), kind.fields.end(),
                               [](const FieldInfo& f) { return f.isEvent; });
    return it->second;
  }

  // The site of an object's component, or nullptr.
  const std::size_t* siteOf(int object, std::size_t component) const {
    const std::pair<int, std::size_t> key{object, component};
    // The search stops at the first entry not below the key, which may be another component: with
    // (0,0) and (2,0) stored, (1,0) lands on (2,0). The equality test turns that into nullptr.
    auto it = std::lower_bound(by_component_.begin(), by_component_.end(), key,
                               [](const auto& entry, const auto& k) { return entry.first < k; });
    return it != by_component_.end() && it->first == key ? &it->second : nullptr;
  }

  // Resolves "#id" through the ids and other text through the paths. When several objects share a
  // path the first one counts, and -1 means that nothing matched.
  int objectAt(const std::string& ref) const {
    if (!ref.empty() && ref[0] == '#') {
      auto it = plan_.byId.find(std::string_view(ref).substr(1));
      return it == plan_.byId.end() ? -1 : it->second;
    }
    auto it = plan_.byPath.find(ref);
    return it == plan_.byPath.end() || it->second.empty() ? -1 : it->second.front();
  }

  void collectCalls(EventNode& event) {
    for (const Json& l : (*component(event.site).fields)[event.name]) {
      if (!l.is_object() || !l.contains("call") || !l["call"].is_string() ||
          !l.contains("target") || !l["target"].is_string())
        continue;
      const ComponentKind* kind = registry_.find(l.value("kind", std::string()));
      const int target = objectAt(l["target"].get<std::string>());
      if (!kind || target < 0) continue;
      // The listener reaches the target's first component of the kind, as the build does.
      const auto& comps = plan_.objects[static_cast<std::size_t>(target)].components;
      for (std::size_t c = 0; c < comps.size(); ++c) {
        if (!comps[c].kind->isA(kind->type)) continue;
        const OperationInfo* op =
            pickOperation(*kind, l["call"].get<std::string>(), l.value("arg", Json()));
        const std::size_t* site = siteOf(target, c);
        // A call that invokes nothing ends the chain and is left out. This also keeps raises from
        // being empty, on which endless() depends: it could never clear a call without raises.
        if (op && !op->raises.empty() && site) {
          event.calls.push_back(calls_.size());
          calls_.push_back({*site, op, {}});
        }
        // Stops at the first match even when no call was recorded, since a later component of the
        // kind isn't the one reached.
        break;
      }
    }
  }

  void resolveRaises() {
    for (CallNode& call : calls_)
      for (const std::string& name : call.op->raises) {
        // The invoked events belong to the called component, so the lookup uses the call's site.
        auto it = event_index_.find({call.site, name});
        call.raises.push_back(it == event_index_.end() ? kNoListeners : it->second);
      }
  }

  // Starts from "every event loops" and takes back what cannot: an event loops when one of its
  // listeners' calls loops; a call loops when every event it may invoke loops. What is left
  // fires for ever.
  std::vector<EventLoop> endless() {
    std::vector<bool> eventLoops(events_.size(), true);
    std::vector<bool> callLoops(calls_.size(), true);
    // Flags only go from true to false, so the passes come to an end. A click whose listener calls
    // its own click keeps both flags; if that call may also invoke an event without listeners, the
    // first pass clears the call and then the click.
    for (bool changed = true; changed;) {
      changed = false;
      for (std::size_t c = 0; c < calls_.size(); ++c) {
        if (!callLoops[c]) continue;
        for (std::size_t e : calls_[c].raises)
          if (e == kNoListeners || !eventLoops[e]) {
            callLoops[c] = false;
            changed = true;
            break;
          }
      }
      for (std::size_t e = 0; e < events_.size(); ++e) {
        if (!eventLoops[e]) continue;
        // Stays false for an event without recorded calls, which therefore drops out in the first
        // pass.
        bool any = false;
        for (std::size_t c : events_[e].calls)
          any = any || callLoops[c];
        if (!any) {
          eventLoops[e] = false;
          changed = true;
        }
      }
    }
    std::vector<EventLoop> messages;
    for (std::size_t e = 0; e < events_.size(); ++e) {
      if (!eventLoops[e]) continue;
      for (std::size_t c : events_[e].calls) {
        if (!callLoops[c]) continue;
        const CallNode& call = calls_[c];
        std::string next;
        for (const std::string& name : call.op->raises)
          next += (next.empty() ? "" : " or ") + name;
        messages.push_back(
            {sites_[events_[e].site].pointer + "/" + events_[e].name,
             "an endless loop of events: a listener calls " + component(call.site).kind->name +
                 "." + call.op->name + " on " +
                 plan_.objects[static_cast<std::size_t>(sites_[call.site].object)].path +
                 ", which invokes " + next + ", whose listeners lead back here"});
        break;
      }
    }
    return messages;
  }

  const ScenePlan& plan_;
  const std::vector<ComponentSite>& sites_;
  const ComponentRegistry& registry_;
  // (object, component) -> site, sorted
  std::vector<std::pair<std::pair<int, std::size_t>, std::size_t>> by_component_;
  std::map<const ComponentKind*, bool> has_events_;
  std::map<std::pair<std::size_t, std::string>, std::size_t> event_index_;
  std::vector<EventNode> events_;
  std::vector<CallNode> calls_;
};

}  // namespace

std::vector<EventLoop> findEventCycles(const ScenePlan& plan,
                                       const std::vector<ComponentSite>& sites,
                                       const ComponentRegistry& registry) {
  return CycleFinder(plan, sites, registry).run();
}
