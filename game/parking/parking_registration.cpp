/*
 * Describes the parking kinds to the registry: each kind's name, its settable fields, the
 * operations that can be called by name, its private state and the references it finds for itself.
 * The strings are the outward names and stand apart from the C++ ones, so renaming a member here
 * need not change its string. The work is split by theme over the static members of one struct,
 * and register_parking() runs them all on the same registry. A member added to a component is not
 * described until it gets an entry in its chain.
 */
#include "game/parking/parking_registration.hpp"

#include <string>

#include "game/parking/car_behaviour.hpp"
#include "game/parking/car_door_behaviour.hpp"
#include "game/parking/car_shadow_behaviour.hpp"
#include "game/parking/check_doors_behaviour.hpp"
#include "game/parking/cycle_gate_behaviour.hpp"
#include "game/parking/garage_door_behaviour.hpp"
#include "game/parking/last_level_behaviour.hpp"
#include "game/parking/level_idea_behaviour.hpp"
#include "game/parking/level_progress_behaviour.hpp"
#include "game/parking/parking_bay_behaviour.hpp"
#include "game/parking/parking_behaviour.hpp"
#include "game/parking/parking_detector_behaviour.hpp"
#include "game/parking/parking_footprint_behaviour.hpp"
#include "game/parking/parking_slot_behaviour.hpp"
#include "game/parking/path_driver_behaviour.hpp"
#include "game/parking/slot_arrow_behaviour.hpp"
#include "game/parking/slot_stars_tip_behaviour.hpp"
#include "game/parking/stats_behaviour.hpp"
#include "game/parking/unlock_behaviour.hpp"
#include "game/parking/win_summary_behaviour.hpp"
#include "game/vehicle/forces_behaviour.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/scene/registry.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text_label.hpp"

// Friend of the kinds whose private state traces read.
struct ParkingKinds {
  // These are members rather than free functions because the components befriend this struct:
  // pointers to their private members can be formed only inside it.
  static void detection(ComponentRegistry& registry);
  static void carBody(ComponentRegistry& registry);
  static void results(ComponentRegistry& registry);
  static void movingObstacles(ComponentRegistry& registry);
};

// Each enumeration is registered ahead of the kind whose members have its type: the stars before
// the slot, the facing and the occupancy before the bay.
void ParkingKinds::detection(ComponentRegistry& registry) {
  using P = parkingStars;
  registry.enumeration<P>("parkingStars", {{"none", P::none},
                                           {"oneStar", P::oneStar},
                                           {"twoStars", P::twoStars},
                                           {"threeStars", P::threeStars}});
  using D = parkingDetectorBehaviour;
  // Only checkTime is a setting. The indicator is a reference with a note on where it comes from,
  // because onTriggerEnter2D() looks it up by that name while it is still empty; a change to that
  // lookup needs the note changed too.
  registry.kind<D>("parkingDetectorBehaviour")
      .field("checkTime", &D::checkTime)
      .state("_crono", &D::_crono)
      .state("_parked", &D::_parked)
      .state("_parkingSlot", &D::_parkingSlot)
      .reference("_parkingIndicator", &D::_parkingIndicator,
                 "the object named \"parkingIndicator\", on entering a slot")
      .state("_triggerSemaphore", &D::_triggerSemaphore);
  using S = parkingSlotBehaviour;
  // The setStars operation changes which star child is shown but does not write the stars field.
  // levelProgressBehaviour takes its rating from the field, so calling the operation alone leaves
  // the earned rating as it was.
  registry.kind<S>("parkingSlotBehaviour")
      .field("stars", &S::stars)
      .reference("_oneStar", &S::_oneStar, "the child named \"oneStar\", when stars are set")
      .reference("_twoStars", &S::_twoStars, "the child named \"twoStars\", when stars are set")
      .reference("_threeStars", &S::_threeStars,
                 "the child named \"threeStars\", when stars are set")
      .field("onAchivementCompleted", &S::onAchivementCompleted)
      .operation("setStars", &S::setStars);
  registry.enumeration<parkingFacing>("parkingFacing", {{"either", parkingFacing::either},
                                                        {"forward", parkingFacing::forward},
                                                        {"reverse", parkingFacing::reverse}});
  // The bay has no settable field of this type; the names serve its private _occupancy state.
  registry.enumeration<bayOccupancy>("bayOccupancy", {{"empty", bayOccupancy::empty},
                                                      {"wrongWay", bayOccupancy::wrongWay},
                                                      {"parked", bayOccupancy::parked}});
  using B = parkingBayBehaviour;
  // The tolerance is compared with a heading difference that lies between 0 and 180 once its sign
  // is dropped. So 0 admits only the exact heading, 180 admits every one, and a negative value
  // would admit none.
  registry.kind<B>("parkingBayBehaviour")
      .field("facing", &B::facing)
      .field("facingTolerance", &B::facingTolerance)
      .field("litColor", &B::litColor)
      .field("wrongWayColor", &B::wrongWayColor)
      .reference("_arrow", &B::_arrow, "the child named \"facingArrow\", when enabled")
      .reference("_lit", &B::_lit, "the child named \"lit\", when enabled")
      .state("_occupancy", &B::_occupancy)
      .range("facingTolerance", ValueRange::between(0, 180));
  registry.kind<levelIdeaBehaviour>("levelIdeaBehaviour")
      .field("idea", &levelIdeaBehaviour::idea)
      .field("challenge", &levelIdeaBehaviour::challenge);
  using F = parkingFootprintBehaviour;
  // Only the held slot is given as state. The hulls are gathered again by onEnable() and the
  // outline and its reach are refilled each physics step, so they follow from the scene.
  registry.kind<F>("parkingFootprintBehaviour")
      .field("bodies", &F::bodies)
      .state("_slot", &F::_slot);
  registry.kind<parkingBehaviour>("parkingBehaviour")
      .field("targetWheels", &parkingBehaviour::targetWheels);
}

