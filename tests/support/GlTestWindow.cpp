#include "support/GlTestWindow.h"

#include <GL/freeglut.h>

#include <sys/stat.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace testgl {

namespace {
int gWindow = 0;

void putU32(std::string& out, unsigned long v) {
  for (int shift = 24; shift >= 0; shift -= 8) {
    out.push_back(static_cast<char>((v >> shift) & 0xff));
  }
}

unsigned long crc32(const std::string& bytes, std::size_t from) {
  unsigned long crc = 0xffffffffUL;
  for (std::size_t i = from; i < bytes.size(); i++) {
    crc ^= static_cast<unsigned char>(bytes[i]);
    for (int k = 0; k < 8; k++) {
      crc = (crc & 1) ? (crc >> 1) ^ 0xedb88320UL : crc >> 1;
    }
  }
  return crc ^ 0xffffffffUL;
}

void chunk(std::string& png, const char* type, const std::string& body) {
  putU32(png, body.size());
  const std::size_t start = png.size();
  png.append(type, 4);
  png.append(body);
  putU32(png, crc32(png, start));
}
}  // namespace

int windowId() {
  return gWindow;
}

void createWindow(int* argc, char** argv) {
  glutInit(argc, argv);
  glutInitDisplayMode(GLUT_DOUBLE | GLUT_RGB | GLUT_DEPTH);
  glutInitWindowPosition(100, 100);
  glutInitWindowSize(kWindowSize, kWindowSize);
  gWindow = glutCreateWindow("hoverdrift tests");
  // Tests draw and read back themselves; GLUT only insists on a display callback.
  glutDisplayFunc([] {});
  // Let the window map and take its size before anything reads pixels back.
  for (int i = 0; i < 20; i++) {
    glutMainLoopEvent();
  }
  glClearColor(0, 0, 0, 1);
  resetState();
}

void reopenWindow(unsigned int displayMode) {
  glutDestroyWindow(gWindow);
  glutInitDisplayMode(displayMode);
  glutInitWindowPosition(100, 100);
  glutInitWindowSize(kWindowSize, kWindowSize);
  gWindow = glutCreateWindow("hoverdrift tests");
  glutDisplayFunc([] {});
  for (int i = 0; i < 20; i++) {
    glutMainLoopEvent();  // closes the old window, maps the new one
  }
  glutSetWindow(gWindow);
  glClearColor(0, 0, 0, 1);
  resetState();
}

void resetState() {
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glViewport(0, 0, kWindowSize, kWindowSize);
  glCullFace(GL_BACK);
  glFrontFace(GL_CCW);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
  glShadeModel(GL_SMOOTH);
  glDisable(GL_LIGHTING);
  glDisable(GL_LIGHT0);
  glDisable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, 0);
  glColor4f(1, 1, 1, 1);
  glTexCoord4f(0, 0, 0, 1);
  glNormal3f(0, 0, 1);
  const GLfloat ambient[4] = {0.2f, 0.2f, 0.2f, 1};
  const GLfloat diffuse[4] = {0.8f, 0.8f, 0.8f, 1};
  glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, ambient);
  glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, diffuse);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

Image readBack(GLenum buffer) {
  Image image;
  image.width = kWindowSize;
  image.height = kWindowSize;
  image.rgb.resize(static_cast<std::size_t>(3) * kWindowSize * kWindowSize);
  glFinish();
  glReadBuffer(buffer);
  GLint alignment = 4;
  glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, kWindowSize, kWindowSize, GL_RGB, GL_UNSIGNED_BYTE, image.rgb.data());
  glPixelStorei(GL_PACK_ALIGNMENT, alignment);
  return image;
}

std::string outputDir() {
  const char* env = std::getenv("HOVERDRIFT_TEST_OUTPUT");
  std::string dir = (env != nullptr && *env != '\0') ? env : "test-output";
  mkdir(dir.c_str(), 0755);
  return dir;
}

std::string savePng(const Image& image, const std::string& name) {
  // An uncompressed PNG: stored deflate blocks, one filter byte per row, rows top first.
  std::string raw;
  for (int y = image.height - 1; y >= 0; y--) {
    raw.push_back('\0');
    raw.append(reinterpret_cast<const char*>(image.at(0, y)),
               static_cast<std::size_t>(3) * image.width);
  }
  std::string z;
  z.push_back(0x78);
  z.push_back(0x01);
  std::size_t pos = 0;
  do {
    const std::size_t n = std::min<std::size_t>(65535, raw.size() - pos);
    const bool last = pos + n == raw.size();
    z.push_back(last ? 1 : 0);
    z.push_back(static_cast<char>(n & 0xff));
    z.push_back(static_cast<char>(n >> 8));
    z.push_back(static_cast<char>(~n & 0xff));
    z.push_back(static_cast<char>((~n >> 8) & 0xff));
    z.append(raw, pos, n);
    pos += n;
  } while (pos < raw.size());
  unsigned long a = 1, b = 0;
  for (unsigned char c : raw) {
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  putU32(z, (b << 16) | a);

  std::string png("\x89PNG\r\n\x1a\n", 8);
  std::string header;
  putU32(header, image.width);
  putU32(header, image.height);
  header += std::string("\x08\x02\x00\x00\x00", 5);  // 8-bit RGB, no interlace
  chunk(png, "IHDR", header);
  chunk(png, "IDAT", z);
  chunk(png, "IEND", "");

  const std::string path = outputDir() + "/" + name + ".png";
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(png.data(), 1, png.size(), f);
    std::fclose(f);
  }
  return path;
}

}  // namespace testgl
