// The text of a recorded flight (app/CFlightLog.h): what the writer writes the reader reads back
// to the bit, every event and every value of the start among it; and every kind of file that is
// no recording the program reads (not one at all, another version, cut short, a bad line of each
// sort, past a bound) is refused with the line it is on and what is wrong there.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "app/CFlightLog.h"

namespace {

using Event = FlightLog::Event;
using Kind = FlightLog::Kind;

// A start with a value of every kind in every field: digits that need all of a double's
// precision, a negative zero, the smallest numbers, a set and an unset clock, a held arrow.
FlightLog::Start oddStart() {
  // Fields not set here keep the defaults of a new Start, so the text also carries default values
  // beside the odd ones. The expected lines in EachLineSaysWhatItIsInWordsAPersonReads quote
  // several of these numbers, so a value changed here has to change there too.
  FlightLog::Start s;
  // The sum is 0.30000000000000004 as a double, not 0.3, so a writer that keeps fewer than 17
  // significant digits loses its last bit.
  s.eye[0] = 0.1 + 0.2;
  // Negative zero equals zero under ==, so only the sign bit tells them apart; that is one reason
  // the test compares with sameBits.
  s.eye[1] = -0.0;
  s.eye[2] = 7.000000000000001;
  s.reference[0] = 1.0f / 3;
  s.up[1] = 1;
  s.fieldOfView = 50.2f;
  s.nearPlane = 1;
  s.farPlane = 180;
  for (int i = 0; i < 16; i++) {
    // Sines give sixteen different long fractions, so two matrix elements that change places, or a
    // digit that is dropped, show up in the comparison.
    s.helicopter[i] = std::sin(i + 1.0);
    // The factor brings the exponent down to about -300, so the numbers must pass through the text
    // with an exponent. For i = 0 the value is exactly 1e-300.
    s.mainRotor[i] = std::cos(i * 3.0) * 1e-300;
    // Element 5 is the smallest positive double, a subnormal that a reader treating underflow as
    // an error or as zero would lose. The others reach -1.5e301 at i = 15, still finite; at i = 0
    // the integer -i is plain 0, so that element is a positive zero.
    s.tailRotor[i] = i == 5 ? std::numeric_limits<double>::denorm_min() : -i * 1e300;
    s.lightMarker[i] = i;
  }
  // This is the smallest normal float, the counterpart to the subnormal double in tailRotor.
  s.lightPosition[3] = std::numeric_limits<float>::min();
  s.worldEye[2] = 1e-5;
  s.worldReference[0] = -2.5f;
  s.lightsOn = true;
  s.flying = true;
  s.rotorSpeed = 0.1851264f;
  // The literal is a neighbour of 4 among the floats, so a writer rounding to six digits would
  // give 4 and lose it. The text must hold 4.0000005.
  s.height = 4.0000005f;
  s.animation = FlightLog::Animation::kLanding;
  s.clock = 123456789012;
  // One rotor clock alone is set, so both forms are written: a number for this one and '-' for the
  // others, as in 'rotor-clock 123456789012 - 123456789000 -', where the first number is the clock
  // itself.
  s.rotorClockSet[FlightLog::kFlyingClock] = true;
  s.rotorClock[FlightLog::kFlyingClock] = 123456789000;
  // A single arrow is held, so its place in the line counts: 'held - - 31 - shift+alt' has the
  // left arrow third, after up and down, and a count put under another arrow would be noticed.
  s.heldSteps[FlightLog::kArrowLeft] = 31;
  s.heldModifiers = FlightLog::kShift | FlightLog::kAlt;
  s.demoRunning = true;
  // False is the value written as 'again'; a first round is written as 'first'.
  s.demoFirstRound = false;
  s.demoStage = FlightLog::DemoStage::kTouring;
  s.demoStageSteps = 12;
  s.demoLeg = 3;
  s.pause = FlightLog::Pause::kHidden;
  // Help and shadow are on while the status line between them keeps its default, which gives
  // 'shown 1 0 1'. The middle 0 reveals a flag written in its neighbour's place.
  s.help = true;
  s.shadow = true;
  return s;
}

// What a to d mean depends on the kind. For a step, a is the index of its first clock reading in
// the log's readings and b is how many it has; for a drag all four are numbers of the line; share
// is used by the stick events. Arguments left out are 0, which is also what the reader must leave
// in fields a line does not give.
Event event(Kind kind, std::int64_t after, int a = 0, int b = 0, int c = 0, int d = 0,
            double share = 0) {
  Event e;
  e.kind = kind;
  e.after = after;
  e.a = a;
  e.b = b;
  e.c = c;
  e.d = d;
  e.share = share;
  return e;
}

// A log with every kind of event, the names of GLUT's keys and buttons and the numbered ones.
FlightLog everyEvent() {
  FlightLog log;
  log.programVersion = "1.2.3";
  log.start = oddStart();
  // All steps share this one list and each takes a run of it. The first step (a = 0, b = 2) has 17
  // and 0, the second (a = 2, b = 1) has 16, the third has none, and the fourth (a = 3, b = 1) has
  // the last. The runs must stay inside the list when readings are added or removed.
  log.readings = {17, 0, 16, 1000000000};
  // Each group pairs values that have a name with values that have none: key 27 is written
  // 'escape' and 200 'code-200', button 3 is 'wheel-forward' and 20 'button-20'. The delay
  // kMaxAfter, 1000000000000 microseconds, is the largest the reader accepts. There are 25 events,
  // a number the expected 'end 25' line repeats.
  log.events = {
      event(Kind::kStep, 0, 0, 2),
      event(Kind::kStep, 16667, 2, 1),
      event(Kind::kStep, 16666, 3, 0),
      event(Kind::kStep, 0, 3, 1),
      event(Kind::kKey, 1, 't'),
      event(Kind::kKey, 2, ' '),
      event(Kind::kKey, 3, 27),
      event(Kind::kKey, 4, 200),
      event(Kind::kSpecial, 5, 101, FlightLog::kShift),
      event(Kind::kSpecial, 6, 1, 0),
      event(Kind::kSpecial, 7, 500, FlightLog::kShift | FlightLog::kCtrl | FlightLog::kAlt),
      event(Kind::kButton, 8, 3),
      event(Kind::kButton, 9, 20),
      event(Kind::kDrag, 10, 301, -4, -1000000, 1000000),
      event(Kind::kMenu, 11, 1),
      event(Kind::kMenu, 12, 77),
      event(Kind::kPad, 13, 6),
      event(Kind::kStick, 14, 3, 0, 0, 0, -0.1234567890123456789),
      event(Kind::kStick, 15, 4, 0, 0, 0, 1),
      event(Kind::kRelease, 16, 100),
      event(Kind::kModifiers, 17, 0, 0),
      event(Kind::kModifiers, 18, FlightLog::kCtrl),
      event(Kind::kTakeOver, 19),
      event(Kind::kWindowHidden, FlightLog::kMaxAfter),
      event(Kind::kWindowShown, 21),
  };
  return log;
}

// Comparing the bytes is stricter than ==, which takes -0.0 and 0.0 as equal.
bool sameBits(double a, double b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}
// The overload for float keeps a float from being widened to double first, so exactly the bytes of
// the stored field are compared.
bool sameBits(float a, float b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST(FlightLog, WhatIsWrittenReadsBackToTheBit) {
  const FlightLog written = everyEvent();
  const std::string text = written.text();
  FlightLog read;
  FlightLog::Problem problem;
  // A failed read ends the test here, since the comparisons below would only repeat that failure
  // field by field; the reader's own line and reason are printed instead.
  ASSERT_TRUE(FlightLog::read(text, read, problem)) << problem.line << ": " << problem.what;
  // Writing the read log again covers every value the text holds, but it cannot show a digit the
  // writer itself drops, because both texts would then lack it. The field by field comparison with
  // the original below catches that.
  EXPECT_EQ(read.text(), text);
  EXPECT_EQ(read.programVersion, "1.2.3");

  const FlightLog::Start& a = written.start;
  const FlightLog::Start& b = read.start;
  for (int i = 0; i < 3; i++) {
    EXPECT_TRUE(sameBits(a.eye[i], b.eye[i])) << i;
    EXPECT_TRUE(sameBits(a.reference[i], b.reference[i])) << i;
    EXPECT_TRUE(sameBits(a.up[i], b.up[i])) << i;
    EXPECT_TRUE(sameBits(a.worldEye[i], b.worldEye[i])) << i;
    EXPECT_TRUE(sameBits(a.worldReference[i], b.worldReference[i])) << i;
  }
  for (int i = 0; i < 16; i++) {
    EXPECT_TRUE(sameBits(a.helicopter[i], b.helicopter[i])) << i;
    EXPECT_TRUE(sameBits(a.mainRotor[i], b.mainRotor[i])) << i;
    EXPECT_TRUE(sameBits(a.tailRotor[i], b.tailRotor[i])) << i;
    EXPECT_TRUE(sameBits(a.lightMarker[i], b.lightMarker[i])) << i;
  }
  for (int i = 0; i < 4; i++) {
    EXPECT_TRUE(sameBits(a.lightPosition[i], b.lightPosition[i])) << i;
  }
  EXPECT_TRUE(sameBits(a.fieldOfView, b.fieldOfView));
  EXPECT_TRUE(sameBits(a.rotorSpeed, b.rotorSpeed));
  EXPECT_TRUE(sameBits(a.height, b.height));
  EXPECT_EQ(b.lightsOn, a.lightsOn);
  EXPECT_EQ(b.flying, a.flying);
  EXPECT_EQ(b.animation, a.animation);
  EXPECT_EQ(b.clock, a.clock);
  for (int i = 0; i < FlightLog::kRotorClocks; i++) {
    EXPECT_EQ(b.rotorClockSet[i], a.rotorClockSet[i]) << i;
    EXPECT_EQ(b.rotorClock[i], a.rotorClock[i]) << i;
  }
  for (int i = 0; i < FlightLog::kArrows; i++) {
    EXPECT_EQ(b.heldSteps[i], a.heldSteps[i]) << i;
  }
  EXPECT_EQ(b.heldModifiers, a.heldModifiers);
  EXPECT_EQ(b.demoRunning, a.demoRunning);
  EXPECT_EQ(b.demoFirstRound, a.demoFirstRound);
  EXPECT_EQ(b.demoStage, a.demoStage);
  EXPECT_EQ(b.demoStageSteps, a.demoStageSteps);
  EXPECT_EQ(b.demoLeg, a.demoLeg);
  EXPECT_EQ(b.pause, a.pause);
  EXPECT_EQ(b.help, a.help);
  EXPECT_EQ(b.statusLine, a.statusLine);
  EXPECT_EQ(b.shadow, a.shadow);

  // The sizes must agree before the loop, which indexes both lists with the same i.
  ASSERT_EQ(read.events.size(), written.events.size());
  for (std::size_t i = 0; i < read.events.size(); i++) {
    const Event& x = written.events[i];
    const Event& y = read.events[i];
    SCOPED_TRACE(i);
    EXPECT_EQ(y.kind, x.kind);
    EXPECT_EQ(y.after, x.after);
    EXPECT_EQ(y.line, static_cast<int>(i) + 15) << "the header and 13 lines of the start before";
    if (x.kind == Kind::kStep) {
      // A differing count would let the loop below run past the readings of one of the logs, so
      // the test stops here.
      ASSERT_EQ(y.b, x.b);
      for (int k = 0; k < x.b; k++) {
        // The readings are compared by value through each log's own index, not by comparing a
        // itself: the reader builds its own list, and for a step with no readings the index points
        // at nothing.
        EXPECT_EQ(read.readings[y.a + k], written.readings[x.a + k]);
      }
    } else {
      EXPECT_EQ(y.a, x.a);
      EXPECT_EQ(y.b, x.b);
      EXPECT_EQ(y.c, x.c);
      EXPECT_EQ(y.d, x.d);
      EXPECT_TRUE(sameBits(y.share, x.share));
    }
  }
}

// Round trips alone would pass with any wording the reader also understands; this test fixes the
// words themselves. Except for the header, each expected piece begins and ends with a newline, so
// it matches whole lines and not a part of a longer one. The last piece also fixes that the end
// line follows the last event directly.
TEST(FlightLog, EachLineSaysWhatItIsInWordsAPersonReads) {
  const std::string text = everyEvent().text();
  for (const char* line : {"hoverdrift-flight 1 hoverdrift 1.2.3\n",
                           "\nflight 1 0.1851264 4.0000005 landing\n",
                           "\nrotor-clock 123456789012 - 123456789000 -\n",
                           "\nheld - - 31 - shift+alt\n",
                           "\ndemo touring again 12 3\n",
                           "\npause hidden\n",
                           "\nshown 1 0 1\n",
                           "\nstart\n",
                           "\n0 step 17 0\n",
                           "\n16667 step 16\n",
                           "\n16666 step\n",
                           "\n1 key t\n",
                           "\n2 key space\n",
                           "\n3 key escape\n",
                           "\n4 key code-200\n",
                           "\n5 special up shift\n",
                           "\n6 special f1 -\n",
                           "\n7 special key-500 shift+ctrl+alt\n",
                           "\n8 button wheel-forward\n",
                           "\n9 button button-20\n",
                           "\n10 drag 301 -4 -1000000 1000000\n",
                           "\n11 menu reset\n",
                           "\n12 menu entry-77\n",
                           "\n13 pad start\n",
                           "\n14 stick right-y -0.12345678901234568\n",
                           "\n15 stick left-trigger 1\n",
                           "\n16 release left\n",
                           "\n17 modifiers -\n",
                           "\n18 modifiers ctrl\n",
                           "\n19 take-over\n",
                           "\n1000000000000 window-hidden\n",
                           "\n21 window-shown\nend 25\n"}) {
    // EXPECT rather than ASSERT lets the loop go on, so one run names every line that differs.
    EXPECT_NE(text.find(line), std::string::npos) << line;
  }
}

// --- Files that are no recording the program reads
// ------------------------------------------------

// The text of a recording with `events` after its start, with `end` as its last line.
std::string recording(const std::string& events, const std::string& end) {
  // A default start is enough here, as these files test the refusals and not the values. Its lines
  // still have to be acceptable to the reader, or each bad event would be hidden behind an earlier
  // refusal.
  FlightLog log;
  log.programVersion = "1.0.0";
  return FlightLog::headerLine("1.0.0") + FlightLog::startLines(log.start) + events + end;
}

// The same with a start line put in place of the one of its word.
std::string withStartLine(const std::string& word, const std::string& line) {
  std::string text = recording("", "end 0\n");
  // The newline before the word and the space after it make the search match a line's first word
  // only. The word must be one of a start line with values: if nothing is found, npos + 1 wraps to
  // 0 and the header would be replaced instead.
  const std::size_t at = text.find("\n" + word + " ") + 1;
  const std::size_t end = text.find('\n', at);
  // The old line's newline is kept in the remainder, so the new line is given without one and the
  // lines after it keep their numbers.
  return text.substr(0, at) + line + text.substr(end);
}

// The text is a std::string because some cases hold zero bytes, which a plain C string would end
// at; those cases pass the length explicitly, such as 8 for '0 st', the zero byte, 'ep' and the
// newline.
struct BadFile {
  const char* name;
  std::string text;
  int line;
  const char* what;  // a part of what the reader says
};

TEST(FlightLog, AFileThatIsNoRecordingItReadsIsRefusedWithItsLineAndWhatIsWrong) {
  // A good event line to put before the fault, which moves the fault one line down for each copy.
  const std::string one = "0 step 17\n";
  const BadFile cases[] = {
      {"empty", "", 1, "not a recorded flight: the file is empty"},
      {"a PNG", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), 1,
       "not a recorded flight: it does not begin with 'hoverdrift-flight'"},
      {"a text of other words", "hello world\n", 1, "does not begin with 'hoverdrift-flight'"},
      {"another version", "hoverdrift-flight 2 hoverdrift 1.0.0\n", 1,
       "a recording in version 2 of the format; this program reads version 1"},
      {"a first line short of a word", "hoverdrift-flight 1 hoverdrift\n", 1,
       "the first line is not 'hoverdrift-flight 1 hoverdrift VERSION'"},
      {"a version that is no number", "hoverdrift-flight one hoverdrift 1.0.0\n", 1,
       "the first line is not"},
      {"cut inside the first line", "hoverdrift-flight 1 hoverdrift 1.0.0", 1,
       "cut short: the file ends inside its first line"},
      {"cut before the start",
       "hoverdrift-flight 1 hoverdrift 1.0.0\ncamera 3 3.5 7 0 0 0 0 1 0 50 1 180\n", 3,
       "cut short: the recording ends before its 'start' line"},
      {"cut before the end", recording(one + one, ""), 17,
       "cut short: the recording ends before its 'end' line"},
      {"cut inside a line", recording(one + "16667 st", ""), 16,
       "cut short: the file ends inside this line"},
      {"an end that counts otherwise", recording(one + one, "end 3\n"), 17,
       "the end line counts 3 events, but the recording holds 2"},
      {"a line after the end", recording(one, "end 1\n0 step\n"), 17, "a line after the end line"},
      {"an end with no number", recording(one, "end\n"), 16, "end: the number of events"},
      {"an event no recording holds", recording("0 stepp\n", "end 1\n"), 15,
       "'stepp' is not an event of a recorded flight"},
      {"a line without its time", recording("step 17\n", "end 1\n"), 15,
       "'step' is no time: an event's line begins with the microseconds"},
      {"a time before the event before", recording("-1 step\n", "end 1\n"), 15,
       "time: '-1' is out of its range"},
      {"a time too long", recording("1000000000001 step\n", "end 1\n"), 15,
       "time: '1000000000001' is out of its range, 0 to 1000000000000"},
      {"a time that is no whole number", recording("1.5 step\n", "end 1\n"), 15,
       "time: '1.5' is not a whole number"},
      {"a time with no event", recording("17\n", "end 1\n"), 15,
       "an event's time with no event after it"},
      {"a step with too many readings", recording("0 step 1 2 3 4 5 6 7 8 9\n", "end 1\n"), 15,
       "step: at most 8 clock readings, not 9"},
      {"a reading that goes back", recording("0 step -3\n", "end 1\n"), 15,
       "step: '-3' is out of its range"},
      {"a key of two letters", recording("0 key tt\n", "end 1\n"), 15, "key: 'tt' is none of"},
      {"a key beyond a byte", recording("0 key code-256\n", "end 1\n"), 15,
       "key: 'code-256' is none of"},
      {"a special key no keyboard has", recording("0 special f13 -\n", "end 1\n"), 15,
       "special: 'f13' is none of"},
      {"a special key without its modifiers", recording("0 special up\n", "end 1\n"), 15,
       "special: 2 values expected, 1 given"},
      {"a modifier twice", recording("0 special up shift+shift\n", "end 1\n"), 15,
       "modifiers: 'shift+shift' is not '-' or shift, ctrl and alt"},
      {"a modifier no keyboard has", recording("0 modifiers meta\n", "end 1\n"), 15,
       "modifiers: 'meta'"},
      {"a button of no mouse", recording("0 button wheel\n", "end 1\n"), 15,
       "button: 'wheel' is none of"},
      {"a drag off any screen", recording("0 drag 1 2 3 1000001\n", "end 1\n"), 15,
       "drag: '1000001' is out of its range"},
      {"a menu entry of no name", recording("0 menu fly\n", "end 1\n"), 15, "menu: 'fly'"},
      {"a pad button of no pad", recording("0 pad X\n", "end 1\n"), 15, "pad: 'X' is none of"},
      {"a stick pushed past its travel", recording("0 stick left-x 1.5\n", "end 1\n"), 15,
       "stick: '1.5' is not a share from -1 to 1"},
      {"a stick's share that is no number", recording("0 stick left-x nan\n", "end 1\n"), 15,
       "stick: 'nan' is not a finite number"},
      {"an arrow that is none", recording("0 release forward\n", "end 1\n"), 15,
       "release: 'forward' is none of up, down, left, right"},
      {"a take-over with words after it", recording("0 take-over now\n", "end 1\n"), 15,
       "take-over: 0 values expected, 1 given"},
      {"an empty line", recording(one + "\n", "end 2\n"), 16,
       "an empty line, which no recording holds"},
      {"a control character", recording(std::string("0 st\0ep\n", 8), "end 1\n"), 15,
       "a control character (byte 0x00) no recording holds"},
      {"a line too long", recording("0 step" + std::string(5000, ' ') + "\n", "end 1\n"), 15,
       "the line is longer than 4096 characters"},
      {"a recording of longer than any flight",
       recording(std::string() + "999999999999 step\n" + "999999999999 step\n" +
                     "999999999999 step\n" + "999999999999 step\n" + "999999999999 step\n" +
                     "999999999999 step\n" + "999999999999 step\n" + "999999999999 step\n" +
                     "999999999999 step\n" + "999999999999 step\n" + "999999999999 step\n",
                 "end 11\n"),
       25, "the recording lasts longer than 115 days"},
      {"the start's lines out of their order",
       [] {
         std::string t = recording("", "end 0\n");
         const std::size_t camera = t.find("\ncamera ") + 1;
         const std::size_t helicopter = t.find("\nhelicopter ") + 1;
         // One past the newline, so the helicopter line is moved together with its line ending.
         const std::size_t next = t.find('\n', helicopter) + 1;
         return t.substr(0, camera) + t.substr(helicopter, next - helicopter) +
                t.substr(camera, helicopter - camera) + t.substr(next);
       }(),
       2, "'helicopter' where the 'camera' line belongs"},
      {"a camera short of a value", withStartLine("camera", "camera 3 3.5 7 0 0 0 0 1 0 50 1"), 2,
       "camera: 12 values expected, 11 given"},
      {"a camera at no place", withStartLine("camera", "camera 3 3.5 7 0 0 0 0 1 0 50 1 inf"), 2,
       "camera: 'inf' is not a finite number"},
      {"a field of view past a float's range",
       withStartLine("camera", "camera 3 3.5 7 0 0 0 0 1 0 1e39 1 180"), 2,
       "camera: '1e39' is not a finite number"},
      {"a matrix short of a row", withStartLine("helicopter", "helicopter 1 0 0 0 0 1 0 0 0 0 1 0"),
       3, "helicopter: 16 values expected, 12 given"},
      {"lights neither on nor off", withStartLine("world-eye", "world-eye 3 3 7 0 0 0 2"), 7,
       "world-eye: '2' is neither 0 nor 1"},
      {"an animation the program has not", withStartLine("flight", "flight 0 0.05 0 hovering"), 8,
       "flight: 'hovering' is none of none, take-off, flying, landing"},
      {"a rotor clock before the clock's start",
       withStartLine("rotor-clock", "rotor-clock -1 - - -"), 9,
       "rotor-clock: '-1' is out of its range"},
      {"an arrow held for a negative time", withStartLine("held", "held -5 - - - -"), 10,
       "held: '-5' is out of its range"},
      {"a demo at no stage", withStartLine("demo", "demo hovering first 0 0"), 11,
       "demo: 'hovering' is none of resting, taking-off, touring, landing"},
      {"a demo of no round", withStartLine("demo", "demo touring third 0 0"), 11,
       "demo: 'third' is none of first, again"},
      {"a demo half said", withStartLine("demo", "demo touring"), 11,
       "demo: 'off', or 4 values (stage, round, steps, leg) expected"},
      {"a pause for no reason", withStartLine("pause", "pause sometimes"), 12,
       "pause: 'sometimes' is none of none, asked, hidden"},
      {"no start line",
       [] {
         // The start line has no values and so no space after its word, which is why withStartLine
         // cannot find it and this case cuts it out by hand.
         std::string t = recording("", "end 0\n");
         const std::size_t at = t.find("\nstart\n");
         return t.substr(0, at + 1) + t.substr(at + 7);
       }(),
       14, "'end' where 'start' belongs, after the 'shown' line"},
      {"larger than any recording", std::string(FlightLog::kMaxBytes + 1, 'h'), 1,
       "larger than 12582912 bytes, more than a recording of the program holds"},
  };
  for (const BadFile& c : cases) {
    SCOPED_TRACE(c.name);
    // A new log and problem for each case, so that no line or reason left from the case before can
    // satisfy the checks.
    FlightLog log;
    FlightLog::Problem problem;
    EXPECT_FALSE(FlightLog::read(c.text, log, problem));
    EXPECT_EQ(problem.line, c.line) << problem.what;
    // Matching a part of the message leaves the rest of its wording free to change; the whole
    // message is printed when the part is missing.
    EXPECT_NE(problem.what.find(c.what), std::string::npos) << problem.what;
  }
}

TEST(FlightLog, MoreEventsThanARecordingHoldsAreRefusedAtTheFirstTooMany) {
  std::string events;
  // Each event line is 7 bytes with its newline, so the events take 1048577 * 7 = 7340039 bytes.
  // That stays under the 12582912 bytes a file may have, so the count of events is the bound that
  // is met and not the size.
  events.reserve((FlightLog::kMaxEvents + 1) * 7);
  // The <= makes one event more than the allowed number.
  for (std::size_t i = 0; i <= FlightLog::kMaxEvents; i++) {
    events += "0 step\n";
  }
  FlightLog log;
  FlightLog::Problem problem;
  // The end line's wrong count of 0 does not matter, as the reader refuses the file before it gets
  // there.
  EXPECT_FALSE(FlightLog::read(recording(events, "end 0\n"), log, problem));
  EXPECT_EQ(problem.line, static_cast<int>(FlightLog::kMaxEvents) + 15);
  EXPECT_NE(problem.what.find("more than 1048576 events"), std::string::npos) << problem.what;
}

TEST(FlightLog, ACarriageReturnBeforeEachNewlineIsReadAsNone) {
  std::string text = everyEvent().text();
  std::string crlf;
  for (char c : text) {
    // Both branches are made strings because a conditional expression needs one common type; a
    // newline becomes two characters and any other character is copied.
    crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  }
  FlightLog log;
  FlightLog::Problem problem;
  ASSERT_TRUE(FlightLog::read(crlf, log, problem)) << problem.line << ": " << problem.what;
  // The log is written again with plain newlines, so an equal text shows that no carriage return
  // stayed behind in the last word of a line, such as the version in the header.
  EXPECT_EQ(log.text(), text);
}

}  // namespace
