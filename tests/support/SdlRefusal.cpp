#include "support/SdlRefusal.h"

#include <SDL2/SDL.h>

namespace testpad {

bool gRefuseSdlStart = false;

}  // namespace testpad

// SDL_InitSubSystem as the program and the tests call it, by the linker's --wrap: every call
// comes here, and SDL's own is __real_SDL_InitSubSystem.
extern "C" int __real_SDL_InitSubSystem(Uint32 flags);
extern "C" int __wrap_SDL_InitSubSystem(Uint32 flags) {
  if (testpad::gRefuseSdlStart) {
    return SDL_SetError("refused by the test");
  }
  return __real_SDL_InitSubSystem(flags);
}
