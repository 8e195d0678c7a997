// The letter keys on any keyboard layout. The rule first, on keyboards described as XKB describes
// them: which key symbols of a layout without Latin letters read as which letter. Then the real
// program on an X server of the test's own whose layout setxkbmap sets (Russian alone, US and
// Russian with the second group locked, Greek, German and French, and Russian set while the
// program runs), driven through real key events at the keys' places: t takes off, h shows the
// controls, z narrows the view and m mutes, each frame the same as the US layout's.
// GoogleTest first: Xlib defines macros such as None and Bool that its templates use as names.
#include <gtest/gtest.h>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/platform/CLetterKeys.h"
#include "support/FirstFrame.h"
#include "support/GlTestWindow.h"
#include "support/RunProgram.h"
#include "support/XProgram.h"

namespace {

using Binding = LetterKeys::Binding;
using Key = LetterKeys::Key;
using Symbol = LetterKeys::Symbol;

// --- The rule ------------------------------------------------------------------------------------

// XKB's names of a US keyboard's letter places, in the order of the alphabet.
const char* const kPlaces[26] = {"AC01", "AB05", "AB03", "AC03", "AD03", "AC04", "AC05",
                                 "AC06", "AD08", "AC07", "AC08", "AC09", "AB07", "AB06",
                                 "AD09", "AD10", "AD01", "AD04", "AC02", "AD05", "AD07",
                                 "AB04", "AD02", "AB02", "AD06", "AB01"};

// The Russian layout's letters at those places (a is ф, b is и, ...), small and capital.
const Symbol kRussian[26][2] = {
    {XK_Cyrillic_ef, XK_Cyrillic_EF},
    {XK_Cyrillic_i, XK_Cyrillic_I},
    {XK_Cyrillic_es, XK_Cyrillic_ES},
    {XK_Cyrillic_ve, XK_Cyrillic_VE},
    {XK_Cyrillic_u, XK_Cyrillic_U},
    {XK_Cyrillic_a, XK_Cyrillic_A},
    {XK_Cyrillic_pe, XK_Cyrillic_PE},
    {XK_Cyrillic_er, XK_Cyrillic_ER},
    {XK_Cyrillic_sha, XK_Cyrillic_SHA},
    {XK_Cyrillic_o, XK_Cyrillic_O},
    {XK_Cyrillic_el, XK_Cyrillic_EL},
    {XK_Cyrillic_de, XK_Cyrillic_DE},
    {XK_Cyrillic_softsign, XK_Cyrillic_SOFTSIGN},
    {XK_Cyrillic_te, XK_Cyrillic_TE},
    {XK_Cyrillic_shcha, XK_Cyrillic_SHCHA},
    {XK_Cyrillic_ze, XK_Cyrillic_ZE},
    {XK_Cyrillic_shorti, XK_Cyrillic_SHORTI},
    {XK_Cyrillic_ka, XK_Cyrillic_KA},
    {XK_Cyrillic_yeru, XK_Cyrillic_YERU},
    {XK_Cyrillic_ie, XK_Cyrillic_IE},
    {XK_Cyrillic_ghe, XK_Cyrillic_GHE},
    {XK_Cyrillic_em, XK_Cyrillic_EM},
    {XK_Cyrillic_tse, XK_Cyrillic_TSE},
    {XK_Cyrillic_che, XK_Cyrillic_CHE},
    {XK_Cyrillic_en, XK_Cyrillic_EN},
    {XK_Cyrillic_ya, XK_Cyrillic_YA},
};

// A keyboard of the 26 letter places and the key right of L (AC10), each with one group per
// entry of `layouts`: "us", "ru", "de" (z and y change places) or "fr" (a and q, z and w change
// places, m moves to AC10 and the place of m gives a comma).
std::vector<Key> keyboard(const std::vector<std::string>& layouts) {
  std::vector<Key> keys(27);
  for (int i = 0; i < 26; i++) {
    keys[i].name = kPlaces[i];
  }
  keys[26].name = "AC10";
  for (const std::string& layout : layouts) {
    for (int i = 0; i < 26; i++) {
      char letter = static_cast<char>('a' + i);
      if (layout == "de" && (letter == 'y' || letter == 'z')) {
        letter = letter == 'y' ? 'z' : 'y';
      }
      if (layout == "fr") {
        const std::map<char, char> moved = {{'a', 'q'}, {'q', 'a'}, {'z', 'w'}, {'w', 'z'}};
        letter = moved.count(letter) != 0 ? moved.at(letter) : letter;
      }
      std::array<Symbol, 2> symbols = {static_cast<Symbol>(letter),
                                       static_cast<Symbol>(letter - 'a' + 'A')};
      if (layout == "ru") {
        symbols = {kRussian[i][0], kRussian[i][1]};
      }
      if (layout == "fr" && letter == 'm') {
        symbols = {XK_comma, XK_question};
      }
      keys[i].groups.push_back(symbols);
    }
    const std::array<Symbol, 2> right =
        layout == "ru"   ? std::array<Symbol, 2>{XK_Cyrillic_zhe, XK_Cyrillic_ZHE}
        : layout == "fr" ? std::array<Symbol, 2>{XK_m, XK_M}
        : layout == "de" ? std::array<Symbol, 2>{XK_odiaeresis, XK_Odiaeresis}
                         : std::array<Symbol, 2>{XK_semicolon, XK_colon};
    keys[26].groups.push_back(right);
  }
  return keys;
}

// The Russian layout's letters read as `letterOf` each place says, small and capital.
std::vector<Binding> russianAs(const std::function<char(int)>& letterOf) {
  std::vector<Binding> expected;
  for (int i = 0; i < 26; i++) {
    const char letter = letterOf(i);
    if (letter != 0) {
      expected.push_back({kRussian[i][0], letter});
      expected.push_back({kRussian[i][1], static_cast<char>(letter - 'a' + 'A')});
    }
  }
  return expected;
}

// The bindings as a map, for comparing whatever their order.
std::map<Symbol, char> asMap(const std::vector<Binding>& bindings) {
  std::map<Symbol, char> m;
  for (const Binding& b : bindings) {
    EXPECT_EQ(m.count(b.symbol), 0u) << "symbol 0x" << std::hex << b.symbol << " bound twice";
    m[b.symbol] = b.letter;
  }
  return m;
}

struct RuleCase {
  const char* name;
  std::vector<std::string> layouts;
  std::vector<Binding> expected;
};

TEST(LetterKeysRule, ALayoutWithoutLatinLettersReadsAsTheFirstLatinLayoutOrTheUsPlaces) {
  const auto usPlace = [](int i) { return static_cast<char>('a' + i); };
  // French letters at the US places: a and q, z and w change places, and the place of m gives a
  // comma, no letter.
  std::vector<Binding> frenchAndRussian = russianAs([](int i) {
    const char* const kFrench = "qbcdefghijkl?noparstuvzxyw";
    return kFrench[i] == '?' ? '\0' : kFrench[i];
  });
  // On the French layout the key right of L gives m, so Russian's ж there reads as m.
  frenchAndRussian.push_back({XK_Cyrillic_zhe, 'm'});
  frenchAndRussian.push_back({XK_Cyrillic_ZHE, 'M'});
  const RuleCase cases[] = {
      // No Latin group: the places of a US keyboard. The key right of L is no letter's place.
      {"ru", {"ru"}, russianAs(usPlace)},
      {"us,ru", {"us", "ru"}, russianAs(usPlace)},
      {"ru,us", {"ru", "us"}, russianAs(usPlace)},
      // The first Latin group decides, not the US places: German z and y change places.
      {"de,ru", {"de", "ru"}, russianAs([](int i) {
         return i == 24 ? 'z' : i == 25 ? 'y' : static_cast<char>('a' + i);
       })},
      {"fr,ru", {"fr", "ru"}, frenchAndRussian},
      // Of two Latin groups the first decides, wherever the other stands.
      {"ru,us,de", {"ru", "us", "de"}, russianAs(usPlace)},
      {"ru,de,us", {"ru", "de", "us"}, russianAs([](int i) {
         return i == 24 ? 'z' : i == 25 ? 'y' : static_cast<char>('a' + i);
       })},
      {"de,ru,us", {"de", "ru", "us"}, russianAs([](int i) {
         return i == 24 ? 'z' : i == 25 ? 'y' : static_cast<char>('a' + i);
       })},
      // Latin layouts alone need nothing: X gives their letters.
      {"us", {"us"}, {}},
      {"de", {"de"}, {}},
      {"fr", {"fr"}, {}},
  };
  for (const RuleCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<Key> keys = keyboard(c.layouts);
    EXPECT_EQ(asMap(LetterKeys::bindingsFor(keys, static_cast<int>(c.layouts.size()))),
              asMap(c.expected));
  }
}

TEST(LetterKeysRule, OnlyOtherScriptsAreBoundAndEachSymbolOnce) {
  // A Greek-like group: tau at T, a Latin-1 semicolon at Q (X gives it: not bound), a function key
  // at W, a Unicode Hebrew alef at A, and tau again at Y (the first key wins).
  std::vector<Key> keys = keyboard({"us"});
  for (Key& key : keys) {
    key.groups.clear();
    key.groups.push_back({0, 0});
  }
  const auto at = [&](const char* name) -> Key& {
    for (Key& key : keys) {
      if (key.name == name) {
        return key;
      }
    }
    ADD_FAILURE() << name;
    return keys[0];
  };
  at("AD05").groups[0] = {XK_Greek_tau, XK_Greek_TAU};
  at("AD01").groups[0] = {XK_semicolon, XK_colon};
  at("AD02").groups[0] = {XK_Return, XK_Return};
  at("AC01").groups[0] = {0x10005d0, 0x10005d0};
  at("AD06").groups[0] = {XK_Greek_tau, XK_Greek_upsilon};
  const std::map<Symbol, char> expected = {
      {XK_Greek_tau, 't'}, {XK_Greek_TAU, 'T'}, {0x10005d0, 'a'}, {XK_Greek_upsilon, 'Y'}};
  EXPECT_EQ(asMap(LetterKeys::bindingsFor(keys, 1)), expected);

  // A group with a stray Latin letter or two is not Latin: its keys read as the US places.
  for (Key& key : keys) {
    key.groups[0] = {XK_Cyrillic_a, XK_Cyrillic_A};
  }
  at("AD05").groups[0] = {XK_Cyrillic_ie, XK_Cyrillic_IE};
  at("AC01").groups[0] = {XK_b, XK_B};
  at("AC02").groups[0] = {XK_c, XK_C};
  const std::map<Symbol, char> got = asMap(LetterKeys::bindingsFor(keys, 1));
  EXPECT_EQ(got.at(XK_Cyrillic_ie), 't');
  EXPECT_EQ(got.count(XK_b), 0u);
}

TEST(LetterKeysRule, TheUsPlacesAreTheAlphabetsAndNothingElse) {
  for (int i = 0; i < 26; i++) {
    EXPECT_EQ(LetterKeys::usLetterAt(kPlaces[i]), 'a' + i) << kPlaces[i];
  }
  for (const char* other : {"AC10", "AE01", "TLDE", "SPCE", "", "AD5", "AD055"}) {
    EXPECT_EQ(LetterKeys::usLetterAt(other), 0) << other;
  }
}

// --- The program ---------------------------------------------------------------------------------

constexpr auto kLimit = std::chrono::seconds(30);
constexpr int kSize = 600;

std::string buildDir() {
  const char* dir = std::getenv("HOVERDRIFT_BINARY_DIR");
  return dir != nullptr ? dir : ".";
}

// setxkbmap on the test's own X server.
void setLayout(const xprog::PrivateX& x, const std::string& layouts) {
  const runprog::Result r = runprog::run(
      {HOVERDRIFT_SETXKBMAP, "-display", x.name(), "-layout", layouts}, "", {}, {}, 30);
  ASSERT_EQ(r.status, 0) << "setxkbmap -layout " << layouts << ": " << r.err;
}

// The key at each XKB place name, as the server's keyboard has it now.
std::map<std::string, KeyCode> keyPlaces(Display* dpy) {
  std::map<std::string, KeyCode> places;
  XkbDescPtr xkb = XkbGetMap(dpy, 0, XkbUseCoreKbd);
  if (xkb == nullptr) {
    return places;
  }
  if (XkbGetNames(dpy, XkbKeyNamesMask, xkb) == Success && xkb->names != nullptr) {
    for (int code = xkb->min_key_code; code <= xkb->max_key_code; code++) {
      const char* name = xkb->names->keys[code].name;
      places[std::string(name, strnlen(name, XkbKeyNameLength))] = static_cast<KeyCode>(code);
    }
  }
  XkbFreeKeyboard(xkb, 0, True);
  return places;
}

void pressAt(Display* dpy, KeyCode code) {
  XTestFakeKeyEvent(dpy, code, True, CurrentTime);
  XTestFakeKeyEvent(dpy, code, False, CurrentTime);
  XSync(dpy, False);
}

// The program on the server, started in the build folder, with its window showing a picture.
class Program {
 public:
  explicit Program(xprog::PrivateX& x) : x_(x) {
    const std::vector<std::string> env =
        xprog::environmentWith({"DISPLAY=" + x.name(), "ALSOFT_DRIVERS=null", "ALSOFT_LOGLEVEL=0"});
    if (!child_.start({HOVERDRIFT_PROGRAM}, env, buildDir())) {
      return;
    }
    xprog::waitFor(
        [&] {
          window_ = xprog::findWindowByTitle(x.display(), xprog::kProgramTitle);
          return window_ != 0 || child_.exited();
        },
        kLimit);
    if (window_ != 0 && xprog::waitFor([&] { return xprog::lit(frame()); }, kLimit)) {
      xprog::focusAndPoint(x.display(), window_, kSize / 2, kSize / 2);
    }
  }
  Window window() const { return window_; }
  testgl::Image frame() const { return xprog::screenshot(x_.display(), window_, kSize, kSize); }
  // Presses the key at `place` and answers the first frame that differs from the one before it,
  // or that one when none does within `wait`.
  testgl::Image press(KeyCode code,
                      std::chrono::milliseconds wait = std::chrono::milliseconds(3000)) {
    const testgl::Image before = frame();
    pressAt(x_.display(), code);
    testgl::Image after = before;
    xprog::waitFor(
        [&] {
          after = frame();
          return after.rgb != before.rgb;
        },
        wait, std::chrono::milliseconds(20));
    return after;
  }
  std::string status() { return child_.exited() ? xprog::describe(child_.status()) : "runs"; }

