// The texture table: which slot holds which picture, the file each is loaded from, and how many
// there are. The program loads the files into `textures` in slot order, the model and the world
// bind their slots by these names, the build draws exactly these files, and the tools and the
// tests read the same table, so a texture is added or renamed here and nowhere else.
//
// Header only and free of GL, so that the model, the tools and the tests can use it without
// linking the scene.
#ifndef HOVERDRIFT_CORE_TEXTURETABLE_H
#define HOVERDRIFT_CORE_TEXTURETABLE_H

// The slots, in load order: a file that fails to load ends the program before later ones are
// tried.
enum TextureSlot : int {
  kGrassTexture = 0,       // loaded, never bound
  kSteelTexture = 1,       // rotors
  kCamouflageTexture = 2,  // body, cabin frame, fin
  kGlassTexture = 3,       // canopy
  kSkyTexture = 4,         // sky
  kGrass2Texture = 5,      // loaded, never bound
  kTreeTexture = 6,        // trees
  kTextureCount = 7,       // slots in the table
};

// The picture of each slot: its name, and the file it is read from in the texture folder.
struct TextureFile {
  TextureSlot slot;
  const char* name;  // without the extension, as the build's list of textures names it
  const char* file;  // name + kTextureExtension
};

constexpr const char* kTextureExtension = ".bmp";

// Row k is slot k.
constexpr TextureFile kTextureFiles[kTextureCount] = {
    {kGrassTexture, "grass", "grass.bmp"},      {kSteelTexture, "steel", "steel.bmp"},
    {kCamouflageTexture, "camo2", "camo2.bmp"}, {kGlassTexture, "glassframe", "glassframe.bmp"},
    {kSkyTexture, "skypoof", "skypoof.bmp"},    {kGrass2Texture, "grass2", "grass2.bmp"},
    {kTreeTexture, "tree", "tree.bmp"},
};

namespace texturetable {
// True if every row stands at its own slot and its file is its name with the extension.
constexpr bool sameText(const char* a, const char* b) {
  return *a == *b && (*a == '\0' || sameText(a + 1, b + 1));
}
constexpr bool fileIsNameWithExtension(const char* file, const char* name) {
  return *name == '\0' ? sameText(file, kTextureExtension)
                       : *file == *name && fileIsNameWithExtension(file + 1, name + 1);
}
constexpr bool rowsInSlotOrder() {
  for (int k = 0; k < kTextureCount; k++) {
    if (kTextureFiles[k].slot != k ||
        !fileIsNameWithExtension(kTextureFiles[k].file, kTextureFiles[k].name)) {
      return false;
    }
  }
  return true;
}
}  // namespace texturetable
static_assert(texturetable::rowsInSlotOrder(),
              "kTextureFiles: row k must be slot k, and its file its name with .bmp");

#endif  // HOVERDRIFT_CORE_TEXTURETABLE_H
