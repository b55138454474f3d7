// nmbx_wire_test.cpp: the multibuffering extension client on the wire.  A
// small X server of the test's own listens on an abstract Unix socket of a
// free display number, answers the connection setup and the few core
// requests Xlib makes while opening the display, offers the extension and
// answers its requests from a script; the test checks the request bytes the
// client sends, the parsing of the replies, the limit of the entry count by
// the reply's extra data, and that the stream stays in step after replies
// that carry more data than the client uses.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "pictor/qelnmbx.h"

namespace {

constexpr uint8_t kMajor = 140;
constexpr uint8_t kFirstEvent = 90;
constexpr uint8_t kFirstError = 150;
constexpr uint32_t kVisualA = 0x21, kVisualB = 0x22;

// Little-endian writers: the client on this host asks for its own order.
void put16(std::string &s, uint16_t v) {
  s += char(v & 0xFF);
  s += char(v >> 8);
}
void put32(std::string &s, uint32_t v) {
  put16(s, uint16_t(v & 0xFFFF));
  put16(s, uint16_t(v >> 16));
}
uint16_t get16(const std::string &s, size_t at) {
  return uint16_t(uint8_t(s[at]) | uint8_t(s[at + 1]) << 8);
}
void pad4(std::string &s) {
  while (s.size() % 4) s += '\0';
}

// One scripted capabilities reply: the count word, the extra data words.
struct CapReply {
  uint16_t count;
  std::vector<uint32_t> words;
};

class FakeServer {
public:
  FakeServer() {
    for (int n = 900; n < 1000 && listen_ < 0; ++n) {
      int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
      if (fd < 0) return;
      sockaddr_un a{};
      a.sun_family = AF_UNIX;
      std::string name = "/tmp/.X11-unix/X" + std::to_string(n);
      std::memcpy(a.sun_path + 1, name.data(), name.size());  // abstract namespace
      socklen_t len = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + name.size());
      if (bind(fd, reinterpret_cast<sockaddr *>(&a), len) == 0 && listen(fd, 1) == 0) {
        listen_ = fd;
        display_ = ":" + std::to_string(n);
      } else {
        close(fd);
      }
    }
    if (listen_ >= 0) thread_ = std::thread([this] { serve(); });
  }
  ~FakeServer() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (listen_ >= 0) close(listen_);
  }
  const std::string &display() const { return display_; }
  void script(uint32_t visual, CapReply r) {
    std::lock_guard<std::mutex> l(m_);
    caps_[visual] = std::move(r);
  }
  // The extension's requests received so far, whole.
  std::vector<std::string> requests() {
    std::lock_guard<std::mutex> l(m_);
    return ext_;
  }
  // Extra data words sent after the version reply (the client uses none).
  void version_extra(uint32_t words) { versionExtra_ = words; }
  void clear() {
    std::lock_guard<std::mutex> l(m_);
    ext_.clear();
  }
  std::atomic<int> unknown{0};

