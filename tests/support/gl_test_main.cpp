// main() for test programs that need a real GL context: opens the test window, then runs the tests.
#include <gtest/gtest.h>

namespace testgl {
void createWindow(int* argc, char** argv);
}

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  testgl::createWindow(&argc, argv);
  return RUN_ALL_TESTS();
}
