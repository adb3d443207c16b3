#include "platform/core/engine.hpp"

#include <algorithm>
#include <bit>
#include <unordered_set>

#include "platform/util/log.hpp"

namespace {
// The class-wide accessors of the game (settings, stats, the level loader) have no engine to ask,
// so they reach the current one here. A thread runs one engine at a time: the one made last on it
// that is still alive (tests make several in turn, and engines on other threads never meet).
thread_local Engine* g_current = nullptr;
}  // namespace

Engine* Engine::current() {
  return g_current;
}

Engine::Engine(const KindCatalogue& kinds, EngineConfig config)
    : kinds_(kinds), config_(std::move(config)) {
  previous_current_ = g_current;
  g_current = this;
  kinds_.equip(*this);
  equipped_systems_ = systems_.size();
}

Engine::~Engine() {
  // Components may still reach the engine in onDisable/onDestroy, so tear down while it is whole.
  // One flush for all of them, so that the roots' list is swept once.
  for (GameObject* root : roots_) {
    if (root->destroyed_) continue;
    root->destroyed_ = true;
    destroy_queue_.push_back(root->id());
  }
  freed_.reserve(objects_.size());
  flushTearDown();
  // The systems added later go first, in the order they came; then the services; the equipped
  // ones (which those may have used) last, the latest installed first.
  std::vector<std::shared_ptr<EngineSystem>> equipped(
      systems_.begin(), systems_.begin() + static_cast<std::ptrdiff_t>(equipped_systems_));
  for (auto& list : hooked_)
    list.clear();
  systems_.clear();
  services_.clear();
  while (!equipped.empty())
    equipped.pop_back();
  scenes_ = nullptr;
  pointers_ = nullptr;
  audio_ = nullptr;
  if (g_current == this) g_current = previous_current_;
}

void Engine::addSystem(std::shared_ptr<EngineSystem> system) {
  const unsigned hooks = system->hooks();
  for (int i = 0; i < EngineSystem::kHookCount; ++i)
    if (hooks & (1u << i)) hooked_[i].push_back(system.get());
  systems_.push_back(std::move(system));
}

std::vector<EngineSystem*>& Engine::hooked(EngineSystem::Hook hook) {
  return hooked_[std::countr_zero(static_cast<unsigned>(hook))];
}

// -- objects ------------------------------------------------------------------------------------

GameObject& Engine::createObject(std::string name, GameObject* parent) {
  const ObjectId id = next_id_++;
  auto owned = std::make_unique<GameObject>(*this, id, std::move(name));
  GameObject& object = *owned;
  objects_.emplace(id, std::move(owned));
  ++hierarchy_version_;
  addName(object);
  object.parent_ = parent;
  if (parent)
    parent->children_.push_back(&object);
  else
    roots_.push_back(&object);
  object.attached_ = true;
  object.updateHierarchyActivation(parent ? parent->activeInHierarchy() : true);
  return object;
}

void Engine::destroy(GameObject& object) {
  if (object.destroyed_) return;
  // Inside a frame the object keeps working until the end of the frame, then goes.
  object.destroyed_ = true;
  destroy_queue_.push_back(object.id());
  if (!in_frame_) flushDestroyed();
}

GameObject* Engine::find(std::string_view name) const {
  auto it = by_name_.find(name);
  if (it == by_name_.end()) return nullptr;
  for (GameObject* o : it->second.objects)
    if (o && o->activeInHierarchy() && !o->destroyed_) return o;
  return nullptr;
}

GameObject* Engine::findById(ObjectId id) const {
  auto it = objects_.find(id);
  return it == objects_.end() ? nullptr : it->second.get();
}

namespace {
// Drops the gaps and renumbers the slots.
template <class Named>
void compactNames(Named& named) {
  std::size_t to = 0;
  for (GameObject* o : named.objects) {
    if (!o) continue;
    named.objects[to++] = o;
  }
  named.objects.resize(to);
  named.gone = 0;
}
}  // namespace

void Engine::addName(GameObject& object) {
  // A new object has the highest id, so the end of the list keeps creation order.
  auto& named = by_name_[object.name()];
  object.name_slot_ = named.objects.size();
  named.objects.push_back(&object);
}

void Engine::removeName(GameObject& object, const std::string& name) {
  auto it = by_name_.find(name);
  if (it == by_name_.end()) return;
  auto& named = it->second;
  if (object.name_slot_ >= named.objects.size() || named.objects[object.name_slot_] != &object)
    return;
  named.objects[object.name_slot_] = nullptr;
  if (++named.gone == named.objects.size()) {
    by_name_.erase(it);
  } else if (named.gone > 16 && named.gone * 2 > named.objects.size()) {
    compactNames(named);
    for (std::size_t i = 0; i < named.objects.size(); ++i)
      named.objects[i]->name_slot_ = i;
  }
}

