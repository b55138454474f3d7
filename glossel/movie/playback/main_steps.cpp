// The main playback thread's per-playback work: the timer and frame steps,
// __mvPBmain_RequestNextFrame, __mvPBmain_HaltTimer, __mvPBapi_FreezeTimer,
// the rate measurement __mvPB_InitInstrument, __mvPB_ClearInstrument,
// __mvPB_GetSlowThreshold, the view geometry __mvPBapi_CalcZoom,
// __mvPBapi_CalcActualOrigin, and the command handlers
// __mvPBmain_SetFrame, __mvPBmain_ScrubFrame, __mvPBmain_SetSpeed,
// __mvPBmain_SetSyncTimeBase, __mvPBmain_Play, __mvPBmain_Stop,
// __mvPBmain_SetViewOffset, __mvPBmain_SetViewSize,
// __mvPBmain_SetViewBackground; the words __mvPB_FrameDisplayFlag and
// __mvPB_CheckInterval.
#include "glossel/movie/playback/engine_internal.hpp"
#include "platform/arena/arena.hpp"

#include <sys/times.h>
#include <unistd.h>

#include <cmath>
#include <cstring>

namespace {

double g_slow_threshold = 0.5;
fd_set g_ready;  // the set the main thread's current select returned

clock_t ticks_now() {
  struct tms t;
  return times(&t);
}

void report_stop(mvPlayback *pb) {
  pb->stopDeferred = 0;
  pb->currentFrame = pb->displayedFrame;
  __mvEV_SendEvent(pb, MV_EVENT_MASK_STOP);
  __mvPB_ClearInstrument(pb);
}

void rate_check(mvPlayback *pb) {
  const clock_t now = ticks_now();
  const long ticks = sysconf(_SC_CLK_TCK);
  if (static_cast<long long>(now) - pb->rateWindowStart > static_cast<long long>(ticks) * __mvPB_CheckInterval) {
    pb->measuredRate = static_cast<double>(pb->framesInWindow) / __mvPB_CheckInterval;
    const double nominal = static_cast<double>(pb->imageRate) * std::fabs(pb->speed);
    if (nominal > 0 && pb->measuredRate / nominal < g_slow_threshold && pb->playing)
      __mvEV_SendEvent(pb, MV_EVENT_MASK_SLOW);
    pb->rateWindowStart = static_cast<int>(now);
    pb->framesInWindow = 0;
  } else {
    ++pb->framesInWindow;
  }
}

// Waits until the pacing thread has halted: it clears playing when it
// answers the halt request, then holds at the run gate.  A thread already
// at the gate (a play's count was taken back before it passed) never
// answers: it is held already.
void wait_for_pacing_halt(mvPlayback *pb) {
  while (pb->playing && pb->pacingProcess > 0 && !pb->atGate)
    qelnap(1);
}

void timer_step(mvPlayback *pb) {
  if (pb->playing)
    __mvPBmain_RequestNextFrame(pb);
  if (pb->stopPending) {
    pb->stopPending = 0;
    // A pacing thread that reached a bound halts itself just after the
    // tick that brought this step.  The stop is reported once it has: a
    // play that answers the stop event then finds the playback stopped
    // and starts it, where it would otherwise be taken for a play still
    // running and be lost.
    if (!pb->everyFrame)
      wait_for_pacing_halt(pb);
    if (pb->requestOutstanding)
      pb->stopDeferred = 1;
    else
      report_stop(pb);
  }
  while (uspsema(pb->timerSignal) == 1) {
  }
  if (pb->playing && pb->everyFrame && !pb->requestOutstanding) {
    usvsema(pb->frameRequest);
    pb->requestOutstanding = 1;
  }
}

void frame_step(mvPlayback *pb) {
  pb->requestOutstanding = 0;
  __mvPBmain_PaintFrame(pb);
  __mvEV_SendEvent(pb, MV_EVENT_MASK_FRAME);
  rate_check(pb);
  if (pb->stopDeferred)
    report_stop(pb);
  uspsema(pb->frameReady);
  __mvPBmain_RequestNextFrame(pb);
  if (pb->playing && pb->everyFrame && __mvPBaud_NextFrame(pb, 1) < 0)
    __mvPBmain_HaltTimer(pb);
}

int limit_frame(mvPlayback *pb, int f) {
  if (pb->isMPEG1)
    return f;
  if (f > pb->frameCount - 1)
    f = pb->frameCount - 1;
  if (f < 0)
    f = 0;
  return f;
}

}  // namespace

