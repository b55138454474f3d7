// The 35 write converters, user samples to ring words: _ALWriteMonoToStereo_*,
// _ALWriteStereoToStereo_*, _ALWrite4ChanTo2Chan_*, _ALWrite4ChanTo4Chan_*.
#include "glossel/audio/audio.h"
#include "glossel/audio/convert_kernels.hpp"

using namespace glossel_audio;

extern "C" {

void _ALWriteMonoToStereo_8t(void *samples, int *ring, int n, double floatmax) {
  write_mono_to_stereo_run<I8>(samples, ring, n, floatmax);
}
void _ALWriteMonoToStereo_8w(void *samples, int *ring, int toend, int *ringstart, double floatmax) {
  write_mono_to_stereo_wrap<I8>(samples, ring, toend, ringstart, floatmax);
}
void _ALWriteMonoToStereo_16t(void *samples, int *ring, int n, double floatmax) {
  write_mono_to_stereo_run<I16>(samples, ring, n, floatmax);
}
void _ALWriteMonoToStereo_16w(void *samples, int *ring, int toend, int *ringstart, double floatmax) {
  write_mono_to_stereo_wrap<I16>(samples, ring, toend, ringstart, floatmax);
}
void _ALWriteMonoToStereo_24t(void *samples, int *ring, int n, double floatmax) {
  write_mono_to_stereo_run<I24>(samples, ring, n, floatmax);
}
void _ALWriteMonoToStereo_24w(void *samples, int *ring, int toend, int *ringstart, double floatmax) {
  write_mono_to_stereo_wrap<I24>(samples, ring, toend, ringstart, floatmax);
}
void _ALWriteMonoToStereo_ft(void *samples, int *ring, int n, double floatmax) {
  write_mono_to_stereo_run<Fl>(samples, ring, n, floatmax);
}
void _ALWriteMonoToStereo_fw(void *samples, int *ring, int toend, int *ringstart, double floatmax) {
  write_mono_to_stereo_wrap<Fl>(samples, ring, toend, ringstart, floatmax);
}
void _ALWriteMonoToStereo_dt(void *samples, int *ring, int n, double floatmax) {
  write_mono_to_stereo_run<Db>(samples, ring, n, floatmax);
}
void _ALWriteMonoToStereo_dw(void *samples, int *ring, int toend, int *ringstart, double floatmax) {
  write_mono_to_stereo_wrap<Db>(samples, ring, toend, ringstart, floatmax);
}

void _ALWriteStereoToStereo_8t(void *samples, int *ring, int n, double floatmax) {
  write_stereo_to_stereo_run<I8>(samples, ring, n, floatmax);
}
void _ALWriteStereoToStereo_16t(void *samples, int *ring, int n, double floatmax) {
  write_stereo_to_stereo_run<I16>(samples, ring, n, floatmax);
}
void _ALWriteStereoToStereo_24t(void *samples, int *ring, int n, double floatmax) {
  write_stereo_to_stereo_run<I24>(samples, ring, n, floatmax);
}
void _ALWriteStereoToStereo_f(void *samples, int *ring, int n, double floatmax) {
  write_stereo_to_stereo_run<Fl>(samples, ring, n, floatmax);
}
void _ALWriteStereoToStereo_d(void *samples, int *ring, int n, double floatmax) {
  write_stereo_to_stereo_run<Db>(samples, ring, n, floatmax);
}

void _ALWrite4ChanTo2Chan_8t(void *samples, int *ring, int n, double floatmax) {
  write_4_to_2_run<I8>(samples, ring, n, floatmax);
}
void _ALWrite4ChanTo2Chan_8w(void *samples, int *ring, int toend, int *ringstart, double floatmax) {
  write_4_to_2_wrap<I8>(samples, ring, toend, ringstart, floatmax);
}
void _ALWrite4ChanTo2Chan_16t(void *samples, int *ring, int n, double floatmax) {
  write_4_to_2_run<I16>(samples, ring, n, floatmax);
}
void _ALWrite4ChanTo2Chan_16w(void *samples, int *ring, int toend, int *ringstart, double floatmax) {
  write_4_to_2_wrap<I16>(samples, ring, toend, ringstart, floatmax);
}
void _ALWrite4ChanTo2Chan_24t(void *samples, int *ring, int n, double floatmax) {
  write_4_to_2_run<I24>(samples, ring, n, floatmax);
}
void _ALWrite4ChanTo2Chan_24w(void *samples, int *ring, int toend, int *ringstart, double floatmax) {
  write_4_to_2_wrap<I24>(samples, ring, toend, ringstart, floatmax);
}
void _ALWrite4ChanTo2Chan_ft(void *samples, int *ring, int n, double floatmax) {
  write_4_to_2_run<Fl>(samples, ring, n, floatmax);
}
void _ALWrite4ChanTo2Chan_fw(void *samples, int *ring, int toend, int *ringstart, double floatmax) {
  write_4_to_2_wrap<Fl>(samples, ring, toend, ringstart, floatmax);
}
void _ALWrite4ChanTo2Chan_dt(void *samples, int *ring, int n, double floatmax) {
  write_4_to_2_run<Db>(samples, ring, n, floatmax);
}
void _ALWrite4ChanTo2Chan_dw(void *samples, int *ring, int toend, int *ringstart, double floatmax) {
  write_4_to_2_wrap<Db>(samples, ring, toend, ringstart, floatmax);
}

void _ALWrite4ChanTo4Chan_8t(void *samples, int *ring, int n, double floatmax) {
  write_4_to_4_run<I8>(samples, ring, n, floatmax);
}
void _ALWrite4ChanTo4Chan_8w(void *samples, int *ring, int toend, int *ringstart, double floatmax) {
  write_4_to_4_wrap<I8>(samples, ring, toend, ringstart, floatmax);
}
void _ALWrite4ChanTo4Chan_16t(void *samples, int *ring, int n, double floatmax) {
  write_4_to_4_run<I16>(samples, ring, n, floatmax);
}
void _ALWrite4ChanTo4Chan_16w(void *samples, int *ring, int toend, int *ringstart, double floatmax) {
  write_4_to_4_wrap<I16>(samples, ring, toend, ringstart, floatmax);
}
void _ALWrite4ChanTo4Chan_24t(void *samples, int *ring, int n, double floatmax) {
  write_4_to_4_run<I24>(samples, ring, n, floatmax);
}
void _ALWrite4ChanTo4Chan_24w(void *samples, int *ring, int toend, int *ringstart, double floatmax) {
  write_4_to_4_wrap<I24>(samples, ring, toend, ringstart, floatmax);
}
void _ALWrite4ChanTo4Chan_ft(void *samples, int *ring, int n, double floatmax) {
  write_4_to_4_run<Fl>(samples, ring, n, floatmax);
}
void _ALWrite4ChanTo4Chan_fw(void *samples, int *ring, int toend, int *ringstart, double floatmax) {
  write_4_to_4_wrap<Fl>(samples, ring, toend, ringstart, floatmax);
}
void _ALWrite4ChanTo4Chan_dt(void *samples, int *ring, int n, double floatmax) {
  write_4_to_4_run<Db>(samples, ring, n, floatmax);
}
void _ALWrite4ChanTo4Chan_dw(void *samples, int *ring, int toend, int *ringstart, double floatmax) {
  write_4_to_4_wrap<Db>(samples, ring, toend, ringstart, floatmax);
}

}  // extern "C"
