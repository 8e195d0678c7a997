// The README's table of controls, read as a reader sees it: the rows of the first table after the
// heading "## Controls", each a control's input and its effect, with Markdown's code marks (the
// README's way of showing a key or a file name) taken out.
#ifndef HOVERDRIFT_TESTS_SUPPORT_READMECONTROLS_H
#define HOVERDRIFT_TESTS_SUPPORT_READMECONTROLS_H

#include <string>
#include <vector>

namespace readme {

struct Row {
  int line;  // in README.md, from 1
  std::string input, effect;
};

// The rows of the README at the source folder that ctest names (HOVERDRIFT_SOURCE_DIR). `problem`
// is left empty, or says why there is no such table.
std::vector<Row> controlsTable(std::string* problem);

}  // namespace readme

#endif  // HOVERDRIFT_TESTS_SUPPORT_READMECONTROLS_H
