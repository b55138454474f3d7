// _ALassignfuncs: the converters, sample size and shifts of a port.
#include "glossel/audio/port_record.hpp"

#include <gtest/gtest.h>

#include <cstring>

namespace {

struct AssignCase {
  const char *what;
  int direction, sampfmt, width, channels, devchannels;
  ALrunfunc run;
  ALwrapfunc wrap;
  int samplebytes, userchanshift, devchanshift;
};

class Assign : public ::testing::TestWithParam<AssignCase> {};

TEST_P(Assign, Chooses) {
  const AssignCase &a = GetParam();
  ALportRecord port;
  std::memset(&port, 0, sizeof port);
  port.direction = a.direction;
  port.config = _ALdefault_config;
  port.config.sampfmt = a.sampfmt;
  port.config.width = a.width;
  port.config.channels = a.channels;
  port.devchannels = a.devchannels;
  _ALassignfuncs(&port);
  EXPECT_EQ(port.runfunc, a.run);
  EXPECT_EQ(port.wrapfunc, a.wrap);
  EXPECT_EQ(port.samplebytes, a.samplebytes);
  EXPECT_EQ(port.userchanshift, a.userchanshift);
  EXPECT_EQ(port.devchanshift, a.devchanshift);
}

INSTANTIATE_TEST_SUITE_P(
    Ports, Assign,
    ::testing::Values(
        AssignCase{"WriteMono8", 1, 1, 1, 1, 2, _ALWriteMonoToStereo_8t, _ALWriteMonoToStereo_8w, 1, 0, 1},
        AssignCase{"WriteStereo16", 1, 1, 2, 2, 2, _ALWriteStereoToStereo_16t, nullptr, 2, 1, 1},
        AssignCase{"WriteStereoFloat", 1, 32, 2, 2, 2, _ALWriteStereoToStereo_f, nullptr, 4, 1, 1},
        AssignCase{"WriteFourOnTwo24", 1, 1, 4, 4, 2, _ALWrite4ChanTo2Chan_24t, _ALWrite4ChanTo2Chan_24w, 4, 2, 1},
        AssignCase{"WriteFourOnFourDouble", 1, 64, 1, 4, 4, _ALWrite4ChanTo4Chan_dt, _ALWrite4ChanTo4Chan_dw, 8, 2, 2},
        AssignCase{"ReadMonoFloat", 0, 32, 2, 1, 2, _ALReadMonoFromStereo_ft, _ALReadMonoFromStereo_fw, 4, 0, 1},
        AssignCase{"ReadStereo8", 0, 1, 1, 2, 2, _ALReadStereoFromStereo_8, nullptr, 1, 1, 1},
        AssignCase{"ReadFourFromTwo16", 0, 1, 2, 4, 2, _ALRead4ChanFromStereo_16t, _ALRead4ChanFromStereo_16w, 2, 2, 1},
        AssignCase{"ReadFourFromFour24", 0, 1, 4, 4, 4, _ALRead4ChanFrom4Chan_24t, _ALRead4ChanFrom4Chan_24w, 4, 2, 2},
        // Without converters: integer format of width 32 or 64, three channels.
        AssignCase{"IntegerWidth32", 1, 1, 32, 2, 2, nullptr, nullptr, 0, 1, 1},
        AssignCase{"IntegerWidth64", 1, 1, 64, 1, 2, nullptr, nullptr, 0, 0, 1},
        AssignCase{"ThreeChannels", 1, 1, 2, 3, 2, nullptr, nullptr, 2, 0, 1}),
    [](const ::testing::TestParamInfo<AssignCase> &i) { return std::string(i.param.what); });

}  // namespace
