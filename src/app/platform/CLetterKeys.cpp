#include "app/platform/CLetterKeys.h"

#include <cctype>
#include <set>

namespace {

// X's key symbols for the Latin small letters, which are their ASCII codes.
constexpr LetterKeys::Symbol kSmallA = 0x61, kSmallZ = 0x7a;
// Latin-1 symbols are their characters; from here on X's symbols are other scripts' letters (and
// signs), up to the keypad's and the function keys' block.
constexpr LetterKeys::Symbol kPastLatin1 = 0x100;
constexpr LetterKeys::Symbol kFunctionBlock = 0xfe00;
// Unicode characters beyond Latin-1 as key symbols: 0x1000000 plus the code point.
constexpr LetterKeys::Symbol kUnicodeFirst = 0x1000100, kUnicodeLast = 0x110ffff;

// XKB's names of the 26 letter places of a US keyboard, row by row.
struct Place {
  const char* name;
  char letter;
};
constexpr Place kUsLetters[] = {
    {"AD01", 'q'}, {"AD02", 'w'}, {"AD03", 'e'}, {"AD04", 'r'}, {"AD05", 't'}, {"AD06", 'y'},
    {"AD07", 'u'}, {"AD08", 'i'}, {"AD09", 'o'}, {"AD10", 'p'}, {"AC01", 'a'}, {"AC02", 's'},
    {"AC03", 'd'}, {"AC04", 'f'}, {"AC05", 'g'}, {"AC06", 'h'}, {"AC07", 'j'}, {"AC08", 'k'},
    {"AC09", 'l'}, {"AB01", 'z'}, {"AB02", 'x'}, {"AB03", 'c'}, {"AB04", 'v'}, {"AB05", 'b'},
    {"AB06", 'n'}, {"AB07", 'm'},
};

bool isSmallLatin(LetterKeys::Symbol symbol) {
  return symbol >= kSmallA && symbol <= kSmallZ;
}

LetterKeys::Symbol symbolAt(const LetterKeys::Key& key, int group, int level) {
  return group < static_cast<int>(key.groups.size()) ? key.groups[group][level] : 0;
}

bool isLatinGroup(const std::vector<LetterKeys::Key>& keys, int group) {
  int places = 0;
  for (const LetterKeys::Key& key : keys) {
    places += LetterKeys::usLetterAt(key.name) != 0 && isSmallLatin(symbolAt(key, group, 0));
  }
  return places >= LetterKeys::kLatinPlaces;
}

}  // namespace

char LetterKeys::usLetterAt(const std::string& name) {
  for (const Place& place : kUsLetters) {
    if (name == place.name) {
      return place.letter;
    }
  }
  return 0;
}

bool LetterKeys::hasTextOfItsOwn(Symbol symbol) {
  const bool otherScript = symbol >= kPastLatin1 && symbol < kFunctionBlock;
  const bool unicode = symbol >= kUnicodeFirst && symbol <= kUnicodeLast;
  return !otherScript && !unicode;
}

std::vector<LetterKeys::Binding> LetterKeys::bindingsFor(const std::vector<Key>& keys, int groups) {
  std::vector<bool> latin;
  int firstLatin = -1;
  for (int g = 0; g < groups; g++) {
    latin.push_back(isLatinGroup(keys, g));
    if (latin.back() && firstLatin < 0) {
      firstLatin = g;
    }
  }
  std::vector<Binding> bindings;
  std::set<Symbol> bound;
  for (const Key& key : keys) {
    // The letter the key stands for: the first Latin group's, else its US place's.
    char letter = 0;
    if (firstLatin >= 0) {
      const Symbol symbol = symbolAt(key, firstLatin, 0);
      letter = isSmallLatin(symbol) ? static_cast<char>(symbol) : 0;
    } else {
      letter = usLetterAt(key.name);
    }
    if (letter == 0) {
      continue;
    }
    for (int g = 0; g < groups; g++) {
      if (latin[g]) {
        continue;
      }
      for (int level = 0; level < 2; level++) {
        const Symbol symbol = symbolAt(key, g, level);
        if (symbol == 0 || hasTextOfItsOwn(symbol) || !bound.insert(symbol).second) {
          continue;
        }
        const char shown =
            level == 0 ? letter
                       : static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
        bindings.push_back({symbol, shown});
      }
    }
  }
  return bindings;
}
