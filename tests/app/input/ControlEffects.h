// What the user can see of the shell, by name, as the tests of the table of controls compare it
// before and after an input: the one change a row tells of, and the checks of how it changed.
#ifndef HOVERDRIFT_TESTS_APP_INPUT_CONTROLEFFECTS_H
#define HOVERDRIFT_TESTS_APP_INPUT_CONTROLEFFECTS_H

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/flight/CFlightState.h"

namespace controlstest {

using Values = std::vector<double>;
using Snapshot = std::map<std::string, Values>;

// The shell as the user sees it now: the flight's phase, the helicopter's place and heading, the
// camera, the toggles and the counts of screenshots and saved flights in the working folder.
Snapshot snapshot();
// The count of the program's screenshots in the working folder.
int screenshots();
// The count of the flights saved with r in the working folder.
int flightsSaved();
// The names whose values moved between the two.
std::set<std::string> changes(const Snapshot& before, const Snapshot& after);

// The helicopter's place and the camera's: what flying moves.
extern const std::set<std::string> kPlace;

using Check = std::function<void(const Snapshot& before, const Snapshot& after)>;

// The value `name` moved by `by`.
Check movedBy(const std::string& name, Values by, double within = 1e-6);
// The value `name` moved by `by` or farther the same way, by no more than `slack` beyond: a hold's
// steps are counted from its press, and freeglut's timer may run a few more than the test's own.
Check movedAtLeast(const std::string& name, Values by, double slack);
// The value `name` is now `value`.
Check becomes(const std::string& name, Values value, double within = 1e-6);
Check phaseBecomes(FlightPhase phase);
// The camera target is now where the helicopter is.
Check targetOnHelicopter();
// The eye turned about the helicopter, at the same distance and height.
Check eyeOrbits();

}  // namespace controlstest

#endif  // HOVERDRIFT_TESTS_APP_INPUT_CONTROLEFFECTS_H
