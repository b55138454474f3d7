// Help client cases that need a fresh process in the locale C.UTF-8 (both
// variants' locale programs include this after defining test_init).
#ifndef TESTS_ASKEL_HELP_LOCALE_CASES_HPP
#define TESTS_ASKEL_HELP_LOCALE_CASES_HPP

// Runs first in the program: nothing has called DEZUvozInit yet.
TEST(HelpBeforeInit, RequestsGiveZero) {
  EXPECT_EQ(QELAskel("k", "Guide", "u"), 0);
  EXPECT_EQ(DEZUvozIndexMsg("k", "Guide"), 0);
}

TEST_F(HelpTest, LocaleNamesTheSelectionAndTheAppDefaultsFolder) {
  ASSERT_STREQ(setlocale(LC_CTYPE, nullptr), "C.UTF-8");
  x_fixture::write_file(tmp / "xlib/C.UTF-8/app-defaults/Xfoo",
                        "*helpTitle: Foo im Buch\n*helpSubSys: Drucken\n");
  x_fixture::write_file(tmp / "xlib/app-defaults/Xfoo", "*helpTitle: wrong folder\n");
  // A server under the plain name must not get the request.
  Window plain = peer.make_window();
  peer.own("QEL_HELP_SERVER", plain);
  serve("QEL_HELP_SERVER_C.UTF-8");
  ASSERT_EQ(test_init(dpy, "Xfoo"), 1);
  EXPECT_EQ(QELAskel(nullptr, "Guide", nullptr), 1);
  EXPECT_EQ(request(), "client=\"Xfoo\" command=\"view\" separator=\".\" book=\"Guide\" "
                       "title=\"Foo im Buch\" subsys=\"Drucken\"");
  EXPECT_FALSE(peer.read(plain, "QEL_HELP_REQUEST").exists);
}

int main(int argc, char **argv) {
  if (!setlocale(LC_ALL, "C.UTF-8")) {
    std::fprintf(stderr, "the locale C.UTF-8 is missing\n");
    return 1;
  }
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::AddGlobalTestEnvironment(new suite_test::XvfbEnvironment);
  return RUN_ALL_TESTS();
}

#endif
