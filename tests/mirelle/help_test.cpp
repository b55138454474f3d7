// libmirelle's help client variant: the shared cases, the separator, and
// this variant's server start and dialog.
#include <gtest/gtest.h>  // before the X headers

#include "mirelle/help/help.h"
#include "tests/askel/help_shared_tests.hpp"

int test_init(Display *display, const char *clientClass) {
  return DEZUvozInit(display, clientClass, nullptr);
}

TEST_F(HelpTest, SeparatorIsTheGivenTextOrDot) {
  serve();
  for (const char *sep : {"/", "", static_cast<const char *>(nullptr), "::"}) {
    DEZUvozInit(dpy, "Xfoo", sep);
    EXPECT_EQ(QELAskel("a/b", "Guide", nullptr), 1);
    std::string shown = (sep && *sep) ? sep : ".";
    EXPECT_EQ(request(), "client=\"Xfoo\" command=\"view\" separator=\"" + shown +
                             "\" book=\"Guide\" keyvalue=\"a/b\" title=\"Xfoo\"");
  }
}

TEST_F(HelpTest, NoProgramShowsThePelmoraFile) {
  x_fixture::write_recorder(affirm(), tmp / "affirm.rec");
  x_fixture::write_file(pelmora(), "*helpErrTitle: Hilfe\n");
  test_init(dpy, "Xfoo");
  EXPECT_EQ(QELAskel("k", "Guide", nullptr), 1);
  EXPECT_TRUE(x_fixture::no_zombies());
  EXPECT_EQ(x_fixture::recorded(tmp / "affirm.rec"),
            (std::vector<std::string>{affirm(), "-B", "Ok", "-header", "Help Error", "-file",
                                      pelmora(), "-icon", "warning"}));
  EXPECT_EQ(x_fixture::read_file(tmp / "affirm.rec.stdout"), "/dev/null\n");
}
