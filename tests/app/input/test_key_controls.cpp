// The keyboard's rows of the table of controls (input/controls.h), each driven through the shell's
// real callbacks with real X input: keys made by the X server's XTEST extension on the test
// window, with their modifiers, pressed or held, delivered by freeglut to the callbacks the
// program installs (keyboardAction, processSpecialKeys and specialKeyReleased). Each keyboard row
// has a case here, found by the row's input and holding the row's words (ControlRows.h).
//
// The window is moved to the bottom-right of the screen, away from where other test programs
// open theirs, and given the input focus and the pointer, as test_input does.

// GoogleTest first: Xlib defines macros such as None and Bool that its templates use as names.
#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <string>
#include <vector>

#include "ControlRows.h"
#include "app/flight/CFlightState.h"
#include "app/flight/arrows.h"
#include "app/flight/camera.h"
#include "app/flight/pause.h"
#include "support/AppState.h"

namespace {

using namespace controlstest;

// Lists what each keyboard row is expected to do, as data: the row's input and words, then steps
// made of a setup, a key, the names of the values that change and the checks on them. The
// parameterised test takes one row of the table at a time and hands it, with this list, to runRow.
// The plain test at the end looks from the other side and asks that each case here is still a row
// of the table. The order of steps matters within a row, because a step with nullptr for its setup
// carries on from the state the step before it left.
std::vector<ControlCase> cases() {
  using P = FlightPhase;
  // Fills the last field of the rows whose flag is false. Esc is the exception: quitting leaves no
  // running program to look at, so that row has no steps, its flag is true and its key stands in
  // this field instead.
  const Input none{};
  // The toggles show why steps may not be reordered: in the full screen row f gives 1, F11 gives
  // 0, F11 again gives 1 and F gives 0, each starting from what the last one left. A step that
  // needs a known state names a setup, as T does with resetApp, since t has just moved the phase
  // to TakingOff. Signs follow the program's axes: up adds to z, left adds to x, and a left turn
  // adds to the heading. Empty lists for both changes and checks mark a key that is to be ignored,
  // such as an arrow on the ground.
  return {
      {"t",
       "take off",
       {
           {"t on the ground", nullptr, key(XK_t), {"phase"}, {phaseBecomes(P::TakingOff)}},
           {"T on the ground",
            apptest::resetApp,
            key(XK_t, {XK_Shift_L}),
            {"phase"},
            {phaseBecomes(P::TakingOff)}},
           {"t while flying", flying, key(XK_t), {}, {}},
           {"t while paused",
            [] {
              // The reset puts the helicopter back on the ground, where t would normally work. The
              // step before left it flying, and there t does nothing even without a pause, so this
              // step would pass without testing the pause at all.
              apptest::resetApp();
              // Set after the reset, so that the reset cannot undo it. The pause is then the one
              // difference from the row's first step, in which the same key on the ground moves
              // the phase to TakingOff.
              setPaused(true);
            },
            key(XK_t),
            {},
            {}},
       },
       false,
       none},
      {"l",
       "land (while flying)",
       {
           {"l while flying", flying, key(XK_l), {"phase"}, {phaseBecomes(P::Landing)}},
           {"L while flying",
            flying,
            key(XK_l, {XK_Shift_L}),
            {"phase"},
            {phaseBecomes(P::Landing)}},
           {"l on the ground", apptest::resetApp, key(XK_l), {}, {}},
       },
       false,
       none},
      {"arrows",
       "fly forward, back, left, right",
       {
           {"up while flying",
            flying,
            key(XK_Up),
            kPlace,
            {movedBy("helicopter place", {0, 0, 1}), targetOnHelicopter()}},
           {"up while flying and paused", flyingPaused, key(XK_Up), {}, {}},
           {"down while flying",
            flying,
            key(XK_Down),
            kPlace,
            {movedBy("helicopter place", {0, 0, -1}), targetOnHelicopter()}},
           {"left while flying",
            flying,
            key(XK_Left),
            kPlace,
            {movedBy("helicopter place", {1, 0, 0}), targetOnHelicopter()}},
           {"right while flying",
            flying,
            key(XK_Right),
            kPlace,
            {movedBy("helicopter place", {-1, 0, 0}), targetOnHelicopter()}},
           {"up on the ground", apptest::resetApp, key(XK_Up), {}, {}},
       },
       false,
       none},
      {"SHIFT+UP/DOWN",
       "climb / descend",
       {
           {"shift up while flying",
            flying,
            key(XK_Up, {XK_Shift_L}),
            kPlace,
            {movedBy("helicopter place", {0, kShiftClimbStep, 0})}},
           {"shift down while flying",
            flying,
            key(XK_Down, {XK_Shift_L}),
            kPlace,
            {movedBy("helicopter place", {0, -kShiftClimbStep, 0})}},
       },
       false,
       none},
      {"SHIFT+LEFT/RIGHT",
       "turn left / right",
       {
           {"shift left while flying",
            flying,
            key(XK_Left, {XK_Shift_L}),
            {"helicopter heading", "eye"},
            {movedBy("helicopter heading", {kShiftTurn}, 1e-4)}},
           {"shift right while flying",
            flying,
            key(XK_Right, {XK_Shift_L}),
            {"helicopter heading", "eye"},
            {movedBy("helicopter heading", {-kShiftTurn}, 1e-4)}},
       },
       false,
       none},
      {"CTRL+arrows",
       "move the camera target",
       {
           {"ctrl up",
            nullptr,
            key(XK_Up, {XK_Control_L}),
            {"camera target"},
            {movedBy("camera target", {0, 0, kPanStep})}},
           {"ctrl down",
            nullptr,
            key(XK_Down, {XK_Control_L}),
            {"camera target"},
            {movedBy("camera target", {0, 0, -kPanStep})}},
           {"ctrl left",
            nullptr,
            key(XK_Left, {XK_Control_L}),
            {"camera target"},
            {movedBy("camera target", {kPanStep, 0, 0})}},
           {"ctrl right while flying",
            flying,
            key(XK_Right, {XK_Control_L}),
            {"camera target"},
            {movedBy("camera target", {-kPanStep, 0, 0})}},
           {"ctrl right while paused",
            flyingPaused,
            key(XK_Right, {XK_Control_L}),
            {"camera target"},
            {movedBy("camera target", {-kPanStep, 0, 0})}},
       },
       false,
       none},
      {"held arrows",
       "glide on steadily, combined",
       {
           {"up held while flying",
            flying,
            hold(XK_Up),
            kPlace,
            {movedAtLeast("helicopter place", {0, 0, kFlyStep + kHeldFlySpeed}, 2)}},
           {"shift right held while flying",
            flying,
            hold(XK_Right, {XK_Shift_L}),
            {"helicopter heading", "eye"},
            {movedAtLeast("helicopter heading", {-(kShiftTurn + kHeldTurnSpeed)}, 6)}},
           {"ctrl left held on the ground",
            apptest::resetApp,
            hold(XK_Left, {XK_Control_L}),
            {"camera target"},
            {movedAtLeast("camera target", {kPanStep + kHeldPanSpeed, 0, 0}, 2)}},
           {"up held on the ground", apptest::resetApp, hold(XK_Up), {}, {}},
       },
       false,
       none},
      {"c",
       "aim the camera at the helicopter",
       {
           {"c",
            [] { xref = yref = zref = 5; },
            key(XK_c),
            {"camera target"},
            {targetOnHelicopter()}},
           {"C while flying",
            [] {
              // Goes first, so that whatever this setup does to the camera cannot overwrite the
              // target that the next line moves.
              flying();
              // Pushes the target off the helicopter along one axis so that the key has something
              // to correct. The step names the camera target among the values that change, and a
              // target already on the helicopter would stay where it was. The step for small c
              // does the same with 5 on all three axes.
              xref = -5;
            },
            key(XK_c, {XK_Shift_L}),
            {"camera target"},
            {targetOnHelicopter()}},
       },
       false,
       none},
      {"x / z",
       "widen / narrow the view",
       {
           {"x", nullptr, key(XK_x), {"field of view"}, {movedBy("field of view", {kZoomStep})}},
           {"X",
            nullptr,
            key(XK_x, {XK_Shift_L}),
            {"field of view"},
            {movedBy("field of view", {kZoomStep})}},
           {"z", nullptr, key(XK_z), {"field of view"}, {movedBy("field of view", {-kZoomStep})}},
           {"Z",
            nullptr,
            key(XK_z, {XK_Shift_L}),
            {"field of view"},
            {movedBy("field of view", {-kZoomStep})}},
           {"x while paused",
            flyingPaused,
            key(XK_x),
            {"field of view"},
            {movedBy("field of view", {kZoomStep})}},
       },
       false,
       none},
      {"f / F11",
       "full screen on / off",
       {
           {"f", nullptr, key(XK_f), {"full screen"}, {becomes("full screen", {1}, 0)}},
           {"F11", nullptr, key(XK_F11), {"full screen"}, {becomes("full screen", {0}, 0)}},
           {"F11 again", nullptr, key(XK_F11), {"full screen"}, {becomes("full screen", {1}, 0)}},
           {"F",
            nullptr,
            key(XK_f, {XK_Shift_L}),
            {"full screen"},
            {becomes("full screen", {0}, 0)}},
       },
       false,
       none},
      {"p",
       "save a screenshot (PNG)",
       {
           {"p", nullptr, key(XK_p), {"screenshots"}, {movedBy("screenshots", {1}, 0)}},
           {"P",
            nullptr,
            key(XK_p, {XK_Shift_L}),
            {"screenshots"},
            {movedBy("screenshots", {1}, 0)}},
       },
       false,
       none},
      {"r",
       "save the flight so far",
       {
           {"r", nullptr, key(XK_r), {"flights saved"}, {movedBy("flights saved", {1}, 0)}},
           {"R while paused",
            flyingPaused,
            key(XK_r, {XK_Shift_L}),
            {"flights saved"},
            {movedBy("flights saved", {1}, 0)}},
       },
       false,
       none},
      {"h / F1",
       "show / hide these controls",
       {
           {"h", nullptr, key(XK_h), {"controls shown"}, {becomes("controls shown", {1}, 0)}},
           {"F1", nullptr, key(XK_F1), {"controls shown"}, {becomes("controls shown", {0}, 0)}},
           {"F1 again",
            nullptr,
            key(XK_F1),
            {"controls shown"},
            {becomes("controls shown", {1}, 0)}},
           {"H",
            nullptr,
            key(XK_h, {XK_Shift_L}),
            {"controls shown"},
            {becomes("controls shown", {0}, 0)}},
       },
       false,
       none},
      {"i",
       "show / hide the status line",
       {
           {"i", nullptr, key(XK_i), {"status line shown"}, {becomes("status line shown", {1}, 0)}},
           {"I",
            nullptr,
            key(XK_i, {XK_Shift_L}),
            {"status line shown"},
            {becomes("status line shown", {0}, 0)}},
       },
       false,
       none},
      {"m",
       "mute / unmute the rotor sound",
       {
           {"m", nullptr, key(XK_m), {"sound muted"}, {becomes("sound muted", {1}, 0)}},
           {"M",
            nullptr,
            key(XK_m, {XK_Shift_L}),
            {"sound muted"},
            {becomes("sound muted", {0}, 0)}},
       },
       false,
       none},
      {"s",
       "show / hide the shadow",
       {
           {"s", nullptr, key(XK_s), {"shadow shown"}, {becomes("shadow shown", {1}, 0)}},
           {"S",
            nullptr,
            key(XK_s, {XK_Shift_L}),
            {"shadow shown"},
            {becomes("shadow shown", {0}, 0)}},
           {"s while flying",
            flying,
            key(XK_s),
            {"shadow shown"},
            {becomes("shadow shown", {1}, 0)}},
       },
       false,
       none},
      {"Space",
       "pause / resume",
       {
           {"Space", nullptr, key(XK_space), {"paused"}, {becomes("paused", {1}, 0)}},
           {"Space again", nullptr, key(XK_space), {"paused"}, {becomes("paused", {0}, 0)}},
       },
       false,
       none},
      {"Esc", "quit", {}, true, key(XK_Escape)},
  };
}

// Adds nothing to AppControls but the suite's setup. It is still a class of its own because
// GoogleTest ties a TEST_P to its instantiation by the fixture's name, and this name must bring in
// the keyboard rows alone.
class KeyControls : public AppControls {
 protected:
  // GoogleTest calls this once, before the first row, and not again for each row, so it is no
  // place to restore state between rows. Each instantiation counts as a suite of its own, so a
  // second one would run it again.
  static void SetUpTestSuite() { setUpSuite("key_controls"); }
};

// The body runs once for each row that the instantiation below supplies, and GetParam() is that
// row. A failure therefore names one row of the table and leaves the others to run.
TEST_P(KeyControls, TheRowsInputDoesWhatTheRowSays) {
  // Built when the first row runs and kept for the rest in the same process, so runRow must only
  // read it. Building it presses no keys and calls no setups: the lambdas and functions are stored
  // here and called later, step by step.
  static const std::vector<ControlCase> all = cases();
  // Single presses are checked with movedBy against a set distance. Held arrows get only a lower
  // bound, since the glide goes on for as long as the key is down: for up it is the press's own
  // kFlyStep plus one kHeldFlySpeed along z, and for ctrl left kPanStep plus kHeldPanSpeed along
  // x.
  runRow(GetParam(), all);
}

// GoogleTest evaluates the list of rows while it registers tests, before any suite's setup, so
// rowsOf must not need the window. The names rowName returns have to be unique and hold only
// letters, digits and underscores, while inputs such as "x / z" and "CTRL+arrows" hold other
// characters.
INSTANTIATE_TEST_SUITE_P(KeyRows, KeyControls, ::testing::ValuesIn(rowsOf(RowKind::kKeyboard)),
                         rowName);

// Catches a case left behind when a row is renamed or removed: the test above walks the table's
// rows, so it would never reach such a case. It is a plain TEST under a different suite name,
// because GoogleTest does not let TEST and fixture tests share one, and so it runs without the
// fixture's setup.
TEST(KeyControlsCases, EveryCaseIsARowOfTheTable) {
  // Calls cases() afresh, as the list kept by the test above is local to that test's body.
  EXPECT_TRUE(everyCaseIsARow(RowKind::kKeyboard, cases()));
}

}  // namespace
