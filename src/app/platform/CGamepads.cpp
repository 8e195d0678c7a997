#include "app/platform/CGamepads.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr Uint32 kSubsystems = SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER;
// SDL's axes run from -32768 to 32767; the share of the travel is taken against the larger end.
constexpr double kAxisEnd = 32767.0;

// An unmapped joystick's axes and buttons, as the flight sticks most have them.
constexpr int kStickAcrossAxis = 0;    // left and right
constexpr int kStickForwardAxis = 1;   // forward is its negative end
constexpr int kStickTwistAxis = 2;     // a twist, or a third axis
constexpr int kStickThrottleAxis = 3;  // a throttle, forward at its negative end
constexpr int kStickButtonA = 0;       // button 1, the trigger on most
constexpr int kStickButtonB = 1;       // button 2

// Events of the game controllers that the poll never reads: the sticks are read as they stand, not
// as a stream of motions, and SDL still updates the controllers' state on every pump. The
// joysticks' own events stay on, as SDL makes a controller's events out of them.
constexpr Uint32 kIgnoredEvents[] = {
    SDL_JOYBALLMOTION,
    SDL_JOYBATTERYUPDATED,
    SDL_CONTROLLERAXISMOTION,
    SDL_CONTROLLERDEVICEADDED,
    SDL_CONTROLLERDEVICEREMOVED,
    SDL_CONTROLLERDEVICEREMAPPED,
    SDL_CONTROLLERTOUCHPADDOWN,
    SDL_CONTROLLERTOUCHPADMOTION,
    SDL_CONTROLLERTOUCHPADUP,
    SDL_CONTROLLERSENSORUPDATE,
};

// The events read at once from SDL's queue.
constexpr int kEventBatch = 16;

void say(const char* kind, const std::string& name, const char* what) {
  std::printf("Hoverdrift: %s \"%s\" %s\n", kind, name.c_str(), what);
  std::fflush(stdout);
}

const char* kindOf(bool mapped) {
  return mapped ? "gamepad" : "joystick";
}

double clampShare(double value, double low) {
  return std::max(low, std::min(1.0, value));
}

}  // namespace

Gamepads::~Gamepads() {
  stop();
}

bool Gamepads::start(double deadZone) {
  deadZone_ = std::max(0.0, std::min(kMaxDeadZone, deadZone));
  if (started_) {
    return true;
  }
  // SDL would catch SIGINT and SIGTERM to queue a quit event that nobody here reads: the program
  // keeps the system's handling of them. Without an SDL window no window has SDL's focus, and the
  // pads are read whichever window has the keyboard's.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  if (SDL_InitSubSystem(kSubsystems) != 0) {
    return false;
  }
  for (Uint32 type : kIgnoredEvents) {
    SDL_EventState(type, SDL_IGNORE);
  }
  started_ = true;
  return true;
}

void Gamepads::stop() {
  if (!started_) {
    return;
  }
  for (int i = 0; i < count_; i++) {
    letGo(pads_[i]);
  }
  count_ = 0;
  sticks_ = {};
  pressCount_ = 0;
  SDL_QuitSubSystem(kSubsystems);
  started_ = false;
}

void Gamepads::poll() {
  pressCount_ = 0;
  if (!started_) {
    return;
  }
  SDL_PumpEvents();
  SDL_Event events[kEventBatch];
  int got;
  // Everything queued is taken, so that what is not read (nothing else is queued but what SDL
  // sends unasked) cannot fill SDL's queue.
  while ((got = SDL_PeepEvents(events, kEventBatch, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT)) >
         0) {
    for (int i = 0; i < got; i++) {
      const SDL_Event& e = events[i];
      switch (e.type) {
        case SDL_JOYDEVICEADDED:
          plugged(e.jdevice.which);
          break;
        case SDL_JOYDEVICEREMOVED:
          pulledOut(e.jdevice.which);
          break;
        case SDL_CONTROLLERBUTTONDOWN:
          pressed(e.cbutton.which, true, e.cbutton.button);
          break;
        case SDL_CONTROLLERBUTTONUP:
          released(e.cbutton.which, e.cbutton.button);
          break;
        case SDL_JOYBUTTONDOWN:
          pressed(e.jbutton.which, false, e.jbutton.button);
          break;
        default:
          break;
      }
    }
  }
  readSticks();
}

double Gamepads::share(int value, double deadZone) {
  const double travel = std::max(-1.0, std::min(1.0, value / kAxisEnd));
  const double past = std::abs(travel) - deadZone;
  if (past <= 0) {
    return 0;
  }
  const double s = past / (1 - deadZone);
  return travel < 0 ? -s : s;
}

std::string Gamepads::printableName(const char* name) {
  if (name == nullptr || *name == '\0') {
    return "(no name)";
  }
  std::string shown;
  for (const char* p = name; *p != '\0'; p++) {
    const auto byte = static_cast<unsigned char>(*p);
    // A character starts at any byte that does not continue one (UTF-8's 10xxxxxx).
    if (shown.size() >= kMaxNameBytes && (byte & 0xC0) != 0x80) {
      return shown + "...";
    }
    shown.push_back(byte < 0x20 || byte == 0x7F ? '?' : *p);
  }
  return shown;
}

Gamepads::Pad* Gamepads::find(SDL_JoystickID id) {
  for (int i = 0; i < count_; i++) {
    if (pads_[i].id == id) {
      return &pads_[i];
    }
  }
  return nullptr;
}

