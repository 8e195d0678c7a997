// SDL refusing to start a subsystem, as on a system where none of its joystick drivers can: the
// tests of what the program does without SDL link this, which wraps SDL_InitSubSystem (the link
// option comes with it, tests/support/CMakeLists.txt), and set gRefuseSdlStart while it must
// refuse. Unset, every call goes on to SDL's own.
#ifndef HOVERDRIFT_TESTS_SUPPORT_SDLREFUSAL_H
#define HOVERDRIFT_TESTS_SUPPORT_SDLREFUSAL_H

namespace testpad {

// While true, SDL_InitSubSystem fails with SDL's error set to "refused by the test".
extern bool gRefuseSdlStart;

}  // namespace testpad

#endif  // HOVERDRIFT_TESTS_SUPPORT_SDLREFUSAL_H
