// The names of the program's texture table (core/texturetable.h), in slot order, for tests that
// lay out, compare or list the texture files.
#ifndef HOVERDRIFT_TESTS_SUPPORT_TEXTURENAMES_H
#define HOVERDRIFT_TESTS_SUPPORT_TEXTURENAMES_H

#include <vector>

#include "core/texturetable.h"

namespace testgl {

// Without the extension: "grass", "steel", ...
inline std::vector<const char*> textureNames() {
  std::vector<const char*> names;
  for (const TextureFile& t : kTextureFiles) {
    names.push_back(t.name);
  }
  return names;
}

}  // namespace testgl

#endif  // HOVERDRIFT_TESTS_SUPPORT_TEXTURENAMES_H
