// The program's command line: its own options are read and taken out of argv before glutInit,
// so that --help and --version answer without an X display; GLUT's own options stay in argv, in
// their order, for glutInit to read.
//
//   --help            the usage, the options and the controls on standard output; status 0
//   --version         "hoverdrift" and the version on standard output; status 0
//   --textures DIR    read the seven textures from DIR (also --textures=DIR)
//   --fullscreen      open the window full screen
//   --fps             print the frames a second to standard output every five seconds of drawing
//   --demo            fly a tour by itself until a key that flies or a click takes over
//   --mute            start with the rotor sound muted (m unmutes it)
//   --dead-zone PCT   the share of a gamepad stick's travel that counts as nothing, in percent
//                     from 0 to 90 written as a plain decimal number such as 15 or 7.5 (15 unless
//                     given; also --dead-zone=PCT)
//   --render-scale F  the share of the window's resolution the scene is drawn at, from 0.25 to 1
//                     written as a plain decimal number such as 0.5 (1 unless given), or auto:
//                     chosen by the frames (also --render-scale=F)
//   --replay FILE     fly the flight recorded in FILE again (also --replay=FILE)
//   --speed N         replay it N times as fast, from 0.1 to 100 (also --speed=N)
//   --frames DIR      draw every frame of the replay into DIR as numbered PNG files, then end
//   --frame-rate N    the frames a second of --frames: 30 or 60 (60 unless given)
// --speed and --frames go with --replay only, --frame-rate with --frames only, and --demo not
// with --replay.
//
// GLUT's options pass through: -display NAME and -geometry WxH+X+Y with their values, -direct,
// -indirect, -iconic, -gldebug and -sync alone. Anything else, or an option without its value,
// is a usage error: the usage on standard error, status 2. So is a -geometry GLUT would turn into
// a crash or an X error: a value that is no geometry as X reads it, a side of 0 or less, a side
// of more than kLargestWindowSide pixels or a place farther than that from the screen's edge
// here, and a side of more than the screen once the display is open (fitsScreen). A -geometry
// that leaves a side out has it filled in before GLUT reads it (completeGeometry).
#ifndef HOVERDRIFT_APP_SHELL_CCOMMANDLINE_H
#define HOVERDRIFT_APP_SHELL_CCOMMANDLINE_H

#include <cstdio>
#include <string>

#include "app/platform/geometry.h"

// Exit statuses of the command line: a usage error has a status of its own, apart from the 1 of a
// texture that cannot be loaded.
constexpr int kCommandLineDoneStatus = 0;
constexpr int kUsageErrorStatus = 2;

// The numbers the help and the messages of the options quote, each the program's constant of it.
struct OptionNumbers {
  double deadZonePercent;     // a stick's travel that counts as nothing unless --dead-zone sets it
  double maxDeadZonePercent;  // the most --dead-zone takes
  double leastRenderScale;    // the least --render-scale takes
  double mostRenderScale;     // the most it takes
  double renderScale;         // the scale unless it gives one
  double leastAutoRenderScale;  // the least auto lowers it to
  double framesPerSecondAimed;  // the frames a second auto lowers it to keep up with
  double mostAutoRenderScale;   // where auto keeps it when a lower scale is no faster
  double slowestReplay;         // the least --speed takes
  double fastestReplay;         // the most it takes
  double lowFrameRate;          // the frames a second --frame-rate takes beside the default
  double frameRate;             // --frames' frames a second unless --frame-rate gives them
};

class CommandLine {
 public:
  // The frames a second --frames draws unless --frame-rate says kLowFrameRate: the two paces a
  // video is commonly made at.
  static constexpr int kDefaultFrameRate = 60;
  static constexpr int kLowFrameRate = 30;
  // The name the program's messages begin with and its version line gives.
  static constexpr char kProgramName[] = "hoverdrift";

  enum class Action {
    kRun,         // open the window
    kHelp,        // print the help and end
    kVersion,     // print the version and end
    kUsageError,  // print what was wrong and the usage, and end
  };

  // Reads argv[1] .. argv[*argc - 1]. The program's own options are removed from argv and *argc
  // shrinks to match (argv[*argc] stays null); GLUT's options and their values keep their order.
  // The first error anywhere decides, as with GNU programs: it wins over --help and --version.
  // Without one, the first --help or --version decides.
  CommandLine(int* argc, char** argv);