void Engine::renamed(GameObject& object, const std::string& oldName) {
  removeName(object, oldName);
  auto& named = by_name_[object.name()];
  compactNames(named);
  // Keep creation order so that find() is deterministic.
  auto& list = named.objects;
  list.insert(std::upper_bound(list.begin(), list.end(), &object,
                               [](GameObject* a, GameObject* b) { return a->id() < b->id(); }),
              &object);
  for (std::size_t i = 0; i < list.size(); ++i)
    list[i]->name_slot_ = i;
}

void Engine::reparented(GameObject& object, GameObject* oldParent) {
  if (!oldParent) roots_.erase(std::remove(roots_.begin(), roots_.end(), &object), roots_.end());
  if (!object.parent_) roots_.push_back(&object);
}

// -- component lifecycle --------------------------------------------------------------------------

void Engine::attachComponent(Component& c) {
  if (holding_callbacks_) return;  // the object's held activation covers it
  if (c.object_->activeInHierarchy() && !c.object_->destroyed_) {
    if (!c.awoken_) {
      c.awoken_ = true;
      c.awake();
    }
    if (c.enabled_) setLive(c, true);
  }
}

void Engine::componentEnabledChanged(Component& c) {
  if (holding_callbacks_) return;
  if (!c.object_->activeInHierarchy()) return;
  if (c.enabled_ && !c.awoken_) {
    c.awoken_ = true;
    c.awake();
  }
  setLive(c, c.enabled_ && c.object_->activeInHierarchy());
}

void Engine::objectActivationChanged(GameObject& object) {
  if (holding_callbacks_) {
    held_activations_.emplace_back(&object);
    return;
  }
  const bool active = object.activeInHierarchy();
  // Awake every component first, so that onEnable may use its neighbours.
  if (active) {
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
      Component& c = *object.components_[i];
      if (!c.awoken_) {
        c.awoken_ = true;
        c.awake();
      }
    }
  }
  for (std::size_t i = 0; i < object.components_.size(); ++i) {
    Component& c = *object.components_[i];
    setLive(c, active && c.enabled_);
  }
}

void Engine::releaseCallbacks() {
  holding_callbacks_ = false;
  std::vector<Ref<GameObject>> held;
  held.swap(held_activations_);
  std::unordered_set<GameObject*> seen;
  seen.reserve(held.size());
  for (const Ref<GameObject>& ref : held) {
    GameObject* o = ref.get();
    if (!o || o->destroyed_ || !seen.insert(o).second) continue;
    if (o->activeInHierarchy()) objectActivationChanged(*o);
  }
}

void Engine::setLive(Component& c, bool live) {
  if (c.live_ == live) return;
  c.live_ = live;
  if (live) {
    listFor(c, true);
    if (!c.started_ && !c.start_pending_) {
      c.start_pending_ = true;
      c.start_slot_ = start_queue_.size();
      start_queue_.push_back(&c);
    }
    c.onEnable();
  } else {
    listFor(c, false);
    c.onDisable();
  }
}

void Engine::listFor(Component& c, bool listed) {
  auto place = [&](std::vector<Component*>& list, std::size_t& gaps, int& slot, bool wanted) {
    if (listed && wanted && slot < 0) {
      slot = static_cast<int>(list.size());
      list.push_back(&c);
    } else if (!listed) {
      unlist(list, gaps, slot);
    }
  };
  place(update_list_, update_gaps_, c.update_slot_, c.wants_update_);
  place(fixed_list_, fixed_gaps_, c.fixed_slot_, c.wants_fixed_);
}

void Engine::unlist(std::vector<Component*>& list, std::size_t& gaps, int& slot) {
  if (slot < 0) return;
  list[static_cast<std::size_t>(slot)] = nullptr;  // compacted after the walk
  ++gaps;
  slot = -1;
}

void Engine::runPendingStarts() {
  // Starts may enable further components; those join the queue and run in this pass.
  for (std::size_t i = 0; i < start_queue_.size(); ++i) {
    Component* c = start_queue_[i];
    if (!c) continue;
    c->start_pending_ = false;
    if (c->started_ || !c->live_) continue;
    c->started_ = true;
    c->start();
  }
  start_queue_.clear();
}

