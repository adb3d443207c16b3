// The level buttons (lock, best time, stars, press) on a real store, and the carousel's choice,
// steps, slide and scaling.
#include <gtest/gtest.h>

#include <string>

#include "game/menus/carousel_behaviour.hpp"
#include "game/menus/level_manager.hpp"
#include "game/menus/select_button_behaviour.hpp"
#include "game/records/stats_manager.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/text_label.hpp"
#include "tests/support/menu_world.hpp"

namespace {

// A level button as the level selection has it: its image, the four star children and "Text".
std::string levelButton(int level) {
  std::string children;
  // Each star entry ends in a comma, so the Text child has to follow the loop to keep the JSON
  // valid.
  for (int s = 0; s < 4; ++s)
    children += R"({"name": "star_)" + std::to_string(s) + R"("},)";
  // The "?" differs from the expected times, so a label that was never written would show up in
  // the checks.
  children += R"({"name": "Text", "components": [{"kind": "Text", "text": "?"}]})";
  return R"({"name": "level)" + std::to_string(level) +
         R"(", "components": [{"kind": "Image", "sprite": "level_button"},
            {"kind": "selectButtonBehaviour", "level": )" +
         std::to_string(level) + R"(, "buttonBlocked": "level_locked"}], "children": [)" +
         children + "]}";
}

class LevelButtons : public ::testing::Test {
 protected:
  // Shows buttons 1..count on the given store contents.
  void open(int count) {
    // Values the buttons should reflect must be stored before this runs, because a button decides
    // its lock state once and keeps it.
    std::string objects;
    for (int level = 1; level <= count; ++level)
      objects += (level > 1 ? "," : "") + levelButton(level);
    w.scene("select", objects);
    ASSERT_TRUE(w.load("select"));
    w.frames(1);
  }
  // The lookup result is dereferenced unchecked, so the level must be among those passed to
  // open().
  GameObject& button(int level) { return *w.find("level" + std::to_string(level)); }
  GameObject& child(int level, const std::string& name) { return *button(level).findChild(name); }
  // Reads the label whether or not its object is shown, so hidden text can be checked too.
  std::string time(int level) { return child(level, "Text").getComponent<TextLabel>()->text; }
  // Which of star_0..star_3 are shown, as "0100".
  std::string stars(int level) {
    // Uses each star's own active flag, independent of whether its parent is shown.
    std::string out;
    for (int s = 0; s < 4; ++s)
      out += child(level, "star_" + std::to_string(s)).activeSelf() ? '1' : '0';
    return out;
  }
  bool locked(int level) { return button(level).getComponent<selectButtonBehaviour>()->blocked(); }

