// The level result, the unlocking look and the level progress on a real SQLite store: best-time
// and best-score rules, the star and "0000" rules, the lock threshold, and the next level and
// star rating that a win records.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "game/parking/level_progress_behaviour.hpp"
#include "game/parking/stats_behaviour.hpp"
#include "game/parking/unlock_behaviour.hpp"
#include "game/records/stats_manager.hpp"
#include "platform/ui/text_label.hpp"
#include "tests/support/parking_scene.hpp"

namespace {

using Value = PreferenceValue;

// Drives the result, unlock and progress components directly and checks both what they show and
// what ends up in the store. A scene has to exist before the fixture or any seeding, because
// objects are created in its engine and StatsManager writes to the store of the running engine.
// The fixture hangs three star objects and a score label under one result component, which works
// on the float given by setResult, measured between two time marks or loaded from the store.
// Components that act on being enabled are configured while their object is inactive and then
// switched on.
struct Stats {
  explicit Stats(StoreScene& scene) {
    GameObject& o = scene.engine->createObject("stats");
    stats = &o.addComponent<statsBehaviour>();
    stats->statsVariableName = "level_1_time";
    for (int i = 0; i < 3; ++i)
      star[i] = &scene.engine->createObject("star" + std::to_string(i + 1), &o);
    stats->star1 = star[0];
    stats->star2 = star[1];
    stats->star3 = star[2];
    label = &scene.engine->createObject("score", &o).addComponent<TextLabel>();
    stats->score = label;
  }
  // One character per star in order, so "**." means that the first two are on and the third is
  // off.
  std::string shownStars() const {
    std::string s;
    for (GameObject* g : star)
      s += g->activeSelf() ? '*' : '.';
    return s;
  }
  statsBehaviour* stats = nullptr;
  GameObject* star[3] = {};
  TextLabel* label = nullptr;
};

TEST(StatsBehaviour, StarsPerPointsPerStar) {
  StoreScene scene;
  Stats s(scene);
  // With the default of 1000 points per star, the whole part of the quotient must be exactly 1, 2
  // or 3: 2999.9 gives 2 stars and 3999 gives 3, but 4000 gives 4 and lights none. Each row reuses
  // the same stars, so it also shows that earlier ones are switched off again.
  const std::pair<float, const char*> table[] = {{999, "..."},   {1000, "*.."}, {2000, "**."},
                                                 {3000, "***"},  {3999, "***"}, {4000, "..."},
                                                 {-1500, "..."}, {0, "..."},    {2999.9f, "**."}};
  for (const auto& [result, shown] : table) {
    s.stats->setResult(result);
    s.stats->activeStars();
    EXPECT_EQ(s.shownStars(), shown) << result;
  }
  s.stats->pointsPerStar = 0.0f;  // every quotient is infinite or undefined: no star
  s.stats->setResult(10);
  s.stats->activeStars();
  EXPECT_EQ(s.shownStars(), "...");
}

TEST(StatsBehaviour, AMissingStarLeavesAllThree) {
  StoreScene scene;
  Stats s(scene);
  s.stats->setResult(3000);
  s.stats->activeStars();
  // All three are on from the result of 3000. A result of 1000 would normally give "*..", so "***"
  // afterwards shows that the two remaining stars are not touched either.
  s.stats->star2 = nullptr;
  s.stats->setResult(1000);
  s.stats->activeStars();
  EXPECT_EQ(s.shownStars(), "***");
}

TEST(StatsBehaviour, ScoreTextHasFourDigits) {
  StoreScene scene;
  Stats s(scene);
  // The text is rounded to a whole number (12.6 becomes 13) and padded to four digits. Longer
  // numbers are not cut, and a minus sign comes in addition to the four digits.
  const std::pair<float, const char*> table[] = {
      {0, "0000"}, {12.6f, "0013"}, {3000, "3000"}, {12345, "12345"}, {-7, "-0007"}};
  for (const auto& [result, shown] : table) {
    s.stats->setResult(result);
    s.stats->setScoreText();
    EXPECT_EQ(s.label->text, shown) << result;
  }
}

TEST(StatsBehaviour, TimeBetweenMarksKeepsTheShortestPositive) {
  struct Case {
    float stored;     // 0: nothing stored
    int framesApart;  // of 0.25 s; negative: the end mark comes first
    float result;
    float storedAfter;
  };
  // 120 frames of 0.25 s are 30 s and beat the stored 42.5, while 200 frames are 50 s and do not.
  // Zero and negative times are below 42.5 too, yet must never be saved as a record.
  const Case cases[] = {{42.5f, 120, 30.0f, 30.0f}, {42.5f, 200, 50.0f, 42.5f},
                        {0.0f, 4, 1.0f, 1.0f},      {42.5f, 0, 0.0f, 42.5f},
                        {0.0f, 0, 0.0f, 0.0f},      {42.5f, -8, -2.0f, 42.5f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.framesApart);
    StoreScene scene;
    // A zero leaves the key absent instead of storing 0, so the end of the test can tell "nothing
    // written" from "zero written".
    if (c.stored != 0.0f) StatsManager::setFloatByName("level_1_time", c.stored);
    Stats s(scene);
    // Moves the clock on by 0.75 s before the first mark, so the result has to be a difference of
    // two marks and not just the clock's reading.
    scene.frames(3, 0.25f);
    if (c.framesApart >= 0) {
      s.stats->setStartingTime();
      scene.frames(c.framesApart, 0.25f);
      s.stats->setEndingTime();
    } else {
      s.stats->setEndingTime();
      scene.frames(-c.framesApart, 0.25f);
      s.stats->setStartingTime();
    }
    s.stats->calculateAndSaveTime();
    EXPECT_EQ(s.stats->result(), c.result);
    if (c.storedAfter == 0.0f)
      EXPECT_FALSE(scene.stored("level_1_time"));
    else
      EXPECT_EQ(scene.stored("level_1_time"), Value(c.storedAfter));
  }
}

TEST(StatsBehaviour, MeasuredTimeLeavesOutThePause) {
  StoreScene scene;
  Stats s(scene);
  s.stats->setStartingTime();
  scene.frames(8, 0.25f);
  // The 40 paused frames add nothing: 8 and 4 running frames of 0.25 s make 3 s, where counting
  // the pause would give 13 s.
  scene.engine->clock().setTimeScale(0.0f);
  scene.frames(40, 0.25f);
  scene.engine->clock().setTimeScale(1.0f);
  scene.frames(4, 0.25f);
  s.stats->setEndingTime();
  s.stats->calculateAndSaveTime();
  EXPECT_EQ(s.stats->result(), 3.0f);
  EXPECT_EQ(scene.stored("level_1_time"), Value(3.0f));
}

TEST(StatsBehaviour, SaveScoreKeepsTheHighest) {
  StoreScene scene;
  Stats s(scene);
  // Changing the name after the fixture has set another one works because the key is looked up
  // when the score is saved.
  s.stats->statsVariableName = "best";
  // The rows build on one another in a single store: 400 leaves the earlier 500 in place, and 900
  // replaces it.
  const std::pair<float, float> table[] = {{500, 500}, {500, 500}, {400, 500}, {900, 900}};
  for (const auto& [result, after] : table) {
    s.stats->setResult(result);
    s.stats->saveScore();
    EXPECT_EQ(scene.stored("best"), Value(after)) << result;
  }
  // Clears the result first, so the 900 can only have been loaded from the store.
  s.stats->setResult(0);
  s.stats->getScore();
  EXPECT_EQ(s.stats->result(), 900.0f);
}

TEST(StatsBehaviour, OnEnableLoadsStarsAndShowsText) {
  StoreScene scene;
  StatsManager::setFloatByName("level_1_time", 2500.0f);
  Stats s(scene);
  GameObject& o = s.stats->gameObject();
  // The fixture's object is already enabled by now, so it is switched off and on again to run the
  // enabling with both flags set. The stored 2500 then gives two stars.
  o.setActive(false);
  s.stats->setStarsOnAwake = true;
  s.stats->setScoreOnAwake = true;
  o.setActive(true);
  EXPECT_EQ(s.shownStars(), "**.");
  EXPECT_EQ(s.label->text, "2500");
}

TEST(UnlockBehaviour, LockedBelowTheMinimum) {
  struct Case {
    const char* key;
    float stored;  // under "stars"; 0: nothing stored
    float minimum;
    bool unlocked;
  };
  // Reaching the minimum exactly unlocks. A key that was never stored counts as 0, which meets a
  // minimum of 0 but not one of 0.5.
  const Case cases[] = {{"stars", 0.0f, 0.0f, true},
                        {"stars", 2.5f, 3.0f, false},
                        {"stars", 3.0f, 3.0f, true},
                        {"stars", 0.0f, 0.5f, false}};
  for (const auto& c : cases) {
    StoreScene scene;
    if (c.stored != 0.0f) StatsManager::setFloatByName("stars", c.stored);
    GameObject& item = scene.engine->createObject("item");
    // Keeps the component from choosing a look before its key, minimum and two objects are set.
    item.setActive(false);
    GameObject& locked = scene.engine->createObject("locked", &item);
    GameObject& open = scene.engine->createObject("open", &item);
    auto& unlock = item.addComponent<unlockBehaviour>();
    unlock.scoreVariable = c.key;
    unlock.minimumScore = c.minimum;
    unlock.locked = &locked;
    unlock.unLocked = &open;
    item.setActive(true);
    EXPECT_EQ(open.activeSelf(), c.unlocked) << c.stored << " / " << c.minimum;
    EXPECT_EQ(locked.activeSelf(), !c.unlocked) << c.stored << " / " << c.minimum;
  }
}

TEST(UnlockBehaviour, EmptyKeyLeavesTheLooks) {
  StoreScene scene;
  GameObject& item = scene.engine->createObject("item");
  item.setActive(false);
  GameObject& locked = scene.engine->createObject("locked", &item);
  GameObject& open = scene.engine->createObject("open", &item);
  open.setActive(false);
  auto& unlock = item.addComponent<unlockBehaviour>();
  // A missing value read as 0 would pass a minimum of -1 and unlock the item, so the unchanged
  // looks show that no comparison takes place.
  unlock.minimumScore = -1.0f;
  unlock.locked = &locked;
  unlock.unLocked = &open;
  item.setActive(true);
  EXPECT_TRUE(locked.activeSelf());
  EXPECT_FALSE(open.activeSelf());
}

TEST(LevelProgress, WinRaisesTheLevelAndKeepsTheBestRating) {
  ParkingScene scene;
  auto& slot = scene.slot("slot", {0, 0}, {4, 4}, parkingStars::twoStars);
  GameObject& car = scene.car({-10, 0});
  GameObject& progressObject = scene.engine->createObject("progress");
  auto& progress = progressObject.addComponent<levelProgressBehaviour>();
  // A win on level 2 should raise the stored level to 3 and put the rating under "level_2_stars".
  progress.levelNumber = 2;
  GameObject* panelStars[3];
  for (int i = 0; i < 3; ++i) {
    panelStars[i] = &scene.engine->createObject("panelStar", &progressObject);
    progress.starObjects.push_back(panelStars[i]);
  }
  // The rating is picked up at the moment the slot reports completion, so this must have run
  // before saveProgress is called.
  slot.onAchivementCompleted.addListener([&] { progress.noteCompletedSlot(); });
  StatsManager::setLevel(1);

  scene.frames(2);
  car.transform().setPosition(Vec3(0, 0));
  scene.frames(scene.framesToPark() + 4);
  EXPECT_EQ(progress.earnedStars(), 2);
  progress.saveProgress();
  EXPECT_EQ(scene.stored("level"), Value(std::int32_t{3}));
  EXPECT_EQ(scene.stored("level_2_stars"), Value(std::int32_t{2}));
  EXPECT_TRUE(panelStars[0]->activeSelf());
  EXPECT_TRUE(panelStars[1]->activeSelf());
  EXPECT_FALSE(panelStars[2]->activeSelf());

  // A worse rating later, and a level already past this one, change nothing stored.
  StatsManager::setLevel(5);
  slot.stars = parkingStars::oneStar;
  // The car has to leave the slot for a few frames before it can park, and complete the slot, a
  // second time.
  car.transform().setPosition(Vec3(-10, 0));
  scene.frames(3);
  car.transform().setPosition(Vec3(0, 0));
  scene.frames(scene.framesToPark() + 4);
  EXPECT_EQ(progress.earnedStars(), 1);
  progress.saveProgress();
  EXPECT_EQ(scene.stored("level"), Value(std::int32_t{5}));
  EXPECT_EQ(scene.stored("level_2_stars"), Value(std::int32_t{2}));
  // The panel follows the rating just earned, 1, and not the better 2 that stays in the store.
  EXPECT_FALSE(panelStars[1]->activeSelf());
}

TEST(LevelProgress, WinWithoutACompletedSlotStoresNoRating) {
  StoreScene scene;
  auto& progress = scene.engine->createObject("progress").addComponent<levelProgressBehaviour>();
  progress.levelNumber = 1;
  progress.noteCompletedSlot();  // no detector in the scene
  progress.saveProgress();
  // The level still rises from 1 to 2. The rating key stays absent rather than holding 0.
  EXPECT_EQ(scene.stored("level"), Value(std::int32_t{2}));
  EXPECT_FALSE(scene.stored("level_1_stars"));
}

}  // namespace
