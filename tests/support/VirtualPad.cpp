#include "support/VirtualPad.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace testpad {

int axisAt(double share) {
  const double s = std::max(-1.0, std::min(1.0, share));
  return static_cast<int>(std::lround(s * kAxisMax));
}

int triggerAt(double share) {
  const double s = std::max(0.0, std::min(1.0, share));
  return static_cast<int>(std::lround(kAxisMin + s * (kAxisMax - kAxisMin)));
}

VirtualPad::VirtualPad(const char* name, Kind kind, int axes, int buttons) {
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.name = name;
  if (kind == Kind::kGamepad) {
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  } else {
    desc.type = SDL_JOYSTICK_TYPE_FLIGHT_STICK;
    desc.naxes = static_cast<Uint16>(axes);
    desc.nbuttons = static_cast<Uint16>(buttons);
  }
  const int index = SDL_JoystickAttachVirtualEx(&desc);
  if (index < 0) {
    ADD_FAILURE() << "SDL attached no virtual joystick: " << SDL_GetError();
    return;
  }
  // The test's own hold on the device, to set its values; the program takes up its own.
  joystick_ = SDL_JoystickOpen(index);
  if (joystick_ == nullptr) {
    ADD_FAILURE() << "SDL opened no virtual joystick: " << SDL_GetError();
    return;
  }
  id_ = SDL_JoystickInstanceID(joystick_);
}

VirtualPad::~VirtualPad() {
  pullOut();
}

void VirtualPad::setAxis(int axis, int value) {
  ASSERT_TRUE(plugged());
  ASSERT_EQ(SDL_JoystickSetVirtualAxis(joystick_, axis, static_cast<Sint16>(value)), 0)
      << SDL_GetError();
}

void VirtualPad::setButton(int button, bool down) {
  ASSERT_TRUE(plugged());
  ASSERT_EQ(SDL_JoystickSetVirtualButton(joystick_, button, down ? 1 : 0), 0) << SDL_GetError();
}

void VirtualPad::click(int button) {
  setButton(button, true);
  // SDL takes a virtual device's values as its state is updated, on a pump: the press is made to
  // land before the release.
  SDL_JoystickUpdate();
  setButton(button, false);
  SDL_JoystickUpdate();
}

void VirtualPad::pullOut() {
  if (joystick_ == nullptr) {
    return;
  }
  // SDL detaches by the device's index now, which moves as others come and go.
  for (int i = 0; i < SDL_NumJoysticks(); i++) {
    if (SDL_JoystickGetDeviceInstanceID(i) == id_) {
      EXPECT_EQ(SDL_JoystickDetachVirtual(i), 0) << SDL_GetError();
      break;
    }
  }
  SDL_JoystickClose(joystick_);
  joystick_ = nullptr;
}

}  // namespace testpad
