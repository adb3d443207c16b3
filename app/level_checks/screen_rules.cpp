/*
 * Loads the level afresh at the window shapes from playfieldLayouts() and gathers, as text lines,
 * what breaks the rules for what the player must see. The ready screen's pieces are tested against
 * the controls and slots with the view as the level starts. A level with a fixed view is judged
 * from that start alone; one whose view follows the car takes camera poses from a recorded
 * solution drive and sets the camera to them before measuring. Problems found on the way go
 * through one collector, which merges repeats and remembers the shapes they showed at.
 */
#include "app/level_checks/screen_rules.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "app/level_checks/playfield_check.hpp"
#include "app/scripts/script_player.hpp"
#include "game/parking/parking_slot_behaviour.hpp"
#include "platform/core/engine.hpp"
#include "platform/render/camera.hpp"
#include "platform/ui/rect_transform.hpp"

namespace {

struct Piece {
  std::string name;
  ScreenBox box;
};

// The hints and the Ready button as the ready screen shows them.
std::vector<Piece> readyScreenPieces(Engine& engine) {
  std::vector<Piece> out;
  auto add = [&](GameObject* o, const std::string& what) {
    // Pieces that are missing or hidden are skipped, so a level without hints or a Ready button
    // passes.
    if (!o || !o->activeInHierarchy()) return;
    if (const auto* rect = o->getComponent<RectTransform>())
      out.push_back({what, screenBoxOf(*rect)});
  };
  add(objectAtPath(engine, "/Canvas/readyButton"), "the Ready button");
  if (GameObject* hint = objectAtPath(engine, "/Canvas/hint"))
    for (GameObject* child : hint->children())
      add(child, "hint " + child->name());
  return out;
}

std::vector<GameObject*> slotsOf(Engine& engine) {
  std::vector<GameObject*> out;
  for (parkingSlotBehaviour* s : engine.findAll<parkingSlotBehaviour>())
    out.push_back(&s->gameObject());
  return out;
}

// On equal stars the first slot found stays the best, since only a higher count replaces it; null
// when the level has no slots.
GameObject* bestSlot(Engine& engine) {
  const parkingSlotBehaviour* best = nullptr;
  for (const parkingSlotBehaviour* s : engine.findAll<parkingSlotBehaviour>())
    if (!best || s->stars > best->stars) best = s;
  return best ? &best->gameObject() : nullptr;
}

}  // namespace

std::vector<std::string> screenRuleProblems(const std::string& level, const std::string& label,
                                            const std::string& text, long commitFrame,
                                            const RuntimeOptions& runtime) {
  // Each problem once, with the window shapes it shows at.
  std::vector<std::pair<std::string, std::vector<std::string>>> found;
  // The layout being checked, added to the reported line. It is empty during the angle check,
  // because a slot's angle does not depend on the window.
  std::string at;
  auto report = [&](const std::string& line) {
    auto it =
        std::find_if(found.begin(), found.end(), [&](const auto& f) { return f.first == line; });
    // New lines go at the end, so problems come out in the order they were first found.
    if (it == found.end()) it = found.insert(found.end(), {line, {}});
    if (!at.empty() && std::find(it->second.begin(), it->second.end(), at) == it->second.end())
      it->second.push_back(at);
  };
  bool anglesChecked = false;
  std::optional<SolutionDrive> drive;
  for (const PlayfieldLayout& layout : playfieldLayouts()) {
    auto engine = settledLevelAt(level, layout, runtime);
    // A level that fails to load ends the whole check with this one line, dropping what earlier
    // shapes gave.
    if (!engine) return {"the level does not load at " + layout.describe()};
    at.clear();
    Camera* camera = Camera::main(*engine);
    if (!camera) return {"no main camera"};
    const std::vector<GameObject*> slots = slotsOf(*engine);
    if (!anglesChecked) {
      anglesChecked = true;
      for (GameObject* s : slots) {
        const float steps = s->transform().rotation() / kSlotAngleStep;
        // The tolerance is in steps, so 0.002 is a thousandth of a degree. A slot at 90.25 degrees
        // is 180.5 steps, half a step off, and is reported.
        if (std::fabs(steps - std::round(steps)) > 0.002f)
          report(s->name() + " stands at " + std::to_string(s->transform().rotation()) +
                 " degrees, not a multiple of 0.5");
      }
    }
    const auto zones = controlZones(*engine);
    at = layout.describe();
    // Measured anew on each call, because the boxes move on screen whenever the camera does.
    auto slotBoxes = [&] {
      std::vector<Piece> boxes;
      for (GameObject* s : slots)
        boxes.push_back({s->name(), screenBoxOf(*camera, *s)});
      return boxes;
    };
    auto clearOf = [&](const Piece& p, const std::vector<Piece>& boxes, const std::string& when) {
      for (const auto& [control, zone] : zones)
        if (p.box.overlaps(zone)) report(p.name + " under " + control + when);
      for (const Piece& s : boxes)
        if (p.box.overlaps(s.box)) report(p.name + " over " + s.name + when);
    };
    const std::vector<Piece> startSlots = slotBoxes();
    for (const Piece& p : readyScreenPieces(*engine))
      clearOf(p, startSlots, " on the ready screen");

    // A fixed view shows the same at every frame: its start is what the player sees.
    if (!followsTheCar(*engine)) {
      if (GameObject* target = bestSlot(*engine))
        if (!screenBoxOf(*camera, *target)
                 .within({0.0f, 0.0f, static_cast<float>(layout.width),
                          static_cast<float>(layout.height)}))
          report(target->name() + " is not wholly on screen");
      continue;
    }
    // Both hands' layouts of a size follow one another in the list, so the second reuses the first
    // one's drive; only a new size plays the solution again.
    if (!drive || drive->width != layout.width || drive->height != layout.height)
      drive = driveSolution(level, label, text, layout.width, layout.height, runtime);
    if (!drive->won) {
      report("the solution does not win");
      continue;
    }
    const Pose start{camera->transform().position(), camera->transform().rotation()};
    const ScreenBox window{0.0f, 0.0f, static_cast<float>(layout.width),
                           static_cast<float>(layout.height)};
    if (GameObject* target = bestSlot(*engine)) {
      // Frames count from 1 and the drive's lists from 0: frame 412 is entry 411, and a commit
      // frame below 1 is taken as 1.
      const std::size_t f = static_cast<std::size_t>(std::max(1L, commitFrame)) - 1;
      if (f < drive->camera.size()) placeAt(camera->gameObject(), drive->camera[f]);
      if (!screenBoxOf(*camera, *target).within(window))
        report(target->name() + " is not wholly on screen at frame " + std::to_string(commitFrame) +
               ", the solution's last turn");
    }
    // The arrow's rectangle was recorded on the drive, so the camera must stand at the same
    // frame's pose before the slots are measured. An overlap lasting many frames still gives one
    // line per shape.
    for (std::size_t f = 0; f < drive->slotArrow.size(); ++f) {
      if (!drive->slotArrow[f]) continue;
      placeAt(camera->gameObject(), drive->camera[f]);
      clearOf({"the slot arrow", *drive->slotArrow[f]}, slotBoxes(), "");
    }
    placeAt(camera->gameObject(), start);
  }
  std::vector<std::string> out;
  for (const auto& [line, shapes] : found) {
    std::string where;
    // Gives, for example, "... at 1280x720; 1024x768, left-handed"; a line with no shapes stays as
    // it is.
    for (const std::string& shape : shapes)
      where += (where.empty() ? " at " : "; ") + shape;
    out.push_back(line + where);
  }
  return out;
}