 private:
  xprog::PrivateX& x_;
  xprog::Child child_;
  Window window_ = 0;
};

// What the keys t, h, z and m show: h the controls (and h again hides them), z the view a degree
// narrower, m the notice that the sound is muted; t starts a take-off, whose rotors turn.
struct Seen {
  testgl::Image controls, narrower, muted;
  bool takesOff = false;
  int rotorFrames = 0;  // how many frames after t differed from the one before, of 3 wanted
};

// Drives the four keys at their places in the layout on the server.
Seen drive(xprog::PrivateX& x, const std::map<char, std::string>& places, const std::string& name) {
  Seen seen;
  Program program(x);
  if (program.window() == 0) {
    ADD_FAILURE() << "no window: the program " << program.status();
    return seen;
  }
  const std::map<std::string, KeyCode> codes = keyPlaces(x.display());
  const auto code = [&](char letter) { return codes.at(places.at(letter)); };
  const testgl::Image start = program.frame();
  seen.controls = program.press(code('h'));
  const testgl::Image hidden = program.press(code('h'));
  EXPECT_TRUE(testgl::samePixels(hidden, start))
      << "h again hides the controls: " << testgl::savePng(hidden, "letter_keys_" + name + "_h");
  seen.narrower = program.press(code('z'));
  seen.muted = program.press(code('m'));
  program.press(code('t'));
  // The rotors turn from the first step of the take-off: frame after frame differs.
  testgl::Image last = program.frame();
  int changes = 0;
  xprog::waitFor(
      [&] {
        const testgl::Image now = program.frame();
        changes += now.rgb != last.rgb;
        last = now;
        return changes >= 3;
      },
      std::chrono::seconds(10), std::chrono::milliseconds(30));
  seen.takesOff = changes >= 3;
  seen.rotorFrames = changes;
  return seen;
}

const std::map<char, std::string> kUsPlaces = {
    {'t', "AD05"}, {'h', "AC06"}, {'z', "AB01"}, {'m', "AB07"}};

class LetterKeysProgram : public ::testing::Test {
 protected:
  // The US layout's frames, which every other layout must show for the same letters.
  static void SetUpTestSuite() {
    if (std::strlen(HOVERDRIFT_SETXKBMAP) == 0) {
      return;
    }
    xprog::PrivateX x;
    ASSERT_EQ(x.start(), "");
    setLayout(x, "us");
    gReference = new Seen(drive(x, kUsPlaces, "us"));
    ASSERT_TRUE(gReference->takesOff)
        << "t takes off on the US layout: " << gReference->rotorFrames << " frames changed";
    ASSERT_FALSE(testgl::samePixels(gReference->controls, gReference->narrower));
  }
  static void TearDownTestSuite() {
    delete gReference;
    gReference = nullptr;
  }
  static Seen* gReference;

