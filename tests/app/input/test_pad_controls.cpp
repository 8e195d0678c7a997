// The pads' rows of the table of controls (input/controls.h): the gamepad's and the flight
// stick's, driven through SDL's virtual joysticks, plugged in for the case and pulled out after
// it, read by the program's own step loop (runStep) as a pad on a USB port is: a button's press
// arrives through the function the input room hands the loop. Each pad row has a case here, found
// by the row's input and holding the row's words (ControlRows.h).

// GoogleTest first: Xlib defines macros such as None and Bool that its templates use as names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ControlRows.h"
#include "app/flight/CFlightState.h"
#include "app/flight/arrows.h"
#include "app/flight/camera.h"
#include "app/flight/pause.h"
#include "app/platform/CGamepads.h"
#include "support/AppState.h"
#include "support/VirtualPad.h"

namespace {

using namespace controlstest;

// Describes the expected effect of each stick, trigger and button as steps on a virtual pad, which
// the parameterised test plays row by row through runRow and the last test compares with the
// table. Axis steps expect the distance of one glide step, such as kHeldFlySpeed, with no first
// jump added as there is for a held arrow key. Pushing a stick forward is the negative end of its
// axis, so kAxisMin gives a positive z or a climb. Steps with nullptr for a setup continue from
// the step before, which is why Back and Start come in pairs, to 1 and then to 0.
std::vector<ControlCase> cases() {
  using P = FlightPhase;
  // Stands in the last field of every row here: no pad row quits the program, so the flag before
  // it is false throughout.
  const Input none{};
  // The half-way step shows how the dead zone is taken out: travel is measured from its edge and
  // stretched so that full deflection still gives full speed. With a dead zone of 0.2, for
  // example, half-way would give (0.5 - 0.2) / (1 - 0.2) = 0.375 of kHeldFlySpeed, not 0.5. The
  // step at -0.1 expects no movement, so it holds only while kDefaultDeadZone is at least about
  // 0.1; lowering the constant below that means choosing a smaller push here.
  return {
      {"pad left stick",
       "fly forward, back, left, right",
       {
           {"forward while flying",
            flying,
            padAxis(SDL_CONTROLLER_AXIS_LEFTY, testpad::kAxisMin),
            kPlace,
            {movedBy("helicopter place", {0, 0, kHeldFlySpeed}, 1e-4), targetOnHelicopter()}},
           {"back while flying",
            flying,
            padAxis(SDL_CONTROLLER_AXIS_LEFTY, testpad::kAxisMax),
            kPlace,
            {movedBy("helicopter place", {0, 0, -kHeldFlySpeed}, 1e-4)}},
           {"left while flying",
            flying,
            padAxis(SDL_CONTROLLER_AXIS_LEFTX, testpad::kAxisMin),
            kPlace,
            {movedBy("helicopter place", {kHeldFlySpeed, 0, 0}, 1e-4)}},
           {"right half-way while flying",
            flying,
            padAxis(SDL_CONTROLLER_AXIS_LEFTX, testpad::axisAt(0.5)),
            kPlace,
            {movedBy("helicopter place",
                     {-kHeldFlySpeed * (0.5 - Gamepads::kDefaultDeadZone) /
                          (1 - Gamepads::kDefaultDeadZone),
                      0, 0},
                     1e-3)}},
           {"forward while flying and paused",
            flyingPaused,
            padAxis(SDL_CONTROLLER_AXIS_LEFTY, testpad::kAxisMin),
            {},
            {}},
           {"forward inside the dead zone while flying",
            flying,
            padAxis(SDL_CONTROLLER_AXIS_LEFTY, testpad::axisAt(-0.1)),
            {},
            {}},
           {"forward on the ground",
            apptest::resetApp,
            padAxis(SDL_CONTROLLER_AXIS_LEFTY, testpad::kAxisMin),
            {},
            {}},
       },
       false,
       none},
      {"pad right stick",
       "turn / climb, descend",
       {
           {"right while flying",
            flying,
            padAxis(SDL_CONTROLLER_AXIS_RIGHTX, testpad::kAxisMax),
            {"helicopter heading", "eye"},
            {movedBy("helicopter heading", {-kHeldTurnSpeed}, 1e-3)}},
           {"left while flying",
            flying,
            padAxis(SDL_CONTROLLER_AXIS_RIGHTX, testpad::kAxisMin),
            {"helicopter heading", "eye"},
            {movedBy("helicopter heading", {kHeldTurnSpeed}, 1e-3)}},
           {"forward while flying",
            flying,
            padAxis(SDL_CONTROLLER_AXIS_RIGHTY, testpad::kAxisMin),
            kPlace,
            {movedBy("helicopter place", {0, kHeldClimbSpeed, 0}, 1e-4)}},
           {"back while flying",
            flying,
            padAxis(SDL_CONTROLLER_AXIS_RIGHTY, testpad::kAxisMax),
            kPlace,
            {movedBy("helicopter place", {0, -kHeldClimbSpeed, 0}, 1e-4)}},
           {"right on the ground",
            apptest::resetApp,
            padAxis(SDL_CONTROLLER_AXIS_RIGHTX, testpad::kAxisMax),
            {},
            {}},
       },
       false,
       none},
      {"pad triggers",
       "climb / descend",
       {
           {"right while flying",
            flying,
            padAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, testpad::triggerAt(1)),
            kPlace,
            {movedBy("helicopter place", {0, kHeldClimbSpeed, 0}, 1e-4)}},
           {"left while flying",
            flying,
            padAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, testpad::triggerAt(1)),
            kPlace,
            {movedBy("helicopter place", {0, -kHeldClimbSpeed, 0}, 1e-4)}},
           {"right on the ground",
            apptest::resetApp,
            padAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, testpad::triggerAt(1)),
            {},
            {}},
       },
       false,
       none},
      {"pad A / B",
       "take off / land, as t / l",
       {
           {"A on the ground",
            apptest::resetApp,
            padButton(SDL_CONTROLLER_BUTTON_A),
            {"phase"},
            {phaseBecomes(P::TakingOff)}},
           {"A while flying", flying, padButton(SDL_CONTROLLER_BUTTON_A), {}, {}},
           {"B while flying",
            flying,
            padButton(SDL_CONTROLLER_BUTTON_B),
            {"phase"},
            {phaseBecomes(P::Landing)}},
           {"B on the ground", apptest::resetApp, padButton(SDL_CONTROLLER_BUTTON_B), {}, {}},
           {"A while paused",
            [] {
              // Starts from the ground, where A would take off, so that a phase that stays put can
              // only be due to the pause.
              apptest::resetApp();
              // Comes after the reset, which could otherwise clear the pause again.
              setPaused(true);
            },
            padButton(SDL_CONTROLLER_BUTTON_A),
            {},
            {}},
       },
       false,
       none},
      {"pad Y",
       "aim the camera, as c",
       {
           {"Y while flying",
            [] {
              // Takes off before the target is moved, so that this setup cannot put the target
              // back.
              flying();
              // Moves the target away from the helicopter; if it were already there, Y would
              // change nothing and the expected change of the camera target would not come.
              xref = -5;
            },
            padButton(SDL_CONTROLLER_BUTTON_Y),
            {"camera target"},
            {targetOnHelicopter()}},
       },
       false,
       none},
      {"pad shoulders",
       "narrow / widen the view, as z / x",
       {
           {"left",
            nullptr,
            padButton(SDL_CONTROLLER_BUTTON_LEFTSHOULDER),
            {"field of view"},
            {movedBy("field of view", {-kZoomStep})}},
           {"right",
            nullptr,
            padButton(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER),
            {"field of view"},
            {movedBy("field of view", {kZoomStep})}},
       },
       false,
       none},
      {"pad Back",
       "show / hide these controls, as h",
       {
           {"Back",
            nullptr,
            padButton(SDL_CONTROLLER_BUTTON_BACK),
            {"controls shown"},
            {becomes("controls shown", {1}, 0)}},
           {"Back again",
            nullptr,
            padButton(SDL_CONTROLLER_BUTTON_BACK),
            {"controls shown"},
            {becomes("controls shown", {0}, 0)}},
       },
       false,
       none},
      {"pad Start",
       "pause / resume, as Space",
       {
           {"Start",
            nullptr,
            padButton(SDL_CONTROLLER_BUTTON_START),
            {"paused"},
            {becomes("paused", {1}, 0)}},
           {"Start again",
            nullptr,
            padButton(SDL_CONTROLLER_BUTTON_START),
            {"paused"},
            {becomes("paused", {0}, 0)}},
           {"Start while flying",
            flying,
            padButton(SDL_CONTROLLER_BUTTON_START),
            {"paused"},
            {becomes("paused", {1}, 0)}},
       },
       false,
       none},
      {"flight stick",
       "fly, turn, climb, take off, land",
       {
           {"forward while flying",
            flying,
            stickAxis(1, testpad::kAxisMin),
            kPlace,
            {movedBy("helicopter place", {0, 0, kHeldFlySpeed}, 1e-4)}},
           {"right while flying",
            flying,
            stickAxis(0, testpad::kAxisMax),
            kPlace,
            {movedBy("helicopter place", {-kHeldFlySpeed, 0, 0}, 1e-4)}},
           {"twisted left while flying",
            flying,
            stickAxis(2, testpad::kAxisMin),
            {"helicopter heading", "eye"},
            {movedBy("helicopter heading", {kHeldTurnSpeed}, 1e-3)}},
           {"throttle forward while flying",
            flying,
            stickAxis(3, testpad::kAxisMin),
            kPlace,
            {movedBy("helicopter place", {0, kHeldClimbSpeed, 0}, 1e-4)}},
           {"button 1 on the ground",
            apptest::resetApp,
            stickButton(0),
            {"phase"},
            {phaseBecomes(P::TakingOff)}},
           {"button 2 while flying", flying, stickButton(1), {"phase"}, {phaseBecomes(P::Landing)}},
           {"button 3 while flying", flying, stickButton(2), {}, {}},
       },
       false,
       none},
  };
}

