#include "ControlEffects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "app/flight/camera.h"
#include "app/flight/pause.h"
#include "app/overlay/CStatusLine.h"
#include "app/overlay/helppanel.h"
#include "app/platform/sound.h"
#include "app/platform/window.h"
#include "app/project_main.h"
#include "scene/CShadow.h"
#include "support/AppState.h"

namespace controlstest {

namespace fs = std::filesystem;

namespace {
constexpr double kSameWithin = 1e-9;  // a value that moves less than this has not changed
}  // namespace

// The count of the program's screenshots in the working folder.
int screenshots() {
  int count = 0;
  for (const fs::directory_entry& e : fs::directory_iterator(".")) {
    const std::string name = e.path().filename().string();
    count += name.rfind("hoverdrift-", 0) == 0 && e.path().extension() == ".png" ? 1 : 0;
  }
  return count;
}

// The count of the flights saved with r in the working folder.
int flightsSaved() {
  int count = 0;
  for (const fs::directory_entry& e : fs::directory_iterator(".")) {
    const std::string name = e.path().filename().string();
    count += name.rfind("hoverdrift-flight-", 0) == 0 && e.path().extension() == ".txt" ? 1 : 0;
  }
  return count;
}

Snapshot snapshot() {
  const apptest::Vec3 h = apptest::helicopterPosition();
  return {
      {"phase", {static_cast<double>(FlightState::phase())}},
      {"helicopter place", {h.x, h.y, h.z}},
      {"helicopter heading", {apptest::headingDegrees(apptest::nose())}},
      {"eye", {xeye, yeye, zeye}},
      {"camera target", {xref, yref, zref}},
      {"field of view", {vangle}},
      {"full screen", {isFullScreen() ? 1.0 : 0.0}},
      {"controls shown", {helpShown() ? 1.0 : 0.0}},
      {"status line shown", {StatusLine::shown() ? 1.0 : 0.0}},
      {"sound muted", {soundMuted() ? 1.0 : 0.0}},
      {"paused", {paused() ? 1.0 : 0.0}},
      {"shadow shown", {Shadow::shown() ? 1.0 : 0.0}},
      {"lights", {static_cast<double>(myWorld.lightsOn)}},
      {"screenshots", {static_cast<double>(screenshots())}},
      {"flights saved", {static_cast<double>(flightsSaved())}},
  };
}

std::set<std::string> changes(const Snapshot& before, const Snapshot& after) {
  std::set<std::string> changed;
  for (const auto& [name, values] : before) {
    const Values& now = after.at(name);
    for (std::size_t i = 0; i < values.size(); i++) {
      if (std::abs(now[i] - values[i]) > kSameWithin) {
        changed.insert(name);
        break;
      }
    }
  }
  return changed;
}

const std::set<std::string> kPlace = {"helicopter place", "eye", "camera target"};

// The value `name` moved by `by`.
Check movedBy(const std::string& name, Values by, double within) {
  return [=](const Snapshot& before, const Snapshot& after) {
    for (std::size_t i = 0; i < by.size(); i++) {
      EXPECT_NEAR(after.at(name)[i] - before.at(name)[i], by[i], within)
          << name << " [" << i << "]";
    }
  };
}
// The value `name` moved by `by` or farther the same way, by no more than `slack` beyond: a hold's
// steps are counted from its press, and freeglut's timer may run a few more than the test's own.
Check movedAtLeast(const std::string& name, Values by, double slack) {
  return [=](const Snapshot& before, const Snapshot& after) {
    for (std::size_t i = 0; i < by.size(); i++) {
      const double moved = after.at(name)[i] - before.at(name)[i];
      if (by[i] == 0) {
        EXPECT_NEAR(moved, 0, 1e-6) << name << " [" << i << "]";
      } else {
        const double sign = by[i] > 0 ? 1 : -1;
        EXPECT_GE(sign * moved, sign * by[i] - 1e-6) << name << " [" << i << "]";
        EXPECT_LE(sign * moved, sign * by[i] + slack) << name << " [" << i << "]";
      }
    }
  };
}
// The value `name` is now `value`.
Check becomes(const std::string& name, Values value, double within) {
  return [=](const Snapshot&, const Snapshot& after) {
    for (std::size_t i = 0; i < value.size(); i++) {
      EXPECT_NEAR(after.at(name)[i], value[i], within) << name << " [" << i << "]";
    }
  };
}
Check phaseBecomes(FlightPhase phase) {
  return becomes("phase", {static_cast<double>(phase)}, 0);
}
// The camera target is now where the helicopter is.
Check targetOnHelicopter() {
  return [](const Snapshot&, const Snapshot& after) {
    const Values& h = after.at("helicopter place");
    const Values& t = after.at("camera target");
    for (int i = 0; i < 3; i++) {
      EXPECT_NEAR(t[i], h[i], 1e-5) << "camera target [" << i << "]";
    }
  };
}
// The eye turned about the helicopter, at the same distance and height.
Check eyeOrbits() {
  return [](const Snapshot& before, const Snapshot& after) {
    const Values& e0 = before.at("eye");
    const Values& e1 = after.at("eye");
    EXPECT_NEAR(std::hypot(e1[0], e1[2]), std::hypot(e0[0], e0[2]), 1e-5);
    EXPECT_NEAR(e1[1], e0[1], 1e-5);
  };
}

}  // namespace controlstest
