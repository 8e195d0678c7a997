// The arrow keys held down: which are down, for how many animation steps, and the modifiers held
// with them. The keyboard's callbacks and each step fill it in (or the demo flight does, as a
// scripted hand on the keys); the held motion of every step reads it.
//
// A hold is counted in steps of the step clock, not in wall-clock time, so what a hold of a given
// length does depends neither on the keyboard's repeat rate nor on the frame rate.
#ifndef HOVERDRIFT_APP_FLIGHT_CHELDKEYS_H
#define HOVERDRIFT_APP_FLIGHT_CHELDKEYS_H

class HeldKeys {
 public:
  // An arrow starts moving on the first step after it has been held for delaySteps steps.
  explicit HeldKeys(int delaySteps);

  // True for GLUT's four arrow keys.
  static bool isArrow(int glutKey);

  // A press of `glutKey` delivered to the window. True if it starts a hold; false for a key that
  // is down already (the keyboard's auto-repeat) and for any key but an arrow.
  bool press(int glutKey);
  // Puts an arrow down as if it had been held for `steps` steps already.
  void hold(int glutKey, int steps);
  void release(int glutKey);
  void releaseAll();

  // The modifiers held now, GLUT_ACTIVE_* bits as glutGetModifiers answers them.
  void setModifiers(int modifiers) { modifiers_ = modifiers; }
  int modifiers() const { return modifiers_; }

  // One step has passed: every arrow down has been held one step longer.
  void step();

  bool down(int glutKey) const;
  // Steps the arrow has been held, 0 when it is up.
  int heldSteps(int glutKey) const;
  // True once the arrow has been held past the delay: from then on it moves every step.
  bool moving(int glutKey) const;
  // True while any arrow is down.
  bool any() const;

 private:
  static constexpr int kArrowCount = 4;
  // The arrow's slot, or -1 for any other key.
  static int slot(int glutKey);

  struct Arrow {
    bool down = false;
    int steps = 0;
  };
  Arrow arrows_[kArrowCount];
  int modifiers_ = 0;
  int delaySteps_;
};

#endif  // HOVERDRIFT_APP_FLIGHT_CHELDKEYS_H
