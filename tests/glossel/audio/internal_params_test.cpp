// Device parameters through the emulated master node: the records the
// device receives, the conversions on the way back, and the failures.
#include "glossel/audio/audio.h"
#include "platform/arena/oserror.hpp"
#include "platform/audio-device/emulator.hpp"

#include <gtest/gtest.h>

#include <dirent.h>

#include <cstdarg>
#include <string>
#include <vector>

namespace emu = platform_audio_device;

namespace {

int g_code = -1;
std::string g_entry, g_text;
int g_value = 0;

void recording_handler(int code, const char *format, ...) {
  va_list args;
  va_start(args, format);
  g_code = code;
  g_entry = va_arg(args, const char *);
  if (code == 4 || code == 5)
    g_text = va_arg(args, const char *);
  else
    g_value = va_arg(args, int);
  va_end(args);
}

int open_descriptors() {
  int n = 0;
  if (DIR *d = opendir("/proc/self/fd")) {
    while (dirent *e = readdir(d))
      n += e->d_name[0] != '.';
    closedir(d);
  }
  return n;
}

class Params : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = ALseterrorhandler(recording_handler);
    emu::reset();
    g_code = -1;
    fds_ = open_descriptors();
  }
  void TearDown() override {
    EXPECT_EQ(emu::open_nodes(), 0) << "every call closes the master";
    EXPECT_EQ(open_descriptors(), fds_);
    ALseterrorhandler(previous_);
  }
  // The record of the only parameter request seen.
  std::vector<int> sent(unsigned long request) {
    std::vector<emu::Request> r = emu::requests();
    EXPECT_EQ(r.size(), 1u);
    if (r.empty())
      return {};
    EXPECT_EQ(r[0].request, request);
    return r[0].words;
  }
  ALerrorHandlerFunc previous_ = nullptr;
  int fds_ = 0;
};

using Words = std::vector<int>;

TEST_F(Params, LengthZeroSendsAOneWordRecord) {
  int buf[2] = {0, 0};
  ASSERT_EQ(ALgetparams(1, buf, 0), 0);
  EXPECT_EQ(sent(5), Words{1});
  emu::reset();
  ASSERT_EQ(ALsetparams(1, buf, 0), 0);
  EXPECT_EQ(sent(4), Words{1});
}

struct SetCase {
  const char *what;
  Words buffer;
  Words record;
};

class SetParams : public Params, public ::testing::WithParamInterface<SetCase> {};

TEST_P(SetParams, SendsTheConvertedPairs) {
  Words buf = GetParam().buffer;
  const Words before = buf;
  ASSERT_EQ(ALsetparams(1, buf.data(), static_cast<int>(buf.size())), 0);
  EXPECT_EQ(sent(4), GetParam().record);
  EXPECT_EQ(buf, before) << "the buffer is not changed";
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, SetParams,
    ::testing::Values(SetCase{"RateAndFlagZeroSendNothing", {3, 0, 10, 0}, {1}},
                      SetCase{"InputFlagSendsCode12", {10, 1}, {3, 3, 12}},
                      SetCase{"OutputFlagSendsCode12", {11, 5}, {3, 4, 12}},
                      SetCase{"OutputRateMinus1IsCode1", {4, -1}, {3, 4, 1}},
                      SetCase{"InputRateMinus1SendsNothing", {3, -1}, {1}},
                      SetCase{"RateValuesStandForCodes", {3, -2, 4, -7, 3, -8}, {5, 3, 12, 4, 14}},
                      SetCase{"HertzBecomeCodes", {3, 44100, 4, 11025}, {5, 3, 4, 4, 52}},
                      SetCase{"GainsBecomeAttenuation", {13, 300, 14, -5, 13, 1}, {7, 13, 0, 14, 8388607, 13, 254 * 32767}},
                      SetCase{"OtherParametersPassUnchanged", {20, 48000, 7, -3}, {5, 20, 48000, 7, -3}}),
    [](const ::testing::TestParamInfo<SetCase> &i) { return std::string(i.param.what); });

