// A recorded flight: the flight as it stood when the recording began, and every event that drove
// it from there, each with its time; and its text, which the program writes (the r key) and reads
// back (--replay FILE). One event a line, so that a person can read it and a script take it apart
// (the README describes every line). Nothing here knows the program's state, its controls or GL:
// the recorder and the replay (input/recorder.h, input/replay.h) move the values in and out, and
// a fuzz target reads any bytes at all through read().
//
// The text, line by line:
//   hoverdrift-flight 1 hoverdrift 1.0.0     the format, its version and the program's version
//   camera ... shown ...                     the flight as it stood, one line for each part
//   start
//   16667 step 17                            an event: the microseconds since the one before, its
//   ...                                      word and what it needs
//   end 123                                  the number of events: a file cut short has none
//
// Bounded: a text of more than kMaxBytes, a line longer than kMaxLineBytes, more than kMaxEvents
// events or a number outside its field's range is refused with the line it is on; nothing in a
// file can make the reader read out of bounds or hold more than a few times its size.
#ifndef HOVERDRIFT_APP_CFLIGHTLOG_H
#define HOVERDRIFT_APP_CFLIGHTLOG_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class FlightLog {
 public:
  // The first line's words.
  static constexpr const char* kFormat = "hoverdrift-flight";
  static constexpr int kVersion = 1;
  static constexpr const char* kProgram = "hoverdrift";

  // The bounds of what is read.
  static constexpr std::size_t kMaxBytes = 12u << 20;  // a text's bytes
  static constexpr std::size_t kMaxLineBytes = 4096;   // a line's, its newline aside
  static constexpr std::size_t kMaxEvents = 1u << 20;  // about five hours of steps
  static constexpr int kMaxReadingsPerStep = 8;        // a step reads the clock once or twice
  // The largest time between two events, and of a whole recording, in microseconds: 11.6 days
  // and 116 days.
  static constexpr std::int64_t kMaxAfter = 1000000000000;
  static constexpr std::int64_t kMaxLength = 10000000000000;
  // The largest flight-clock reading, and the largest time between two readings, in milliseconds.
  static constexpr std::int64_t kMaxClock = 1000000000000000;
  static constexpr std::int64_t kMaxReadingStep = 1000000000;
  // How far from the window's corner a pointer may be, in pixels.
  static constexpr std::int32_t kMaxPixel = 1000000;

  // The modifier keys' bits, as GLUT reports them (GLUT_ACTIVE_SHIFT, _CTRL, _ALT).
  static constexpr int kShift = 1, kCtrl = 2, kAlt = 4;

  enum class Animation { kNone, kTakeOff, kFlying, kLanding };
  enum class DemoStage { kResting, kTakingOff, kTouring, kLanding };
  enum class Pause { kNone, kAsked, kHidden };
  // The three animations' clock memories, and the four arrows, in the order they are written.
  enum { kTakeOffClock, kFlyingClock, kLandingClock, kRotorClocks };
  enum { kArrowUp, kArrowDown, kArrowLeft, kArrowRight, kArrows };

  // The flight as it stood when the recording began: everything a replay must put back for its
  // frames to be the recorded run's. Matrices row after row, as Matrix holds them.
  struct Start {
    // The camera (project_main.h's globals).
    double eye[3] = {};
    float reference[3] = {};
    float up[3] = {};
    float fieldOfView = 0, nearPlane = 0, farPlane = 0;
    // The world: the helicopter, its rotors, the light's marker and position, the world's copy
    // of the eye and the reference point, and the lighting.
    double helicopter[16] = {}, mainRotor[16] = {}, tailRotor[16] = {};
    double lightMarker[16] = {};
    float lightPosition[4] = {};
    double worldEye[3] = {};
    float worldReference[3] = {};
    bool lightsOn = false;
    // The flight: flying, the rotor speed (degrees a millisecond), the height climbed, the
    // animation installed.
    bool flying = false;
    float rotorSpeed = 0;
    float height = 0;
    Animation animation = Animation::kNone;
    // The flight clock's last reading, and each animation's last reading, in milliseconds (an
    // animation that has never run has none).
    std::int64_t clock = 0;
    bool rotorClockSet[kRotorClocks] = {};
    std::int64_t rotorClock[kRotorClocks] = {};
    // The arrows held: the steps each has been held, -1 for one that is up; the modifiers.
    int heldSteps[kArrows] = {-1, -1, -1, -1};
    int heldModifiers = 0;
    // The demo flight.
    bool demoRunning = false;
    bool demoFirstRound = true;
    DemoStage demoStage = DemoStage::kResting;
    int demoStageSteps = 0;
    int demoLeg = 0;
    // The pause and its reason; what is shown (h, i, s).
    Pause pause = Pause::kNone;
    bool help = false, statusLine = false, shadow = false;
  };

  // What happened, in the order it happened.
  enum class Kind : std::uint8_t {
    kStep,          // an animation step, with the flight-clock readings it made
    kKey,           // a character key's input of the table of controls
    kSpecial,       // a special key's, with its modifiers
    kButton,        // a mouse button's (the wheel's notches)
    kDrag,          // a left drag's motion, from where to where
    kMenu,          // a menu entry's
    kPad,           // a pad's button's
    kStick,         // a pad's stick's step, with its share
    kRelease,       // an arrow let go
    kModifiers,     // the modifiers held with the arrows changed
    kTakeOver,      // the controls taken from the demo by an input no row names
    kWindowHidden,  // the window hidden paused the flight
    kWindowShown,   // the window shown again after that pause
  };
  struct Event {
    std::int64_t after = 0;  // microseconds since the event before, or since the start
    double share = 0;        // kStick: the share of the stick's travel, its sign kept
    std::int32_t line = 0;   // the line it was read from, 0 for one not read
    // By kind:
    //   kStep       a: the index of its first reading in `readings`, b: how many it made
    //   kKey        a: the character          kSpecial  a: GLUT's key, b: the modifiers
    //   kButton     a: GLUT's button          kMenu     a: the entry's value
    //   kPad        a: the button (PadButton) kStick    a: the axis (PadAxis)
    //   kRelease    a: GLUT's arrow key       kModifiers a: the modifiers
    //   kDrag       a, b: the pointer now, c, d: the pointer before
    std::int32_t a = 0, b = 0, c = 0, d = 0;
    Kind kind = Kind::kStep;
  };

  // The program that wrote it, from the first line.
  std::string programVersion;
  Start start;
  std::vector<Event> events;
  // The flight-clock readings of every step, each in milliseconds after the reading before it
  // (the first after start.clock).
  std::vector<std::int32_t> readings;

  // --- Writing -----------------------------------------------------------------------------------
  // Each piece of the text as the recorder builds it, with its newline.
  static std::string headerLine(const std::string& programVersion);
  static std::string startLines(const Start& start);
  // One event's line, appended to `text`; a step's readings are `readings`, `event.b` of them.
  static void appendEvent(std::string& text, const Event& event, const std::int32_t* readings);
  static std::string endLine(std::size_t events);
  // The whole text of this log.
  std::string text() const;
  // An event's word ("step", "key", ...), and the line a start line stands on ("demo": 11).
  static const char* eventWord(Kind kind);
  static int startLineOf(const char* word);

  // --- Reading -----------------------------------------------------------------------------------
  struct Problem {
    int line = 0;      // from 1
    std::string what;  // what is wrong there, as a sentence without its full stop
  };
  // Reads `text` into `log`: true, or false with the first problem in `problem` (and `log` in no
  // state to use).
  static bool read(const std::string& text, FlightLog& log, Problem& problem);
};

#endif  // HOVERDRIFT_APP_CFLIGHTLOG_H
