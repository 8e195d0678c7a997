// Draws the program's icon: the helicopter, as the program's own model code draws it with the
// build's textures, lit, seen from ahead and to its left against the program's own sky, and
// writes it as a square PNG.
//
//   make_icon TEXTURE_DIR OUT.png
//
// It needs an X display (tools/make_icon.sh starts a virtual one). The picture is drawn four times
// larger than the icon and each 4 x 4 block of pixels averaged, which smooths the edges that GL 1.1
// draws without anti-aliasing. The icon in data/ is this tool's output, committed so that a build
// needs no display; test_icon draws it again and compares.
#include <GL/freeglut.h>
#include <GL/glu.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/platform/pngwrite.h"
#include "core/texturetable.h"
#include "scene/CWorld.h"
#include "scene/bmpload.h"

namespace {

constexpr int kIconSize = 128;    // pixels, the icon's width and height
constexpr int kOversampling = 4;  // drawn pixels per icon pixel, across and down
constexpr int kDrawSize = kIconSize * kOversampling;

// The slots of the texture table the helicopter and the sky bind; the others stay empty.
constexpr TextureSlot kUsedSlots[] = {kSteelTexture, kCamouflageTexture, kGlassTexture,
                                      kSkyTexture};

// The camera: ahead of the helicopter (its nose is +z) and to its left (+x), a little above,
// looking at the middle of the body between the nose and the tail rotor. The field of view fits
// the main rotor's disc and the tail in the square.
constexpr GLdouble kEye[3] = {9.5, 4.5, 7.5};      // world units
constexpr GLdouble kTarget[3] = {0.0, 0.5, -1.8};  // world units
constexpr GLdouble kFieldOfView = 42.0;            // degrees, vertical
constexpr GLdouble kNear = 1.0, kFar = 180.0;      // world units, as the program's own

// The light, a direction from above, ahead and to the left, in the camera's frame. Its colours
// are the program's light's: ambient 0.3, diffuse 0.8 of white.
constexpr GLfloat kLightDirection[4] = {0.4f, 0.8f, 0.5f, 0.0f};
constexpr GLfloat kLightAmbient[4] = {0.3f, 0.3f, 0.3f, 1.0f};
constexpr GLfloat kLightDiffuse[4] = {0.8f, 0.8f, 0.8f, 1.0f};

GLuint gTextures[kTextureCount] = {};
std::string gOutput;
int gStatus = 1;

void draw() {
  glViewport(0, 0, kDrawSize, kDrawSize);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(kFieldOfView, 1.0, kNear, kFar);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glLightfv(GL_LIGHT0, GL_POSITION, kLightDirection);
  glLightfv(GL_LIGHT0, GL_AMBIENT, kLightAmbient);
  glLightfv(GL_LIGHT0, GL_DIFFUSE, kLightDiffuse);
  gluLookAt(kEye[0], kEye[1], kEye[2], kTarget[0], kTarget[1], kTarget[2], 0, 1, 0);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
  glShadeModel(GL_SMOOTH);

  // The sky unlit, as the program draws it at the start; the helicopter lit, so its shape reads
  // at a small size. Its body takes the main rotor's material, as in the program.
  World world;
  world.drawSky(gTextures);
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
  world.myHelicopter->draw(gTextures);
  glDisable(GL_LIGHTING);
  glFinish();

  std::vector<unsigned char> drawn(static_cast<std::size_t>(kDrawSize) * kDrawSize * 3);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, kDrawSize, kDrawSize, GL_RGB, GL_UNSIGNED_BYTE, drawn.data());

  std::vector<unsigned char> icon(static_cast<std::size_t>(kIconSize) * kIconSize * 3);
  constexpr int kBlock = kOversampling * kOversampling;
  for (int y = 0; y < kIconSize; y++) {
    for (int x = 0; x < kIconSize; x++) {
      for (int c = 0; c < 3; c++) {
        int sum = 0;
        for (int dy = 0; dy < kOversampling; dy++) {
          for (int dx = 0; dx < kOversampling; dx++) {
            const std::size_t row = static_cast<std::size_t>(y * kOversampling + dy);
            const std::size_t col = static_cast<std::size_t>(x * kOversampling + dx);
            sum += drawn[(row * kDrawSize + col) * 3 + c];
          }
        }
        icon[(static_cast<std::size_t>(y) * kIconSize + x) * 3 + c] =
            static_cast<unsigned char>((sum + kBlock / 2) / kBlock);
      }
    }
  }

  std::FILE* out = std::fopen(gOutput.c_str(), "wb");
  if (out == nullptr) {
    std::perror(gOutput.c_str());
  } else {
    const std::string problem = writePng(out, kIconSize, kIconSize, icon.data());
    if (std::fclose(out) != 0 || !problem.empty()) {
      std::fprintf(stderr, "%s: %s\n", gOutput.c_str(),
                   problem.empty() ? "close failed" : problem.c_str());
    } else {
      gStatus = 0;
    }
  }
  glutLeaveMainLoop();
}

}  // namespace

int main(int argc, char** argv) {
  glutInit(&argc, argv);
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_icon TEXTURE_DIR OUT.png\n");
    return 2;
  }
  const std::string folder = std::string(argv[1]) + "/";
  gOutput = argv[2];
  glutInitDisplayMode(GLUT_DOUBLE | GLUT_RGB | GLUT_DEPTH);
  glutInitWindowSize(kDrawSize, kDrawSize);
  glutCreateWindow("make_icon");
  for (const TextureSlot slot : kUsedSlots) {
    // A texture that cannot be loaded ends the tool with the loader's message.
    loadbmp(gTextures, (folder + kTextureFiles[slot].file).c_str(), slot);
  }
  glutDisplayFunc(draw);
  glutSetOption(GLUT_ACTION_ON_WINDOW_CLOSE, GLUT_ACTION_CONTINUE_EXECUTION);
  glutMainLoop();
  return gStatus;
}
