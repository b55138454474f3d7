// Frame bounds, sample counts and scrubbing of a playback:
// __mvPB_CheckBounds, __mvPB_CalcSamplesFromSpeed,
// __mvPBmain_NearestKeyFrame.
#include "glossel/movie/playback/engine_internal.hpp"

#include <cmath>

extern "C" {

int __mvPB_CheckBounds(mvPlayback *pb, int *frame) {
  int answer = 0;
  bool hit = false;
  if (*frame > pb->endFrame) {
    hit = true;
    switch (pb->loopMode) {
      case 0:
        *frame = pb->endFrame;
        answer = -1;
        break;
      case 1:
        *frame = pb->startFrame;
        break;
      case 2:
        *frame = pb->endFrame;
        pb->speed = -pb->speed;
        break;
      default:
        break;
    }
  } else if (*frame < pb->startFrame) {
    hit = true;
    switch (pb->loopMode) {
      case 0:
        *frame = pb->startFrame;
        answer = -1;
        break;
      case 1:
        *frame = pb->endFrame;
        break;
      case 2:
        *frame = pb->startFrame;
        pb->speed = -pb->speed;
        break;
      default:
        break;
    }
  }
  if (hit && pb->loopLimit != 0) {
    ++pb->loopCount;
    // A count already past its limit (set by the application) stops too.
    if (pb->loopCount >= pb->loopLimit) {
      pb->loopCount = 0;
      answer = -1;
    }
  }
  return answer;
}

int __mvPB_CalcSamplesFromSpeed(mvPlayback *pb, int count) {
  const double s = std::fabs(pb->speed);
  // Speed 0 is a pause: no samples are written.
  if (!(s > 0.0) || !std::isfinite(s))
    return 0;
  const double n = static_cast<double>(count) / s;
  if (n >= 2147483647.0)
    return 2147483647;
  return static_cast<int>(n);
}

int __mvPBmain_NearestKeyFrame(mvPlayback *pb, int f) {
  const int last = pb->frameCount - 1;
  int forward = -1, backward = -1;
  const int high = f + 30 < last ? f + 30 : last;
  for (int k = f + 1; k <= high; ++k)
    if (__mvT_IsKeyFrame(pb->imageTrack, k)) {
      forward = k;
      break;
    }
  const int low = f < 31 ? 0 : f - 30;
  for (int k = f - 1; k >= low; --k)
    if (__mvT_IsKeyFrame(pb->imageTrack, k)) {
      backward = k;
      break;
    }
  if (forward < 0 && backward < 0)
    return f;
  if (forward < 0)
    return backward;
  if (backward < 0)
    return forward;
  return f - backward < forward - f ? backward : forward;
}

}  // extern "C"