namespace glossel_playback {

fd_set *main_ready_set() { return &g_ready; }

void set_slow_threshold(double t) { g_slow_threshold = t; }

void playback_steps(fd_set *ready) {
  mvPlayback *head = list_head();
  for (mvPlayback *pb = head ? head->next : nullptr; pb; pb = pb->next) {
    if (pb->timerSignal && FD_ISSET(pb->timerFD, ready)) {
      FD_CLR(pb->timerFD, ready);
      timer_step(pb);
    }
    if (pb->frameReady && FD_ISSET(pb->readyFD, ready)) {
      FD_CLR(pb->readyFD, ready);
      frame_step(pb);
    }
    if (pb->pendingError != 0) {
      __mvEV_SendEvent(pb, MV_EVENT_MASK_ERROR);
      pb->pendingError = 0;
    }
  }
}

}  // namespace glossel_playback

extern "C" {

int __mvPB_FrameDisplayFlag = 1;
int __mvPB_CheckInterval = 1;

double __mvPB_GetSlowThreshold(void) { return g_slow_threshold; }

void __mvPBmain_RequestNextFrame(mvPlayback *pb) {
  if (!pb->requestOutstanding && pb->displayedFrame != pb->currentFrame && pb->frameRequest) {
    usvsema(pb->frameRequest);
    pb->requestOutstanding = 1;
  }
}

void __mvPBmain_HaltTimer(mvPlayback *pb) {
  if (pb->everyFrame) {
    pb->playing = 0;
  } else {
    // A thread that stopped by itself closed the gate already: then only
    // playing is waited for.
    glossel_playback::take_gate(pb);
    pb->haltRequest = 1;
    wait_for_pacing_halt(pb);
    pb->playing = 0;
  }
  __mvPB_ClearFileIORequests(pb);
  if (pb->timerSignal)
    FD_CLR(pb->timerFD, &g_ready);
  if (pb->requestOutstanding)
    pb->stopDeferred = 1;
  else
    report_stop(pb);
}

void __mvPBapi_FreezeTimer(mvPlayback *pb) {
  if (!pb->everyFrame || pb->pacingProcess <= 0)
    return;
  glossel_playback::take_gate(pb);
  pb->freezeRequest = 1;
  while (pb->freezeRequest)
    qelnap(1);
}

void __mvPB_InitInstrument(mvPlayback *pb) {
  pb->rateWindowStart = static_cast<int>(ticks_now());
  pb->framesInWindow = 0;
  pb->measuredRate = -1.0;
  const double nominal = static_cast<double>(pb->imageRate) * std::fabs(pb->speed);
  if (nominal > 0 && nominal < 1.0)
    __mvPB_CheckInterval = static_cast<int>(std::ceil(1.0 / nominal));
}

void __mvPB_ClearInstrument(mvPlayback *pb) {
  pb->measuredRate = -1.0;
  pb->rateWindowStart = 0;
  pb->framesInWindow = 0;
  __mvPB_CheckInterval = 1;
}

double __mvPBapi_CalcZoom(mvPlayback *pb, int width, int height) {
  if (pb->imageWidth <= 0 || pb->imageHeight <= 0)
    return 1.0;
  const double z = std::floor(std::fmin(static_cast<double>(width) / pb->imageWidth,
                                        static_cast<double>(height) / pb->imageHeight));
  return z < 1.0 ? 1.0 : z;
}

void __mvPBapi_CalcActualOrigin(mvPlayback *pb, int x, int y, int *ox, int *oy) {
  *ox = x + pb->viewWidth / 2 - pb->shownWidth / 2;
  *oy = y + pb->viewHeight / 2 - pb->shownHeight / 2;
}

static void recompute_view(mvPlayback *pb) {
  pb->zoom = __mvPBapi_CalcZoom(pb, pb->viewWidth, pb->viewHeight);
  pb->shownWidth = static_cast<unsigned short>(pb->imageWidth * pb->zoom);
  pb->shownHeight = static_cast<unsigned short>(pb->imageHeight * pb->zoom);
  int ox = 0, oy = 0;
  __mvPBapi_CalcActualOrigin(pb, pb->viewOffsetX, pb->viewOffsetY, &ox, &oy);
  pb->originX = static_cast<short>(ox);
  pb->originY = static_cast<short>(oy);
}

int __mvPBmain_SetFrame(mvPBCommand *cmd) {
  mvPlayback *pb = cmd->playback;
  if (!pb)
    return 0;
  pb->currentFrame = limit_frame(pb, cmd->args[0]);
  __mvPBmain_RequestNextFrame(pb);
  return 0;
}

int __mvPBmain_ScrubFrame(mvPBCommand *cmd) {
  mvPlayback *pb = cmd->playback;
  if (!pb)
    return 0;
  const int f = limit_frame(pb, cmd->args[0]);
  pb->currentFrame = __mvT_IsKeyFrame(pb->imageTrack, f) ? f : __mvPBmain_NearestKeyFrame(pb, f);
  __mvPBmain_RequestNextFrame(pb);
  return 0;
}

int __mvPBmain_SetSpeed(mvPBCommand *cmd) {
  mvPlayback *pb = cmd->playback;
  if (!pb)
    return 0;
  double speed;
  std::memcpy(&speed, cmd->args, sizeof speed);
  pb->speed = speed;
  if (pb->hasAudio && pb->audioPort)
    __mvPB_InitResampledAudioBuffer(pb);
  __mvPB_CalcDelayFromSpeed(pb);
  __mvPB_InitInstrument(pb);
  return 0;
}

int __mvPBmain_SetSyncTimeBase(mvPBCommand *cmd) {
  mvPlayback *pb = cmd->playback;
  if (!pb)
    return 0;
  const int flag = cmd->args[0];
  const int old = pb->everyFrame;
  if ((flag != 0) == (old != 0) || !pb->playing) {
    pb->everyFrame = flag;
    return 0;
  }
  if (!flag) {
    pb->everyFrame = flag;
    glossel_playback::open_gate(pb);
  } else {
    pb->everyFrame = flag;
    __mvPBapi_FreezeTimer(pb);
  }
  return 0;
}

int __mvPBmain_Play(mvPBCommand *cmd) {
  mvPlayback *pb = cmd->playback;
  if (!pb || pb->playing)
    return 0;
  pb->playing = 1;
  pb->stopDeferred = 0;
  pb->haltRequest = 0;
  pb->pendingError = 0;
  __mvPB_InitInstrument(pb);
  if (pb->everyFrame)
    usvsema(pb->timerSignal);
  else
    glossel_playback::open_gate(pb);
  return 0;
}

int __mvPBmain_Stop(mvPBCommand *cmd) {
  mvPlayback *pb = cmd->playback;
  if (pb && pb->playing)
    __mvPBmain_HaltTimer(pb);
  return 0;
}

int __mvPBmain_SetViewOffset(mvPBCommand *cmd) {
  mvPlayback *pb = cmd->playback;
  if (!pb)
    return 0;
  pb->viewOffsetX = static_cast<short>(cmd->args[0]);
  pb->viewOffsetY = static_cast<short>(cmd->args[1]);
  recompute_view(pb);
  __mvPBmain_Paint(pb);
  return 0;
}

int __mvPBmain_SetViewSize(mvPBCommand *cmd) {
  mvPlayback *pb = cmd->playback;
  if (!pb)
    return 0;
  pb->viewWidth = static_cast<unsigned short>(cmd->args[0]);
  pb->viewHeight = static_cast<unsigned short>(cmd->args[1]);
  recompute_view(pb);
  __mvPBmain_Paint(pb);
  return 0;
}

int __mvPBmain_SetViewBackground(mvPBCommand *cmd) {
  mvPlayback *pb = cmd->playback;
  if (!pb)
    return 0;
  pb->backgroundRed = static_cast<unsigned short>(cmd->args[0]);
  pb->backgroundGreen = static_cast<unsigned short>(cmd->args[1]);
  pb->backgroundBlue = static_cast<unsigned short>(cmd->args[2]);
  __mvPBmain_Paint(pb);
  return 0;
}

int __mvPBmain_ShowFrame(mvPBCommand *cmd) {
  if (cmd->playback)
    __mvPBmain_Paint(cmd->playback);
  return 0;
}

}  // extern "C"