void ParkingKinds::carBody(ComponentRegistry& registry) {
  registry.kind<carBehaviour>("carBehaviour")
      .field("chasisStyle", &carBehaviour::chasisStyle)
      .field("onCollisionEnter", &carBehaviour::onCollisionEnter);
  // Known by its name alone: it offers no field, state or operation.
  registry.kind<carTrailerBehaviour>("carTrailerBehaviour");
  registry.kind<slotArrowBehaviour>("slotArrowBehaviour")
      .field("target", &slotArrowBehaviour::target)
      .field("margin", &slotArrowBehaviour::margin)
      .state("_showing", &slotArrowBehaviour::_showing);
  using D = carDoorBehaviour;
  // Settings and running state are interleaved here, so the call tells them apart, not the
  // position: open is a field, while _isOpening and _crono are state.
  registry.kind<D>("carDoorBehaviour")
      .field("maxDoorDegrees", &D::maxDoorDegrees)
      .field("openingTime", &D::openingTime)
      .field("open", &D::open)
      .state("_isOpening", &D::_isOpening)
      .state("_crono", &D::_crono)
      .field("openSFX", &D::openSFX)
      .field("closeSFX", &D::closeSFX)
      .field("lowPitchRange", &D::lowPitchRange)
      .field("highPitchRange", &D::highPitchRange)
      .reference("_aSource", &D::_aSource, "its own object, on first use")
      .field("onDoorCollisionEnter", &D::onDoorCollisionEnter)
      .field("onDoorOpened", &D::onDoorOpened)
      .operation("onClicked", &D::onClicked)
      .operation("openDoor", &D::openDoor)
      .operationFn("playSoundEffect", ArgKind::String, [](D& door, const OperationArg& arg) {
        // A lambda is needed because the method takes an AudioClip, which is built here from the
        // string argument. ArgKind::String must agree with the type asked of std::get, which
        // throws when the argument holds another one.
        door.playSoundEffect(AudioClip{std::get<std::string>(arg)});
      });
  using H = carShadowBehaviour;
  // The note on _fBehaviour names the parent object, so this kind depends on where its object
  // stands in the hierarchy.
  registry.kind<H>("carShadowBehaviour")
      .field("shadowLimits", &H::shadowLimits)
      .field("speedShadow", &H::speedShadow)
      .field("posX", &H::posX)
      .field("posY", &H::posY)
      .reference("_fBehaviour", &H::_fBehaviour, "its parent object, before its first frame");
  using G = garageDoorBehaviour;
  registry.kind<G>("garageDoorBehaviour")
      .field("car", &G::car)
      .field("openDistance", &G::openDistance)
      .field("openingTime", &G::openingTime)
      .field("slideDistance", &G::slideDistance)
      .field("onDoorOpening", &G::onDoorOpening)
      .field("onDoorOpened", &G::onDoorOpened)
      .state("_opening", &G::_opening)
      .state("_progress", &G::_progress)
      .operation("openDoor", &G::openDoor);
  using W = checkDoorsBehaviour;
  // The outward name "semaphore" differs from the method, setSemaphore(); anything that calls the
  // operation by name must use the string.
  registry.kind<W>("checkDoorsBehaviour")
      .field("waitSeconds", &W::waitSeconds)
      .state("_crono", &W::_crono)
      .state("_startCheckingFlag", &W::_startCheckingFlag)
      .field("onPlayerWins", &W::onPlayerWins)
      .operation("semaphore", &W::setSemaphore)
      .operation("doChecking", &W::doChecking);
}

