// make_manpage TEMPLATE OUT: writes the manual page OUT from TEMPLATE (data/hoverdrift.6.in with
// the version put in), with the program's own table of controls in place of the template's
// marker line: each control an item whose tag is its input in bold and whose text is its
// description, in the table's order. So the page, --help and the help panel list the same
// controls, written once in src/app/input/controls.cpp.
#include <cctype>
#include <cstdio>
#include <fstream>
#include <string>

#include "app/input/controls.h"

namespace {

// The line of the template that the controls replace.
const char* const kMarker = ".\\\" CONTROLS FROM THE TABLE";

// Text as troff prints it: a backslash is troff's escape, a plain - may come out as a typographic
// hyphen (a reader searching for hoverdrift-NNN.png wants the ASCII one), and so may an
// apostrophe; a line that starts with . or ' would be a request.
std::string troffText(const std::string& text) {
  std::string out;
  if (!text.empty() && (text[0] == '.' || text[0] == '\'')) {
    out += "\\&";
  }
  for (char c : text) {
    if (c == '\\') {
      out += "\\e";
    } else if (c == '-') {
      out += "\\-";
    } else if (c == '\'') {
      out += "\\(aq";
    } else {
      out.push_back(c);
    }
  }
  return out;
}

// The description as a sentence: a capital first letter and a full stop.
std::string sentence(const std::string& description) {
  std::string s = description;
  if (!s.empty()) {
    s[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])));
  }
  return s + ".";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_manpage TEMPLATE OUT\n");
    return 2;
  }
  std::ifstream in(argv[1]);
  if (!in) {
    std::fprintf(stderr, "make_manpage: cannot read %s\n", argv[1]);
    return 1;
  }
  std::string page;
  int markers = 0;
  std::string line;
  while (std::getline(in, line)) {
    if (line != kMarker) {
      page += line + "\n";
      continue;
    }
    markers++;
    bool first = true;
    for (const Control& control : programControls()) {
      // The first item sets the tags' width for all of them.
      page += std::string(first ? ".TP 18" : ".TP") + "\n.B " + troffText(control.input) + "\n" +
              troffText(sentence(control.description)) + "\n";
      first = false;
    }
  }
  if (markers != 1) {
    std::fprintf(stderr, "make_manpage: %s has %d lines \"%s\", not one\n", argv[1], markers,
                 kMarker);
    return 1;
  }
  std::ofstream out(argv[2], std::ios::trunc);
  out << page;
  out.close();
  if (!out) {
    std::fprintf(stderr, "make_manpage: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
