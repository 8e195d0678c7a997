#include "model/CFrame.h"

// Not built yet.
Frame::Frame() : vertex{}, fourVface{}, sixVface{} {}
void Frame::draw(GLuint*) {}
void Frame::draw_facef(int) {}
void Frame::draw_faces(int) {}
