// Where the textures come from. init(), the one-time set-up that loads them, is one of the
// program's entry points (project_main.h).
#ifndef HOVERDRIFT_APP_SHELL_STARTUP_H
#define HOVERDRIFT_APP_SHELL_STARTUP_H

// Chooses the one folder init() loads the seven textures from (CTextureFolder.h): `given`, the
// --textures folder, when it is not null, else the first that holds all seven of ./texture/,
// texture/ beside the program, ../share/hoverdrift/texture/ and ../share/games/hoverdrift/texture/
// from the program's folder, which is found from /proc/self/exe or else argv0. When none holds
// them all, ends the program with status 1 after the loader's message for the first file the
// first folder lacks (./texture/grass.bmp without --textures and without that folder) and a line
// that names each folder looked in and what it lacked. Needs no display.
void chooseTextureFolder(const char* given, const char* argv0);

#endif  // HOVERDRIFT_APP_SHELL_STARTUP_H
