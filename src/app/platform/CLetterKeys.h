// Which Latin letter a key stands for when the layout that is active gives it none, so that the
// controls named by a letter work on every keyboard (a Russian, Greek or Hebrew layout among them):
//   - where the active layout gives a Latin letter, that letter, the key's label, is the one: a
//     German user's key labelled Z zooms, wherever the key sits (X gives it already);
//   - where it gives a letter of another script, the key stands for the letter the keyboard's
//     first Latin layout (XKB group) gives it: with "us,ru" and Russian active, the key labelled
//     T and Е takes off;
//   - with no Latin layout at all, for the letter at its place on a US keyboard, which XKB names
//     the same on every keyboard ("AD05" is the place of T).
// A shifted key stands for the capital. Only keys whose layouts give a letter of another script
// are bound: X's answers for every other key stay as they are.
//
// The rule alone, without X: the keyboard is handed over as XKB describes it, and the answer is
// the list of X key symbols to read as letters (xkeyboard.h binds them).
#ifndef HOVERDRIFT_APP_PLATFORM_CLETTERKEYS_H
#define HOVERDRIFT_APP_PLATFORM_CLETTERKEYS_H

#include <array>
#include <string>
#include <vector>

class LetterKeys {
 public:
  // An X key symbol (KeySym): 0 is none.
  using Symbol = unsigned long;

  // One key of the keyboard: its XKB name (up to four characters, such as "AD05") and the key
  // symbols of each of its groups at the first two levels, without and with Shift.
  struct Key {
    std::string name;
    std::vector<std::array<Symbol, 2>> groups;
  };
  // A key symbol to read as a letter: 'a' to 'z', or 'A' to 'Z' for a shifted one.
  struct Binding {
    Symbol symbol;
    char letter;
    bool operator==(const Binding& other) const {
      return symbol == other.symbol && letter == other.letter;
    }
  };

  // A group is Latin when at least this many of the 26 places of a US keyboard's letters give a
  // letter from a to z in it: a layout with a stray Latin letter or two is not.
  static constexpr int kLatinPlaces = 13;

  // The bindings for a keyboard of `keys` with `groups` groups: each key symbol of a group that is
  // not Latin, on a key that stands for a letter, once (the first key that gives it wins).
  static std::vector<Binding> bindingsFor(const std::vector<Key>& keys, int groups);

  // The letter at the place that XKB names `name` on a US keyboard, or 0.
  static char usLetterAt(const std::string& name);
  // Whether X would give the key symbol's text itself (Latin-1, keypad, function keys): those are
  // never bound.
  static bool hasTextOfItsOwn(Symbol symbol);
};

#endif  // HOVERDRIFT_APP_PLATFORM_CLETTERKEYS_H
