// Geometry that never changes, built once: every GLU quadric the scene draws (by its kind, its
// parameters, its orientation and whether it generates texture coordinates) and every fixed
// drawing routine (the rotor's cap fan) is compiled into an OpenGL display list the first time it
// is drawn and only called afterwards.
//
// The picture and the GL state stay those of immediate drawing: a list holds the very vertices,
// normals and texture coordinates the immediate calls send, it sets no colour, material or other
// state, and calling it leaves the current normal and texture coordinate where the last vertex of
// the immediate drawing leaves them (attributes a list does not send, such as the texture
// coordinate of an untextured quadric, stay as they were). The literal switch turns all of it off
// (the ground's culling, CGroundCache.h, the sky drawn after the ground, CWorldDraw.cpp, and the
// hand-overs to the rasteriser, CHandOverRule.h, as well), so the scene is drawn call by call as it
// always was; the frame benchmark and the identity test compare the two.
//
// Lists are compiled lazily, inside the first draw, never in a constructor: the scene's objects
// exist before any GL context does. They belong to the one current context (the program's
// window); when that context is replaced by a new one, the first list name the new context does
// not know tells the cache to compile all of them again. That takes the lists in a context to be
// the cache's alone (nothing else in the program makes any), and one context at a time.
#ifndef HOVERDRIFT_CORE_CDRAWCACHE_H
#define HOVERDRIFT_CORE_CDRAWCACHE_H

#include <GL/gl.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "core/CHandOverTrial.h"

// A GLU quadric as the scene draws it: always with smooth normals.
struct Quadric {
  enum Kind { kCylinder, kSphere };
  Kind kind;
  GLdouble radius;     // cylinder: base radius; sphere: radius
  GLdouble topRadius;  // cylinder only
  GLdouble height;     // cylinder only
  GLint slices, stacks;
  GLenum orientation;  // GLU_OUTSIDE or GLU_INSIDE
  bool texture;        // gluQuadricTexture on: texture coordinates generated
};

class DrawCache {
 public:
  // The one cache of the program (and of its GL context).
  static DrawCache& shared();

  // True: draw everything in immediate mode, call by call, and compile nothing. Lists compiled
  // before stay valid for when it is switched back.
  bool literal = false;

  // Draws the quadric in the current frame. Literal: a new GLU quadric object with the
  // orientation, smooth normals and texture generation of `q`, the primitive, the object deleted.
  // Otherwise its display list.
  void drawQuadric(const Quadric& q);

  // The texture coordinate that drawing `q` leaves current (that of its last vertex), into
  // `texCoord`; false while it is not known. Known for a quadric that generates texture
  // coordinates once its list has been called: the cache reads it back after that first call.
  // It depends only on the quadric, so it stays known in literal mode and in a new context.
  bool texCoordLeftBy(const Quadric& q, GLfloat texCoord[4]) const;

  // Draws what `immediate` draws. Literal: calls it. Otherwise calls the display list compiled
  // from it on its first use, so `immediate` must draw the same every time it is called and set no
  // state that matters beyond its vertices.
  void drawFixed(void (*immediate)());

  // Between the steps of a frame: unless literal, and while handingOver(), glFlush, which sets
  // Mesa's llvmpipe to work on what has been sent so far while this thread goes on with the next
  // step; otherwise it starts only at the frame's end. Pixels and state do not change.
  void handOver();

  // Whether handOver flushes. kAuto: where it pays, as the program finds out (below); kOn and
  // kOff force a way, for the benchmark and the identity test to compare the two.
  enum class HandOvers { kAuto, kOn, kOff };
  HandOvers handOvers = HandOvers::kAuto;

  // Whether handOver flushes now (literal mode aside). Needs a current GL context the first time
  // with kAuto: the rule's choice (HandOverRule) is made then, from its renderer. Where the rule
  // says the hand-overs may gain (HandOverRule::worthTrying: llvmpipe on a few threads of its own)
  // the frames that follow try both ways (HandOverTrial) before a way is kept; wherever llvmpipe
  // rasterises on threads of its own (HandOverRule::worthComparing) the way kept is compared with
  // the other all through the run and may change. The way changes only between frames. The
  // program opens one window, and its contexts all come from the same driver.
  bool handingOver();

  // The frame's start and end, around the scene's drawing (World::drawObject). With kAuto, where
  // the ways are compared, frameEnds hands the trial every frame with when it began, and for the
  // frames whose time it wants (the first trial's, a comparison's) first waits for the rasteriser
  // (glFinish) and hands it the frame's time too; a frame at another viewport size than the one
  // before drops what was counted at the old size. Otherwise they do nothing. Pixels and state do
  // not change.
  void frameBegins();
  void frameEnds();

  // The way kAuto draws and why: the trial's outcome, or the rule's reason where no trial runs.
  // Needs a current GL context the first time, as handingOver does.
  std::string handOverChoice();

  // The trial of kAuto's way, or null where none runs (or before the first frame with kAuto).
  const HandOverTrial* handOverTrial() const { return trial_.get(); }

  // Forgets the choice: the next frame with kAuto chooses again, trial and all (for the tests).
  void chooseHandOversAgain();

  // The number of display lists compiled so far (the benchmark reports it).
  int listCount() const { return static_cast<int>(quadrics_.size() + fixed_.size()); }

  DrawCache() = default;
  DrawCache(const DrawCache&) = delete;
  DrawCache& operator=(const DrawCache&) = delete;

 private:
  struct QuadricList {
    Quadric quadric;
    GLuint list;
    bool texCoordKnown;
    GLfloat texCoord[4];  // what the list leaves current, once texCoordKnown
  };
  struct FixedList {
    void (*immediate)();
    GLuint list;
  };
  // Calls `list`, compiling it from `draw` first if there is none in the current context.
  template <typename Draw>
  void callCompiled(GLuint& list, Draw draw);

  // A frame uses some fifteen distinct quadrics: a linear search is cheaper than any map.
  std::vector<QuadricList> quadrics_;
  std::vector<FixedList> fixed_;

  // kAuto's choice, made at the first frame with kAuto: the rule's way, and the trial where the
  // rule says one can gain.
  void chooseHandOvers();
  bool handOversChosen_ = false;
  bool ruleHandsOver_ = false;
  std::string ruleReason_;
  std::unique_ptr<HandOverTrial> trial_;  // null where no trial runs
  // The frame the trial is told of: whether it is timed, when it began and at what viewport size.
  bool countingFrame_ = false;
  bool timingFrame_ = false;
  std::chrono::steady_clock::time_point frameStart_;
  GLint trialViewport_[2] = {-1, -1};
};

#endif  // HOVERDRIFT_CORE_CDRAWCACHE_H
