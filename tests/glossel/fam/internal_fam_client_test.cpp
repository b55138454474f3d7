// The monitor client's requests, byte for byte as the fake daemon reads
// them, its connection's life (open failures, close, descriptors), and
// the request table's growth and reuse.
#include <dirent.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "fam_fixture.hpp"
#include "glossel/fam/connection_state.hpp"

namespace {

using fam_test::FamLoopback;
using fam_test::one;
using fam_test::two;

std::string ids() { return std::to_string(getuid()); }
std::string gid() { return std::to_string(getgid()); }

int openDescriptors() {
  int n = 0;
  DIR *d = opendir("/proc/self/fd");
  while (dirent *e = readdir(d))
    if (e->d_name[0] != '.') ++n;
  closedir(d);
  return n;
}

double seconds() {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec + ts.tv_nsec * 1e-9;
}

std::vector<std::string> g_alerts;
void recordAlert(const char *text) { g_alerts.push_back(text); }

using ClientRequests = FamLoopback;

TEST_F(ClientRequests, OpenSendsNothingAndOpen2SendsTheName) {
  open();
  EXPECT_EQ(daemon_.received(), "");
  FAMClose(&fc_);
  open("app");
  EXPECT_EQ(daemon_.received(), one("N0 " + ids() + " " + gid() + " app\n"));
}

TEST_F(ClientRequests, LongApplicationNameIsCutToFitTheNameBuffer) {
  const std::string name(500, 'a');
  open(name.c_str());
  const std::string got = daemon_.received();
  ASSERT_EQ(got.size(), 4u + 200u);  // line, newline and NUL in 200 bytes
  const std::string prefix = "N0 " + ids() + " " + gid() + " ";
  EXPECT_EQ(got, one(prefix + std::string(200 - 2 - prefix.size(), 'a') + "\n"));
}

TEST_F(ClientRequests, ControlAndDebugRequests) {
  open();
  FAMRequest r = {42};
  const std::string tail = " " + ids() + " " + gid() + "\n";
  FAMSuspendMonitor(&fc_, &r);
  FAMResumeMonitor(&fc_, &r);
  FAMCancelMonitor(&fc_, &r);
  EXPECT_EQ(FAMDebugLevel(&fc_, 0), 1);
  EXPECT_EQ(FAMDebugLevel(&fc_, 1), 1);
  EXPECT_EQ(FAMDebugLevel(&fc_, 2), 1);
  EXPECT_EQ(daemon_.received(),
            one("S42" + tail) + one("U42" + tail) + one("C42" + tail) + one("E\n") + one("D\n") + one("V\n"));
  EXPECT_EQ(FAMDebugLevel(&fc_, 3), -1);
  EXPECT_EQ(FAMDebugLevel(&fc_, -1), -1);
  EXPECT_EQ(daemon_.received(), "");
}

TEST_F(ClientRequests, PathLengthLimitTakesTheNumberAndSendsNothing) {
  open();
  glossel_fam::setAlertHook(&recordAlert);
  g_alerts.clear();
  FAMRequest r = {0};
  const std::string longest = "/" + std::string(1023, 'p');
  const std::string tooLong = longest + "q";
  errno = 0;
  EXPECT_EQ(FAMMonitorFile(&fc_, tooLong.c_str(), &r, nullptr), -1);
  EXPECT_EQ(errno, ENAMETOOLONG);
  EXPECT_EQ(r.reqnum, 1);
  EXPECT_EQ(FAMMonitorDirectory(&fc_, tooLong.c_str(), &r, nullptr), -1);
  EXPECT_EQ(r.reqnum, 2);
  EXPECT_EQ(FAMMonitorCollection(&fc_, tooLong.c_str(), &r, &r, 1, "m"), -1);
  EXPECT_EQ(r.reqnum, 3);
  EXPECT_EQ(daemon_.received(), "");
  EXPECT_EQ(g_alerts, std::vector<std::string>(3, "path too long\n"));
  EXPECT_EQ(glossel_fam::requestUserData(3), nullptr);  // nothing stored
  EXPECT_EQ(FAMMonitorFile(&fc_, longest.c_str(), &r, nullptr), 0);
  EXPECT_EQ(r.reqnum, 4);
  const std::string got = daemon_.received();
  EXPECT_NE(got.find(longest + "\n"), std::string::npos);
  EXPECT_EQ(got.compare(4, 3, "W4 "), 0);
  // A null path: its number is taken, nothing sent.
  errno = 0;
  EXPECT_EQ(FAMMonitorFile(&fc_, nullptr, &r, nullptr), -1);
  EXPECT_EQ(errno, EINVAL);
  EXPECT_EQ(r.reqnum, 5);
  EXPECT_EQ(daemon_.received(), "");
  glossel_fam::setAlertHook(nullptr);
}

// The watch requests of a process with given groups, in a child that sets
// them (setgroups needs root).
struct GroupCase {
  const char *name;
  std::vector<gid_t> groups;
  std::string first;  // the group field of the first string ("" : getgid())
  std::string extra;  // the extra-group text
};

class WatchRequests : public FamLoopback, public ::testing::WithParamInterface<GroupCase> {};

TEST_P(WatchRequests, ByteExact) {
  if (getuid() != 0) GTEST_SKIP() << "setting the groups needs root";
  const GroupCase &c = GetParam();
  const pid_t child = fork();
  if (child == 0) {
    if (setgroups(c.groups.size(), c.groups.data()) != 0) _exit(10);
    FAMConnection fc;
    if (FAMOpen(&fc) != 0) _exit(11);
    FAMRequest r;
    int data;
    FAMMonitorFile(&fc, "/tmp/a file", &r, &data);
    FAMMonitorDirectory(&fc, "/tmp/d", &r, nullptr);
    FAMMonitorCollection(&fc, "/tmp/c", &r, &data, 3, "*.iv");
    r.reqnum = 77;
    FAMMonitorFile2(&fc, "/tmp/f2", &r);
    FAMMonitorDirectory2(&fc, "/tmp/d2", &r);
    FAMClose(&fc);
    _exit(0);
  }
  ASSERT_GT(child, 0);
  ASSERT_TRUE(daemon_.accept());
  const std::string got = daemon_.receivedToEnd();
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0);
  EXPECT_TRUE(daemon_.sawEndOfStream());

