// The 35 read converters, ring words to user samples: _ALReadMonoFromStereo_*,
// _ALReadStereoFromStereo_*, _ALRead4ChanFromStereo_*, _ALRead4ChanFrom4Chan_*.
#include "glossel/audio/audio.h"
#include "glossel/audio/convert_kernels.hpp"

using namespace glossel_audio;

extern "C" {

void _ALReadMonoFromStereo_8t(void *samples, int *ring, int n, double floatmax) {
  read_mono_from_stereo_run<I8>(samples, ring, n, floatmax);
}
void _ALReadMonoFromStereo_8w(void *samples, int *ring, int toend, int *ringstart, double floatmax) {
  read_mono_from_stereo_wrap<I8>(samples, ring, toend, ringstart, floatmax);
}
void _ALReadMonoFromStereo_16t(void *samples, int *ring, int n, double floatmax) {
  read_mono_from_stereo_run<I16>(samples, ring, n, floatmax);
}
void _ALReadMonoFromStereo_16w(void *samples, int *ring, int toend, int *ringstart, double floatmax) {
  read_mono_from_stereo_wrap<I16>(samples, ring, toend, ringstart, floatmax);
}
void _ALReadMonoFromStereo_24t(void *samples, int *ring, int n, double floatmax) {
  read_mono_from_stereo_run<I24>(samples, ring, n, floatmax);
}
void _ALReadMonoFromStereo_24w(void *samples, int *ring, int toend, int *ringstart, double floatmax) {
  read_mono_from_stereo_wrap<I24>(samples, ring, toend, ringstart, floatmax);
}
void _ALReadMonoFromStereo_ft(void *samples, int *ring, int n, double floatmax) {
  read_mono_from_stereo_run<Fl>(samples, ring, n, floatmax);
}
void _ALReadMonoFromStereo_fw(void *samples, int *ring, int toend, int *ringstart, double floatmax) {
  read_mono_from_stereo_wrap<Fl>(samples, ring, toend, ringstart, floatmax);
}
void _ALReadMonoFromStereo_dt(void *samples, int *ring, int n, double floatmax) {
  read_mono_from_stereo_run<Db>(samples, ring, n, floatmax);
}
void _ALReadMonoFromStereo_dw(void *samples, int *ring, int toend, int *ringstart, double floatmax) {
  read_mono_from_stereo_wrap<Db>(samples, ring, toend, ringstart, floatmax);
}

void _ALReadStereoFromStereo_8(void *samples, int *ring, int n, double floatmax) {
  read_stereo_from_stereo_run<I8>(samples, ring, n, floatmax);
}
void _ALReadStereoFromStereo_16(void *samples, int *ring, int n, double floatmax) {
  read_stereo_from_stereo_run<I16>(samples, ring, n, floatmax);
}
void _ALReadStereoFromStereo_24(void *samples, int *ring, int n, double floatmax) {
  read_stereo_from_stereo_run<I24>(samples, ring, n, floatmax);
}
void _ALReadStereoFromStereo_f(void *samples, int *ring, int n, double floatmax) {
  read_stereo_from_stereo_run<Fl>(samples, ring, n, floatmax);
}
void _ALReadStereoFromStereo_d(void *samples, int *ring, int n, double floatmax) {
  read_stereo_from_stereo_run<Db>(samples, ring, n, floatmax);
}

void _ALRead4ChanFromStereo_8t(void *samples, int *ring, int n, double floatmax) {
  read_4_from_2_run<I8>(samples, ring, n, floatmax);
}
void _ALRead4ChanFromStereo_8w(void *samples, int *ring, int toend, int *ringstart, double floatmax) {
  read_4_from_2_wrap<I8>(samples, ring, toend, ringstart, floatmax);
}
void _ALRead4ChanFromStereo_16t(void *samples, int *ring, int n, double floatmax) {
  read_4_from_2_run<I16>(samples, ring, n, floatmax);
}
void _ALRead4ChanFromStereo_16w(void *samples, int *ring, int toend, int *ringstart, double floatmax) {
  read_4_from_2_wrap<I16>(samples, ring, toend, ringstart, floatmax);
}
void _ALRead4ChanFromStereo_24t(void *samples, int *ring, int n, double floatmax) {
  read_4_from_2_run<I24>(samples, ring, n, floatmax);
}
void _ALRead4ChanFromStereo_24w(void *samples, int *ring, int toend, int *ringstart, double floatmax) {
  read_4_from_2_wrap<I24>(samples, ring, toend, ringstart, floatmax);
}
void _ALRead4ChanFromStereo_ft(void *samples, int *ring, int n, double floatmax) {
  read_4_from_2_run<Fl>(samples, ring, n, floatmax);
}
void _ALRead4ChanFromStereo_fw(void *samples, int *ring, int toend, int *ringstart, double floatmax) {
  read_4_from_2_wrap<Fl>(samples, ring, toend, ringstart, floatmax);
}
void _ALRead4ChanFromStereo_dt(void *samples, int *ring, int n, double floatmax) {
  read_4_from_2_run<Db>(samples, ring, n, floatmax);
}
void _ALRead4ChanFromStereo_dw(void *samples, int *ring, int toend, int *ringstart, double floatmax) {
  read_4_from_2_wrap<Db>(samples, ring, toend, ringstart, floatmax);
}

void _ALRead4ChanFrom4Chan_8t(void *samples, int *ring, int n, double floatmax) {
  read_4_from_4_run<I8>(samples, ring, n, floatmax);
}
void _ALRead4ChanFrom4Chan_8w(void *samples, int *ring, int toend, int *ringstart, double floatmax) {
  read_4_from_4_wrap<I8>(samples, ring, toend, ringstart, floatmax);
}
void _ALRead4ChanFrom4Chan_16t(void *samples, int *ring, int n, double floatmax) {
  read_4_from_4_run<I16>(samples, ring, n, floatmax);
}
void _ALRead4ChanFrom4Chan_16w(void *samples, int *ring, int toend, int *ringstart, double floatmax) {
  read_4_from_4_wrap<I16>(samples, ring, toend, ringstart, floatmax);
}
void _ALRead4ChanFrom4Chan_24t(void *samples, int *ring, int n, double floatmax) {
  read_4_from_4_run<I24>(samples, ring, n, floatmax);
}
void _ALRead4ChanFrom4Chan_24w(void *samples, int *ring, int toend, int *ringstart, double floatmax) {
  read_4_from_4_wrap<I24>(samples, ring, toend, ringstart, floatmax);
}
void _ALRead4ChanFrom4Chan_ft(void *samples, int *ring, int n, double floatmax) {
  read_4_from_4_run<Fl>(samples, ring, n, floatmax);
}
void _ALRead4ChanFrom4Chan_fw(void *samples, int *ring, int toend, int *ringstart, double floatmax) {
  read_4_from_4_wrap<Fl>(samples, ring, toend, ringstart, floatmax);
}
void _ALRead4ChanFrom4Chan_dt(void *samples, int *ring, int n, double floatmax) {
  read_4_from_4_run<Db>(samples, ring, n, floatmax);
}
void _ALRead4ChanFrom4Chan_dw(void *samples, int *ring, int toend, int *ringstart, double floatmax) {
  read_4_from_4_wrap<Db>(samples, ring, toend, ringstart, floatmax);
}

}  // extern "C"