  void SetUp() override {
    if (std::strlen(HOVERDRIFT_SETXKBMAP) == 0) {
      GTEST_SKIP() << "no setxkbmap (Debian's x11-xkb-utils) to set the layouts with";
    }
  }

  void expectAsOnTheUsLayout(const Seen& seen, const std::string& name) {
    ASSERT_NE(gReference, nullptr);
    EXPECT_TRUE(testgl::samePixels(seen.controls, gReference->controls))
        << "h shows the controls: " << testgl::savePng(seen.controls, "letter_keys_" + name + "_h")
        << " " << testgl::savePng(gReference->controls, "letter_keys_us_h");
    EXPECT_TRUE(testgl::samePixels(seen.narrower, gReference->narrower))
        << "z narrows the view: " << testgl::savePng(seen.narrower, "letter_keys_" + name + "_z")
        << " " << testgl::savePng(gReference->narrower, "letter_keys_us_z");
    EXPECT_TRUE(testgl::samePixels(seen.muted, gReference->muted))
        << "m mutes: " << testgl::savePng(seen.muted, "letter_keys_" + name + "_m") << " "
        << testgl::savePng(gReference->muted, "letter_keys_us_m");
    EXPECT_TRUE(seen.takesOff) << "t takes off: " << seen.rotorFrames << " frames changed";
  }
};
Seen* LetterKeysProgram::gReference = nullptr;

struct LayoutCase {
  const char* name;
  const char* layouts;
  int lockedGroup;                     // the group made active, from 0
  std::map<char, std::string> places;  // where each letter's key is
  bool numLock;                        // Num Lock on while the keys are pressed
};

TEST_F(LetterKeysProgram, EveryLayoutsLetterKeysDoWhatTheirLettersDo) {
  const LayoutCase cases[] = {
      {"ru", "ru", 0, kUsPlaces, false},
      {"ru_num_lock", "ru", 0, kUsPlaces, true},
      {"us_ru", "us,ru", 1, kUsPlaces, false},
      {"gr", "gr", 0, kUsPlaces, false},
      // The label wins: German Z is where US Y is; French Z where US W is, and M right of L.
      {"de", "de", 0, {{'t', "AD05"}, {'h', "AC06"}, {'z', "AD06"}, {'m', "AB07"}}, false},
      {"fr", "fr", 0, {{'t', "AD05"}, {'h', "AC06"}, {'z', "AD02"}, {'m', "AC10"}}, false},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.name);
    xprog::PrivateX x;
    ASSERT_EQ(x.start(), "");
    setLayout(x, c.layouts);
    if (c.lockedGroup != 0) {
      ASSERT_TRUE(XkbLockGroup(x.display(), XkbUseCoreKbd, c.lockedGroup));
      XSync(x.display(), False);
    }
    if (c.numLock) {
      const unsigned int numLock = XkbKeysymToModifiers(x.display(), XK_Num_Lock);
      ASSERT_NE(numLock, 0u);
      ASSERT_TRUE(XkbLockModifiers(x.display(), XkbUseCoreKbd, numLock, numLock));
      XSync(x.display(), False);
    }
    expectAsOnTheUsLayout(drive(x, c.places, c.name), c.name);
  }
}

