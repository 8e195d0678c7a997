// The flight --demo flies by itself: a rest on the ground, a take-off, a tour of eight straight
// legs and eight turns around the trees near the middle at the take-off's height, a landing where
// it took off, and again from a Reset, until the user takes over. It has no animation of its own:
// it holds the arrows through HeldKeys, as a user's hand does, and starts the take-offs, landings
// and resets through FlightState, so every rule and limit of a user's flight holds for it. It
// counts animation steps, so it flies the same flight every time.
#ifndef HOVERDRIFT_APP_FLIGHT_CDEMOFLIGHT_H
#define HOVERDRIFT_APP_FLIGHT_CDEMOFLIGHT_H

class HeldKeys;

class DemoFlight {
 public:
  enum class Stage { Resting, TakingOff, Touring, Landing };

  explicit DemoFlight(HeldKeys& keys);

  // Begins with the first rest on the ground. The step loop steps it from its next run of steps
  // (wakeSteps starts one).
  void start();
  // Gives control back: the demo lets go of its keys. Flying, the helicopter hovers where it is;
  // a take-off or landing under way goes on to its end.
  void stop();
  bool running() const { return running_; }
  Stage stage() const { return stage_; }

  // One animation step, before the held motion: the keys for the tour, or the next stage.
  void step();

  // Where the demo stands, as a recording of the flight starts from it and a replay puts it back
  // (the keys it holds are the held keys', kept with them).
  struct Saved {
    bool running;
    bool firstRound;
    Stage stage;
    int stageSteps;
    int leg;
  };
  Saved saved() const;
  // False for a place the demo never stands at, from which it would never land: a leg beyond the
  // tour's, or more steps of a leg than it has.
  static bool reachable(const Saved& saved);
  // Puts the demo where `saved` says, a place it can reach.
  void restore(const Saved& saved);

 private:
  // Moves on to `stage`, counting its steps from 0.
  void enter(Stage stage);

  HeldKeys& keys_;
  bool running_ = false;
  bool firstRound_ = true;
  Stage stage_ = Stage::Resting;
  int stageSteps_ = 0;  // steps of the stage, or of the tour's leg, done
  int leg_ = 0;         // the tour's leg being flown
};

#endif  // HOVERDRIFT_APP_FLIGHT_CDEMOFLIGHT_H
