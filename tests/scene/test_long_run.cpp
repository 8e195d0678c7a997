// Long runs: hours of rotor spin and turning must leave every transform a pure rotation with the
// parts where they belong.
#include <gtest/gtest.h>

#include "scene/CWorld.h"

namespace {

void expectOrthonormal(const Matrix& m, const char* what) {
  for (int a = 0; a < 3; a++) {
    for (int b = 0; b < 3; b++) {
      double dot = 0;
      for (int i = 0; i < 3; i++) {
        dot += m.mat[i][a] * m.mat[i][b];
      }
      EXPECT_NEAR(dot, a == b ? 1.0 : 0.0, 1e-6) << what << ": columns " << a << ", " << b;
    }
  }
  EXPECT_EQ(m.mat[3][0], 0.0) << what;
  EXPECT_EQ(m.mat[3][1], 0.0) << what;
  EXPECT_EQ(m.mat[3][2], 0.0) << what;
  EXPECT_EQ(m.mat[3][3], 1.0) << what;
}

void expectTranslation(const Matrix& m, double x, double y, double z, const char* what) {
  EXPECT_NEAR(m.mat[0][3], x, 1e-9) << what;
  EXPECT_NEAR(m.mat[1][3], y, 1e-9) << what;
  EXPECT_NEAR(m.mat[2][3], z, 1e-9) << what;
}

TEST(LongRun, HundredThousandSpinStepsKeepRotorsOnTheirHubs) {
  World world;
  // A step of a flying rotor: about 0.6 degrees per millisecond over a frame of a few milliseconds,
  // with an irregular fraction so the angles never line up with whole turns.
  for (int i = 0; i < 100000; i++) {
    world.animate(2.0 + 0.37 * (i % 11));
  }
  const Rotor& main = *world.myHelicopter->mainRotor;
  const Rotor& tail = *world.myHelicopter->tailRotor;
  expectOrthonormal(main.MC, "main rotor");
  expectOrthonormal(tail.MC, "tail rotor");
  expectTranslation(main.MC, 0, 1, -1, "main rotor");
  expectTranslation(tail.MC, 0.15, -0.4, -7.1, "tail rotor");
  // The main rotor spins about the vertical, the tail rotor about the helicopter's x axis: those
  // axes stay put.
  EXPECT_NEAR(main.MC.mat[0][1], 0, 1e-6);
  EXPECT_NEAR(main.MC.mat[1][1], 1, 1e-6);
  EXPECT_NEAR(main.MC.mat[2][1], 0, 1e-6);
  EXPECT_NEAR(tail.MC.mat[0][1], 1, 1e-6);
  EXPECT_NEAR(tail.MC.mat[1][1], 0, 1e-6);
  EXPECT_NEAR(tail.MC.mat[2][1], 0, 1e-6);
}

TEST(LongRun, TenThousandTurnsKeepTheHelicopterUpright) {
  World world;
  world.translate(0, 5, 0);
  for (int i = 0; i < 10000; i++) {
    world.modelRotate(1, (i % 3 == 0) ? -3.0 : 3.0);
  }
  const Matrix& m = world.myHelicopter->MC;
  expectOrthonormal(m, "helicopter");
  expectTranslation(m, 0, 5, 0, "helicopter");
  // Turning about its own vertical axis never tilts it.
  EXPECT_NEAR(m.mat[0][1], 0, 1e-6);
  EXPECT_NEAR(m.mat[1][1], 1, 1e-6);
  EXPECT_NEAR(m.mat[2][1], 0, 1e-6);
}

}  // namespace