TEST_F(LetterKeysProgram, TheKeyOfAnotherLabelDoesNothing) {
  // German Y sits where US Z does, French W too: neither zooms.
  for (const char* layouts : {"de", "fr"}) {
    SCOPED_TRACE(layouts);
    xprog::PrivateX x;
    ASSERT_EQ(x.start(), "");
    setLayout(x, layouts);
    Program program(x);
    ASSERT_NE(program.window(), 0u) << "the program " << program.status();
    const testgl::Image before = program.frame();
    const testgl::Image after =
        program.press(keyPlaces(x.display()).at("AB01"), std::chrono::milliseconds(1000));
    EXPECT_TRUE(testgl::samePixels(after, before))
        << testgl::savePng(after, std::string("letter_keys_") + layouts + "_other_label");
  }
}

TEST_F(LetterKeysProgram, ALayoutSetWhileTheProgramRunsIsReadAgain) {
  xprog::PrivateX x;
  ASSERT_EQ(x.start(), "");
  setLayout(x, "us");
  Program program(x);
  ASSERT_NE(program.window(), 0u) << "the program " << program.status();
  setLayout(x, "ru");
  ASSERT_EQ(XkbKeycodeToKeysym(x.display(), keyPlaces(x.display()).at("AC06"), 0, 0),
            static_cast<KeySym>(XK_Cyrillic_er))
      << "setxkbmap set no Russian layout";
  // The program reads the keyboard again once X has told it; h then shows the controls.
  testgl::Image shown;
  EXPECT_TRUE(xprog::waitFor(
      [&] {
        shown = program.press(keyPlaces(x.display()).at("AC06"), std::chrono::milliseconds(500));
        return shown.rgb == gReference->controls.rgb;
      },
      std::chrono::seconds(10)))
      << testgl::samePixels(shown, gReference->controls).message() << ": "
      << testgl::savePng(shown, "letter_keys_ru_while_running_h");
}

