// vistal_fixture.hpp: the test fixture of libvistal: one Xt application
// context and display for the program, a shell per test, the recorder of
// the fake plug-ins' calls, resources put straight into the display's
// database, per-test copies of the fake plug-ins, and the fixture file-type
// database (made with the pictor test tools) installed as the default one.
#ifndef TESTS_VISTAL_VISTAL_FIXTURE_HPP
#define TESTS_VISTAL_VISTAL_FIXTURE_HPP

#include <gtest/gtest.h>  // before the X headers

#include <X11/Intrinsic.h>
#include <X11/Xresource.h>

#include <string>
#include <vector>

#include "tests/pictor/pictor_test_tools.hpp"

namespace vistal_test {

// One call of a fake plug-in.
struct Call {
  std::string library;  // the path the plug-in was loaded from
  std::string entry;    // create view hide destroy unload
  long handle = 0;
  std::string target;   // view: the target atom's name; create: the frame's name
  bool null_data = true;
  std::string data;     // view: the bytes handed over (length of them)
  unsigned long length = 0;
};

std::vector<Call> &calls();
// The calls of one library (all when library is empty), optionally of one entry.
std::vector<Call> callsOf(const std::string &library, const std::string &entry = "");

// The fixture database: types by glob with and without targets, supertypes,
// a "SelectionTarget" map value, a description and a directory type.
std::string fixtureDatabase();

class VistalTest : public ::testing::Test {
protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();
  void SetUp() override;
  void TearDown() override;

  // Sets the resource (overriding what the database has).
  void put(const std::string &name, const std::string &value);
  // Makes the resource count as missing (a value of a type other than String).
  void unset(const std::string &name);
  // A copy of a fake plug-in in this test's folder (its own library, path
  // and viewer name).
  std::string plugin(const char *built, const std::string &as);
  // Writes a file of this test's folder and returns its path.
  std::string file(const std::string &name, const std::string &bytes) const {
    return tmp.write(name, bytes);
  }
  // Runs the toolkit loop until the server has handled every request.
  void pump();

  static XtAppContext app;
  static Display *dpy;
  static pictor_test::TempDir *dbDir;
  Widget shell = nullptr;
  pictor_test::TempDir tmp;
};

}  // namespace vistal_test

#endif
