// The MPEG-1 decompressors of the compression library driven through their
// request and load protocol: bare elementary streams made by ffmpeg,
// positioning, the end of the data, bad headers and random bytes.
#include "platform/compression/compression.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace {

std::vector<unsigned char> make(const std::string &args, const std::string &ext) {
  char tmpl[] = "/tmp/cl-mpeg1-XXXXXX";
  if (!mkdtemp(tmpl))
    return {};
  const std::string dir = tmpl, path = dir + "/s." + ext;
  std::vector<unsigned char> bytes;
  if (std::system(("ffmpeg -nostdin -v error -y " + args + " " + path).c_str()) == 0) {
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::system(("rm -rf " + dir).c_str());
  return bytes;
}

const std::vector<unsigned char> &video_es() {
  static const auto b = make("-f lavfi -i testsrc2=size=64x48:rate=25:duration=0.4 -c:v mpeg1video -f mpeg1video", "m1v");
  return b;
}
const std::vector<unsigned char> &audio_es() {
  static const auto b = make("-f lavfi -i sine=frequency=440:sample_rate=22050:duration=0.5 -c:a mp2 -ac 2 -f mp2", "mp2");
  return b;
}

// A decompressor over bytes, fed the way the movie library feeds it.
struct Driver {
  CLhandle h = nullptr;
  void *ring = nullptr;
  const std::vector<unsigned char> &bytes;
  int calls = 0;
  Driver(int scheme, const std::vector<unsigned char> &b, int width = 0, int height = 0) : bytes(b) {
    EXPECT_EQ(clOpenDecompressor(scheme, &h), 0);
    if (width) {
      int pairs[4] = {CL_IMAGE_WIDTH, width, CL_IMAGE_HEIGHT, height};
      EXPECT_EQ(clSetParams(h, pairs, 4), 0);
    }
    std::vector<unsigned char> head(bytes.begin(), bytes.begin() + std::min<size_t>(bytes.size(), 16384));
    header_rc = clReadHeader(h, static_cast<int>(head.size()), head.data());
    EXPECT_EQ(clCreateBuf(h, CL_DATA, 1, clGetParam(h, CL_COMPRESSED_BUFFER_SIZE), &ring), 0);
  }
  ~Driver() { clCloseDecompressor(h); }
  int header_rc = 0;
  // One feeding round per call until done or end; -1 when a call fails.
  int run(void *destination, int count, int *done, int *end) {
    do {
      int q[10] = {CL_MPEG1_WANT_OFFSET, 0, CL_MPEG1_WANT_LENGTH, 0, CL_MPEG1_WANT_FIRST, 0,
                   CL_MPEG1_WANT_SECOND, 0, CL_MPEG1_WANT_ROOM, 0};
      if (clGetParams(h, q, 10) < 0)
        return -1;
      const int offset = q[1];
      int length = q[3];
      if (static_cast<long>(offset) + length > static_cast<long>(bytes.size()))
        length = static_cast<int>(bytes.size()) - offset;
      auto *r = static_cast<unsigned char *>(ring);
      if (length > 0) {
        const int first = std::min(length, q[9]);
        std::memcpy(r + q[5], bytes.data() + offset, static_cast<size_t>(first));
        std::memcpy(r + q[7], bytes.data() + offset + first, static_cast<size_t>(length - first));
      }
      clUpdateHead(clQueryBufferHdl(h, CL_DATA, nullptr), length);
      clSetParam(h, CL_MPEG1_LOADED, length);
      if (clDecompress(h, count, 0, nullptr, destination) < 0)
        return -1;
      ++calls;
      *done = clGetParam(h, CL_MPEG1_DONE);
      *end = clGetParam(h, CL_MPEG1_END);
    } while (*done == 0 && *end == 0);
    return 0;
  }
};

TEST(Mpeg1Schemes, NamesAndDecodeOnly) {
  EXPECT_EQ(clQuerySchemeFromName(CL_VIDEO, "MPEG1Video"), CL_SCHEME_MPEG1_VIDEO);
  EXPECT_EQ(clQuerySchemeFromName(CL_AUDIO, "MPEG1Audio"), CL_SCHEME_MPEG1_AUDIO);
  EXPECT_EQ(clQuerySchemeFromName(CL_VIDEO, "MPEG1Audio"), -1);
  EXPECT_EQ(clQuerySchemeFromName(CL_AUDIO, "MPEG1Video"), -1);
  CLhandle h = nullptr;
  EXPECT_LT(clOpenCompressor(CL_SCHEME_MPEG1_VIDEO, &h), 0);
  EXPECT_LT(clOpenCompressor(CL_SCHEME_MPEG1_AUDIO, &h), 0);
  EXPECT_GT(clQueryMaxHeaderSize(CL_SCHEME_MPEG1_VIDEO), 0);
  EXPECT_GT(clQueryMaxHeaderSize(CL_SCHEME_MPEG1_AUDIO), 0);
}

TEST(Mpeg1Schemes, VideoElementaryStreamCountsAndPositions) {
  if (video_es().empty())
    GTEST_SKIP() << "ffmpeg missing";
  Driver d(CL_SCHEME_MPEG1_VIDEO, video_es(), 64, 48);
  ASSERT_EQ(d.header_rc, 0);
  std::vector<unsigned char> pic(64 * 48 * 4, 0xEE), again(64 * 48 * 4, 0x11);
  int done = 0, end = 0;
  clSetParam(d.h, CL_MPEG1_SKIP, 3);
  clSetParam(d.h, CL_MPEG1_FRAME, 4);
  ASSERT_EQ(d.run(pic.data(), 1, &done, &end), 0);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(clGetParam(d.h, CL_MPEG1_LAST), 4);
  // Each pixel's unused byte is 0.
  for (size_t i = 0; i < pic.size(); i += 4)
    ASSERT_EQ(pic[i], 0);
  // Backwards: the same picture again.
  clSetParam(d.h, CL_MPEG1_FRAME, 1);
  ASSERT_EQ(d.run(again.data(), 1, &done, &end), 0);
  clSetParam(d.h, CL_MPEG1_FRAME, 4);
  ASSERT_EQ(d.run(again.data(), 1, &done, &end), 0);
  EXPECT_EQ(pic, again);
  // Counting at level 0: frames 0 to 9 exist, 10 does not.
  clSetParam(d.h, CL_MPEG1_SKIP, 0);
  int f = 0;
  for (;; ++f) {
    clSetParam(d.h, CL_MPEG1_FRAME, f);
    ASSERT_EQ(d.run(nullptr, 1, &done, &end), 0);
    if (end)
      break;
  }
  EXPECT_EQ(f, 10);
}

TEST(Mpeg1Schemes, VideoOfAnotherSizeFails) {
  if (video_es().empty())
    GTEST_SKIP() << "ffmpeg missing";
  Driver d(CL_SCHEME_MPEG1_VIDEO, video_es(), 32, 24);
  std::vector<unsigned char> pic(32 * 24 * 4);
  int done = 0, end = 0;
  clSetParam(d.h, CL_MPEG1_SKIP, 3);
  clSetParam(d.h, CL_MPEG1_FRAME, 0);
  EXPECT_EQ(d.run(pic.data(), 1, &done, &end), -1);
}

TEST(Mpeg1Schemes, AudioElementaryStreamRanges) {
  if (audio_es().empty())
    GTEST_SKIP() << "ffmpeg missing";
  Driver d(CL_SCHEME_MPEG1_AUDIO, audio_es());
  ASSERT_EQ(d.header_rc, 0);
  EXPECT_EQ(clGetParam(d.h, CL_AUDIO_CHANNELS), 2);
  std::vector<int16_t> all(2 * 8000), part(2 * 1000);
  int done = 0, end = 0;
  clSetParam(d.h, CL_MPEG1_SKIP, 1);
  int pairs[4] = {CL_MPEG1_FRAME, 0, CL_MPEG1_NEXT, 8000};
  clSetParams(d.h, pairs, 4);
  ASSERT_EQ(d.run(all.data(), 8000, &done, &end), 0);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(clGetParam(d.h, CL_MPEG1_LAST), 7999);
  int p2[4] = {CL_MPEG1_FRAME, 3000, CL_MPEG1_NEXT, 1000};
  clSetParams(d.h, p2, 4);
  ASSERT_EQ(d.run(part.data(), 1000, &done, &end), 0);
  EXPECT_TRUE(std::equal(part.begin(), part.end(), all.begin() + 6000));
  // A range past the end: the end, with the last frame of the stream.
  int p3[4] = {CL_MPEG1_FRAME, 100000, CL_MPEG1_NEXT, 1152};
  clSetParams(d.h, p3, 4);
  ASSERT_EQ(d.run(nullptr, 1152, &done, &end), 0);
  EXPECT_EQ(end, 1);
  const int frames = clGetParam(d.h, CL_MPEG1_LAST) + 1;
  EXPECT_EQ(frames % 1152, 0);
  EXPECT_GE(frames, 11025);
}

TEST(Mpeg1Schemes, RingLoadsPastItsRoomFail) {
  CLhandle h = nullptr;
  ASSERT_EQ(clOpenDecompressor(CL_SCHEME_MPEG1_AUDIO, &h), 0);
  void *ring = nullptr;
  ASSERT_EQ(clCreateBuf(h, CL_DATA, 1, 1000, &ring), 0);
  ASSERT_NE(ring, nullptr);
  EXPECT_EQ(clUpdateHead(clQueryBufferHdl(h, CL_DATA, nullptr), 600), 0);
  EXPECT_LT(clUpdateHead(clQueryBufferHdl(h, CL_DATA, nullptr), 600), 0);
  EXPECT_EQ(clUpdateHead(clQueryBufferHdl(h, CL_DATA, nullptr), 0), 0);
  clCloseDecompressor(h);
}

// Without a header every decompression fails; random bytes end in bounded
// rounds.
class Mpeg1Garbage : public ::testing::TestWithParam<int> {};

TEST_P(Mpeg1Garbage, FailsOrEndsInBoundedRounds) {
  std::mt19937 rng(static_cast<unsigned>(GetParam()));
  std::vector<unsigned char> bytes(200000);
  for (auto &b : bytes)
    b = static_cast<unsigned char>(rng());
  if (GetParam() == 2) {  // a pack start, then noise
    const unsigned char pack[4] = {0, 0, 1, 0xBA};
    std::memcpy(bytes.data(), pack, 4);
  }
  for (int scheme : {CL_SCHEME_MPEG1_VIDEO, CL_SCHEME_MPEG1_AUDIO}) {
    Driver d(scheme, bytes, 64, 48);
    std::vector<unsigned char> out(64 * 48 * 4 + 2 * 2 * 1152);
    int done = 0, end = 0;
    clSetParam(d.h, CL_MPEG1_SKIP, 3);
    int pairs[4] = {CL_MPEG1_FRAME, 5, CL_MPEG1_NEXT, scheme == CL_SCHEME_MPEG1_AUDIO ? 1152 : 1};
    clSetParams(d.h, pairs, scheme == CL_SCHEME_MPEG1_AUDIO ? 4 : 2);
    const int rc = d.run(out.data(), 1152, &done, &end);
    if (d.header_rc < 0) {
      EXPECT_EQ(rc, -1);
    }
    EXPECT_LE(d.calls, 10);
  }
}

INSTANTIATE_TEST_SUITE_P(Seeds, Mpeg1Garbage, ::testing::Values(1, 2, 3));

}  // namespace
