// Tests of the resource file managers: the defaults file and the
// RESOURCE_MANAGER property (read back by a peer client), class files on
// the search path, and the warning dialogs (a recording program).
#include "tests/mirelle/x_fixture.hpp"

#include "mirelle/files/ResourceManager.h"
#include "platform/paths/paths.hpp"

namespace {

using x_fixture::Peer;
using x_fixture::read_file;
using x_fixture::TempDir;
using x_fixture::write_file;

class Resources : public ::testing::Test {
protected:
  void SetUp() override {
    saved_ = {getenv("HOME") ? getenv("HOME") : "", getenv("_DESKTOP_DIR") ? getenv("_DESKTOP_DIR") : ""};
    setenv("HOME", home_.path().c_str(), 1);
    desktop_ = home_ / "desktop";
    x_fixture::make_dirs(desktop_);
    setenv("_DESKTOP_DIR", desktop_.c_str(), 1);
    unsetenv("XUSERFILESEARCHPATH");
    platform_paths::set_prefix(platform_paths::kXBinDir, (home_.path() + "/bin/").c_str());
    x_fixture::write_recorder(home_ / "bin/xaffirm", home_ / "affirm.rec");
    peer_.remove(peer_.root(), "RESOURCE_MANAGER");
  }
  void TearDown() override {
    if (dpy_) XCloseDisplay(dpy_);
    peer_.remove(peer_.root(), "RESOURCE_MANAGER");
    setenv("HOME", saved_.first.c_str(), 1);
    setenv("_DESKTOP_DIR", saved_.second.c_str(), 1);
    unsetenv("XUSERFILESEARCHPATH");
    platform_paths::clear();
  }
  // The library's connection, opened after the peer set the property.
  Display *open() {
    dpy_ = XOpenDisplay(nullptr);
    return dpy_;
  }
  Screen *screen() { return DefaultScreenOfDisplay(dpy_); }
  // The library's requests reach the server before the peer reads.
  std::string property() {
    if (dpy_) XSync(dpy_, False);
    return peer_.read(peer_.root(), "RESOURCE_MANAGER").bytes;
  }

