// HelpTest: the fixture of the help client tests, shared by libaskel's and
// libmirelle's variants.  Each test program defines test_init (its
// library's DEZUvozInit with the default separator) and the three request
// functions come from the library under test.
//
// The fixed paths are pointed at a temporary tree: "/usr/sbin/" (where a
// recording "dezuvoz" may be put), "/usr/bin/X11/" (a recording "xaffirm")
// and "/usr/lib/X11/" (app-defaults files).  HOME is the tree too, so that
// no resource file of the user is read.  A peer connection stands in for
// the help server.
#ifndef TESTS_ASKEL_HELP_FIXTURE_HPP
#define TESTS_ASKEL_HELP_FIXTURE_HPP

#include "platform/paths/paths.hpp"
#include "tests/mirelle/x_fixture.hpp"

#include <memory>

extern "C" int QELAskel(const char *key, const char *book, const char *userData);
extern "C" int DEZUvozIndexMsg(const char *key, const char *book);
int test_init(Display *display, const char *clientClass);

class HelpTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_FALSE(tmp.path().empty());
    x_fixture::make_dirs(tmp / "sbin");
    x_fixture::make_dirs(tmp / "xbin");
    x_fixture::make_dirs(tmp / "xlib");
    platform_paths::set_prefix("/usr/sbin/", (tmp / "sbin/").c_str());
    platform_paths::set_prefix("/usr/bin/X11/", (tmp / "xbin/").c_str());
    platform_paths::set_prefix("/usr/lib/X11/", (tmp / "xlib/").c_str());
    setenv("HOME", tmp.path().c_str(), 1);
    unsetenv("XENVIRONMENT");
    dpy = XOpenDisplay(nullptr);
    ASSERT_NE(dpy, nullptr);
    ASSERT_NE(peer.dpy(), nullptr);
  }
  void TearDown() override {
    // The library keeps the display; leave it none before closing it.
    test_init(nullptr, nullptr);
    if (dpy) XCloseDisplay(dpy);
    platform_paths::clear();
  }

  // The peer becomes the help server under selection.
  Window serve(const std::string &selection = "QEL_HELP_SERVER") {
    server = peer.make_window();
    peer.own(selection, server);
    return server;
  }
  // The request the server received: its text without the final NUL; the
  // property's form is checked on the way.
  std::string request() {
    x_fixture::Property p = peer.read(server, "QEL_HELP_REQUEST");
    EXPECT_TRUE(p.exists);
    EXPECT_EQ(p.type, "QEL_HELP_REQUEST");
    EXPECT_EQ(p.format, 8);
    EXPECT_FALSE(p.bytes.empty());
    if (p.bytes.empty()) return "";
    EXPECT_EQ(p.bytes.back(), '\0') << "the request ends in a NUL byte";
    return p.bytes.substr(0, p.bytes.size() - 1);
  }
  std::string dezuvoz() const { return tmp / "sbin/dezuvoz"; }
  std::string affirm() const { return tmp / "xbin/xaffirm"; }
  std::string pelmora() const { return tmp / "xlib/app-defaults/Pelmora"; }

  x_fixture::TempDir tmp;
  x_fixture::Peer peer;
  Display *dpy = nullptr;
  Window server = None;
};

#endif
