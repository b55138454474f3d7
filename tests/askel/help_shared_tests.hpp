// The help client's tests common to both variants (included by each
// variant's test program after help_fixture.hpp).
#ifndef TESTS_ASKEL_HELP_SHARED_TESTS_HPP
#define TESTS_ASKEL_HELP_SHARED_TESTS_HPP

#include "tests/askel/help_fixture.hpp"

TEST_F(HelpTest, ViewRequestHasTheFieldsInOrderAndEndsInNul) {
  serve();
  ASSERT_EQ(test_init(dpy, "Xfoo"), 1);
  EXPECT_EQ(QELAskel(nullptr, "Guide", nullptr), 1);
  EXPECT_EQ(request(), "client=\"Xfoo\" command=\"view\" separator=\".\" book=\"Guide\" title=\"Xfoo\"");
}

struct RequestCase {
  const char *name;
  bool index;  // DEZUvozIndexMsg instead of QELAskel
  const char *key, *book, *userData;
  const char *expected;
};

class HelpRequestTest : public HelpTest, public ::testing::WithParamInterface<RequestCase> {};

TEST_P(HelpRequestTest, SendsExactlyTheGivenFields) {
  const RequestCase &c = GetParam();
  serve();
  ASSERT_EQ(test_init(dpy, "Xfoo"), 1);
  int r = c.index ? DEZUvozIndexMsg(c.key, c.book) : QELAskel(c.key, c.book, c.userData);
  EXPECT_EQ(r, 1);
  EXPECT_EQ(request(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Fields, HelpRequestTest,
    ::testing::Values(
        RequestCase{"AllFields", false, "a.b", "Guide", "u1",
                    "client=\"Xfoo\" command=\"view\" separator=\".\" book=\"Guide\" "
                    "keyvalue=\"a.b\" user_data=\"u1\" title=\"Xfoo\""},
        RequestCase{"EmptyTextsLeftOut", false, "", nullptr, "",
                    "client=\"Xfoo\" command=\"view\" separator=\".\" title=\"Xfoo\""},
        RequestCase{"QuoteSentVerbatim", false, "say \"hi\"", "Guide", nullptr,
                    "client=\"Xfoo\" command=\"view\" separator=\".\" book=\"Guide\" "
                    "keyvalue=\"say \"hi\"\" title=\"Xfoo\""},
        RequestCase{"IndexIsList", true, "k", "Guide", nullptr,
                    "client=\"Xfoo\" command=\"list\" separator=\".\" book=\"Guide\" "
                    "keyvalue=\"k\" title=\"Xfoo\""}),
    [](const ::testing::TestParamInfo<RequestCase> &i) { return std::string(i.param.name); });

TEST_F(HelpTest, SubsystemAndTitleFromTheDisplayResources) {
  // Resources of the display: what XGetDefault finds before app-defaults.
  Window root = peer.root();
  peer.set_string(root, "RESOURCE_MANAGER", "Xfoo.helpSubSys:\tPrinting\nXfoo.helpTitle:\tFoo Help\n");
  Display *fresh = XOpenDisplay(nullptr);  // reads the resources when opened
  peer.remove(root, "RESOURCE_MANAGER");
  ASSERT_NE(fresh, nullptr);
  serve();
  ASSERT_EQ(test_init(fresh, "Xfoo"), 1);
  EXPECT_EQ(QELAskel(nullptr, "Guide", nullptr), 1);
  EXPECT_EQ(request(), "client=\"Xfoo\" command=\"view\" separator=\".\" book=\"Guide\" "
                       "title=\"Foo Help\" subsys=\"Printing\"");
  test_init(nullptr, nullptr);
  XCloseDisplay(fresh);
}

TEST_F(HelpTest, NullClassAfterAClassClearsIt) {
  serve();
  test_init(dpy, "Xfoo");
  test_init(dpy, nullptr);
  EXPECT_EQ(DEZUvozIndexMsg(nullptr, "Guide"), 1);
  EXPECT_EQ(request(), "client=\"\" command=\"list\" separator=\".\" book=\"Guide\"");
}

TEST_F(HelpTest, NullDisplayGivesZero) {
  serve();
  test_init(nullptr, "Xfoo");
  EXPECT_EQ(QELAskel("k", "Guide", nullptr), 0);
  EXPECT_EQ(DEZUvozIndexMsg("k", "Guide"), 0);
  EXPECT_FALSE(peer.read(server, "QEL_HELP_REQUEST").exists);
}

TEST_F(HelpTest, ServerWindowGoneIsIgnored) {
  // The selection's owner window is destroyed by another client between
  // the lookup and the write: no error reaches the program.
  serve();
  test_init(dpy, "Xfoo");
  static bool reported;
  reported = false;
  XErrorHandler old = XSetErrorHandler([](Display *, XErrorEvent *) { return reported = true, 0; });
  XDestroyWindow(peer.dpy(), server);
  XSync(peer.dpy(), False);
  EXPECT_EQ(QELAskel("k", "Guide", nullptr), 1);
  XSync(dpy, False);
  XSetErrorHandler(old);
  EXPECT_FALSE(reported);
}

TEST_F(HelpTest, NoServerStartsTheProgramWithThePendingRequest) {
  x_fixture::write_recorder(dezuvoz(), tmp / "dezuvoz.rec");
  test_init(dpy, "Xfoo");
  EXPECT_EQ(QELAskel("a.b", "Guide", nullptr), 1);
  EXPECT_TRUE(x_fixture::no_zombies());
  std::vector<std::string> argv = x_fixture::recorded(tmp / "dezuvoz.rec");
  EXPECT_EQ(argv, (std::vector<std::string>{
                      dezuvoz(), "-pending",
                      "client=\"Xfoo\" command=\"view\" separator=\".\" book=\"Guide\" "
                      "keyvalue=\"a.b\" title=\"Xfoo\""}));
  EXPECT_TRUE(x_fixture::no_zombies());
}

TEST_F(HelpTest, RequestTextWithShellCharactersReachesTheProgramUnchanged) {
  // Argument vectors, no shell: the key's text arrives as one argument.
  x_fixture::write_recorder(dezuvoz(), tmp / "dezuvoz.rec");
  test_init(dpy, "Xfoo");
  const char *key = "$(touch pwned); `id` 'x' * ; | &";
  EXPECT_EQ(DEZUvozIndexMsg(key, nullptr), 1);
  std::vector<std::string> argv = x_fixture::recorded(tmp / "dezuvoz.rec");
  ASSERT_EQ(argv.size(), 3u);
  EXPECT_EQ(argv[2], std::string("client=\"Xfoo\" command=\"list\" separator=\".\" keyvalue=\"") +
                         key + "\" title=\"Xfoo\"");
  EXPECT_NE(access("pwned", F_OK), 0);
}

TEST_F(HelpTest, NoProgramAndNoErrorTextsShowsTheFixedDialog) {
  x_fixture::write_recorder(affirm(), tmp / "affirm.rec");
  test_init(dpy, "Xfoo");
  EXPECT_EQ(QELAskel("k", "Guide", nullptr), 1);
  EXPECT_TRUE(x_fixture::no_zombies());
  EXPECT_EQ(x_fixture::recorded(tmp / "affirm.rec"),
            (std::vector<std::string>{affirm(), "-t",
                                      "DEZUvoz server program (/usr/sbin/dezuvoz) not found.",
                                      "-t", "Please install lumen.sw.dezuvoz and try again.",
                                      "-B", "Ok", "-header", "Help Error", "-icon", "warning"}));
  EXPECT_EQ(x_fixture::read_file(tmp / "affirm.rec.stdout"), "/dev/null\n");
  EXPECT_TRUE(x_fixture::no_zombies());
}

#endif
