// main() for test programs that need X: one private Xvfb for the whole run.
#include "tests/support/xvfb_display.hpp"

int main(int argc, char **argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::AddGlobalTestEnvironment(new suite_test::XvfbEnvironment);
  return RUN_ALL_TESTS();
}