private:
  // Reads exactly n bytes unless the peer goes away or the test ends.
  bool read_n(int fd, std::string &out, size_t n) {
    out.clear();
    while (out.size() < n) {
      pollfd p{fd, POLLIN, 0};
      int r = poll(&p, 1, 100);
      if (r == 0) {
        if (stop_) return false;
        continue;
      }
      char buf[4096];
      ssize_t got = read(fd, buf, std::min(sizeof buf, n - out.size()));
      if (got <= 0) return false;
      out.append(buf, size_t(got));
    }
    return true;
  }
  static void send_all(int fd, const std::string &s) {
    size_t off = 0;
    while (off < s.size()) {
      ssize_t w = write(fd, s.data() + off, s.size() - off);
      if (w <= 0) return;
      off += size_t(w);
    }
  }
  // A reply head: type 1, byte 1, sequence, extra length; then 24 bytes.
  static std::string reply(uint16_t seq, uint8_t byte1, uint32_t extra, const std::string &body24) {
    std::string s;
    s += char(1);
    s += char(byte1);
    put16(s, seq);
    put32(s, extra);
    s += body24;
    s.resize(32, '\0');
    return s;
  }
  static std::string setup() {
    std::string d;
    put32(d, 1);           // release
    put32(d, 0x00200000);  // resource id base
    put32(d, 0x001FFFFF);  // mask
    put32(d, 0);           // motion buffer
    const std::string vendor = "Wire test";
    put16(d, uint16_t(vendor.size()));
    put16(d, 65535);
    d += char(1);  // screens
    d += char(1);  // formats
    d += char(0);  // image byte order LSBFirst
    d += char(0);  // bitmap bit order
    d += char(32);
    d += char(32);
    d += char(8);    // min keycode
    d += char(255);  // max keycode
    put32(d, 0);
    d += vendor;
    pad4(d);
    d += char(24), d += char(32), d += char(32), d += std::string(5, '\0');  // format
    put32(d, 0x100);  // root
    put32(d, 0x20);   // colormap
    put32(d, 0xFFFFFF);
    put32(d, 0);
    put32(d, 0);
    put16(d, 640), put16(d, 480), put16(d, 160), put16(d, 120);
    put16(d, 1), put16(d, 1);
    put32(d, kVisualA);
    d += char(0), d += char(0), d += char(24), d += char(1);  // one depth
    d += char(24), d += char(0);
    put16(d, 2);
    put32(d, 0);
    for (uint32_t id : {kVisualA, kVisualB}) {
      put32(d, id);
      d += char(TrueColor), d += char(8);
      put16(d, 256);
      put32(d, 0xFF0000), put32(d, 0xFF00), put32(d, 0xFF);
      put32(d, 0);
    }
    std::string s;
    s += char(1), s += char(0);
    put16(s, 11), put16(s, 0), put16(s, uint16_t(d.size() / 4));
    return s + d;
  }
  void serve() {
    int fd = -1;
    while (!stop_ && fd < 0) {
      pollfd p{listen_, POLLIN, 0};
      if (poll(&p, 1, 100) > 0) fd = accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
    }
    if (fd < 0) return;
    std::string head, rest;
    if (read_n(fd, head, 12) && head[0] == 'l') {
      size_t auth = (get16(head, 6) + 3u) / 4 * 4 + (get16(head, 8) + 3u) / 4 * 4;
      if (read_n(fd, rest, auth)) {
        send_all(fd, setup());
        uint16_t seq = 0;
        while (read_n(fd, head, 4)) {
          size_t len = size_t(get16(head, 2)) * 4;
          if (len < 4 || !read_n(fd, rest, len - 4)) break;
          answer(fd, ++seq, head + rest);
        }
      }
    }
    close(fd);
  }
  void answer(int fd, uint16_t seq, const std::string &req) {
    const uint8_t op = uint8_t(req[0]);
    if (op == 98) {  // QueryExtension
      std::string name = req.substr(8, get16(req, 4));
      std::string b;
      bool ours = name == "QEL-NewMultibuffering";
      b += char(ours), b += char(ours ? kMajor : 0);
      b += char(ours ? kFirstEvent : 0), b += char(ours ? kFirstError : 0);
      send_all(fd, reply(seq, 0, 0, b));
    } else if (op == 20) {  // GetProperty: none
      send_all(fd, reply(seq, 0, 0, ""));
    } else if (op == 43) {  // GetInputFocus
      std::string b;
      put32(b, 0x100);
      send_all(fd, reply(seq, 0, 0, b));
    } else if (op == kMajor) {
      std::lock_guard<std::mutex> l(m_);
      ext_.push_back(req);
      const uint8_t minor = uint8_t(req[1]);
      if (minor == 0) {
        // Version 3.7, with the extra data words asked for.
        std::string b;
        b += char(3), b += char(7);
        const uint32_t extra = versionExtra_;
        send_all(fd, reply(seq, 0, extra, b) + std::string(extra * 4, '\x5A'));
      } else if (minor == 1) {
        uint32_t visual = uint32_t(uint8_t(req[4])) | uint32_t(uint8_t(req[5])) << 8 |
                          uint32_t(uint8_t(req[6])) << 16 | uint32_t(uint8_t(req[7])) << 24;
        CapReply r = caps_.count(visual) ? caps_[visual] : CapReply{0, {}};
        std::string b, extra;
        put16(b, r.count);
        for (uint32_t w : r.words) put32(extra, w);
        send_all(fd, reply(seq, 0, uint32_t(r.words.size()), b) + extra);
      }
    } else if (op == 55 || op == 60) {
      // CreateGC / FreeGC: no reply
    } else {
      ++unknown;
    }
  }

  int listen_ = -1;
  std::string display_;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::atomic<uint32_t> versionExtra_{0};
  std::mutex m_;
  std::map<uint32_t, CapReply> caps_;
  std::vector<std::string> ext_;
};

