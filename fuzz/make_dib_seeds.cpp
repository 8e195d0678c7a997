// Writes the decode tests' fixture bitmaps, good and broken, into a folder as the fuzzer's seed
// corpus: make_dib_seeds FOLDER
#include <cstdio>
#include <string>

#include "support/BmpCases.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  int written = 0;
  for (const bmpfix::DecodeCase& c : bmpfix::decodeCases()) {
    const std::string path = std::string(argv[1]) + "/" + c.name + ".bmp";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) {
      std::perror(path.c_str());
      return 1;
    }
    const bool ok = std::fwrite(c.file.data(), 1, c.file.size(), f) == c.file.size();
    if (std::fclose(f) != 0 || !ok) {
      std::perror(path.c_str());
      return 1;
    }
    written++;
  }
  std::printf("%d seed files in %s\n", written, argv[1]);
  return 0;
}