  MenuWorld w;
};

TEST_F(LevelButtons, AFreshStoreOpensLevelOneOnly) {
  // Nothing is stored beforehand, so level 1 shows the values of a level without a record, and
  // level 2 lies just past the unlocked range.
  open(2);
  EXPECT_EQ(StatsManager::level(), 1) << "the stored 0 becomes 1";
  EXPECT_FALSE(locked(1));
  EXPECT_EQ(time(1), "--/--");
  EXPECT_EQ(stars(1), "1000");
  EXPECT_EQ(button(1).getComponent<Image>()->sprite.name, "level_button");

  EXPECT_TRUE(locked(2));
  EXPECT_EQ(button(2).getComponent<Image>()->sprite.name, "level_locked");
  EXPECT_EQ(stars(2), "0000");
  EXPECT_FALSE(child(2, "Text").activeSelf());
  // The text is filled in even for a locked level; only its object is hidden.
  EXPECT_EQ(time(2), "--/--");
  button(2).getComponent<selectButtonBehaviour>()->action();
  EXPECT_EQ(w.find("LevelManager"), nullptr) << "a locked level's press does nothing";

  button(1).getComponent<selectButtonBehaviour>()->action();
  EXPECT_EQ(LevelManager::loadingLevel(), "level_1");
}

TEST_F(LevelButtons, TheStoredLevelAndEveryLevelBelowItAreOpen) {
  // With 3 stored, buttons 1 to 3 open and 4 and 5 stay locked, so the stored level itself counts
  // as open.
  StatsManager::setLevel(3);
  open(5);
  for (int level = 1; level <= 5; ++level)
    EXPECT_EQ(locked(level), level > 3) << level;
}

// The limit is strict: 0.01 still shows dashes, while 0.02 counts as a time and rounds to 0.0s.
// Rounding may carry into a new digit, as 9.96 becomes 10.0s, and negative values count as no
// time.
TEST_F(LevelButtons, BestTimesShowWithOneDecimalAboveAHundredthOfASecond) {
  const struct {
    float stored;
    const char* shown;
  } cases[] = {{0.0f, "--/--"},  {0.01f, "--/--"}, {0.02f, "0.0s"}, {9.87f, "9.9s"},
               {9.96f, "10.0s"}, {75.0f, "75.0s"}, {-3.0f, "--/--"}};
  // Each case uses one level, so all of them must be unlocked for the stored times to be shown.
  StatsManager::setLevel(static_cast<int>(std::size(cases)));
  for (std::size_t i = 0; i < std::size(cases); ++i)
    StatsManager::setFloatByName("level_" + std::to_string(i + 1) + "_time", cases[i].stored);
  open(static_cast<int>(std::size(cases)));
  for (std::size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(time(static_cast<int>(i + 1)), cases[i].shown) << cases[i].stored;
}

// The stored count selects one star object by its number: 2 shows star_2 alone, and 0 shows
// star_0. For 5 and -1 there is no matching object, so no star shows and the time is hidden as
// well.
TEST_F(LevelButtons, ExactlyTheEarnedStarObjectShowsAndOddCountsHideTheTimeToo) {
  const struct {
    int stored;
    const char* shown;
    bool timeShown;
  } cases[] = {{0, "1000", true}, {1, "0100", true},  {2, "0010", true},
               {3, "0001", true}, {5, "0000", false}, {-1, "0000", false}};
  StatsManager::setLevel(static_cast<int>(std::size(cases)));
  for (std::size_t i = 0; i < std::size(cases); ++i)
    StatsManager::setIntByName("level_" + std::to_string(i + 1) + "_stars", cases[i].stored);
  open(static_cast<int>(std::size(cases)));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const int level = static_cast<int>(i + 1);
    EXPECT_EQ(stars(level), cases[i].shown) << cases[i].stored;
    EXPECT_EQ(child(level, "Text").activeSelf(), cases[i].timeShown) << cases[i].stored;
  }
}

TEST_F(LevelButtons, TheDecisionIsTakenOnceAndNotRepeatedOnReEnabling) {
  open(2);
  // The store changes after the button has already locked itself. Switching the object off and on
  // again does not read it anew, so level 2 stays locked.
  StatsManager::setLevel(2);
  GameObject& two = button(2);
  two.setActive(false);
  two.setActive(true);
  w.frames(1);
  EXPECT_TRUE(locked(2));
}

// ---- carousel ----

// Elements at the given world x under a panel at x = 0; the centre marker at x = 0.
carouselBehaviour& buildCarousel(MenuWorld& w, std::initializer_list<float> xs) {
  GameObject& centre = w.engine->createObject("center");
  centre.addComponent<RectTransform>();
  GameObject& panel = w.engine->createObject("panel");
  panel.addComponent<RectTransform>();
  GameObject& owner = w.engine->createObject("carousel");
  // The owner stays inactive until the elements, centre and panel are assigned, so the behaviour
  // does not begin with empty references.
  owner.setActive(false);
  auto& c = owner.addComponent<carouselBehaviour>();
  int i = 0;
  for (float x : xs) {
    GameObject& e = w.engine->createObject("e" + std::to_string(i++), &panel);
    e.addComponent<RectTransform>();
    // The panel sits at the origin, so these local positions are also the distances from the
    // centre marker.
    e.transform().setLocalPosition({x, 0.0f, 0.0f});
    c.carouselElements.emplace_back(&e);
  }
  c.center = &centre;
  c.scrollPanel = &panel;
  owner.setActive(true);
  return c;
}

class Carousel : public ::testing::Test {
 protected:
  carouselBehaviour& build(std::initializer_list<float> xs) { return buildCarousel(w, xs); }
  float panelX() { return w.find("panel")->transform().position().x; }
  float scaleOf(int i) { return w.find("e" + std::to_string(i))->transform().localScale().x; }

