// Parking detection on real physics: the detector's timing and indicator, leaving and
// re-entering, overlapping slots, exact tags, slots without a slot component, the slot's stars;
// and the win check's delay, with a zero delay and with a paused clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/parking/check_doors_behaviour.hpp"
#include "game/parking/parking_behaviour.hpp"
#include "tests/support/parking_scene.hpp"

namespace {

// Each test builds its own scene, places the car by writing its transform and steps frames. Moves
// are noticed only once frames have run, so every change of position is followed by some.
class Detection : public ::testing::Test {
 protected:
  // Moves the car and runs frames until the detector reports the entry; returns that count.
  int enter(GameObject& car, Vec2 at) {
    // The loop polls timing() for up to 10 frames. The car must start outside any slot being
    // timed, since a timer already running would return 1 at once. A miss is a non-fatal failure,
    // so the caller's later checks still run.
    car.transform().setPosition(Vec3(at));
    for (int n = 1; n <= 10; ++n) {
      scene.frames(1);
      if (scene.detector->timing()) return n;
    }
    ADD_FAILURE() << "no entry at " << at.x << "," << at.y;
    return -1;
  }
  int count(SceneEvent& event) {
    const auto index = counts.size();
    counts.push_back(0);
    // The listener captures the index, not a reference to the element: a later count() may grow
    // the vector and move its elements.
    event.addListener([this, index] { ++counts[index]; });
    return static_cast<int>(index);
  }

  // Holds references to objects that live in the scene, so a structured binding of it works on the
  // real car and indicator.
  struct Entered {
    GameObject& car;
    Image& indicator;
    int done;  // index of the slot's completion count
  };
  // One slot with the indicator, and the car just driven into it.
  Entered slotWithCarInside() {
    auto& slot = scene.slot("slot", {0, 0}, {4, 4});
    Image& indicator = scene.indicator();
    GameObject& car = scene.car({-10, 0});
    const int done = count(slot.onAchivementCompleted);
    // Two frames with the car outside come first, with the listener already attached, so the later
    // move is a fresh entry whose completion is counted.
    scene.frames(2);
    enter(car, {0, 0});
    return {car, indicator, done};
  }

