// The one folder the seven textures are read from, chosen at start-up so that the same program
// runs from its build folder, from an install prefix and from the Debian package, started from
// any working directory. The folder is the first that holds all seven files of the texture table
// (a folder that lacks one is passed over for the next, so that an empty or partial ./texture/ in
// the working directory does not stop an installed program) of:
//   1. the folder given on the command line (--textures DIR), and then no other;
//   2. ./texture/ in the working directory: a user's own textures there keep winning, and the
//      paths in messages read as they always have ("./texture/grass.bmp");
//   3. texture/ beside the program: the build folder's layout;
//   4. ../share/hoverdrift/texture/ from the program's folder: the installed layout
//      (PREFIX/bin/hoverdrift with PREFIX/share/hoverdrift/texture/);
//   5. ../share/games/hoverdrift/texture/ from the program's folder: the games layout of the
//      Debian package (/usr/games/hoverdrift with /usr/share/games/hoverdrift/texture/).
// A folder holds a file when a name of that file's stands in it, whatever it is: the loader then
// says what is wrong with one that is no bitmap, or no regular file.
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

  // What a candidate was found to be.
  struct Look {
    enum Kind {
      kHoldsAll,   // every file of the table stands in it
      kNoFolder,   // there is nothing of that name
      kNotFolder,  // there is something of that name, which is no folder
      kLacks,      // a folder without `lacks`, the first file of the table it lacks
    } kind;
    std::string lacks;
  };

  // Chooses the first candidate that holds every file of the texture table. The candidates are
  // `given` alone when it is not null, else the four above for a program in `programFolder`
  // (absolute, as programFolder() answers it; empty when not known, which leaves out the three
  // that depend on it).
  TextureFolder(const char* given, const std::string& programFolder);

  // What `folder` (ending in '/') is to the texture table.
  static Look look(const std::string& folder);

  // False when no candidate holds them all.
  bool found() const { return !folder_.empty(); }
  // The chosen folder, ending in '/' (a given one gets it added), or empty.
  const std::string& folder() const { return folder_; }
  // The chosen folder followed by `fileName`.
  std::string path(const char* fileName) const { return folder_ + fileName; }
  // The candidates in the order they were tried, each ending in '/', and what each was found to
  // be, up to the one chosen.
  const std::vector<std::string>& candidates() const { return candidates_; }
  const std::vector<Look>& looks() const { return looks_; }
  // One line, without its newline, that tells the user where the program looked and what each
  // folder lacked, for when none holds them all.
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
  std::vector<Look> looks_;
};

#endif  // HOVERDRIFT_APP_SHELL_CTEXTUREFOLDER_H
