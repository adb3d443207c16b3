#include "platform/ui/focus_navigation.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/engine.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/pointer_system.hpp"

namespace {

bool anyPressed(const Input& in, std::initializer_list<std::string_view> keys) {
  for (std::string_view k : keys)
    if (in.keyPressed(k)) return true;
  return false;
}

// Screen rows closer than this (pixels) count as one row in reading order.
constexpr float kRowTolerance = 8.0f;

}  // namespace

FocusNavigation* FocusNavigation::of(Engine& engine) {
  return engine.services().get<FocusNavigation>();
}

void FocusNavigation::focus(GameObject* button, bool show) {
  focused_ = button;
  shown_ = button != nullptr && show;
}

std::vector<GameObject*> FocusNavigation::candidates() const {
  return reachable(true);
}

bool FocusNavigation::reaches(const Button& button, bool navigableOnly, Vec2& centre) const {
  if ((navigableOnly && !button.navigable) || !button.interactable || !button.isActiveAndEnabled())
    return false;
  const Screen& screen = engine_.screen();
  const GameObject& object = button.gameObject();
  centre = PointerSystem::centreOf(object);
  if (centre.x < 0 || centre.y < 0 || centre.x > static_cast<float>(screen.width) ||
      centre.y > static_cast<float>(screen.height))
    return false;
  return engine_.pointers().handlerAt(centre) == &object;
}

bool FocusNavigation::isCandidate(const GameObject& object) const {
  Vec2 centre;
  for (const Button* button : object.getComponents<Button>())
    if (reaches(*button, true, centre)) return true;
  return false;
}

std::vector<GameObject*> FocusNavigation::reachable(bool navigableOnly) const {
  std::vector<std::pair<Vec2, GameObject*>> found;
  for (Button* button : engine_.findAll<Button>()) {
    Vec2 c;
    if (reaches(*button, navigableOnly, c)) found.emplace_back(c, &button->gameObject());
  }
  std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
    if (std::fabs(a.first.y - b.first.y) > kRowTolerance) return a.first.y > b.first.y;  // y up
    return a.first.x < b.first.x;
  });
  std::vector<GameObject*> out;
  for (const auto& [at, object] : found)
    out.push_back(object);
  return out;
}

void FocusNavigation::frameEnd() {
  Input& in = engine_.input();
  // A tap hands the screen back to the pointer: the focus frame goes until a key moves it.
  if (engine_.pointers().anyDownBetween(0, 15)) shown_ = false;
  // Without a focus and without a key, nothing below has anything to do.
  if (!focused_ && !in.anyKeyPressed()) return;
  if (engine_.pointers().focusedInputField()) return;  // keys are text while a field is edited
  // A focus that has gone (its panel closed, the scene changed) is dropped.
  if (focused_)
    if (const GameObject* f = focused_.get(); !f || !isCandidate(*f)) focused_ = nullptr;
  if (anyPressed(in, {"escape", "gamepad b"})) {
    // The menu has no way back: Escape there asks whether to quit.
    for (const char* name : {"backButton", "resumeButton", "pauseButton", "quitButton"})
      if (pressNamed(name)) return;
    return;
  }
  if (anyPressed(in, {"gamepad leftshoulder", "pageup"})) pressNamed("stepLeftButton");
  if (anyPressed(in, {"gamepad rightshoulder", "pagedown"})) pressNamed("stepRightButton");
  if (anyPressed(in, {"return", "keypad enter", "gamepad a"})) return pressFocused();
  if (in.keyPressed("tab")) cycle(in.key("left shift") || in.key("right shift") ? -1 : 1);
  if (anyPressed(in, {"up", "gamepad dpup"})) move({0, 1});
  if (anyPressed(in, {"down", "gamepad dpdown"})) move({0, -1});
  if (anyPressed(in, {"left", "gamepad dpleft"})) move({-1, 0});
  if (anyPressed(in, {"right", "gamepad dpright"})) move({1, 0});
}

// The nearest candidate whose centre lies in the direction, weighting sideways distance more,
// so Down from a button goes to the one below it rather than to one far off to the side.
void FocusNavigation::move(Vec2 direction) {
  const auto all = candidates();
  if (all.empty()) return;
  if (!focused_) return focus(all.front());
  shown_ = true;
  const Vec2 from = PointerSystem::centreOf(*focused_);
  GameObject* best = nullptr;
  float bestScore = std::numeric_limits<float>::max();
  for (GameObject* o : all) {
    if (o == focused_.get()) continue;
    const Vec2 d = PointerSystem::centreOf(*o) - from;
    const float along = d.x * direction.x + d.y * direction.y;
    if (along <= 1.0f) continue;
    const float across = std::fabs(d.x * direction.y - d.y * direction.x);
    const float score = along + 2.0f * across;
    if (score < bestScore) {
      bestScore = score;
      best = o;
    }
  }
  if (best) focus(best);
}

void FocusNavigation::cycle(int by) {
  const auto all = candidates();
  if (all.empty()) return;
  const auto it = std::find(all.begin(), all.end(), focused_.get());
  const long n = static_cast<long>(all.size());
  long index = it == all.end() ? (by > 0 ? 0 : n - 1) : (it - all.begin() + by + n) % n;
  focus(all[static_cast<std::size_t>(index)]);
}

void FocusNavigation::pressFocused() {
  if (!focused_) {
    const auto all = candidates();
    if (all.empty()) return;
    focused_ = all.front();
  }
  press(*focused_);
}

bool FocusNavigation::pressNamed(std::string_view name) {
  for (GameObject* o : reachable(false))
    if (o->name() == name) {
      press(*o);
      return true;
    }
  return false;
}

void FocusNavigation::press(const GameObject& button) {
  engine_.pointers().pressAt(PointerSystem::centreOf(button), kPointerId);
}

void installFocusNavigation(Engine& engine) {
  auto navigation = std::make_shared<FocusNavigation>(engine);
  engine.services().install(navigation);
  engine.addSystem(navigation);
}
