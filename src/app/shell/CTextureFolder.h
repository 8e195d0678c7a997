// The one folder the seven textures are read from, chosen at start-up so that the same program
// runs from its build folder, from an install prefix and from the Debian package, started from
// any working directory. The folder is the first of:
//   1. the folder given on the command line (--textures DIR), and then no other;
//   2. ./texture/ in the working directory, if that folder exists: a user's own textures there
//      keep winning, and the paths in messages read as they always have ("./texture/grass.bmp");
//   3. texture/ beside the program, if it exists: the build folder's layout;
//   4. ../share/hoverdrift/texture/ from the program's folder, if it exists: the installed layout
//      (PREFIX/bin/hoverdrift with PREFIX/share/hoverdrift/texture/);
//   5. ../share/games/hoverdrift/texture/ from the program's folder, if it exists: the games
//      layout of the Debian package (/usr/games/hoverdrift with
//      /usr/share/games/hoverdrift/texture/).
// The program's folder is the real one, every symbolic link resolved, so a link to the program
// elsewhere still finds the textures beside the program itself.
#ifndef HOVERDRIFT_APP_SHELL_CTEXTUREFOLDER_H
#define HOVERDRIFT_APP_SHELL_CTEXTUREFOLDER_H

#include <string>
#include <vector>

class TextureFolder {
 public:
  // The system's link to the running program's file.
  static constexpr const char* kSelfLink = "/proc/self/exe";
  // The candidates after a given folder, as they are named to the user.
  static constexpr const char* kWorkingFolder = "./texture/";
  static constexpr const char* kBesideProgram = "texture/";
  static constexpr const char* kInstalledData = "share/hoverdrift/texture/";    // from the prefix
  static constexpr const char* kGamesData = "share/games/hoverdrift/texture/";  // likewise

  // Chooses the first candidate that exists as a folder. The candidates are `given` alone when it
  // is not null, else the four above for a program in `programFolder` (absolute, as
  // programFolder() answers it; empty when not known, which leaves out the three that depend on
  // it).
  TextureFolder(const char* given, const std::string& programFolder);

  // False when no candidate exists.
  bool found() const { return !folder_.empty(); }
  // The chosen folder, ending in '/' (a given one gets it added), or empty.
  const std::string& folder() const { return folder_; }
  // The chosen folder followed by `fileName`.
  std::string path(const char* fileName) const { return folder_ + fileName; }
  // The candidates in the order they were tried, each ending in '/'.
  const std::vector<std::string>& candidates() const { return candidates_; }
  // One line, without its newline, that tells the user where the program looked.
  std::string lookedLine() const;

  // The folder of the running program, every symbolic link resolved, without a trailing '/'
  // unless it is the root:
  // read from `selfLink` or, where that cannot be read, found from argv0 (a path with a '/' is
  // taken from the working directory, a bare name looked up in PATH as the shell did). Empty
  // when neither tells.
  static std::string programFolder(const char* selfLink, const char* argv0);

 private:
  std::string folder_;
  std::vector<std::string> candidates_;
};

#endif  // HOVERDRIFT_APP_SHELL_CTEXTUREFOLDER_H
