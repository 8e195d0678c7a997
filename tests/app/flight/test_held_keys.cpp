// HeldKeys alone, without a window or X: what the keyboard callbacks and the steps tell it, and
// what the held motion of each step then reads. Each case is a script (presses, the keyboard's
// repeats of a key that is down, steps, releases, modifiers changing, hold()) and the state the
// four arrows and the modifiers must be in at its end; the delay's edge, the count's bound and the
// keys that are not arrows have cases of their own.
#include <gtest/gtest.h>

#include <GL/glut.h>

#include <climits>
#include <ostream>
#include <string>
#include <vector>

#include "app/flight/CHeldKeys.h"
#include "app/flight/arrows.h"
#include "app/project_main.h"

namespace {

// A delay short enough for a script to walk past it step by step.
constexpr int kDelay = 3;

constexpr int kArrows[] = {GLUT_KEY_LEFT, GLUT_KEY_UP, GLUT_KEY_RIGHT, GLUT_KEY_DOWN};

// What happens to the held keys, in a script's order.
struct Action {
  enum Kind { kPress, kRelease, kReleaseAll, kStep, kHold, kModifiers } kind;
  int key = 0;
  int count = 0;        // steps for kStep and kHold, the GLUT_ACTIVE_* bits for kModifiers
  bool starts = false;  // for kPress: whether the press starts a hold
};

Action press(int key) {
  return {Action::kPress, key, 0, true};
}
// A press of a key that is down already, as the keyboard's auto-repeat sends it.
Action repeat(int key) {
  return {Action::kPress, key, 0, false};
}
Action release(int key) {
  return {Action::kRelease, key};
}
Action releaseAll() {
  return {Action::kReleaseAll};
}
Action steps(int count) {
  return {Action::kStep, 0, count};
}
Action hold(int key, int count) {
  return {Action::kHold, key, count};
}
Action modifiers(int bits) {
  return {Action::kModifiers, 0, bits};
}

// An arrow that must be down at the end, held for `steps` steps.
struct Down {
  int key;
  int steps;
};

struct ScriptCase {
  const char* name;
  std::vector<Action> script;
  std::vector<Down> down;  // every other arrow must be up
  int modifiers;
};

void PrintTo(const ScriptCase& c, std::ostream* os) {
  *os << c.name;
}

std::string keyName(int key) {
  switch (key) {
    case GLUT_KEY_LEFT:
      return "LEFT";
    case GLUT_KEY_UP:
      return "UP";
    case GLUT_KEY_RIGHT:
      return "RIGHT";
    case GLUT_KEY_DOWN:
      return "DOWN";
  }
  return "key " + std::to_string(key);
}

void run(HeldKeys& keys, const std::vector<Action>& script) {
  for (std::size_t i = 0; i < script.size(); i++) {
    const Action& a = script[i];
    switch (a.kind) {
      case Action::kPress:
        EXPECT_EQ(keys.press(a.key), a.starts)
            << "action " << i << ": a press of " << keyName(a.key)
            << (a.starts ? " must start a hold" : " must not start one");
        break;
      case Action::kRelease:
        keys.release(a.key);
        break;
      case Action::kReleaseAll:
        keys.releaseAll();
        break;
      case Action::kStep:
        for (int s = 0; s < a.count; s++) {
          keys.step();
        }
        break;
      case Action::kHold:
        keys.hold(a.key, a.count);
        break;
      case Action::kModifiers:
        keys.setModifiers(a.count);
        break;
    }
  }
}

class HeldKeysScript : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(HeldKeysScript, LeavesTheArrowsAndModifiersAsTheScriptSays) {
  const ScriptCase& c = GetParam();
  HeldKeys keys(kDelay);
  run(keys, c.script);
  for (const int key : kArrows) {
    int want = -1;  // up
    for (const Down& d : c.down) {
      if (d.key == key) {
        want = d.steps;
      }
    }
    EXPECT_EQ(keys.down(key), want >= 0) << keyName(key);
    EXPECT_EQ(keys.heldSteps(key), want >= 0 ? want : 0) << keyName(key);
    EXPECT_EQ(keys.moving(key), want > kDelay) << keyName(key);
  }
  EXPECT_EQ(keys.any(), !c.down.empty());
  EXPECT_EQ(keys.modifiers(), c.modifiers);
}

constexpr int L = GLUT_KEY_LEFT, U = GLUT_KEY_UP, R = GLUT_KEY_RIGHT, D = GLUT_KEY_DOWN;
constexpr int kShift = GLUT_ACTIVE_SHIFT, kCtrl = GLUT_ACTIVE_CTRL, kAlt = GLUT_ACTIVE_ALT;

INSTANTIATE_TEST_SUITE_P(
    Scripts, HeldKeysScript,
    ::testing::Values(
        ScriptCase{"nothing", {}, {}, 0},
        // A press puts the arrow down with no step held yet; each step after adds one.
        ScriptCase{"press", {press(U)}, {{U, 0}}, 0},
        ScriptCase{"press_then_steps", {press(U), steps(2)}, {{U, 2}}, 0},
        // The keyboard's repeats of a key that is down start nothing and restart nothing: the
        // hold goes on counting from the first press.
        ScriptCase{"repeats_during_the_delay",
                   {press(R), steps(1), repeat(R), steps(1), repeat(R), repeat(R)},
                   {{R, 2}},
                   0},
        ScriptCase{"repeats_after_the_delay",
                   {press(R), steps(kDelay + 2), repeat(R)},
                   {{R, kDelay + 2}},
                   0},
        // Up to the delay an arrow is held but still; from the step after it, it moves.
        ScriptCase{"held_to_the_delay", {press(L), steps(kDelay)}, {{L, kDelay}}, 0},
        ScriptCase{"held_past_the_delay", {press(L), steps(kDelay + 1)}, {{L, kDelay + 1}}, 0},
        // A release puts the arrow up with its count gone; a press after it starts anew.
        ScriptCase{"release", {press(D), steps(kDelay + 5), release(D)}, {}, 0},
        ScriptCase{"press_again_after_a_release",
                   {press(D), steps(kDelay + 5), release(D), press(D), steps(1)},
                   {{D, 1}},
                   0},
        ScriptCase{"release_of_an_arrow_that_is_up", {press(U), release(L), steps(1)}, {{U, 1}}, 0},
        ScriptCase{"steps_with_nothing_held", {steps(5), press(U)}, {{U, 0}}, 0},
        // Arrows held together count each from its own press; a release leaves the others.
        ScriptCase{"two_together",
                   {press(U), steps(2), press(L), steps(kDelay)},
                   {{U, kDelay + 2}, {L, kDelay}},
                   0},
        ScriptCase{"all_four_together",
                   {press(L), press(U), press(R), press(D), steps(kDelay + 1)},
                   {{L, kDelay + 1}, {U, kDelay + 1}, {R, kDelay + 1}, {D, kDelay + 1}},
                   0},
        ScriptCase{"one_of_two_let_go",
                   {press(U), press(R), steps(kDelay + 1), release(U), steps(1)},
                   {{R, kDelay + 2}},
                   0},
        ScriptCase{"a_repeat_of_one_while_another_is_held",
                   {press(U), steps(1), press(L), steps(1), repeat(U), repeat(L), steps(1)},
                   {{U, 3}, {L, 2}},
                   0},
        // The modifiers are whatever was set last; changing them leaves the holds as they are,
        // and a release of one arrow leaves them too.
        ScriptCase{"modifiers_set_with_the_press",
                   {modifiers(kShift), press(U), steps(kDelay + 1)},
                   {{U, kDelay + 1}},
                   kShift},
        ScriptCase{"modifiers_pressed_during_a_hold",
                   {press(U), steps(kDelay + 1), modifiers(kCtrl), steps(1)},
                   {{U, kDelay + 2}},
                   kCtrl},
        ScriptCase{"modifiers_let_go_during_a_hold",
                   {modifiers(kShift | kCtrl), press(L), steps(2), modifiers(0), steps(2)},
                   {{L, 4}},
                   0},
        ScriptCase{"modifiers_kept_over_a_release",
                   {modifiers(kAlt), press(U), press(R), release(U)},
                   {{R, 0}},
                   kAlt},
        // releaseAll, as when the window loses the keyboard: every arrow up, no modifier held.
        ScriptCase{"release_all",
                   {modifiers(kShift), press(U), press(L), steps(kDelay + 3), releaseAll()},
                   {},
                   0},
        ScriptCase{"release_all_then_a_press", {press(U), releaseAll(), press(U)}, {{U, 0}}, 0},
        // hold() puts an arrow down as if held that long already; a press of it is then a repeat,
        // and the steps go on from there.
        ScriptCase{"hold", {hold(R, 7)}, {{R, 7}}, 0},
        ScriptCase{"hold_then_a_repeat_and_a_step", {hold(R, 2), repeat(R), steps(1)}, {{R, 3}}, 0},
        ScriptCase{"hold_replaces_a_count", {press(D), steps(5), hold(D, 1)}, {{D, 1}}, 0},
        ScriptCase{"hold_zero", {hold(U, 0)}, {{U, 0}}, 0},
        // Keys that are not arrows are no held keys at all.
        ScriptCase{"other_keys",
                   {{Action::kPress, GLUT_KEY_F1, 0, false},
                    {Action::kPress, GLUT_KEY_HOME, 0, false},
                    {Action::kHold, GLUT_KEY_F1, 40},
                    {Action::kRelease, GLUT_KEY_PAGE_UP},
                    steps(kDelay + 1)},
                   {},
                   0},
        ScriptCase{"other_keys_beside_an_arrow",
                   {press(U),
                    {Action::kPress, GLUT_KEY_F11, 0, false},
                    {Action::kRelease, GLUT_KEY_F11},
                    steps(1)},
                   {{U, 1}},
                   0}),
    [](const ::testing::TestParamInfo<ScriptCase>& param) {
      return std::string(param.param.name);
    });

// The delay's edge, for delays of no step, one step and the program's own half second: an arrow
// held `delay` steps is still; from exactly the next step it moves, and goes on moving.
class HeldKeysDelay : public ::testing::TestWithParam<int> {};

TEST_P(HeldKeysDelay, AnArrowMovesFromTheStepAfterTheDelay) {
  const int delay = GetParam();
  HeldKeys keys(delay);
  ASSERT_TRUE(keys.press(GLUT_KEY_UP));
  for (int held = 0; held <= delay + 3; held++) {
    EXPECT_EQ(keys.heldSteps(GLUT_KEY_UP), held);
    EXPECT_EQ(keys.moving(GLUT_KEY_UP), held > delay) << "held " << held << " steps";
    keys.step();
  }
}

INSTANTIATE_TEST_SUITE_P(Delays, HeldKeysDelay, ::testing::Values(0, 1, kHoldDelaySteps),
                         [](const ::testing::TestParamInfo<int>& param) {
                           return "delay_" + std::to_string(param.param);
                         });

TEST(HeldKeysCount, AKeyHeldForAYearStaysMovingInsteadOfWrappingToJustPressed) {
  HeldKeys keys(kDelay);
  keys.hold(GLUT_KEY_LEFT, INT_MAX - 1);
  keys.step();
  EXPECT_EQ(keys.heldSteps(GLUT_KEY_LEFT), INT_MAX);
  keys.step();
  EXPECT_EQ(keys.heldSteps(GLUT_KEY_LEFT), INT_MAX);
  EXPECT_TRUE(keys.moving(GLUT_KEY_LEFT));
}

// GLUT's four arrows and nothing else, including the numbers on either side of them.
TEST(HeldKeysArrows, AreTheFourArrowKeysOnly) {
  for (const int key : kArrows) {
    EXPECT_TRUE(HeldKeys::isArrow(key)) << keyName(key);
  }
  for (const int key : {GLUT_KEY_LEFT - 1, GLUT_KEY_DOWN + 1, 0, -1, GLUT_KEY_F1, GLUT_KEY_F12,
                        GLUT_KEY_PAGE_UP, GLUT_KEY_HOME, GLUT_KEY_INSERT, int{'a'}, 27}) {
    EXPECT_FALSE(HeldKeys::isArrow(key)) << keyName(key);
    HeldKeys keys(kDelay);
    EXPECT_FALSE(keys.press(key)) << keyName(key);
    keys.hold(key, kDelay + 1);
    EXPECT_FALSE(keys.down(key)) << keyName(key);
    EXPECT_EQ(keys.heldSteps(key), 0) << keyName(key);
    EXPECT_FALSE(keys.moving(key)) << keyName(key);
    EXPECT_FALSE(keys.any()) << keyName(key);
  }
}

}  // namespace