std::string bytes(std::initializer_list<int> b) {
  std::string s;
  for (int c : b) s += char(c);
  return s;
}

class NmbxWire : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_FALSE(server.display().empty()) << "no free display number";
    dpy = XOpenDisplay(server.display().c_str());
    ASSERT_NE(dpy, nullptr);
    ASSERT_EQ(qelXnmbxQueryExtension(dpy, &event, &error), 1);
    server.clear();
  }
  void TearDown() override {
    if (dpy) XCloseDisplay(dpy);
    EXPECT_EQ(server.unknown.load(), 0) << "requests the fake server does not know";
  }
  // A visual of that id (the client reads only the id).
  static Visual visual(uint32_t id) {
    Visual v{};
    v.visualid = id;
    return v;
  }
  // Checks that the connection is still in step: a version request answers.
  void expect_in_step() {
    int a = 0, b = 0;
    EXPECT_EQ(qelXnmbxGetVersion(dpy, &a, &b), 1);
    EXPECT_EQ(a, 3);
    EXPECT_EQ(b, 7);
  }
  FakeServer server;
  Display *dpy = nullptr;
  int event = 0, error = 0;
};

TEST_F(NmbxWire, QueryGivesTheServersCodes) {
  EXPECT_EQ(event, kFirstEvent);
  EXPECT_EQ(error, kFirstError);
  EXPECT_TRUE(server.requests().empty());  // the query makes no request of the extension
}

TEST_F(NmbxWire, VersionRequestAndReply) {
  int a = 0, b = 0;
  ASSERT_EQ(qelXnmbxGetVersion(dpy, &a, &b), 1);
  EXPECT_EQ(a, 3);
  EXPECT_EQ(b, 7);
  EXPECT_EQ(qelXnmbxGetVersion(dpy, nullptr, nullptr), 1);
  auto r = server.requests();
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0], bytes({kMajor, 0, 1, 0}));
  expect_in_step();
}

// A version reply with extra data (which a later server may add) must have
// that data dropped: left in the queue, libX11 would abort the process at
// the next reply.
TEST_F(NmbxWire, VersionReplyWithExtraDataKeepsTheStreamInStep) {
  server.version_extra(2);
  int a = 0, b = 0;
  ASSERT_EQ(qelXnmbxGetVersion(dpy, &a, &b), 1);
  EXPECT_EQ(a, 3);
  server.version_extra(0);
  expect_in_step();
}

TEST_F(NmbxWire, CapabilitiesRequestAndEntries) {
  server.script(0x7001, CapReply{3, {10, 3, 10, 5, 11, 0xFFFFFFFFu}});
  Visual v = visual(0x7001);
  int n = -1;
  NmbxCapability *caps = qelXnmbxGetVisualCapabilities(dpy, &v, &n);
  ASSERT_NE(caps, nullptr);
  ASSERT_EQ(n, 3);
  EXPECT_EQ(caps[0].capability, 10u);
  EXPECT_EQ(caps[0].value, 3u);
  EXPECT_EQ(caps[1].value, 5u);
  EXPECT_EQ(caps[2].capability, 11u);
  EXPECT_EQ(caps[2].value, 0xFFFFFFFFu);
  for (int i = 0; i < n; ++i) EXPECT_EQ(caps[i].reserved, 0u);
  free(caps);
  auto r = server.requests();
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0], bytes({kMajor, 1, 2, 0, 0x01, 0x70, 0, 0}));
  expect_in_step();
}

