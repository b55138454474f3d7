// Events as the fake daemon sends them: the letter table, end-of-list
// marks, names, messages split, joined, too long for the name or for the
// input buffer, end of stream, and FAMPending.
#include <sys/resource.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "fam_fixture.hpp"

namespace {

using fam_test::frame;
using fam_test::one;

class Events : public fam_test::FamLoopback {
protected:
  void SetUp() override {
    FamLoopback::SetUp();
    open();
  }
  // Sends one event and reads it.
  FAMNotification next(const std::string &text, int expect = 1) {
    daemon_.send(one(text));
    return read(expect);
  }
  FAMNotification read(int expect = 1) {
    FAMNotification e;
    std::memset(&e, 0, sizeof e);
    e.code = -5;
    std::strcpy(e.name, "untouched");
    EXPECT_EQ(FAMNextEvent(&fc_, &e), expect);
    return e;
  }
  void watch(int *data, FAMRequest *r) { ASSERT_EQ(FAMMonitorFile(&fc_, "/w", r, data), 0); }
};

struct LetterCase {
  char letter;
  int code;
};

class EventLetters : public Events, public ::testing::WithParamInterface<LetterCase> {};

TEST_P(EventLetters, CodeNameAndUserData) {
  int data = 0;
  FAMRequest r;
  watch(&data, &r);
  const LetterCase &c = GetParam();
  const std::string line = std::string(1, c.letter) + std::to_string(r.reqnum) +
                           (c.letter == 'c' ? " skipped" : "") + " entry name\n";
  FAMNotification e = next(line);
  EXPECT_EQ(e.code, c.code);
  EXPECT_EQ(e.request.reqnum, r.reqnum);
  EXPECT_EQ(e.userData, &data);
  EXPECT_STREQ(e.name, "entry name");
}

INSTANTIATE_TEST_SUITE_P(Table, EventLetters,
                         ::testing::Values(LetterCase{'c', 1}, LetterCase{'C', 1}, LetterCase{'A', 2},
                                           LetterCase{'n', 2}, LetterCase{'X', 3}, LetterCase{'x', 3},
                                           LetterCase{'Q', 4}, LetterCase{'q', 4}, LetterCase{'e', 8},
                                           LetterCase{'F', 8}, LetterCase{'D', 8}, LetterCase{'P', 9},
                                           LetterCase{'G', 7},
                                           LetterCase{'Z', -5}),  // unknown: code kept
                         [](const auto &info) {
                           const char l = info.param.letter;
                           return std::string(1, l) + (l >= 'a' ? "lower" : "upper");
                         });

TEST_F(Events, EndOfListMarkTurnsExistsIntoCreatedAndChanged) {
  int data = 0;
  FAMRequest r;
  watch(&data, &r);
  const std::string n = std::to_string(r.reqnum);
  EXPECT_EQ(next("e" + n + " a\n").code, FAMExists);
  EXPECT_EQ(next("D" + n + " a\n").code, FAMExists);
  EXPECT_EQ(next("P" + n + " a\n").code, FAMEndExist);
  EXPECT_EQ(next("e" + n + " a\n").code, FAMCreated);
  EXPECT_EQ(next("F" + n + " a\n").code, FAMCreated);
  EXPECT_EQ(next("D" + n + " a\n").code, FAMChanged);
  // G frees the entry: the number is unknown from then on.
  EXPECT_EQ(next("G" + n + " a\n").code, FAMAcknowledge);
  FAMNotification e = next("e" + n + " a\n");
  EXPECT_EQ(e.code, FAMExists);
  EXPECT_EQ(e.userData, nullptr);
}

TEST_F(Events, UnknownRequestHasNoUserDataAndPOrGChangeNothing) {
  FAMNotification e = next("P999 x\n");
  EXPECT_EQ(e.code, FAMEndExist);
  EXPECT_EQ(e.userData, nullptr);
  EXPECT_EQ(next("e999 x\n").code, FAMExists);  // still unmarked
}

TEST_F(Events, NamesWithoutABlankOrEmpty) {
  FAMNotification e = next("c5\n");  // no blank: the name is left alone
  EXPECT_STREQ(e.name, "untouched");
  EXPECT_EQ(e.request.reqnum, 5);
  e = next("c5 only\n");  // c with the word but no name
  EXPECT_STREQ(e.name, "untouched");
  e = next("A5 \n");
  EXPECT_STREQ(e.name, "");
  e = next("A5 ");
  EXPECT_STREQ(e.name, "");
  // The text ends at its first NUL.
  daemon_.send(frame(std::string("A6 ab\n\0more bytes", 17)));
  e = read();
  EXPECT_STREQ(e.name, "ab");
}

TEST_F(Events, LongMessageIsParsedFromItsFirst1024BytesAndTheNextStartsRight) {
  const std::string name(1100, 'n');
  daemon_.send(one("A7 " + name + "\n") + one("C8 after\n"));
  FAMNotification e = read();
  EXPECT_EQ(e.code, FAMDeleted);
  EXPECT_EQ(std::strlen(e.name), 1024u - 3u - 1u);  // "A7 " and the dropped last byte
  e = read();
  EXPECT_EQ(e.code, FAMChanged);
  EXPECT_EQ(e.request.reqnum, 8);
  EXPECT_STREQ(e.name, "after");
}

TEST_F(Events, SplitAndJoinedMessages) {
  const std::string m = one("C9 split\n");
  daemon_.send(m.substr(0, 2));
  usleep(20000);
  EXPECT_EQ(FAMPending(&fc_), 1);  // readable, though not whole
  read(0);
  EXPECT_EQ(FAMPending(&fc_), 0);
  daemon_.send(m.substr(2, 5));
  usleep(20000);
  read(0);
  daemon_.send(m.substr(7) + one("C10 joined\n"));
  usleep(20000);
  EXPECT_STREQ(read().name, "split");
  // The second message is buffered whole: pending without the socket.
  EXPECT_EQ(FAMPending(&fc_), 1);
  FAMNotification e = read();
  EXPECT_EQ(e.request.reqnum, 10);
  EXPECT_EQ(FAMPending(&fc_), 0);
}

TEST_F(Events, MessageLongerThanTheInputBufferNeverBecomesWhole) {
  daemon_.send(one("A1 " + std::string(3500, 'x') + "\n"));
  usleep(50000);
  for (int i = 0; i < 6; ++i) read(0);
}

TEST_F(Events, HugeLengthWordNeverBecomesWhole) {
  daemon_.send(std::string("\xFF\xFF\xFF\xFE" "A1 x\n", 9));
  usleep(20000);
  read(0);
}

TEST_F(Events, EndOfStreamGivesMinus1) {
  daemon_.send(one("C1 last\n"));
  daemon_.closePeer();
  usleep(20000);
  EXPECT_STREQ(read().name, "last");
  read(-1);
}

TEST_F(Events, PendingOnADescriptorAbove1024) {
  struct rlimit lim;
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &lim), 0);
  if (lim.rlim_cur <= 1600) {
    if (lim.rlim_max <= 1600) GTEST_SKIP() << "descriptor limit too low";
    struct rlimit raised = lim;
    raised.rlim_cur = 2048;
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &raised), 0);
  }
  ASSERT_EQ(dup2(fc_.fd, 1500), 1500);
  close(fc_.fd);
  fc_.fd = 1500;
  fc_.client->servers->fd = 1500;
  EXPECT_EQ(FAMPending(&fc_), 0);
  daemon_.send(one("C1 high\n"));
  usleep(20000);
  EXPECT_EQ(FAMPending(&fc_), 1);
  EXPECT_STREQ(read().name, "high");
  FAMClose(&fc_);
  setrlimit(RLIMIT_NOFILE, &lim);
}

}  // namespace
