/*
 * Spells a character key and a set of modifier bits as the words a recorded flight's text holds.
 */
#include "app/flightlog/flightlognames.h"

namespace flightlog {

std::string keyName(int code) {
  // Words go first: 32 becomes "space" here, while 97 falls through to "a" and 200 to "code-200".
  const char* word = nameOf(kKeyWords, code);
  if (word != nullptr) {
    return word;
  }
  if (code > ' ' && code < 0x7f) {
    return std::string(1, static_cast<char>(code));
  }
  return kMoreKeys.prefix + std::to_string(code);
}

std::string modifiersName(int modifiers) {
  if (modifiers == 0) {
    return "-";
  }
  std::string name;
  for (const Name& bit : kModifierKeys) {
    if ((modifiers & bit.code) != 0) {
      name += (name.empty() ? "" : "+") + std::string(bit.name);
    }
  }
  return name;
}

}  // namespace flightlog