struct CountCase {
  const char *name;
  CapReply reply;
  int expected;  // entries given to the caller
};

void PrintTo(const CountCase &c, std::ostream *os) { *os << c.name; }

class NmbxCount : public NmbxWire, public ::testing::WithParamInterface<CountCase> {};

TEST_P(NmbxCount, CountIsLimitedByTheExtraData) {
  server.script(0x7002, GetParam().reply);
  Visual v = visual(0x7002);
  int n = -1;
  NmbxCapability *caps = qelXnmbxGetVisualCapabilities(dpy, &v, &n);
  ASSERT_NE(caps, nullptr);
  EXPECT_EQ(n, GetParam().expected);
  for (int i = 0; i < n; ++i) EXPECT_EQ(caps[i].capability, uint32_t(100 + i));
  free(caps);
  expect_in_step();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NmbxCount,
    ::testing::Values(CountCase{"Exact", {2, {100, 1, 101, 2}}, 2},
                      CountCase{"CountBeyondTheData", {5, {100, 1, 101, 2}}, 2},
                      CountCase{"OddWordCount", {3, {100, 1, 101, 2, 102}}, 2},
                      CountCase{"DataBeyondTheCount", {1, {100, 1, 101, 2, 102, 3}}, 1},
                      CountCase{"HugeCountNoData", {0xFFFF, {}}, 0},
                      CountCase{"Empty", {0, {}}, 0}),
    [](const ::testing::TestParamInfo<CountCase> &i) { return std::string(i.param.name); });

TEST_F(NmbxWire, EnableAndReleasePassTheirValuesUnchanged) {
  qelXnmbxEnableCapability(dpy, 0x11223344u, 0xAABBCCDDu);
  qelXnmbxReleaseCapability(dpy, 0u, 0xFFFFFFFFu);
  XSync(dpy, False);
  auto r = server.requests();
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0], bytes({kMajor, 2, 3, 0, 0x44, 0x33, 0x22, 0x11, 0xDD, 0xCC, 0xBB, 0xAA}));
  EXPECT_EQ(r[1], bytes({kMajor, 3, 3, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}));
  expect_in_step();
}

TEST_F(NmbxWire, FilterAsksEachVisualOverTheWire) {
  // A: entry 4; B: entries 3 and 5 of the same capability.
  server.script(kVisualA, CapReply{1, {10, 4}});
  server.script(kVisualB, CapReply{2, {10, 3, 10, 5}});
  NmbxCriterion atLeast4{10, 4, 3};
  XVisualInfo templ{};
  templ.screen = 0;
  int n = -1;
  XVisualInfo *kept = qelXnmbxGetExtendedVisualInfo(dpy, VisualScreenMask, &templ, &n, 1, &atLeast4);
  ASSERT_NE(kept, nullptr);
  ASSERT_EQ(n, 1);
  EXPECT_EQ(kept[0].visualid, kVisualA);
  XFree(kept);
  NmbxCriterion atLeast3{10, 3, 3};
  XVisualInfo got{};
  server.clear();
  ASSERT_EQ(qelXnmbxMatchExtendedVisualInfo(dpy, 0, 24, TrueColor, 1, &atLeast3, &got), 1);
  EXPECT_EQ(got.visualid, kVisualA);  // the first in the server's order
  auto r = server.requests();
  ASSERT_EQ(r.size(), 2u);  // one capabilities request per visual
  EXPECT_EQ(r[0], bytes({kMajor, 1, 2, 0, 0x21, 0, 0, 0}));
  EXPECT_EQ(r[1], bytes({kMajor, 1, 2, 0, 0x22, 0, 0, 0}));
}

}  // namespace