  const std::string g0 = c.first.empty() ? gid() : c.first;
  auto watch = [&](const std::string &head, const std::string &path) {
    const std::string line = head + " " + ids() + " " + g0 + " " + path + "\n";
    return c.extra.empty() ? one(line) : two(line, c.extra);
  };
  const std::string collection =
      two("F3 " + ids() + " " + g0 + " /tmp/c\n",
          c.extra.empty() ? std::string("0 3 *.iv\n") : c.extra + " 3 *.iv\n");
  EXPECT_EQ(got, watch("W1", "/tmp/a file") + watch("M2", "/tmp/d") + collection +
                     watch("W77", "/tmp/f2") + watch("M77", "/tmp/d2"));
}

std::vector<gid_t> range(gid_t from, int n) {
  std::vector<gid_t> v;
  for (int i = 0; i < n; ++i) v.push_back(from + static_cast<gid_t>(i));
  return v;
}

std::string extraOf(gid_t from, int others) {
  std::string s = " " + std::to_string(others);
  for (int i = 1; i <= others; ++i) s += " " + std::to_string(from + static_cast<gid_t>(i));
  return s;
}

INSTANTIATE_TEST_SUITE_P(
    Groups, WatchRequests,
    ::testing::Values(GroupCase{"NoGroups", {}, "", ""}, GroupCase{"OneGroup", {7}, "7", ""},
                      GroupCase{"ThreeGroups", {7, 8, 9}, "7", " 2 8 9"},
                      // Only the first 16 of 20 are sent.
                      GroupCase{"TwentyGroups", range(100, 20), "100", extraOf(100, 15)}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(ClientRequests, StoredRequestsCarryTheirUserData) {
  open();
  int a = 0, b = 0;
  FAMRequest r;
  FAMMonitorFile(&fc_, "/x", &r, &a);
  EXPECT_EQ(glossel_fam::requestUserData(r.reqnum), &a);
  FAMMonitorCollection(&fc_, "/y", &r, nullptr, 0, "");
  EXPECT_EQ(glossel_fam::requestUserData(r.reqnum), nullptr);
  EXPECT_EQ(glossel_fam::requestTableEntry(1), 0 - 1);  // not stored without user data
  FAMMonitorCollection(&fc_, "/z", &r, &b, 0, "");
  EXPECT_EQ(glossel_fam::requestUserData(r.reqnum), &b);
  r.reqnum = 500;
  FAMMonitorFile2(&fc_, "/w", &r);
  EXPECT_EQ(glossel_fam::requestUserData(500), reinterpret_cast<void *>(500));
}

TEST(RequestTable, GrowsByItsStepAndReusesTheLowestFreeEntry) {
  glossel_fam::discardRequestTable();
  glossel_fam::setUpRequestTable();
  EXPECT_EQ(glossel_fam::requestTableLength(), 200);
  EXPECT_EQ(glossel_fam::requestTableStep(), 100);
  for (int i = 1; i <= 200; ++i) glossel_fam::storeRequest(i, nullptr);
  EXPECT_EQ(glossel_fam::requestTableLength(), 200);
  glossel_fam::storeRequest(201, nullptr);
  EXPECT_EQ(glossel_fam::requestTableLength(), 300);
  EXPECT_EQ(glossel_fam::requestTableStep(), 150);
  EXPECT_EQ(glossel_fam::requestTableEntry(200), 201);
  EXPECT_EQ(glossel_fam::requestTableEntry(201), -1);
  const int lengths[] = {450, 675, 1012};
  const int steps[] = {225, 337, 505};
  int next = 202;
  for (int k = 0; k < 3; ++k) {
    while (glossel_fam::requestTableLength() == (k == 0 ? 300 : lengths[k - 1]))
      glossel_fam::storeRequest(next++, nullptr);
    EXPECT_EQ(glossel_fam::requestTableLength(), lengths[k]);
    EXPECT_EQ(glossel_fam::requestTableStep(), steps[k]);
  }
  glossel_fam::freeRequest(6);
  glossel_fam::freeRequest(3);
  glossel_fam::freeRequest(99999);  // none has it: nothing
  glossel_fam::storeRequest(5000, nullptr);
  EXPECT_EQ(glossel_fam::requestTableEntry(2), 5000);
  glossel_fam::storeRequest(5001, nullptr);
  EXPECT_EQ(glossel_fam::requestTableEntry(5), 5001);
  glossel_fam::discardRequestTable();
}

TEST_F(ClientRequests, CloseEndsTheStreamAndLaterCallsSendNothing) {
  open();
  EXPECT_EQ(FAMClose(&fc_), 0);
  EXPECT_EQ(fc_.fd, -1);
  EXPECT_EQ(fc_.client, nullptr);
  EXPECT_EQ(daemon_.receivedToEnd(), "");
  EXPECT_TRUE(daemon_.sawEndOfStream());
  FAMRequest r;
  EXPECT_EQ(FAMMonitorFile(&fc_, "/x", &r, nullptr), 0);
  EXPECT_EQ(FAMCancelMonitor(&fc_, &r), 0);
  EXPECT_EQ(FAMDebugLevel(&fc_, 1), 1);
  EXPECT_EQ(FAMPending(&fc_), 0);
  FAMNotification e;
  EXPECT_EQ(FAMNextEvent(&fc_, &e), -1);
  EXPECT_EQ(FAMClose(&fc_), 0);
}

TEST_F(ClientRequests, OpenCloseCyclesKeepNoDescriptor) {
  const int before = openDescriptors();
  for (int i = 0; i < 5; ++i) {
    open();
    FAMClose(&fc_);
  }
  daemon_.closePeer();
  EXPECT_EQ(openDescriptors(), before);
}

TEST_F(ClientRequests, NoPortmapperFailsWithinAboutASecond) {
  platform_rpc::setPortmapperPort(rpc_test::unusedUdpPort());
  const double start = seconds();
  EXPECT_EQ(FAMOpen(&fc_), -1);
  EXPECT_LT(seconds() - start, 2.5);
  EXPECT_EQ(fc_.fd, -1);
  EXPECT_EQ(FAMPending(&fc_), 0);
  FAMNotification e;
  EXPECT_EQ(FAMNextEvent(&fc_, &e), -1);
  EXPECT_EQ(FAMDebugLevel(&fc_, 0), 1);  // sends nothing, still answers 1
  FAMClose(&fc_);
}

TEST_F(ClientRequests, NoDaemonListeningGivesMinus3) {
  rpc_test::FakePortmapper other(fam_test::kMonitorProgram, rpc_test::unusedUdpPort());
  platform_rpc::setPortmapperPort(other.udpPort());
  EXPECT_EQ(FAMOpen(&fc_), -1);
  EXPECT_EQ(fc_.fd, -3);
  FAMClose(&fc_);
}

TEST_F(ClientRequests, DaemonGoneAwayDoesNotKillTheApplication) {
  open();
  daemon_.closePeer();
  usleep(20000);
  FAMRequest r;
  for (int i = 0; i < 5; ++i) {
    FAMMonitorFile(&fc_, "/x", &r, nullptr);
    usleep(5000);
  }
  SUCCEED();  // no SIGPIPE
}

}  // namespace
