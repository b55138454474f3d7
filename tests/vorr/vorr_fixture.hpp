// The fixture of the Vorr tests: a private module table listing the fake
// modules, a clean proxy environment, and the modules' control blocks.
#ifndef TESTS_VORR_VORR_FIXTURE_HPP
#define TESTS_VORR_VORR_FIXTURE_HPP

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

#include "platform/vorrutil/vorr_modules.h"
#include "tests/vorr/fake_module.h"
#include "vorr/Vorr.h"

class VorrTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/vorr_test_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    for (const char *v : {"fake_proxy", "fakes_proxy", "http_proxy", "no_proxy"}) unsetenv(v);
    WriteTable("");
  }
  void TearDown() override {
    EXPECT_EQ(VorrEnd(), 0) << "a protocol object outlived its test";
    unsetenv("VORRUTIL_MODULES");
    for (const char *v : {"fake_proxy", "fakes_proxy", "http_proxy", "no_proxy"}) unsetenv(v);
    std::remove((dir_ + "/modules").c_str());
    rmdir(dir_.c_str());
  }
  // The table: the four fake modules, then extra lines.
  void WriteTable(const std::string &extra) {
    VorrEnd();
    std::ofstream f(dir_ + "/modules");
    f << "fake " FAKE_MODULE_FAKE "\n"
      << "fakes " FAKE_MODULE_FAKES "\n"
      << "nullobj " FAKE_MODULE_NULLOBJ "\n"
      << "noctor " FAKE_MODULE_NOCTOR "\n"
      << extra;
    f.close();
    setenv("VORRUTIL_MODULES", (dir_ + "/modules").c_str(), 1);
  }
  // The control block of the module serving scheme (loads it).
  static FakeControl &Control(const char *scheme) {
    std::string url = std::string(scheme) + ":";
    void *c = VorrFetchSymbolFromDSO(url.c_str(), "fake_control");
    if (!c) {
      ADD_FAILURE() << "no control block for " << scheme;
      static FakeControl none;
      return none;
    }
    return *static_cast<FakeControl *>(c);
  }

  std::string dir_;
};

#endif
