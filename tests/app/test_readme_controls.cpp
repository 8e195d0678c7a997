// The README's Controls table is the program's table of controls (src/app/input/controls.cpp) row
// by row, in its order: a row's Input, with the code marks taken out, is the control's input, and
// its Effect, likewise, is the control's description. A control added to one and not the other, put
// in another place, or told differently fails here.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/input/controls.h"
#include "support/ReadmeControls.h"

namespace {

TEST(ReadmeControls, TheTableIsTheProgramsControlsRowByRow) {
  std::string problem;
  const std::vector<readme::Row> rows = readme::controlsTable(&problem);
  ASSERT_EQ(problem, "");
  for (std::size_t i = 0;
       i < rows.size() || i < static_cast<std::size_t>(static_cast<int>(programControls().size()));
       i++) {
    if (i >= rows.size()) {
      ADD_FAILURE() << "README.md has no row for control " << i << ", \""
                    << programControls()[i].input << "\"";
      continue;
    }
    if (i >= static_cast<std::size_t>(static_cast<int>(programControls().size()))) {
      ADD_FAILURE() << "README.md line " << rows[i].line << ": \"" << rows[i].input
                    << "\" is no control of src/app/input/controls.cpp";
      continue;
    }
    EXPECT_EQ(rows[i].input, programControls()[i].input) << "README.md line " << rows[i].line;
    EXPECT_EQ(rows[i].effect, programControls()[i].description)
        << "README.md line " << rows[i].line;
  }
}

}  // namespace
