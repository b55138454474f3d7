// Where the emulated device's consumer sends the samples it takes from an
// output port's ring.  The sink is named by a text, as in the environment
// variable GLOSSEL_AUDIO_SINK:
//   "null"       samples are discarded
//   "file:PATH"  samples are written to PATH through libaudiofile, as AIFF
//                when PATH ends in ".aif" or ".aiff" (any case), as WAV
//                otherwise; 24-bit two's complement, the port's device
//                channels and the output rate at the port's set-up.  PATH
//                is opened as given (created or truncated, close-on-exec, a
//                symbolic link as the last component is refused).  One port
//                at a time holds a file; a port opened while the file is
//                held by another gets the null sink.
//   "alsa"       ALSA's "default" playback device (libasound), S24_LE
//   unset        ALSA when its default device opens, else null
// A port still open when the process exits has its sink finished then.
// An explicit sink that cannot be opened (or an unknown name) prints one
// line on standard error and falls back to null.
#ifndef PLATFORM_AUDIO_DEVICE_SINKS_HPP
#define PLATFORM_AUDIO_DEVICE_SINKS_HPP

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace platform_audio_device {

// One output port's sink.  Takes device words in ring order; frames are
// devchannels words, so words that do not yet make a whole frame wait for
// the next call.  Thread-safe.
class Sink {
 public:
  virtual ~Sink() = default;
  void take(const int32_t *words, size_t count);

 protected:
  Sink(int channels) : channels_(channels) {}
  // Whole frames, channels_ words each.
  virtual void write_frames(const int32_t *words, size_t frames) = 0;
  int channels_;

 private:
  std::mutex m_;
  std::vector<int32_t> carry_;
};

// The sink named by spec (nullptr: the default, as for an unset variable)
// for a port of channels device channels at rate frames per second.  Never
// null: the null sink when nothing else opens.
std::shared_ptr<Sink> make_sink(const char *spec, int channels, int rate);

}  // namespace platform_audio_device

#endif