TEST_F(Params, FortyPairsSendAndFillThe31First) {
  emu::set_parameter(7, 55);
  Words buf;
  for (int i = 0; i < 40; ++i) {
    buf.push_back(7);
    buf.push_back(-1000 - i);
  }
  ASSERT_EQ(ALgetparams(1, buf.data(), 80), 0);
  Words record = sent(5);
  EXPECT_EQ(record.size(), 63u);
  EXPECT_EQ(record[0], 63);
  for (int i = 0; i < 40; ++i)
    EXPECT_EQ(buf[2 * i + 1], i < 31 ? 55 : -1000 - i) << "pair " << i;

  emu::reset();
  ASSERT_EQ(ALsetparams(1, buf.data(), 80), 0);
  EXPECT_EQ(sent(4).size(), 63u);
}

TEST_F(Params, ReadingConvertsCodesAndWords) {
  emu::set_parameter(3, 12);
  emu::set_parameter(4, 52);
  emu::set_parameter(13, 32767);
  emu::set_parameter(20, 0);
  emu::set_parameter(9, 77);
  Words buf = {10, 0, 3, 0, 4, 0, 11, 9, 13, 0, 20, 0, 9, 0};
  ASSERT_EQ(ALgetparams(1, buf.data(), static_cast<int>(buf.size())), 0);
  EXPECT_EQ(buf, (Words{10, 1, 3, -2, 4, 11025, 11, 0, 13, 254, 20, 48000, 9, 77}));
  EXPECT_EQ(sent(5), (Words{15, 3, 0, 3, 0, 4, 0, 4, 9, 13, 0, 20, 0, 9, 0}));
}

TEST_F(Params, DefaultsAreTheDevicesOwn) {
  EXPECT_EQ(ALgetdefault(1, ALparamOutputRate), 0) << "a code, not 48000";
  EXPECT_EQ(ALgetdefault(1, 40), -1);
  EXPECT_EQ(oserror(), 18);
  EXPECT_EQ(g_value, 40);
  emu::fail_next(17, EIO);
  EXPECT_EQ(ALgetdefault(1, 3), -1);
  EXPECT_EQ(oserror(), 9);
}

struct ArgCase {
  int device;
  bool null_buffer;
  int length;
  int code;
  int value;
};

class BadArguments : public Params, public ::testing::WithParamInterface<ArgCase> {};

TEST_P(BadArguments, AreRefusedBeforeTheDevice) {
  const ArgCase &a = GetParam();
  int buf[4] = {};
  for (auto call : {ALgetparams, ALsetparams}) {
    g_code = -1;
    EXPECT_EQ(call(a.device, a.null_buffer ? nullptr : buf, a.length), -1);
    EXPECT_EQ(oserror(), a.code);
    EXPECT_EQ(g_code, a.code);
    EXPECT_EQ(g_value, a.value);
  }
  EXPECT_TRUE(emu::requests().empty());
}

INSTANTIATE_TEST_SUITE_P(Checks, BadArguments,
                         ::testing::Values(ArgCase{2, false, 2, 3, 2}, ArgCase{1, true, 2, 14, 0},
                                           ArgCase{1, false, -2, 15, -2}, ArgCase{1, false, 3, 16, 3}));

TEST_F(Params, MissingMasterGivesCode4WithItsPath) {
  const char *saved = _ALvrdx0master;
  _ALvrdx0master = "/nonexistent/vrdx0master";
  int buf[2] = {3, 0};
  EXPECT_EQ(ALgetparams(1, buf, 2), -1);
  EXPECT_EQ(oserror(), 4);
  EXPECT_EQ(g_entry, "ALgetparams");
  EXPECT_EQ(g_text, "/nonexistent/vrdx0master");
  EXPECT_EQ(ALsetparams(1, buf, 2), -1);
  EXPECT_EQ(ALgetdefault(1, 3), -1);
  EXPECT_EQ(oserror(), 4);
  _ALvrdx0master = saved;
}

TEST_F(Params, AFailedRequestGivesCode9AndLeavesTheBuffer) {
  emu::set_parameter(7, 55);
  emu::fail_next(5, EIO);
  Words buf = {7, 1};
  EXPECT_EQ(ALgetparams(1, buf.data(), 2), -1);
  EXPECT_EQ(oserror(), 9);
  EXPECT_EQ(g_entry, "ALgetparams");
  EXPECT_EQ(buf, (Words{7, 1}));
  emu::fail_next(4, EIO);
  EXPECT_EQ(ALsetparams(1, buf.data(), 2), -1);
  EXPECT_EQ(oserror(), 9);
  EXPECT_EQ(g_entry, "ALsetparams");
  EXPECT_EQ(emu::parameter(7), 55);
}

}  // namespace
