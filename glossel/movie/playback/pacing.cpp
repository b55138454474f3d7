// The pacing threads of a playback and what they prepare:
// __mvPB_TimerThread, __mvPB_AudioThread, __mvPBaud_NextFrame,
// __mvPBaud_PrepareAudio, __mvPB_CalcDelayFromSpeed,
// __mvPB_InitResampledAudioBuffer, __mvPB_ClearFileIORequests.
//
// The run gate is closed at most once per stop: a flag under one mutex
// says whether it is, so that a halt meeting a thread that stopped by
// itself does not wait on the gate for ever, and the next play opens it
// once.  Speed 0 is a pause: the frame delay is 0, no frame advances and
// the thread polls its requests in tick sleeps.
#include "glossel/movie/playback/engine_internal.hpp"
#include "platform/arena/arena.hpp"

#include <sys/time.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace {

std::mutex g_gates;

long long now_us() {
  timeval t;
  gettimeofday(&t, nullptr);
  return static_cast<long long>(t.tv_sec) * 1000000LL + t.tv_usec;
}

void pass_gate(mvPlayback *pb) {
  pb->atGate = 1;
  uspsema(pb->runGate);
  usvsema(pb->runGate);
  pb->atGate = 0;
}

void sleep_us(long long us) {
  if (us <= 0) {
    qelnap(0);
    return;
  }
  timeval tv{static_cast<time_t>(us / 1000000), static_cast<suseconds_t>(us % 1000000)};
  sprocselect(0, nullptr, nullptr, nullptr, &tv);
}

// Halt and freeze requests, as both pacing threads answer them.  Returns
// true when the caller should read the clock afresh.
bool answer_requests(mvPlayback *pb) {
  bool restart = false;
  if (pb->haltRequest) {
    pb->haltRequest = 0;
    pb->playing = 0;
    pass_gate(pb);
    restart = true;
  }
  if (pb->freezeRequest) {
    usvsema(pb->timerSignal);
    pb->freezeRequest = 0;
    pass_gate(pb);
    restart = true;
  }
  return restart;
}

void self_stop(mvPlayback *pb) {
  pb->haltRequest = 1;
  glossel_playback::take_gate(pb);
}

// Writes the current frame's sound (the sample range is in the record).
void write_audio(mvPlayback *pb) {
  const int channels = pb->audioChannels;
  if (pb->outputSamples <= 0)
    return;  // speed 0: nothing to play
  ALerrorHandlerFunc old = ALseterrorhandler(nullptr);
  if (pb->outputSamples == pb->frameSamples) {
    ALwritesamps(pb->audioPort, pb->audioBuffer, pb->frameSamples * channels);
  } else if (pb->sampleBytes > 2) {
    // No converter for wider samples: silence of the output length.
    if (__mvPB_InitResampledAudioBuffer(pb) == 0) {
      std::memset(pb->resampledBuffer, 0, static_cast<size_t>(pb->outputSamples) * channels * pb->sampleBytes);
      ALwritesamps(pb->audioPort, pb->resampledBuffer, pb->outputSamples * channels);
    }
  } else if (__mvPB_InitResampledAudioBuffer(pb) == 0) {
    const float step = static_cast<float>(std::fabs(pb->speed));
    int rc;
    if (pb->sampleBytes == 1)
      rc = pb->frameSamples < pb->outputSamples
               ? __mvInterpolate8Poly1(static_cast<signed char *>(pb->audioBuffer),
                                       static_cast<signed char *>(pb->resampledBuffer), pb->frameSamples,
                                       pb->outputSamples, channels, &pb->resample8, step)
               : __mvDecimate8Poly1(static_cast<signed char *>(pb->audioBuffer),
                                    static_cast<signed char *>(pb->resampledBuffer), pb->frameSamples,
                                    pb->outputSamples, channels, &pb->resample8, step);
    else
      rc = pb->frameSamples < pb->outputSamples
               ? __mvInterpolate16Poly1(static_cast<short *>(pb->audioBuffer), static_cast<short *>(pb->resampledBuffer),
                                        pb->frameSamples, pb->outputSamples, channels, &pb->resample16, step)
               : __mvDecimate16Poly1(static_cast<short *>(pb->audioBuffer), static_cast<short *>(pb->resampledBuffer),
                                     pb->frameSamples, pb->outputSamples, channels, &pb->resample16, step);
    if (rc == 0)
      ALwritesamps(pb->audioPort, pb->resampledBuffer, pb->outputSamples * channels);
  } else {
    // The buffer could not grow: this frame's sound is skipped.
    pb->pendingError = MV_ERR_NO_MEMORY;
  }
  ALseterrorhandler(old);
}

}  // namespace

namespace glossel_playback {

void take_gate(mvPlayback *pb) {
  std::lock_guard<std::mutex> hold(g_gates);
  if (pb->gateTaken || !pb->runGate)
    return;
  uspsema(pb->runGate);
  pb->gateTaken = 1;
}

void open_gate(mvPlayback *pb) {
  std::lock_guard<std::mutex> hold(g_gates);
  if (!pb->gateTaken || !pb->runGate)
    return;
  pb->gateTaken = 0;
  usvsema(pb->runGate);
}

int pace_frames(long long elapsed, int delay, long long *carry) {
  if (delay <= 0) {
    *carry = 0;
    return 0;
  }
  long long n = elapsed / delay;
  if (n == 0 && elapsed + 10000 >= delay)
    n = 1;
  *carry = elapsed - n * delay;
  return n > 2147483647LL ? 2147483647 : static_cast<int>(n);
}

}  // namespace glossel_playback

