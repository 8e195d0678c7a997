// The table of controls as one table: a row added to it is in --help, in the help panel and in
// the key callback's dispatch with nothing else touched; the inputs of one function are rows of
// one kind, and each input stands in the row that names it; the words that quote a number are
// built from its constant.
#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

#include "app/flight/CDemoFlight.h"
#include "app/flight/steps.h"
#include "app/input/controls.h"
#include "app/input/dispatch.h"
#include "app/overlay/CHelpLayout.h"
#include "app/project_main.h"
#include "app/shell/CCommandLine.h"
#include "support/AppState.h"
#include "support/GlTestWindow.h"

namespace {

int gRuns = 0;
int gArgument = 0;
void countRun(const ControlInput& input, const ControlPress&) {
  gRuns++;
  gArgument = input.argument;
}

// The line of `text` that starts with `start`, and holds `rest` after it.
::testing::AssertionResult hasLine(const std::string& text, const std::string& start,
                                   const std::string& rest) {
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.rfind(start, 0) == 0 && line.find(rest, start.size()) != std::string::npos) {
      return ::testing::AssertionSuccess();
    }
  }
  return ::testing::AssertionFailure()
         << "no line starts with \"" << start << "\" and holds \"" << rest << "\" in:\n"
         << text;
}

class ControlTableRows : public ::testing::Test {
 protected:
  void SetUp() override {
    testgl::resetState();
    apptest::resetApp();
    gRuns = 0;
    gArgument = 0;
  }
  void TearDown() override {
    useControls(nullptr);
    apptest::resetApp();
  }
};

TEST_F(ControlTableRows, ARowAddedIsInTheHelpThePanelAndTheDispatch) {
  ControlTable table = programControls();
  table.push_back({"q",
                   "try the table",
                   "try",
                   "try the table out",
                   false,
                   ControlKind::kLooks,
                   {{InputDevice::kKey, 'q', countRun, 7}}});
  useControls(&table);

  EXPECT_TRUE(hasLine(CommandLine::helpText(), "  q ", "  try the table"));

  const HelpLayout layout(controls(), 600, 600);
  const int row = static_cast<int>(table.size()) - 1;
  std::string shown;
  for (const HelpLayout::Line& line : layout.lines()) {
    if (line.control == row) {
      shown += line.text + "|";
    }
  }
  EXPECT_EQ(shown, "q|try the table|") << "the panel's lines of the row added";

  // A row that only looks runs during the demo without ending it, in either case of its letter.
  demoFlight().start();
  keyboardAction('q', 0, 0);
  keyboardAction('Q', 0, 0);
  EXPECT_EQ(gRuns, 2);
  EXPECT_EQ(gArgument, 7);
  EXPECT_TRUE(demoFlight().running());

  // Without it, q is a key no row names: it takes the controls from the demo.
  useControls(nullptr);
  keyboardAction('q', 0, 0);
  EXPECT_EQ(gRuns, 2);
  EXPECT_FALSE(demoFlight().running());
  EXPECT_FALSE(hasLine(CommandLine::helpText(), "  q ", "try the table"));
}

// An input that does what another does is of the other's kind: the pause and the demo treat a
// pad's A as they treat t, and Y as c.
TEST(ControlTable, TheInputsOfOneFunctionAreRowsOfOneKind) {
  std::map<ControlRun, const Control*> first;
  for (const Control& row : programControls()) {
    for (const ControlInput& input : row.inputs) {
      const auto [known, fresh] = first.emplace(input.run, &row);
      if (!fresh) {
        EXPECT_EQ(static_cast<int>(known->second->kind), static_cast<int>(row.kind))
            << "\"" << row.input << "\" runs what \"" << known->second->input
            << "\" runs, as another kind (0 flies, 1 takes over, 2 looks)";
      }
    }
  }
}

// The name an input goes by in its row's input column.
std::string nameOf(const ControlInput& input) {
  switch (input.device) {
    case InputDevice::kKey:
      return input.code == kPauseKey    ? "Space"
             : input.code == kEscapeKey ? "Esc"
                                        : std::string(1, static_cast<char>(input.code));
    case InputDevice::kPadButton:
      switch (static_cast<PadButton>(input.code)) {
        case PadButton::kA:
          return "A";
        case PadButton::kB:
          return "B";
        case PadButton::kY:
          return "Y";
        case PadButton::kLeftShoulder:
        case PadButton::kRightShoulder:
          return "shoulders";
        case PadButton::kBack:
          return "Back";
        case PadButton::kStart:
          return "Start";
      }
      return "?";
    case InputDevice::kSpecialKey:
      return input.code == GLUT_KEY_F1 ? "F1" : input.code == GLUT_KEY_F11 ? "F11" : "";
    default:
      return "";
  }
}

TEST(ControlTable, EachKeyAndButtonStandsInTheRowThatNamesIt) {
  for (const Control& row : programControls()) {
    for (const ControlInput& input : row.inputs) {
      const std::string name = nameOf(input);
      if (!name.empty()) {
        EXPECT_NE(std::string(row.input).find(name), std::string::npos)
            << "\"" << name << "\" is an input of the row \"" << row.input << "\"";
      }
      if (input.device == InputDevice::kPadButton || input.device == InputDevice::kPadAxis) {
        EXPECT_TRUE(row.pad) << "a pad's input in the row \"" << row.input << "\"";
      }
    }
  }
}

// Each number quoted by a row's words, changed, changes that row's words to say it, and no other
// row's; the program's table is the one built from the program's numbers.
TEST(ControlTableWords, EachNumberQuotedIsItsConstants) {
  const ControlNumbers program = programNumbers();
  const ControlTable base = buildControls(program);
  ASSERT_EQ(base.size(), programControls().size());
  for (std::size_t i = 0; i < base.size(); i++) {
    EXPECT_EQ(base[i].description, programControls()[i].description);
  }
  struct Case {
    double ControlNumbers::*number;
    const char* row;
  };
  const Case cases[] = {
      {&ControlNumbers::takeOffHeight, "t"},
      {&ControlNumbers::heldFlySpeed, "held arrows"},
      {&ControlNumbers::heldClimbSpeed, "held arrows"},
      {&ControlNumbers::heldTurnSpeed, "held arrows"},
      {&ControlNumbers::heldPanSpeed, "held arrows"},
      {&ControlNumbers::narrowestView, "x / z"},
      {&ControlNumbers::widestView, "x / z"},
      {&ControlNumbers::range, "i"},
      {&ControlNumbers::deadZonePercent, "pad left stick"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    ControlNumbers changed = program;
    changed.*c.number = 123.5;
    const ControlTable table = buildControls(changed);
    for (std::size_t i = 0; i < table.size(); i++) {
      if (std::string(table[i].input) == c.row) {
        EXPECT_NE(base[i].description.find(controlNumber(program.*c.number)), std::string::npos)
            << base[i].description;
        EXPECT_NE(table[i].description.find("123.5"), std::string::npos) << table[i].description;
      } else {
        EXPECT_EQ(table[i].description, base[i].description);
      }
    }
  }
}

TEST(ControlTableWords, ANumberIsWrittenWithTheFewestDigits) {
  EXPECT_EQ(controlNumber(25.0), "25");
  EXPECT_EQ(controlNumber(1.25), "1.25");
  EXPECT_EQ(controlNumber(0.15 * 100), "15");
  EXPECT_EQ(controlNumber(86.0f), "86");
}

}  // namespace