void Gamepads::plugged(int deviceIndex) {
  const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
  if (id < 0 || find(id) != nullptr) {
    return;
  }
  const bool mapped = SDL_IsGameController(deviceIndex) == SDL_TRUE;
  const std::string name = printableName(mapped ? SDL_GameControllerNameForIndex(deviceIndex)
                                                : SDL_JoystickNameForIndex(deviceIndex));
  if (count_ == kMaxPads) {
    std::printf("Hoverdrift: %s \"%s\" left alone: %d devices are read already.\n", kindOf(mapped),
                name.c_str(), kMaxPads);
    std::fflush(stdout);
    return;
  }
  Pad pad;
  pad.name = name;
  if (mapped) {
    pad.controller = SDL_GameControllerOpen(deviceIndex);
    pad.joystick =
        pad.controller != nullptr ? SDL_GameControllerGetJoystick(pad.controller) : nullptr;
  } else {
    pad.joystick = SDL_JoystickOpen(deviceIndex);
  }
  if (pad.joystick == nullptr) {
    std::fprintf(stderr, "Hoverdrift: %s \"%s\" cannot be read: %s\n", kindOf(mapped), name.c_str(),
                 SDL_GetError());
    if (pad.controller != nullptr) {
      SDL_GameControllerClose(pad.controller);
    }
    return;
  }
  pad.id = SDL_JoystickInstanceID(pad.joystick);
  pads_[count_++] = pad;
  say(kindOf(mapped), name, "plugged in.");
}

void Gamepads::pulledOut(SDL_JoystickID id) {
  for (int i = 0; i < count_; i++) {
    if (pads_[i].id == id) {
      say(kindOf(pads_[i].controller != nullptr), pads_[i].name, "pulled out.");
      letGo(pads_[i]);
      // The last one takes the empty place.
      pads_[i] = pads_[count_ - 1];
      pads_[count_ - 1] = Pad();
      count_--;
      return;
    }
  }
}

void Gamepads::letGo(Pad& pad) {
  if (pad.controller != nullptr) {
    SDL_GameControllerClose(pad.controller);
  } else if (pad.joystick != nullptr) {
    SDL_JoystickClose(pad.joystick);
  }
  pad = Pad();
}

void Gamepads::released(SDL_JoystickID id, int button) {
  Pad* pad = find(id);
  if (pad != nullptr && button >= 0 && button < SDL_CONTROLLER_BUTTON_MAX) {
    pad->down &= ~(1u << button);
  }
}

void Gamepads::pressed(SDL_JoystickID id, bool mapped, int button) {
  Pad* pad = find(id);
  // A mapped pad's presses come twice, as the joystick's and as the controller's: the mapped ones
  // are read.
  if (pad == nullptr || (pad->controller != nullptr) != mapped) {
    return;
  }
  if (mapped) {
    // SDL 2.26 makes a controller's events in a watch on the joystick's, and adds that watch once
    // more each time its game-controller subsystem starts while another part of the process holds
    // the joystick subsystem: one press can then come as several events. A press needs a release
    // before the next, so a button down already is the same press.
    if (button < 0 || button >= SDL_CONTROLLER_BUTTON_MAX || (pad->down & (1u << button)) != 0) {
      return;
    }
    pad->down |= 1u << button;
  }
  if (pressCount_ == kMaxPresses) {
    return;
  }
  PadButton which;
  if (mapped) {
    switch (button) {
      case SDL_CONTROLLER_BUTTON_A:
        which = PadButton::kA;
        break;
      case SDL_CONTROLLER_BUTTON_B:
        which = PadButton::kB;
        break;
      case SDL_CONTROLLER_BUTTON_Y:
        which = PadButton::kY;
        break;
      case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
        which = PadButton::kLeftShoulder;
        break;
      case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
        which = PadButton::kRightShoulder;
        break;
      case SDL_CONTROLLER_BUTTON_BACK:
        which = PadButton::kBack;
        break;
      case SDL_CONTROLLER_BUTTON_START:
        which = PadButton::kStart;
        break;
      default:
        return;
    }
  } else if (button == kStickButtonA) {
    which = PadButton::kA;
  } else if (button == kStickButtonB) {
    which = PadButton::kB;
  } else {
    return;
  }
  presses_[pressCount_++] = which;
}

void Gamepads::readSticks() {
  PadSticks sum;
  const double d = deadZone_;
  for (int i = 0; i < count_; i++) {
    const Pad& pad = pads_[i];
    if (pad.controller != nullptr) {
      SDL_GameController* c = pad.controller;
      sum.leftX += share(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTX), d);
      // SDL counts a stick's forward as negative, as a joystick's Y grows downwards.
      sum.leftY -= share(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTY), d);
      sum.rightX += share(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_RIGHTX), d);
      sum.rightY -= share(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_RIGHTY), d);
      sum.leftTrigger += share(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_TRIGGERLEFT), d);
      sum.rightTrigger += share(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_TRIGGERRIGHT), d);
    } else {
      SDL_Joystick* j = pad.joystick;
      const int axes = SDL_JoystickNumAxes(j);
      auto axis = [&](int n) { return n < axes ? share(SDL_JoystickGetAxis(j, n), d) : 0.0; };
      sum.leftX += axis(kStickAcrossAxis);
      sum.leftY -= axis(kStickForwardAxis);
      sum.rightX += axis(kStickTwistAxis);
      sum.rightY -= axis(kStickThrottleAxis);
    }
  }
  sum.leftX = clampShare(sum.leftX, -1);
  sum.leftY = clampShare(sum.leftY, -1);
  sum.rightX = clampShare(sum.rightX, -1);
  sum.rightY = clampShare(sum.rightY, -1);
  sum.leftTrigger = clampShare(sum.leftTrigger, 0);
  sum.rightTrigger = clampShare(sum.rightTrigger, 0);
  sticks_ = sum;
}