// A separate fixture name keeps the pad rows apart from other suites built on AppControls, since
// the instantiation below finds its tests by that name.
class PadControls : public AppControls {
 protected:
  // Runs once for the whole suite, so anything a single step needs belongs in that step's setup
  // and not here.
  static void SetUpTestSuite() { setUpSuite("pad_controls"); }
};

// Runs once for each pad row. In the flight stick's row the step names count buttons from 1 and
// stickButton counts from 0, so "button 2" is stickButton(1), which lands, and "button 3" is
// stickButton(2), which is to do nothing.
TEST_P(PadControls, TheRowsInputDoesWhatTheRowSays) {
  // Shared by all the rows run in this process; the setups in it are only stored at this point and
  // take effect when their step is played.
  static const std::vector<ControlCase> all = cases();
  // The row is matched to its case by the text of its input, so a change of wording in the table
  // has to be made in cases() as well.
  runRow(GetParam(), all);
}

// The rows are fetched at registration, before any virtual pad exists, so the list cannot depend
// on one being plugged in.
INSTANTIATE_TEST_SUITE_P(PadRows, PadControls, ::testing::ValuesIn(rowsOf(RowKind::kPad)), rowName);

// Finds cases whose row has gone from the table, which the row-by-row test cannot see because it
// starts from the rows.
TEST(PadControlsCases, EveryCaseIsARowOfTheTable) {
  // Needs only the texts of the cases, so no pad is plugged in and no step is played.
  EXPECT_TRUE(everyCaseIsARow(RowKind::kPad, cases()));
}

}  // namespace
