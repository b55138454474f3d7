// libaskel's help client: requests, server start and warning dialog.
#include <gtest/gtest.h>  // before the X headers

#include "askel/askel.h"
#include "tests/askel/help_shared_tests.hpp"

int test_init(Display *display, const char *clientClass) { return DEZUvozInit(display, clientClass); }

TEST_F(HelpTest, NoProgramShowsTheErrorTextsOfPelmora) {
  x_fixture::write_recorder(affirm(), tmp / "affirm.rec");
  x_fixture::write_file(pelmora(), "*helpErrTitle: Hilfe\n*helpErrLine1: Zeile eins\n"
                                   "*helpErrLine2: Zeile zwei\n");
  test_init(dpy, "Xfoo");
  EXPECT_EQ(QELAskel("k", "Guide", nullptr), 1);
  EXPECT_TRUE(x_fixture::no_zombies());
  EXPECT_EQ(x_fixture::recorded(tmp / "affirm.rec"),
            (std::vector<std::string>{affirm(), "-B", "OK", "-icon", "warning", "-header", "Hilfe",
                                      "-t", "Zeile eins", "-t", "Zeile zwei"}));
  EXPECT_EQ(x_fixture::read_file(tmp / "affirm.rec.stdout"), "/dev/null\n");
}

TEST_F(HelpTest, PelmoraWithoutTheTextsGivesTheirDefaults) {
  x_fixture::write_recorder(affirm(), tmp / "affirm.rec");
  x_fixture::write_file(pelmora(), "*other: 1\n");
  test_init(dpy, "Xfoo");
  EXPECT_EQ(QELAskel("k", "Guide", nullptr), 1);
  EXPECT_EQ(x_fixture::recorded(tmp / "affirm.rec"),
            (std::vector<std::string>{affirm(), "-B", "OK", "-icon", "warning", "-header",
                                      "DEZUvoz Error", "-t",
                                      "DEZUvoz server program (/usr/sbin/dezuvoz) not found.",
                                      "-t", "Please install lumen.sw.dezuvoz and try again."}));
}