  ParkingScene scene;
  std::vector<int> counts;
};

TEST_F(Detection, CompletesInTheFrameAfterTheTimerReachesCheckTime) {
  auto [car, indicator, done] = slotWithCarInside();
  // The frame of entry already timed one frame.
  EXPECT_FLOAT_EQ(indicator.fillAmount(), 1.0f / 32.0f);
  // The frame of entry counts as the first, so framesToPark() - 1 more bring the timer exactly to
  // the check time. One frame adds 1/32 of the fill, so that is 1 + 31 = 32 frames.
  scene.frames(ParkingScene::framesToPark() - 1);
  EXPECT_EQ(scene.detector->crono(), ParkingScene::kCheckTime);
  EXPECT_EQ(indicator.fillAmount(), 1.0f);
  EXPECT_FALSE(scene.detector->parked());
  EXPECT_EQ(counts[done], 0);
  // Reaching the check time is not enough; the next frame completes the stay, clears the timer and
  // raises the slot's event.
  scene.frames(1);
  EXPECT_TRUE(scene.detector->parked());
  EXPECT_FALSE(scene.detector->timing());
  EXPECT_EQ(scene.detector->crono(), 0.0f);
  EXPECT_EQ(counts[done], 1);
  EXPECT_EQ(indicator.fillAmount(), 1.0f);  // keeps its last fill
  // Standing on in the slot for several times the check time must not raise the event again.
  scene.frames(100);
  EXPECT_EQ(counts[done], 1);

  // Leaving and coming back can complete the slot again.
  car.transform().setPosition(Vec3(-10, 0));
  scene.frames(3);
  EXPECT_FALSE(scene.detector->parked());
  EXPECT_EQ(indicator.fillAmount(), 0.0f);
  enter(car, {0, 0});
  scene.frames(ParkingScene::framesToPark());
  EXPECT_EQ(counts[done], 2);
}

TEST_F(Detection, LeavingEarlyLosesTheProgress) {
  auto [car, indicator, done] = slotWithCarInside();
  scene.frames(20);
  car.transform().setPosition(Vec3(-10, 0));
  scene.frames(3);
  EXPECT_FALSE(scene.detector->timing());
  EXPECT_EQ(scene.detector->crono(), 0.0f);
  EXPECT_EQ(indicator.fillAmount(), 0.0f);
  EXPECT_EQ(scene.detector->parkingSlot(), nullptr);
  enter(car, {0, 0});
  // At least 21 frames were timed before the car left. Had they been kept, the slot would complete
  // well before these 31 frames are over.
  scene.frames(ParkingScene::framesToPark() - 1);
  EXPECT_EQ(counts[done], 0);  // started over from 0
  scene.frames(1);
  EXPECT_EQ(counts[done], 1);
}

TEST_F(Detection, ASecondSlotRestartsAndLeavingEitherDisarms) {
  // Slot a spans x -2 to 2 and b spans 1.5 to 5.5, so they share a strip half a metre wide.
  auto& a = scene.slot("a", {0, 0}, {4, 4});
  auto& b = scene.slot("b", {3.5f, 0}, {4, 4});
  GameObject& car = scene.car({-10, 0});
  const int doneA = count(a.onAchivementCompleted);
  const int doneB = count(b.onAchivementCompleted);
  scene.frames(2);
  enter(car, {-1.5f, 0});  // inside a only
  EXPECT_EQ(scene.detector->parkingSlot(), &a);
  scene.frames(20);
  car.transform().setPosition(Vec3(1.5f, 0));  // now inside both
  // Entering b while still in a hands the detector over to b; the loop waits for that switch, at
  // most 10 frames.
  for (int n = 0; n < 10 && scene.detector->parkingSlot() != &b; ++n)
    scene.frames(1);
  EXPECT_EQ(scene.detector->parkingSlot(), &b);
  EXPECT_LT(scene.detector->crono(), 10.0f / 64.0f);  // restarted
  car.transform().setPosition(Vec3(4.5f, 0));         // left a, still inside b
  scene.frames(3);
  EXPECT_FALSE(scene.detector->timing());
  EXPECT_EQ(scene.detector->parkingSlot(), nullptr);
  // Leaving a also dropped the stay in b. The car never enters b anew, so even 100 frames complete
  // neither slot.
  scene.frames(100);
  EXPECT_EQ(counts[doneA], 0);
  EXPECT_EQ(counts[doneB], 0);
}

TEST_F(Detection, OnlyTheExactTagCounts) {
  GameObject& car = scene.car({-10, 0});
  int n = 0;
  for (const char* tag : {"finish", "Finish ", "FinishLine", "Untagged"}) {
    // Slots stand at y 20, 40, 60 and 80, each 4 high, so the car is in one at a time. The tags
    // differ from the accepted one by case, a trailing space or a longer word.
    auto& slot = scene.slot(tag, {0, 20.0f * ++n}, {4, 4}, parkingStars::none, tag);
    const int done = count(slot.onAchivementCompleted);
    car.transform().setPosition(Vec3(0, 20.0f * n));
    scene.frames(ParkingScene::framesToPark() + 10);
    EXPECT_FALSE(scene.detector->timing()) << tag;
    EXPECT_FALSE(scene.detector->parked()) << tag;
    EXPECT_EQ(counts[done], 0) << tag;
  }
}

TEST_F(Detection, AFinishTriggerWithoutSlotParksSilentlyAndNoIndicatorIsFine) {
  scene.trigger("bare", {0, 0}, {4, 4});
  GameObject& car = scene.car({-10, 0});
  scene.frames(2);
  enter(car, {0, 0});
  // Timing and parking depend on the tagged trigger alone; without a slot component there is just
  // no slot to report or notify.
  EXPECT_EQ(scene.detector->parkingSlot(), nullptr);
  scene.frames(ParkingScene::framesToPark());
  EXPECT_TRUE(scene.detector->parked());

  // An indicator that appears later is found at the next entry.
  Image& indicator = scene.indicator();
  // 0.7 is a marker. Leaving normally sets the fill to 0, so its survival shows that the detector
  // has not picked up this indicator yet.
  indicator.setFillAmount(0.7f);
  car.transform().setPosition(Vec3(-10, 0));
  scene.frames(3);
  EXPECT_EQ(indicator.fillAmount(), 0.7f);
  enter(car, {0, 0});
  EXPECT_FLOAT_EQ(indicator.fillAmount(), 1.0f / 32.0f);
}

TEST_F(Detection, ZeroCheckTimeCompletesInTheFrameOfEntryAndPauseStopsTheTimer) {
  auto& slot = scene.slot("slot", {0, 0}, {4, 4});
  GameObject& car = scene.car({-10, 0});
  const int done = count(slot.onAchivementCompleted);
  scene.detector->checkTime = 0.0f;
  scene.frames(2);
  car.transform().setPosition(Vec3(0, 0));
  // enter() can't be used here: with a zero check time the stay is over within its first frame, so
  // timing() would not be seen true. The loop watches the completion count instead.
  for (int n = 0; n < 10 && counts[done] == 0; ++n)
    scene.frames(1);
  EXPECT_EQ(counts[done], 1);
  EXPECT_TRUE(scene.detector->parked());

  scene.detector->checkTime = ParkingScene::kCheckTime;
  car.transform().setPosition(Vec3(-10, 0));
  scene.frames(3);
  enter(car, {0, 0});
  const float before = scene.detector->crono();
  // With the time scale at 0 frames still run but add no time, so 200 of them leave the timer
  // exactly where it was.
  scene.engine->clock().setTimeScale(0.0f);
  scene.frames(200);
  EXPECT_EQ(scene.detector->crono(), before);
  EXPECT_EQ(counts[done], 1);
}

TEST_F(Detection, SlotShowsTheStarOfItsRating) {
  const std::pair<parkingStars, std::string> table[] = {{parkingStars::none, "..."},
                                                        {parkingStars::oneStar, "*.."},
                                                        {parkingStars::twoStars, ".*."},
                                                        {parkingStars::threeStars, "..*"}};
  float y = 0.0f;
  for (const auto& [stars, shown] : table) {
    auto& slot = scene.slot("slot", {0, y += 10.0f}, {4, 4}, stars);
    std::string s;
    // Builds a three-character picture of the children, one place per star in rising order:
    // twoStars gives ".*.".
    for (const char* child : {"oneStar", "twoStars", "threeStars"})
      s += slot.gameObject().findChild(child)->activeSelf() ? '*' : '.';
    EXPECT_EQ(s, shown);
    slot.setStars(parkingStars::twoStars);
    EXPECT_TRUE(slot.gameObject().findChild("twoStars")->activeSelf());
    EXPECT_FALSE(slot.gameObject().findChild("oneStar")->activeSelf());
    // 7 matches none of the four ratings. twoStars was showing just before, so this also proves
    // that the old star is switched off.
    slot.setStars(static_cast<parkingStars>(7));  // any other value hides all three
    EXPECT_FALSE(slot.gameObject().findChild("twoStars")->activeSelf());
  }
  EXPECT_EQ(parkingBehaviour{}.targetWheels, 4);
}

class WinCheck : public ::testing::Test {
 protected:
  WinCheck() {
    check = &scene.engine->createObject("check").addComponent<checkDoorsBehaviour>();
    check->onPlayerWins.addListener([this] { ++wins; });
  }
  StoreScene scene;
  checkDoorsBehaviour* check = nullptr;
  int wins = 0;
};

TEST_F(WinCheck, FiresOnceTheDelayIsStrictlyPassed) {
  check->waitSeconds = 0.25f;
  // Frames run before arming must not count towards the delay; otherwise 2 + 16 would already pass
  // it below.
  scene.frames(2, 1.0f / 64.0f);
  check->setSemaphore(true);
  // 16/64 is exact in binary floating point, so the timer equals the delay without rounding. The
  // win needs more than the delay, hence the 17th frame.
  scene.frames(16, 1.0f / 64.0f);  // exactly 0.25 s: not yet
  EXPECT_EQ(wins, 0);
  EXPECT_EQ(check->crono(), 0.25f);
  scene.frames(1, 1.0f / 64.0f);
  EXPECT_EQ(wins, 1);
  EXPECT_FALSE(check->armed());
  scene.frames(40, 1.0f / 64.0f);
  EXPECT_EQ(wins, 1);
  EXPECT_EQ(check->crono(), 0.0f);
}

TEST_F(WinCheck, ZeroDelayFiresOnTheFirstFrameWithTime) {
  check->setSemaphore(true);
  // While the clock is paused the elapsed time stays 0, which is not greater than a zero delay, so
  // the check remains armed without firing.
  scene.engine->clock().setTimeScale(0.0f);
  scene.frames(50, 1.0f / 64.0f);
  EXPECT_EQ(wins, 0);
  EXPECT_TRUE(check->armed());
  scene.engine->clock().setTimeScale(1.0f);
  scene.frames(1, 1.0f / 64.0f);
  EXPECT_EQ(wins, 1);
}

TEST_F(WinCheck, DisarmingResetsTheDelay) {
  check->waitSeconds = 0.25f;
  check->setSemaphore(true);
  scene.frames(10, 1.0f / 64.0f);
  check->setSemaphore(false);
  scene.frames(1, 1.0f / 64.0f);
  EXPECT_EQ(check->crono(), 0.0f);
  check->setSemaphore(true);
  // If the 10 earlier frames still counted, 10 + 16 = 26 would be past the 16-frame delay and the
  // win would come too soon.
  scene.frames(16, 1.0f / 64.0f);
  EXPECT_EQ(wins, 0);
  scene.frames(1, 1.0f / 64.0f);
  EXPECT_EQ(wins, 1);
}

}  // namespace