  Action action() const { return action_; }
  // For kUsageError: what was wrong, e.g. "unknown option '--fly'".
  const std::string& error() const { return error_; }
  // The folder of --textures (the last one given), or null when none was given.
  const char* textures() const { return texturesGiven_ ? textures_.c_str() : nullptr; }
  bool fullScreen() const { return fullScreen_; }
  bool fps() const { return fps_; }
  bool demo() const { return demo_; }
  bool muted() const { return muted_; }
  // The gamepads' dead zone as a share of a stick's travel (--dead-zone's percent / 100), the
  // pads' own default (Gamepads::kDefaultDeadZone, 15 %) unless given.
  double deadZone() const { return deadZone_; }
  // --render-scale: the scale (RenderScale::kDefault unless given; kLeast to kMost), or auto.
  double renderScale() const { return renderScale_; }
  bool renderScaleAuto() const { return renderScaleAuto_; }
  // The recording of --replay, or null; how many times as fast it plays (1 unless given); the
  // folder of --frames, or null; and its frames a second.
  const char* replay() const { return replayGiven_ ? replay_.c_str() : nullptr; }
  double speed() const { return speed_; }
  const char* frames() const { return framesGiven_ ? frames_.c_str() : nullptr; }
  int frameRate() const { return frameRate_; }

  // Before glutInit: the last -geometry (the one GLUT goes by), when it leaves out its width or
  // its height, is handed to GLUT in argv with `width` or `height` in its place, the place as
  // written; GLUT would otherwise open a window with the sides it never set.
  void completeGeometry(char** argv, int width, int height);

  // Once the display is open: false, and the action a usage error, when -geometry asks for a
  // window wider or higher than the screen of `screenWidth` x `screenHeight` pixels. True when
  // it fits, or when no -geometry gives a size.
  bool fitsScreen(int screenWidth, int screenHeight);

  // For any action but kRun: prints what that action prints (the help or the version on standard
  // output; the error and the usage on standard error) and answers the status to exit with.
  int finish() const;

  // The texts, as finish() prints them.
  static std::string helpText();
  // The help with its options' words built from `numbers`: helpText() is built from
  // programOptionNumbers().
  static std::string helpText(const OptionNumbers& numbers);
  static OptionNumbers programOptionNumbers();
  static std::string versionText();
  static std::string usageText();

 private:
  // The steps of reading argv, one argument at a time: each takes the argument being read when
  // it is its option (and the value after it, where the option takes one) and answers true, or
  // answers false and leaves it to the next; an argument none takes is refused.
  struct Reading;
  // The first error decides what is wrong: later ones are not kept.
  void fail(Reading& reading, const std::string& error);
  // --help or --version: the first of them decides, unless an error comes.
  bool readAction(Reading& reading);
  // An option of the program's own that takes no value (--fullscreen, --fps, --demo, --mute).
  bool readSwitch(const Reading& reading);
  // The options of the program's own that take a value, as OPTION VALUE or OPTION=VALUE.
  bool readTextures(Reading& reading);
  bool readDeadZoneOption(Reading& reading);
  bool readRenderScaleOption(Reading& reading);
  bool readReplayOption(Reading& reading);
  // After all are read: the replay's options that go only with another, and not with --demo or
  // --render-scale auto.
  void checkTheReplaysOptions(Reading& reading);
  // One of GLUT's options, kept in argv in its order with its value, where it takes one; a
  // -geometry read too.
  bool keepGlutOption(Reading& reading);
  void readGeometry(Reading& reading, const char* value);
  // What no step takes: an unknown option, or an argument where none is taken.
  void refuse(Reading& reading);

  Action action_ = Action::kRun;
  std::string error_;
  std::string textures_;
  bool texturesGiven_ = false;
  bool fullScreen_ = false;
  bool fps_ = false;
  bool demo_ = false;
  bool muted_ = false;
  double deadZone_;
  double renderScale_;
  bool renderScaleAuto_ = false;
  std::string replay_;
  bool replayGiven_ = false;
  double speed_ = 1;
  bool speedGiven_ = false;
  std::string frames_;
  bool framesGiven_ = false;
  int frameRate_ = kDefaultFrameRate;
  bool frameRateGiven_ = false;
  // The last -geometry, the one GLUT goes by, as given, as read, where its value stands in argv
  // (0 for none), the sides it names (0 where none), and the value GLUT is handed instead when it
  // leaves a side out.
  std::string geometry_;
  GeometrySize geometrySize_;
  int geometryIndex_ = 0;
  std::string completedGeometry_;
  unsigned long geometryWidth_ = 0;
  unsigned long geometryHeight_ = 0;
};

#endif  // HOVERDRIFT_APP_SHELL_CCOMMANDLINE_H
