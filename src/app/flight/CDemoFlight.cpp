#include "app/flight/CDemoFlight.h"

#include <GL/glut.h>

#include "app/flight/CFlightState.h"
#include "app/flight/CHeldKeys.h"
#include "app/flight/animations.h"
#include "app/flight/arrows.h"

namespace {

// Steps on the ground before the first take-off, and after each landing.
constexpr int kFirstRestSteps = kStepsPerSecond;  // one second
constexpr int kRestSteps = 2 * kStepsPerSecond;   // two seconds

// The tour: kSides times a straight leg forward and a turn to the left by 360 / kSides degrees,
// an octagon that begins and ends where the helicopter took off. Flying towards +z and turning
// towards +x, the octagon's middle lies about (23, 10) with a corner 25 units from it: the trees
// at (20, 10), (12, 15) and (5, 23) stand inside, and the tour keeps 36 units or more clear of the
// flight limit of 86.
constexpr int kSides = 8;
constexpr int kStraightSteps = 46;               // steps at kHeldFlySpeed: 19.2 world units
constexpr double kTurnPerSide = 360.0 / kSides;  // degrees
constexpr int kTurnSteps =
    static_cast<int>(kTurnPerSide / (kHeldTurnSpeed / kStepsPerSecond) + 0.5);
static_assert(kTurnSteps * (kHeldTurnSpeed / kStepsPerSecond) == kTurnPerSide,
              "a turn of whole steps closes the octagon");

struct Leg {
  int key;        // the arrow held
  int modifiers;  // GLUT_ACTIVE_* bits held with it
  int steps;
};
constexpr Leg kSide[] = {
    {GLUT_KEY_UP, 0, kStraightSteps},
    {GLUT_KEY_LEFT, GLUT_ACTIVE_SHIFT, kTurnSteps},
};
constexpr int kLegsPerSide = static_cast<int>(sizeof kSide / sizeof kSide[0]);
constexpr int kTourLegs = kSides * kLegsPerSide;

}  // namespace

DemoFlight::DemoFlight(HeldKeys& keys) : keys_(keys) {}

void DemoFlight::start() {
  running_ = true;
  firstRound_ = true;
  enter(Stage::Resting);
}

void DemoFlight::stop() {
  if (running_) {
    running_ = false;
    keys_.releaseAll();
  }
}

void DemoFlight::enter(Stage stage) {
  stage_ = stage;
  stageSteps_ = 0;
  leg_ = 0;
}

void DemoFlight::step() {
  switch (stage_) {
    case Stage::Resting:
      if (++stageSteps_ >= (firstRound_ ? kFirstRestSteps : kRestSteps)) {
        if (!firstRound_) {
          // Each take-off widens the view and each landing ends a little lower than it began:
          // every round starts from the same place, so every round is the same flight.
          FlightState::reset();
        }
        FlightState::startTakeOff();
        enter(Stage::TakingOff);
      }
      break;
    case Stage::TakingOff:
      if (FlightState::phase() == FlightPhase::Flying) {
        enter(Stage::Touring);
        step();
      }
      break;
    case Stage::Touring: {
      if (stageSteps_ == kSide[leg_ % kLegsPerSide].steps) {
        keys_.releaseAll();
        stageSteps_ = 0;
        if (++leg_ == kTourLegs) {
          FlightState::startLanding();
          enter(Stage::Landing);
          break;
        }
      }
      const Leg& leg = kSide[leg_ % kLegsPerSide];
      if (stageSteps_ == 0) {
        // Held past the delay already: the leg moves from its first step.
        keys_.hold(leg.key, kHoldDelaySteps);
        keys_.setModifiers(leg.modifiers);
      }
      stageSteps_++;
      break;
    }
    case Stage::Landing:
      if (FlightState::phase() == FlightPhase::Grounded) {
        firstRound_ = false;
        enter(Stage::Resting);
      }
      break;
  }
}

DemoFlight::Saved DemoFlight::saved() const {
  return {running_, firstRound_, stage_, stageSteps_, leg_};
}

bool DemoFlight::reachable(const Saved& saved) {
  return saved.leg >= 0 && saved.stageSteps >= 0 &&
         (saved.stage != Stage::Touring ||
          (saved.leg < kTourLegs && saved.stageSteps <= kSide[saved.leg % kLegsPerSide].steps));
}

void DemoFlight::restore(const Saved& saved) {
  running_ = saved.running;
  firstRound_ = saved.firstRound;
  stage_ = saved.stage;
  stageSteps_ = saved.stageSteps;
  leg_ = saved.leg;
}