void ParkingKinds::results(ComponentRegistry& registry) {
  using S = statsBehaviour;
  // As with the doors' check, one name differs: "result" calls setResult(), while the private
  // member behind the state entry is listed as "_result".
  registry.kind<S>("statsBehaviour")
      .field("statsVariableName", &S::statsVariableName)
      .field("pointsPerStar", &S::pointsPerStar)
      .field("star1", &S::star1)
      .field("star2", &S::star2)
      .field("star3", &S::star3)
      .field("score", &S::score)
      .field("setStarsOnAwake", &S::setStarsOnAwake)
      .field("setScoreOnAwake", &S::setScoreOnAwake)
      .state("_result", &S::_result)
      .state("_startingTime", &S::_startingTime)
      .state("_endingTime", &S::_endingTime)
      .state("_timing", &S::_timing)
      .operation("setStartingTime", &S::setStartingTime)
      .operation("setEndingTime", &S::setEndingTime)
      .operation("calculateAndSaveTime", &S::calculateAndSaveTime)
      .operation("saveScore", &S::saveScore)
      .operation("getScore", &S::getScore)
      .operation("activeStars", &S::activeStars)
      .operation("setScoreText", &S::setScoreText)
      .operation("result", &S::setResult);
  using U = unlockBehaviour;
  registry.kind<U>("unlockBehaviour")
      .field("scoreVariable", &U::scoreVariable)
      .field("minimumScore", &U::minimumScore)
      .field("locked", &U::locked)
      .field("unLocked", &U::unLocked)
      .state("_result", &U::_result)
      .operation("readScore", &U::readScore)
      .operation("updateItemStatus", &U::updateItemStatus);
  using L = levelProgressBehaviour;
  // The operations depend on order: noteCompletedSlot() takes the rating that saveProgress()
  // stores, and without it the rating saved is the initial 0. The range keeps the next level
  // within an int, as 100000 gives 100001; it covers described values, while saveProgress() has
  // its own guard for numbers set from code.
  registry.kind<L>("levelProgressBehaviour")
      .field("levelNumber", &L::levelNumber)
      .field("detector", &L::detector)
      .field("starObjects", &L::starObjects)
      .state("_earnedStars", &L::_earnedStars)
      .operation("noteCompletedSlot", &L::noteCompletedSlot)
      .operation("saveProgress", &L::saveProgress)
      .range("levelNumber", ValueRange::between(1, levelProgressBehaviour::kMaxLevelNumber));
}

// The lot's traffic and its gates on a cycle.
void ParkingKinds::movingObstacles(ComponentRegistry& registry) {
  using P = pathDriverBehaviour;
  // A radius of 0 is allowed and leaves the corners sharp. Speed has no range because a negative
  // one drives the loop backwards, and startDistance needs none because the loop wraps any
  // distance into its length.
  registry.kind<P>("pathDriverBehaviour")
      .field("points", &P::points)
      .field("speed", &P::speed)
      .field("cornerRadius", &P::cornerRadius)
      .field("startDistance", &P::startDistance)
      .state("_distance", &P::_distance)
      .range("cornerRadius", ValueRange::atLeast(0));
  using G = cycleGateBehaviour;
  // The three durations may be 0 but not negative; the angle and the phase are left without a
  // range.
  registry.kind<G>("cycleGateBehaviour")
      .field("closedSeconds", &G::closedSeconds)
      .field("openSeconds", &G::openSeconds)
      .field("movingSeconds", &G::movingSeconds)
      .field("openAngle", &G::openAngle)
      .field("phase", &G::phase)
      .field("onGateRising", &G::onGateRising)
      .field("onGateFalling", &G::onGateFalling)
      .state("_time", &G::_time)
      .range("closedSeconds", ValueRange::atLeast(0))
      .range("openSeconds", ValueRange::atLeast(0))
      .range("movingSeconds", ValueRange::atLeast(0));
}

// The first four calls need the friend struct for private members. The last three are free
// functions that take the same registry, so their kinds are not described in the groups above.
void register_parking(ComponentRegistry& registry) {
  ParkingKinds::detection(registry);
  ParkingKinds::carBody(registry);
  ParkingKinds::results(registry);
  ParkingKinds::movingObstacles(registry);
  register_win_summary(registry);
  register_last_level(registry);
  register_slot_stars_tip(registry);
}
