// Tests of the desktop environment: the root window properties (set and
// read back by a peer client) and the desktopenv fragment (run by sh).
#include "tests/mirelle/x_fixture.hpp"

#include "mirelle/environment/desktop_env.h"

namespace {

using x_fixture::Peer;
using x_fixture::read_file;

// The desktopenv manager is kept for the process: one desktop directory
// for the whole program.
const std::string &desktopDir() {
  static x_fixture::TempDir dir;
  return dir.path();
}

class Environment : public ::testing::Test {
protected:
  void SetUp() override {
    setenv("_DESKTOP_DIR", desktopDir().c_str(), 1);
    dpy_ = XOpenDisplay(nullptr);
    ASSERT_NE(dpy_, nullptr);
    peer_.remove(peer_.root(), "_QEL_DESKTOP_ENV");
    peer_.remove(peer_.root(), "_QEL_DESKTOP_UMASK");
  }
  void TearDown() override {
    if (dpy_) XCloseDisplay(dpy_);
  }
  // The library's requests reach the server before the peer reads.
  std::string env() {
    XSync(dpy_, False);
    return peer_.read(peer_.root(), "_QEL_DESKTOP_ENV").bytes;
  }
  std::string file() { return read_file(desktopDir() + "/desktopenv"); }
  // The value of name after a shell sources desktopenv.
  std::string sourced(const std::string &name) {
    return x_fixture::run_capture(
        {"/bin/sh", "-c", ". \"$0\"; eval \"printf %s \\\"\\$$1\\\"\"", desktopDir() + "/desktopenv", name});
  }
  Display *dpy_ = nullptr;
  Peer peer_;
};

TEST_F(Environment, PutenvReplacesInPlaceAndAppends) {
  peer_.set_string(peer_.root(), "_QEL_DESKTOP_ENV", std::string("PATH=/usr/bin\0HOME=/home/u", 26));
  char path[] = "PATH=/bin", abc[] = "A=b=c";
  EXPECT_EQ(desktopPutenv(dpy_, path, 0), 1);
  EXPECT_EQ(env(), std::string("PATH=/bin\0HOME=/home/u", 22));
  EXPECT_EQ(desktopPutenv(dpy_, abc, 0), 1);
  EXPECT_EQ(env(), std::string("PATH=/bin\0HOME=/home/u\0A=b=c", 28));
  char *value = desktopGetenv(dpy_, "A", 0);
  ASSERT_NE(value, nullptr);
  EXPECT_STREQ(value, "b=c");
  free(value);
  char noEquals[] = "JUSTNAME";
  EXPECT_EQ(desktopPutenv(dpy_, noEquals, 1), 0);
}

TEST_F(Environment, PutenvWithoutPropertyMakesIt) {
  char entry[] = "ONLY=1";
  EXPECT_EQ(desktopPutenv(dpy_, entry, 0), 1);
  EXPECT_EQ(env(), "ONLY=1");
}

TEST_F(Environment, GetenvMatchesWholeNames) {
  peer_.set_string(peer_.root(), "_QEL_DESKTOP_ENV", "PATH=x");
  EXPECT_EQ(desktopGetenv(dpy_, "PAT", 0), nullptr);
  setenv("PAT", "own", 1);
  char *own = desktopGetenv(dpy_, "PAT", 1);
  ASSERT_NE(own, nullptr);
  EXPECT_STREQ(own, "own");
  free(own);
  unsetenv("PAT");
}

TEST_F(Environment, FullEnvGoesIntoTheProcess) {
  peer_.set_string(peer_.root(), "_QEL_DESKTOP_ENV", std::string("FULL_A=1\0FULL_B=x=y\0", 20));
  XTextProperty *record = desktopGetFullEnv(dpy_);
  ASSERT_NE(record, nullptr);
  desktopPutFullEnv(record);
  desktopFreeFullEnv(record);
  EXPECT_STREQ(getenv("FULL_A"), "1");
  EXPECT_STREQ(getenv("FULL_B"), "x=y");
  peer_.set_long(peer_.root(), "_QEL_DESKTOP_ENV", "INTEGER", 5);  // wrong type
  EXPECT_EQ(desktopGetFullEnv(dpy_), nullptr);
}

TEST_F(Environment, UmaskPropertyChecksTypeAndFormat) {
  int mask = 77;
  EXPECT_EQ(desktopSetUmask(dpy_, 18, 1), 1);
  XSync(dpy_, False);
  x_fixture::Property p = peer_.read(peer_.root(), "_QEL_DESKTOP_UMASK");
  EXPECT_EQ(p.type, "INTEGER");
  EXPECT_EQ(p.items, std::vector<long>{18});
  EXPECT_NE(file().find("umask 22\t# umask #\n"), std::string::npos);
  ASSERT_EQ(desktopGetUmask(dpy_, &mask), 1);
  EXPECT_EQ(mask, 18);
  peer_.set_string(peer_.root(), "_QEL_DESKTOP_UMASK", "1234");
  mask = 77;
  EXPECT_EQ(desktopGetUmask(dpy_, &mask), 0);
  EXPECT_EQ(mask, 77);
}

TEST_F(Environment, SavedValuesComeBackThroughTheShell) {
  const std::string value = "a \"q\" $HOME `id` \\n end";
  std::string entry = "SPECIAL_X=" + value;
  EXPECT_EQ(desktopPutenv(dpy_, &entry[0], 1), 1);
  EXPECT_EQ(sourced("SPECIAL_X"), value);
  std::string again = "SPECIAL_X=second";
  desktopPutenv(dpy_, &again[0], 1);
  EXPECT_EQ(sourced("SPECIAL_X"), "second");
  std::string f = file();
  EXPECT_EQ(f.find("SPECIAL_X=\""), f.rfind("SPECIAL_X=\""));  // one line for the name
}

TEST_F(Environment, UnsafeNamesAndValuesStayOutOfTheFile) {
  const std::string marker = desktopDir() + "/p";
  std::string badName = "X;touch " + marker + "=1";
  std::string newline = "NL_X=a\nb";
  EXPECT_EQ(desktopPutenv(dpy_, &badName[0], 1), 1);
  EXPECT_EQ(desktopPutenv(dpy_, &newline[0], 1), 1);
  EXPECT_EQ(file().find("touch"), std::string::npos);
  EXPECT_EQ(file().find("NL_X"), std::string::npos);
  EXPECT_NE(env().find("NL_X=a\nb"), std::string::npos);  // the property is updated as before
  sourced("NL_X");
  EXPECT_NE(access(marker.c_str(), F_OK), 0);
}

}  // namespace
