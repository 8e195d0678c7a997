/*
 * Finds the controls table in the README by scanning its lines for the heading, then for the first
 * line starting with a bar, and checks the table's head before reading rows until a line starts
 * otherwise. Each line is split by cells(), and code marks come out last. The caller's problem
 * string is written only on failure, so it must come in empty.
 */
#include "support/ReadmeControls.h"

#include <cstdlib>

#include "support/RunProgram.h"

namespace readme {
namespace {

std::string trimmed(const std::string& s) {
  const std::size_t from = s.find_first_not_of(' ');
  if (from == std::string::npos) {
    return "";
  }
  // For "  a b " the first non-space is at 2 and the last at 4, so 3 characters are kept: "a b".
  return s.substr(from, s.find_last_not_of(' ') + 1 - from);
}

// Markdown's code marks are the README's way of showing a key or a file name.
std::string withoutCodeMarks(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c != '`') {
      out.push_back(c);
    }
  }
  return out;
}

// The cells of a table line "| a | b |".
std::vector<std::string> cells(const std::string& line) {
  std::vector<std::string> out;
  // Starting at 1 steps over the leading bar. A cell counts only once a bar closes it: "| a | b |"
  // gives two cells, "| a | b" just one.
  std::size_t from = 1;
  for (std::size_t bar = line.find('|', from); bar != std::string::npos;
       bar = line.find('|', from)) {
    out.push_back(trimmed(line.substr(from, bar - from)));
    from = bar + 1;
  }
  return out;
}

}  // namespace

std::vector<Row> controlsTable(std::string* problem) {
  const char* source = std::getenv("HOVERDRIFT_SOURCE_DIR");
  if (source == nullptr) {
    *problem = "HOVERDRIFT_SOURCE_DIR is not set: run through ctest, which names the source folder";
    return {};
  }
  const std::string readme = runprog::readFile(std::string(source) + "/README.md");
  if (readme.empty()) {
    *problem = "README.md is missing or empty";
    return {};
  }
  const std::vector<std::string> lines = runprog::lines(readme);
  std::size_t i = 0;
  while (i < lines.size() && lines[i] != "## Controls") {
    i++;
  }
  while (i < lines.size() && lines[i].compare(0, 1, "|") != 0) {
    i++;
  }
  // A missing heading or table leaves i at the end, so the bound check catches it before the lines
  // are read.
  if (i + 1 >= lines.size() || cells(lines[i]) != std::vector<std::string>{"Input", "Effect"} ||
      cells(lines[i + 1]) != std::vector<std::string>{"---", "---"}) {
    *problem = "no table | Input | Effect | after \"## Controls\"";
    return {};
  }
  std::vector<Row> rows;
  for (i += 2; i < lines.size() && lines[i].compare(0, 1, "|") == 0; i++) {
    const std::vector<std::string> c = cells(lines[i]);
    if (c.size() != 2) {
      *problem = "line " + std::to_string(i + 1) + " has not two cells: " + lines[i];
      return {};
    }
    rows.push_back({static_cast<int>(i + 1), withoutCodeMarks(c[0]), withoutCodeMarks(c[1])});
  }
  return rows;
}

}  // namespace readme