std::filesystem::path EngineConfig::handWrittenAssetFile(
    const std::filesystem::path& relative) const {
  std::error_code ec;
  for (const auto& dir : userAssetDirs)
    if (std::filesystem::exists(dir / relative, ec)) return dir / relative;
  return assetDir / relative;
}

std::filesystem::path EngineConfig::assetFile(const std::filesystem::path& relative) const {
  const auto found = handWrittenAssetFile(relative);
  std::error_code ec;
  if (std::filesystem::exists(found, ec)) return found;
  return generatedAssetDir / relative;
}

// -- frame -------------------------------------------------------------------------------------

// The frame, in order. Each step is a function of its own below; docs/architecture.md names them.
void Engine::runFrame(float realDelta) {
  in_frame_ = true;
  int steps = clock_.beginFrame(realDelta);
  takeInput();
  steps = clock_.rescaleFrame(steps);  // a pause pressed in this frame's input stops it
  // A held frame (a crash kept on screen) only takes input and draws.
  if (!clock_.frameHeld()) {
    runPendingStarts();
    runFixedSteps(steps);
    runPendingStarts();
    runUpdates();
    resumeRoutines();
  }
  applySceneChanges();
  updateDevices();
  in_frame_ = false;
  render();
}

// Input axes smoothed, canvases laid out, pointer events delivered, outside work polled.
void Engine::takeInput() {
  input_.update(clock_.unscaledDeltaTime());
  // By index: a pointer event's listener may add a system, which then hears this frame's start.
  // The canvas layout, then pointer routing, come first (equipped first).
  const auto& systems = hooked(EngineSystem::kFrameStart);
  for (std::size_t i = 0; i < systems.size(); ++i)
    systems[i]->frameStart();
}

// Routines waiting for a frame or for seconds, then those waiting for the frame's end.
void Engine::resumeRoutines() {
  routines_.resumeFrameWaits();
  routines_.resumeEndOfFrameWaits();
}

// A requested scene replacement takes effect; destroyed objects go.
void Engine::applySceneChanges() {
  // The scene manager's; a system the new scene adds hears nothing of it.
  const auto& systems = hooked(EngineSystem::kApplySceneChanges);
  for (std::size_t i = 0, n = systems.size(); i < n; ++i)
    systems[i]->applySceneChanges();
  flushDestroyed();
}

void Engine::updateDevices() {
  const auto& systems = hooked(EngineSystem::kFrameEnd);
  for (std::size_t i = 0; i < systems.size(); ++i)
    systems[i]->frameEnd();  // the audio system's first (equipped first)
  input_.endFrame();
}

// Window runs only: the layout is brought up to date with what this frame changed, then drawn.
void Engine::render() {
  if (!onRender) return;
  const auto& systems = hooked(EngineSystem::kBeforeRender);
  for (std::size_t i = 0; i < systems.size(); ++i)
    systems[i]->beforeRender();
  onRender();
}

// Drops the gaps left by components taken off a list, and renumbers their slots. A list without
// gaps already has every component in its slot.
void Engine::compact(std::vector<Component*>& list, std::size_t& gaps, int Component::*slot) {
  if (gaps == 0) return;
  gaps = 0;
  list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
  for (std::size_t i = 0; i < list.size(); ++i)
    list[i]->*slot = static_cast<int>(i);
}

void Engine::runFixedSteps(int steps) {
  for (int step = 0; step < steps; ++step) {
    clock_.setInFixedStep(true);
    const std::size_t count = fixed_list_.size();
    for (std::size_t i = 0; i < count; ++i) {
      Component* c = fixed_list_[i];
      if (!c) continue;
      c->fixedUpdate();  // the base hook takes the component off the list
    }
    for (EngineSystem* s : hooked(EngineSystem::kFixedStep))
      s->fixedStep(FrameClock::kFixedStep);
    for (EngineSystem* s : hooked(EngineSystem::kAfterFixedStep))
      s->afterFixedStep();
    clock_.setInFixedStep(false);
  }
  compact(fixed_list_, fixed_gaps_, &Component::fixed_slot_);
}

void Engine::runUpdates() {
  const std::size_t count = update_list_.size();  // components enabled now start next frame
  for (std::size_t i = 0; i < count; ++i) {
    Component* c = update_list_[i];
    if (!c) continue;
    if (!c->started_) continue;  // enabled during this pass; it starts and updates next frame
    if (c->update_paused_) continue;
    c->update();  // the base hook takes the component off the list
  }
  compact(update_list_, update_gaps_, &Component::update_slot_);
}

