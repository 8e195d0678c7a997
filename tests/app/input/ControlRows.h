// The tests of the table of controls (input/controls.h), each row driven through the shell's real
// callbacks with real input: a row's case, found by the row's input and holding the row's words,
// gives what the row names and sees the one change the row tells of, and nothing else the user
// can see change with it. The rows are split among three tests by what gives them: the keyboard's
// (test_key_controls), the mouse's and its menu's (test_mouse_controls) and the pads'
// (test_pad_controls). Each runs every row of its kind, so a row of the table without a case in its
// test (a control added and not tested) fails there, and so does a case whose row is missing.
#ifndef HOVERDRIFT_TESTS_APP_INPUT_CONTROLROWS_H
#define HOVERDRIFT_TESTS_APP_INPUT_CONTROLROWS_H

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "ControlEffects.h"
#include "ControlInputs.h"
#include "app/input/controls.h"

namespace controlstest {

struct Press {
  const char* what;
  std::function<void()> prepare;  // before the input, or nothing
  Input input;
  std::set<std::string> changed;  // what changes; nothing else does
  std::vector<Check> checks;      // how
};

struct ControlCase {
  const char* input;   // the row's input ...
  const char* effect;  // ... and its effect, as the table must say them
  std::vector<Press> presses;
  bool quits;  // the input ends the program, with status 0, after the presses
  Input quitInput;
};

// Flying at (0, 4, 0), nose along +z, the eye behind and above it and the camera on it.
void flying();
// Flying, and paused (Space): the keys that fly do nothing, the camera's keys still act.
void flyingPaused();

// What gives a row, and so which test runs it: a pad's row (one the help panel lists only while a
// pad is plugged in), one of the mouse's or its menu's, or else the keyboard's (the held arrows
// among them, a row without inputs of its own).
enum class RowKind { kKeyboard, kMouse, kPad };
RowKind kindOf(const Control& row);
// The rows of the program's table of that kind, by their place in it.
std::vector<int> rowsOf(RowKind kind);
// A row's case's name: its place and its input, "0_t", "12_f___F11".
std::string rowName(const ::testing::TestParamInfo<int>& info);

// Every case is a row of `kind` in the program's table: a case whose control has left the table,
// or whose input is misspelt, is a row that is missing.
::testing::AssertionResult everyCaseIsARow(RowKind kind, const std::vector<ControlCase>& cases);

// The fixture of the rows' tests: the test window with the input focus, the shell's counted
// callbacks installed, the pads read as the program reads them, the working folder a folder of
// the test's own.
class AppControls : public ::testing::TestWithParam<int> {
 protected:
  // For the suite's SetUpTestSuite: `folder` names the working folder in the test output.
  static void setUpSuite(const std::string& folder);
  void SetUp() override;
  void TearDown() override;
};

// The case of the program's row `row` among `cases`, run: each press given after its preparation
// and checked, and the quitting input given last in a child that must exit with status 0.
void runRow(int row, const std::vector<ControlCase>& cases);

}  // namespace controlstest

#endif  // HOVERDRIFT_TESTS_APP_INPUT_CONTROLROWS_H