  TempDir home_;
  std::string desktop_;
  Peer peer_;
  Display *dpy_ = nullptr;
  std::pair<std::string, std::string> saved_;
};

TEST_F(Resources, WithoutPropertyOnlyTheFileChanges) {
  ASSERT_NE(open(), nullptr);
  DefaultsResourceManager m(dpy_, screen(), 0);
  EXPECT_EQ(m.propertyPresent, 0);
  peer_.set_string(peer_.root(), "RESOURCE_MANAGER", "other:\tx\n");  // set later by someone
  char name[] = "*background", value[] = "red";
  ASSERT_TRUE(m.saveResource(name, value));
  EXPECT_EQ(read_file(home_ / ".Qelresources"), "*background:\tred\n");
  EXPECT_EQ(property(), "other:\tx\n");
}

TEST_F(Resources, PropertyEditedKeepingALastLineWithoutNewline) {
  peer_.set_string(peer_.root(), "RESOURCE_MANAGER", "a:\t1\nlast:\tx");
  write_file(home_ / ".Qelresources", "! mine\na:\t0\n");
  ASSERT_NE(open(), nullptr);
  DefaultsResourceManager m(dpy_, screen(), 0);
  ASSERT_EQ(m.propertyPresent, 1);
  char a[] = "a", b[] = "b", one[] = "9", two[] = "2";
  char *names[] = {a, b, nullptr}, *values[] = {one, two, nullptr};
  ASSERT_TRUE(m.saveResources(names, values));
  EXPECT_EQ(read_file(home_ / ".Qelresources"), "! mine\na:\t9\nb:\t2\n");
  EXPECT_EQ(property(), "a:\t9\nlast:\tx\nb:\t2\n");
  char line[] = "c : 3";
  ASSERT_TRUE(m.saveResource(line));
  ASSERT_TRUE(m.deleteResource(a));
  EXPECT_EQ(property(), "last:\tx\nb:\t2\nc:\t3\n");
  EXPECT_EQ(read_file(home_ / ".Qelresources"), "! mine\nb:\t2\nc:\t3\n");
  EXPECT_FALSE(m.saveResource(nullptr, one));
}

TEST_F(Resources, LargeTextWrittenInPiecesReadsBackIdentical) {
  peer_.set_string(peer_.root(), "RESOURCE_MANAGER", std::string(700000, 'q'));
  ASSERT_NE(open(), nullptr);
  DefaultsResourceManager m(dpy_, screen(), 0);
  std::string text;
  for (int i = 0; text.size() < 600000; ++i) text += "res" + std::to_string(i) + ":\tsome value\n";
  ASSERT_GT(text.size(), static_cast<size_t>(XMaxRequestSize(dpy_) * 4 - 28));
  m.storeProperty(&text[0]);
  XSync(dpy_, False);
  EXPECT_TRUE(property() == text);
  char *back = nullptr;
  m.readProperty(&back);
  ASSERT_NE(back, nullptr);
  EXPECT_TRUE(std::string(back) == text);
  XFree(back);
}

TEST_F(Resources, ClassFileInDesktopDirectoryTakesUnqualifiedNames) {
  peer_.set_string(peer_.root(), "RESOURCE_MANAGER", "p:\t1\n");
  write_file(desktop_ + "/Foo", "");
  setenv("XUSERFILESEARCHPATH", (desktop_ + "/%N").c_str(), 1);
  ASSERT_NE(open(), nullptr);
  char cls[] = "Foo";
  ClassResourceManager m(dpy_, screen(), cls, 0, 0);
  EXPECT_EQ(m.classFileMissing, 0);
  ASSERT_NE(m.fileName, nullptr);
  EXPECT_EQ(std::string(m.fileName), desktop_ + "/Foo");
  char name[] = "*background", value[] = "red";
  ASSERT_TRUE(m.saveResource(name, value));
  EXPECT_EQ(read_file(desktop_ + "/Foo"), "*background:\tred\n");
  EXPECT_EQ(property(), "p:\t1\n");
  EXPECT_NE(access((home_ / ".Qelresources").c_str(), F_OK), 0);
}

TEST_F(Resources, MissingClassFileQualifiesNamesInDefaults) {
  peer_.set_string(peer_.root(), "RESOURCE_MANAGER", "p:\t1\n");
  // Nothing on the path can exist or be made, and HOME/Foo is never taken.
  write_file(home_ / "Foo", "keep\n");
  setenv("XUSERFILESEARCHPATH", (home_ / "none/%N:" + home_.path() + "/%N").c_str(), 1);
  setenv("_DESKTOP_DIR", (home_ / "none").c_str(), 1);
  ASSERT_NE(open(), nullptr);
  char cls[] = "Foo";
  ClassResourceManager m(dpy_, screen(), cls, 0, 0);
  EXPECT_EQ(m.classFileMissing, 1);
  char star[] = "*background", red[] = "red", plain[] = "plain", one[] = "1";
  ASSERT_TRUE(m.saveResource(star, red));
  ASSERT_TRUE(m.saveResource(plain, one));
  EXPECT_EQ(read_file(home_ / ".Qelresources"), "Foo*background:\tred\nplain:\t1\n");
  EXPECT_EQ(property(), "p:\t1\nFoo*background:\tred\nplain:\t1\n");
  EXPECT_EQ(read_file(home_ / "Foo"), "keep\n");
  char *names[] = {star, nullptr};
  ASSERT_TRUE(m.deleteResources(names));
  EXPECT_EQ(read_file(home_ / ".Qelresources"), "plain:\t1\n");
}

// Fails its second single delete.
class FailingSecond : public ClassResourceManager {
public:
  using ClassResourceManager::ClassResourceManager;
  Boolean deleteResource(char *name) override {
    calls.push_back(name);
    return calls.size() == 2 ? 0 : ClassResourceManager::deleteResource(name);
  }
  std::vector<std::string> calls;
};

TEST_F(Resources, ClassDeleteListStopsAtFirstFailure) {
  setenv("_DESKTOP_DIR", (home_ / "none").c_str(), 1);
  setenv("XUSERFILESEARCHPATH", (home_ / "none/%N").c_str(), 1);
  ASSERT_NE(open(), nullptr);
  char cls[] = "Foo";
  FailingSecond m(dpy_, screen(), cls, 0, 0);
  ASSERT_EQ(m.classFileMissing, 1);
  char a[] = "*a", b[] = "*b", c[] = "*c";
  char *names[] = {a, b, c, nullptr};
  EXPECT_EQ(m.deleteResources(names), 0);
  EXPECT_EQ(m.calls, (std::vector<std::string>{"*a", "*b"}));
  char *none[] = {nullptr};
  EXPECT_EQ(m.deleteResources(none), 1);
}

TEST_F(Resources, ConflictWarningOnceWithMarker) {
  write_file(home_ / ".Xdefaults", "x\n");
  x_fixture::make_dirs(desktop_ + "/configchecks");
  ASSERT_NE(open(), nullptr);
  std::string displayName = DisplayString(dpy_);
  // The dialog gets DISPLAY from the connection, not from this process.
  std::string savedDisplay = getenv("DISPLAY") ? getenv("DISPLAY") : "";
  unsetenv("DISPLAY");
  x_fixture::write_file(home_ / "bin/xaffirm",
                        "#!/bin/sh\nprintf '%s' \"$DISPLAY\" > '" + home_ / "display" + "'\n"
                        "printf '%s\\0' \"$0\" \"$@\" > '" + home_ / "affirm.part" + "' && mv '" +
                            home_ / "affirm.part" + "' '" + home_ / "affirm.rec" + "'\n",
                        0755);
  { ResourceManager m(dpy_, screen(), 1); }
  setenv("DISPLAY", savedDisplay.c_str(), 1);
  std::vector<std::string> argv = x_fixture::recorded(home_ / "affirm.rec");
  EXPECT_EQ(argv, (std::vector<std::string>{
                      home_ / "bin/xaffirm", "-c", "-t",
                      "You appear to have either a .Xdefaults or .Xresources file in your home directory.",
                      "-t", "These may contain settings which could override customizations which you make.",
                      "-header", "Customization Warning", "-icon", "warning"}));
  EXPECT_EQ(read_file(home_ / "display"), displayName);
  EXPECT_EQ(read_file(desktop_ + "/configchecks/checkxdefaults"), "1\n");
  ResourceManager again(dpy_, screen(), 0);
  EXPECT_EQ(again.testResourceFiles(0), 0);
  EXPECT_TRUE(x_fixture::wait_for([] { return x_fixture::no_zombies(); }));
}

TEST_F(Resources, SearchPathWarningNamesTheEntry) {
  ASSERT_NE(open(), nullptr);
  ResourceManager m(dpy_, screen(), 0);
  setenv("XUSERFILESEARCHPATH", "/elsewhere/%N", 1);
  char *path = m.rectifySearchPath(0);
  ASSERT_NE(path, nullptr);
  EXPECT_EQ(std::string(path), desktop_ + "/%N:/elsewhere/%N");
  free(path);
  EXPECT_EQ(m.testSearchPath(0), 1);
  std::vector<std::string> argv = x_fixture::recorded(home_ / "affirm.rec");
  EXPECT_EQ(argv, (std::vector<std::string>{
                      home_ / "bin/xaffirm", "-c", "-t",
                      "The following field does not appear at the start of your $XUSERFILESEARCHPATH:",
                      "-t", desktop_ + "/%N", "-t",
                      "Customizations made during this session may not be properly observed the next "
                      "time you login.",
                      "-header", "Customization Warning", "-icon", "warning"}));
  setenv("XUSERFILESEARCHPATH", (desktop_ + "/%N:/x").c_str(), 1);
  EXPECT_EQ(m.testSearchPath(1), 0);
}

}  // namespace
