// suite_test::XvfbDisplay: a private X server for tests that need X.
//
// Starts Xvfb on a free display number (the server picks one and reports
// it through -displayfd), sets DISPLAY for the test process and its
// children, and stops the server when the object goes.  Tests use it as a
// GoogleTest environment:
//
//   int main(int argc, char **argv) {
//     ::testing::InitGoogleTest(&argc, argv);
//     ::testing::AddGlobalTestEnvironment(new suite_test::XvfbEnvironment);
//     return RUN_ALL_TESTS();
//   }
//
// or link suite_test_xvfb_main, which does exactly that.
#ifndef SUITE_TEST_XVFB_DISPLAY_HPP
#define SUITE_TEST_XVFB_DISPLAY_HPP

#include <gtest/gtest.h>
#include <sys/types.h>
#include <string>
#include <vector>

namespace suite_test {

class XvfbDisplay {
public:
  // Starts the server; on failure display() is empty and error() says why.
  explicit XvfbDisplay(const std::string &screen = "1280x1024x24");
  // A server with one screen per entry (":N.0", ":N.1", ...), e.g.
  // {"640x480x24", "320x240x8"} for a TrueColor and a PseudoColor screen.
  explicit XvfbDisplay(const std::vector<std::string> &screens);
  ~XvfbDisplay();
  XvfbDisplay(const XvfbDisplay &) = delete;
  XvfbDisplay &operator=(const XvfbDisplay &) = delete;

  const std::string &display() const { return display_; }  // ":N"
  const std::string &error() const { return error_; }

private:
  pid_t pid_ = -1;
  std::string display_;
  std::string error_;
};

// Starts one server for the whole test program and sets DISPLAY.
class XvfbEnvironment : public ::testing::Environment {
public:
  void SetUp() override;
  void TearDown() override;

private:
  XvfbDisplay *server_ = nullptr;
};

}  // namespace suite_test

#endif