  MenuWorld w;
};

// For 300, -50 and 50 the distances are 300, 50 and 50; index 1 wins because a later element must
// be strictly nearer to replace it.
TEST_F(Carousel, DraggingChoosesTheNearestElementAndTheEarlierOfATie) {
  const struct {
    std::initializer_list<float> xs;
    int chosen;
  } cases[] = {{{-100.0f, 100.0f}, 0}, {{300.0f, -50.0f, 50.0f}, 1}, {{20.0f, 10.0f, -10.0f}, 1}};
  for (const auto& c : cases) {
    // Each case gets its own world, since object names such as e0 and panel repeat.
    MenuWorld fresh;
    carouselBehaviour& carousel = buildCarousel(fresh, c.xs);
    // During a drag the nearest element is searched for on each frame, but the panel is left where
    // it is.
    carousel.beginDrag();
    fresh.frames(1);
    EXPECT_EQ(carousel.indexNearestElement, c.chosen);
    EXPECT_EQ(fresh.find("panel")->transform().position().x, 0.0f) << "the pointer moves it";
  }
}

TEST_F(Carousel, StepsStayWithinTheListAndDoNothingOnAnEmptyOne) {
  carouselBehaviour& c = build({0.0f, 200.0f, 400.0f});
  c.decreaseIndex();
  EXPECT_EQ(c.indexNearestElement, 0);
  // Three steps from index 0 would reach 3; the last one stops at 2, the final element.
  c.increaseIndex();
  c.increaseIndex();
  c.increaseIndex();
  EXPECT_EQ(c.indexNearestElement, 2);
  c.carouselElements.clear();
  // The list is now empty, so the index is put back to 0 to show that neither step moves it to -1
  // or 1.
  c.indexNearestElement = 0;
  c.increaseIndex();
  c.decreaseIndex();
  EXPECT_EQ(c.indexNearestElement, 0);
}

TEST_F(Carousel, SettlingSlidesFiveTimesTheDeltaOfTheWayAndScalesTheChosenUp) {
  carouselBehaviour& c = build({0.0f, 200.0f, 400.0f});
  // Element 2 lies at x = 400, so the panel has to travel to -400 to bring it under the centre.
  c.indexNearestElement = 2;
  // The slide covers 5 * 0.1 = 0.5 of the 400 units, ending at -200. The scale moves 3 * 0.1 = 0.3
  // of the way from 1 to 1.25, giving 1.075.
  w.frames(1, 0.1f);  // 0.5 of the distance, 0.3 of the way to the scales
  EXPECT_NEAR(panelX(), -200.0f, 1e-3f);
  EXPECT_NEAR(scaleOf(2), 1.0f + 0.3f * 0.25f, 1e-5f);
  EXPECT_EQ(scaleOf(0), 1.0f);
  // Here 5 * 0.2 = 1, so the panel lands on its target in one frame.
  w.frames(1, 0.2f);  // the whole of the rest
  EXPECT_NEAR(panelX(), -400.0f, 1e-3f);
  EXPECT_EQ(w.find("panel")->transform().position().z, 0.0f);
  c.indexNearestElement = 0;
  // The slide back is complete after one such frame, but scales cover only 0.6 of the remaining
  // way each time and need repeated frames to settle.
  for (int i = 0; i < 60; ++i)
    w.frames(1, 0.2f);
  EXPECT_NEAR(panelX(), 0.0f, 1e-3f);
  EXPECT_NEAR(scaleOf(0), 1.25f, 1e-4f);
  EXPECT_NEAR(scaleOf(2), 1.0f, 1e-4f);
}

TEST_F(Carousel, WithoutACentreTheSearchGivesMinusOneAndNothingSlides) {
  carouselBehaviour& c = build({0.0f, 200.0f});
  c.center = Ref<GameObject>();
  EXPECT_EQ(c.getTheNearestButton2Center(), -1);
  c.beginDrag();
  // This frame of dragging stores the failed search's -1 as the chosen index. The settling frames
  // after endDrag() must accept it without using it to index the list.
  w.frames(1);
  c.endDrag();
  w.frames(5);
  EXPECT_EQ(c.indexNearestElement, -1);
  EXPECT_EQ(panelX(), 0.0f);
  EXPECT_LT(scaleOf(0), 1.0f + 1e-6f) << "no element is chosen";
}

}  // namespace