// Every change, not only the first: each layout gives the place of h a letter of another script
// that no layout before it gave, which the program reads as h only once it has read the keyboard
// again.
TEST_F(LetterKeysProgram, EachLayoutSetInTurnWhileTheProgramRunsIsReadAgain) {
  xprog::PrivateX x;
  ASSERT_EQ(x.start(), "");
  setLayout(x, "us");
  Program program(x);
  ASSERT_NE(program.window(), 0u) << "the program " << program.status();
  const testgl::Image start = program.frame();
  struct Change {
    const char* layouts;
    KeySym atH;  // what the place of h gives then
  };
  for (const Change& c :
       {Change{"ru", XK_Cyrillic_er}, Change{"gr", XK_Greek_eta}, Change{"il", XK_hebrew_yod}}) {
    SCOPED_TRACE(c.layouts);
    setLayout(x, c.layouts);
    const KeyCode h = keyPlaces(x.display()).at("AC06");
    ASSERT_EQ(XkbKeycodeToKeysym(x.display(), h, 0, 0), c.atH)
        << "setxkbmap set another layout than the test counts on";
    testgl::Image shown;
    ASSERT_TRUE(xprog::waitFor(
        [&] {
          shown = program.press(h, std::chrono::milliseconds(500));
          return shown.rgb == gReference->controls.rgb;
        },
        std::chrono::seconds(10)))
        << "h does not show the controls: "
        << testgl::savePng(shown, std::string("letter_keys_in_turn_") + c.layouts + "_h");
    const testgl::Image hidden = program.press(h);
    ASSERT_TRUE(hidden.rgb == start.rgb)
        << "h again does not hide them: "
        << testgl::savePng(hidden, std::string("letter_keys_in_turn_") + c.layouts + "_h_again");
  }
}

}  // namespace