// -- destruction ---------------------------------------------------------------------------------

void Engine::flushDestroyed() {
  ++flush_depth_;
  while (!destroy_queue_.empty()) {
    std::vector<ObjectId> batch;
    batch.swap(destroy_queue_);
    // A queued child may already have gone with its parent, hence the lookup by id.
    for (ObjectId id : batch)
      if (GameObject* o = findById(id)) freeObject(*o, false);
  }
  if (--flush_depth_ == 0) releaseFreed();
}

void Engine::freeObject(GameObject& object, bool parentGoesToo) {
  ++hierarchy_version_;
  object.destroyed_ = true;
  object.freed_ = true;  // a flush started from a callback below passes it by
  // Children first, so that a parent outlives its children's onDestroy. A callback may add
  // children to a dying object; they go too.
  for (bool more = true; more;) {
    more = false;
    for (GameObject* child : std::vector<GameObject*>(object.children_)) {
      if (child->freed_) continue;
      child->destroyed_ = true;
      freeObject(*child, true);
      more = true;
    }
  }
  auto& components = object.components_;
  for (std::size_t i = 0; i < components.size(); ++i) {
    Component& c = *components[i];
    if (c.live_) {
      c.live_ = false;
      listFor(c, false);
      c.onDisable();
    }
  }
  for (std::size_t i = 0; i < components.size(); ++i) {
    Component& c = *components[i];
    if (c.awoken_) c.onDestroy();
    routines_.stopOwnedBy(&c);
    if (c.start_pending_) {
      start_queue_[c.start_slot_] = nullptr;
      c.start_pending_ = false;
    }
  }
  for (EngineSystem* s : hooked(EngineSystem::kObjectDestroyed))
    s->objectDestroyed(object);
  for (const auto& c : components)
    index_.remove(*c);

  // Taken off its parent's (or the roots') list when the flush ends, in one pass per list; a
  // parent that goes too takes its list with it.
  if (!parentGoesToo) {
    if (object.parent_)
      parents_to_sweep_.push_back(object.parent_);
    else
      sweep_roots_ = true;
  }
  removeName(object, object.name());
  if (object.move_queued_) std::erase(watched_moves_, &object);
  object.lifetime_.reset();  // its references expire now
  auto it = objects_.find(object.id());
  freed_.push_back(std::move(it->second));
  objects_.erase(it);
}

void Engine::takeWatchedMoves(std::vector<GameObject*>& out) {
  out.clear();
  out.swap(watched_moves_);
  for (GameObject* o : out)
    o->move_queued_ = false;
}

void Engine::releaseFreed() {
  const auto gone = [](const GameObject* o) { return o->freed_; };
  std::sort(parents_to_sweep_.begin(), parents_to_sweep_.end());
  parents_to_sweep_.erase(std::unique(parents_to_sweep_.begin(), parents_to_sweep_.end()),
                          parents_to_sweep_.end());
  for (GameObject* parent : parents_to_sweep_)
    if (!parent->freed_) std::erase_if(parent->children_, gone);
  parents_to_sweep_.clear();
  if (sweep_roots_) std::erase_if(roots_, gone);
  sweep_roots_ = false;
  // The child lists changed again: a flattened tree taken during the flush held the freed.
  if (!freed_.empty()) ++hierarchy_version_;
  std::vector<std::unique_ptr<GameObject>> released;
  released.swap(freed_);
  released.clear();  // the objects and their components are deleted here
}

void Engine::destroySceneObjects() {
  // Room for every object up front: growing the list while thousands of objects go would hand
  // large blocks back to the allocator again and again.
  freed_.reserve(objects_.size());
  for (GameObject* root : std::vector<GameObject*>(roots_)) {
    if (root->persistent_ || root->destroyed_) continue;
    root->destroyed_ = true;
    destroy_queue_.push_back(root->id());
  }
  flushTearDown();
}

void Engine::sceneBuilt() {
  // By index: a callback may add a system meanwhile.
  const auto& systems = hooked(EngineSystem::kSceneBuilt);
  for (std::size_t i = 0; i < systems.size(); ++i)
    systems[i]->sceneBuilt();
}

void Engine::flushTearDown() {
  // By index: a callback may add a system meanwhile (it then hears only the end).
  const auto& systems = hooked(EngineSystem::kTearDown);
  for (std::size_t i = 0; i < systems.size(); ++i)
    systems[i]->tearDownBegins();
  flushDestroyed();
  for (std::size_t i = 0; i < systems.size(); ++i)
    systems[i]->tearDownEnds();
}
