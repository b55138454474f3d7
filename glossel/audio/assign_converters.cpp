// Choosing a port's converters: _ALassignfuncs.
#include "glossel/audio/port_record.hpp"

namespace {

enum Type { T8, T16, T24, TF, TD, kTypes };
enum Layout { Mono, Stereo, FourTo2, FourTo4, kLayouts };

struct Pair {
  ALrunfunc run;
  ALwrapfunc wrap;
};

// [direction][layout][type]: input ports read, output ports write.
const Pair kMembers[2][kLayouts][kTypes] = {
    {
        {{_ALReadMonoFromStereo_8t, _ALReadMonoFromStereo_8w},
         {_ALReadMonoFromStereo_16t, _ALReadMonoFromStereo_16w},
         {_ALReadMonoFromStereo_24t, _ALReadMonoFromStereo_24w},
         {_ALReadMonoFromStereo_ft, _ALReadMonoFromStereo_fw},
         {_ALReadMonoFromStereo_dt, _ALReadMonoFromStereo_dw}},
        {{_ALReadStereoFromStereo_8, nullptr},
         {_ALReadStereoFromStereo_16, nullptr},
         {_ALReadStereoFromStereo_24, nullptr},
         {_ALReadStereoFromStereo_f, nullptr},
         {_ALReadStereoFromStereo_d, nullptr}},
        {{_ALRead4ChanFromStereo_8t, _ALRead4ChanFromStereo_8w},
         {_ALRead4ChanFromStereo_16t, _ALRead4ChanFromStereo_16w},
         {_ALRead4ChanFromStereo_24t, _ALRead4ChanFromStereo_24w},
         {_ALRead4ChanFromStereo_ft, _ALRead4ChanFromStereo_fw},
         {_ALRead4ChanFromStereo_dt, _ALRead4ChanFromStereo_dw}},
        {{_ALRead4ChanFrom4Chan_8t, _ALRead4ChanFrom4Chan_8w},
         {_ALRead4ChanFrom4Chan_16t, _ALRead4ChanFrom4Chan_16w},
         {_ALRead4ChanFrom4Chan_24t, _ALRead4ChanFrom4Chan_24w},
         {_ALRead4ChanFrom4Chan_ft, _ALRead4ChanFrom4Chan_fw},
         {_ALRead4ChanFrom4Chan_dt, _ALRead4ChanFrom4Chan_dw}},
    },
    {
        {{_ALWriteMonoToStereo_8t, _ALWriteMonoToStereo_8w},
         {_ALWriteMonoToStereo_16t, _ALWriteMonoToStereo_16w},
         {_ALWriteMonoToStereo_24t, _ALWriteMonoToStereo_24w},
         {_ALWriteMonoToStereo_ft, _ALWriteMonoToStereo_fw},
         {_ALWriteMonoToStereo_dt, _ALWriteMonoToStereo_dw}},
        {{_ALWriteStereoToStereo_8t, nullptr},
         {_ALWriteStereoToStereo_16t, nullptr},
         {_ALWriteStereoToStereo_24t, nullptr},
         {_ALWriteStereoToStereo_f, nullptr},
         {_ALWriteStereoToStereo_d, nullptr}},
        {{_ALWrite4ChanTo2Chan_8t, _ALWrite4ChanTo2Chan_8w},
         {_ALWrite4ChanTo2Chan_16t, _ALWrite4ChanTo2Chan_16w},
         {_ALWrite4ChanTo2Chan_24t, _ALWrite4ChanTo2Chan_24w},
         {_ALWrite4ChanTo2Chan_ft, _ALWrite4ChanTo2Chan_fw},
         {_ALWrite4ChanTo2Chan_dt, _ALWrite4ChanTo2Chan_dw}},
        {{_ALWrite4ChanTo4Chan_8t, _ALWrite4ChanTo4Chan_8w},
         {_ALWrite4ChanTo4Chan_16t, _ALWrite4ChanTo4Chan_16w},
         {_ALWrite4ChanTo4Chan_24t, _ALWrite4ChanTo4Chan_24w},
         {_ALWrite4ChanTo4Chan_ft, _ALWrite4ChanTo4Chan_fw},
         {_ALWrite4ChanTo4Chan_dt, _ALWrite4ChanTo4Chan_dw}},
    },
};

}  // namespace

extern "C" void _ALassignfuncs(ALportHandle port) {
  if (!port)
    return;
  const ALconfigRecord &c = port->config;

  int type = -1;
  if (c.sampfmt == 32) {
    port->samplebytes = 4;
    type = TF;
  } else if (c.sampfmt == 64) {
    port->samplebytes = 8;
    type = TD;
  } else if (c.width == 1 || c.width == 2 || c.width == 4) {
    port->samplebytes = c.width;
    type = c.width == 1 ? T8 : c.width == 2 ? T16 : T24;
  }

  switch (c.channels) {
    case 1: port->userchanshift = 0; break;
    case 2: port->userchanshift = 1; break;
    case 4: port->userchanshift = 2; break;
  }
  if (port->devchannels == 2)
    port->devchanshift = 1;
  else if (port->devchannels == 4)
    port->devchanshift = 2;

  int layout = -1;
  if (c.channels == 1)
    layout = Mono;
  else if (c.channels == 2)
    layout = Stereo;
  else if (c.channels == 4 && port->devchannels == 2)
    layout = FourTo2;
  else if (c.channels == 4 && port->devchannels == 4)
    layout = FourTo4;

  if (type < 0 || layout < 0 || (port->direction != 0 && port->direction != 1))
    return;
  const Pair &m = kMembers[port->direction][layout][type];
  port->runfunc = m.run;
  if (m.wrap)
    port->wrapfunc = m.wrap;
}