extern "C" {

void __mvPB_CalcDelayFromSpeed(mvPlayback *pb) {
  const double per = static_cast<double>(pb->imageRate) * std::fabs(pb->speed);
  if (!(per > 0.0) || !std::isfinite(per)) {
    pb->frameDelay = 0;
    return;
  }
  const double d = 1000000.0 / per + 0.5;
  pb->frameDelay = d >= 2147483647.0 ? 2147483647 : static_cast<int>(d);
}

int __mvPB_InitResampledAudioBuffer(mvPlayback *pb) {
  const double s = std::fabs(pb->speed);
  long long samples = s > 0.0 && std::isfinite(s) ? static_cast<long long>((pb->samplesPerFrame + 2) / s) : 0;
  // Never below the output of the frame being played.
  const long long out = static_cast<long long>(pb->outputSamples) * pb->audioChannels;
  if (samples < out)
    samples = out;
  const long long bytes = samples * (pb->sampleBytes > 0 ? pb->sampleBytes : 1);
  if (bytes <= pb->resampledSize)
    return 0;
  if (bytes > 2147483647LL) {
    __mvSetErrno(MV_ERR_NO_MEMORY);
    return -1;
  }
  void *p = std::realloc(pb->resampledBuffer, static_cast<size_t>(bytes));
  if (!p) {
    __mvSetErrno(MV_ERR_NO_MEMORY);
    return -1;
  }
  pb->resampledBuffer = p;
  pb->resampledSize = static_cast<int>(bytes);
  return 0;
}

int __mvPBaud_NextFrame(mvPlayback *pb, int n) {
  if (pb->speed < 0)
    pb->currentFrame -= n;
  else
    pb->currentFrame += n;
  int answer = 0;
  if (!pb->isMPEG1) {
    int f = pb->currentFrame;
    answer = __mvPB_CheckBounds(pb, &f);
    pb->currentFrame = f;
    if (answer < 0)
      pb->stopPending = 1;
  }
  usvsema(pb->timerSignal);
  return answer;
}

int __mvPBaud_PrepareAudio(mvPlayback *pb) {
  int start = 0, end = 0;
  const bool mapped = mvMapBetweenTracks(pb->imageTrack, pb->audioTrack, pb->currentFrame, &start) == 0 &&
                      mvMapBetweenTracks(pb->imageTrack, pb->audioTrack, pb->currentFrame + 1, &end) == 0;
  pb->frameSamples = mapped ? end - start : 0;
  const int perChannel = pb->audioChannels > 0 ? pb->samplesPerFrame / pb->audioChannels : 0;
  int endOfStream = 0;
  // The buffer holds samples per frame + 1 sample frames.
  if (pb->frameSamples < 0 || pb->frameSamples > perChannel + 1)
    pb->frameSamples = perChannel;
  if (mapped || pb->isMPEG1) {
    if (__mvT_Read2scompAudioPlay(pb->audioTrack, start, pb->frameSamples, pb->audioBufferSize, pb->audioBuffer,
                                  &endOfStream) < 0)
      return -1;
  }
  if (!pb->audioEnabled || (pb->isMPEG1 && pb->speed != 1.0))
    std::memset(pb->audioBuffer, 0, static_cast<size_t>(pb->audioBufferSize));
  if ((pb->isMPEG1 && endOfStream) || (!mapped && !pb->isMPEG1)) {
    pb->frameSamples = perChannel;
    if (!mapped)
      std::memset(pb->audioBuffer, 0, static_cast<size_t>(pb->audioBufferSize));
  }
  pb->outputSamples = __mvPB_CalcSamplesFromSpeed(pb, pb->frameSamples);
  pb->audioFrame = pb->currentFrame;
  return 0;
}

void __mvPB_ClearFileIORequests(mvPlayback *pb) {
  if (pb->frameRequest)
    FD_CLR(pb->requestFD, &__mvPB_FileIOFDSetCopy);
}

void __mvPB_TimerThread(void *arg) {
  auto *pb = static_cast<mvPlayback *>(arg);
  prctl(PR_TERMCHILD);
  __mvPB_CalcDelayFromSpeed(pb);
  // Halt request and playing were cleared before this thread started: a
  // play that comes before its first step must not be undone here.
  pass_gate(pb);
  long long last = now_us(), carry = 0;
  for (;;) {
    if (answer_requests(pb)) {
      carry = 0;
      last = now_us();
    }
    const int delay = pb->frameDelay;
    if (delay <= 0) {
      // A pause: nothing advances; the requests are polled every tick.
      qelnap(1);
      last = now_us();
      carry = 0;
      continue;
    }
    sleep_us(delay - carry);
    const long long now = now_us();
    const long long elapsed = now - last + carry;
    last = now;
    const int n = glossel_playback::pace_frames(elapsed, delay, &carry);
    if (n > 0 && __mvPBaud_NextFrame(pb, n) < 0)
      self_stop(pb);
  }
}

void __mvPB_AudioThread(void *arg) {
  auto *pb = static_cast<mvPlayback *>(arg);
  prctl(PR_TERMCHILD);
  pass_gate(pb);
  for (;;) {
    qelnap(0);  // a stop of this thread takes effect here
    answer_requests(pb);
    if (pb->speed == 0.0) {
      qelnap(1);  // a pause
      continue;
    }
    if (pb->currentFrame != pb->audioFrame && __mvPBaud_PrepareAudio(pb) < 0)
      pb->pendingError = mvErrno;
    if (!pb->haltRequest)
      write_audio(pb);
    if (__mvPBaud_NextFrame(pb, 1) < 0)
      self_stop(pb);
  }
}

}  // extern "C"
