// The public playback controls: mvPlay, mvStop, mvSetCurrentFrame,
// mvScrubCurrentFrame, mvShowCurrentFrame, mvResizeOpenGLWindow,
// mvSetViewOffset, mvSetViewSize, mvSetViewBackground, mvSetPlayLoopMode,
// mvSetPlayLoopLimit, mvSetPlayLoopCount, mvSetPlaySpeed,
// mvSetPlayEveryFrame, mvSetEnableAudio (sent as commands) and the direct
// getters and setters mvGetCurrentFrame, mvGetStartFrame, mvGetEndFrame,
// mvSetStartFrame, mvSetEndFrame, mvGetViewOffset, mvQueryViewOffset,
// mvGetViewSize, mvQueryViewSize, mvGetViewBackground, mvGetPlayLoopMode,
// mvGetPlayLoopLimit, mvGetPlayLoopCount, mvGetPlaySpeed,
// mvGetPlayEveryFrame, mvGetEnableAudio, mvGetActualFrameRate,
// mvSetPrimaryAudio, mvGetPrimaryAudio, mvSetFrameDisplay,
// mvGetFrameDisplay, mvSetSlowThreshold, mvGetSlowThreshold.
//
// A movie without playback: the command controls answer -1 with
// MV_ERR_BAD_ID, the getters 0 (mvGetActualFrameRate -1), the setters do
// nothing.
#include "glossel/movie/playback/engine_internal.hpp"

#include <cstring>

using glossel_playback::command;

namespace {

mvPlayback *find(mvID movie) {
  mvPlayback *pb = nullptr;
  __mvPB_FindByMovieID(movie, &pb);
  return pb;
}

int send(mvID movie, int number, int a0 = 0, int a1 = 0, int a2 = 0, int a3 = 0) {
  mvPlayback *pb = find(movie);
  if (!pb) {
    __mvSetErrno(MV_ERR_BAD_ID);
    return -1;
  }
  return command(number, pb, a0, a1, a2, a3);
}

}  // namespace

extern "C" {

int mvPlay(mvID movie) { return send(movie, 18); }
int mvStop(mvID movie) { return send(movie, 17); }
int mvSetCurrentFrame(mvID movie, int frame) { return send(movie, 6, frame); }
int mvScrubCurrentFrame(mvID movie, int frame) { return send(movie, 7, frame); }
int mvShowCurrentFrame(mvID movie) { return send(movie, 16); }
int mvSetPlayLoopMode(mvID movie, int mode) { return send(movie, 10, mode); }
int mvSetPlayLoopLimit(mvID movie, int limit) { return send(movie, 11, limit); }
int mvSetPlayLoopCount(mvID movie, int count) { return send(movie, 12, count); }
int mvSetPlayEveryFrame(mvID movie, int flag) { return send(movie, 15, flag); }
int mvSetEnableAudio(mvID movie, int flag) { return send(movie, 8, flag); }

int mvSetPlaySpeed(mvID movie, double speed) {
  int words[2];
  std::memcpy(words, &speed, sizeof speed);
  return send(movie, 14, words[0], words[1]);
}

int mvResizeOpenGLWindow(Display *display, Window window, GLXContext context) {
  // The command carries the window in a record of its own.
  mvPlayback carrier{};
  carrier.display = display;
  carrier.window = window;
  carrier.context = context;
  return command(4, &carrier);
}

int mvSetViewOffset(mvID movie, int x, int y, int lowerLeft) {
  mvPlayback *pb = find(movie);
  if (pb && !lowerLeft)
    y = pb->windowHeight - y - pb->viewHeight;
  return send(movie, 1, x, y);
}

int mvSetViewSize(mvID movie, int width, int height) { return send(movie, 2, width, height); }

int mvSetViewBackground(mvID movie, unsigned short red, unsigned short green, unsigned short blue) {
  return send(movie, 3, red, green, blue);
}

int mvGetCurrentFrame(mvID movie) {
  mvPlayback *pb = find(movie);
  return pb ? pb->currentFrame : 0;
}
int mvGetStartFrame(mvID movie) {
  mvPlayback *pb = find(movie);
  return pb ? pb->startFrame : 0;
}
int mvGetEndFrame(mvID movie) {
  mvPlayback *pb = find(movie);
  return pb ? pb->endFrame : 0;
}
void mvSetStartFrame(mvID movie, int frame) {
  if (mvPlayback *pb = find(movie))
    pb->startFrame = frame;
}
void mvSetEndFrame(mvID movie, int frame) {
  if (mvPlayback *pb = find(movie))
    pb->endFrame = frame;
}

void mvGetViewOffset(mvID movie, int *x, int *y, int lowerLeft) {
  mvPlayback *pb = find(movie);
  int ox = 0, oy = 0;
  if (pb) {
    ox = pb->viewOffsetX;
    oy = lowerLeft ? pb->viewOffsetY : pb->windowHeight - pb->viewOffsetY - pb->viewHeight;
  }
  if (x)
    *x = ox;
  if (y)
    *y = oy;
}

void mvQueryViewOffset(mvID movie, int x, int y, int *ox, int *oy, int lowerLeft) {
  mvPlayback *pb = find(movie);
  int rx = 0, ry = 0;
  if (pb) {
    __mvPBapi_CalcActualOrigin(pb, x, y, &rx, &ry);
    if (!lowerLeft)
      ry = pb->windowHeight - ry - pb->shownHeight;
  }
  if (ox)
    *ox = rx;
  if (oy)
    *oy = ry;
}

void mvGetViewSize(mvID movie, int *width, int *height) {
  mvPlayback *pb = find(movie);
  if (width)
    *width = pb ? pb->viewWidth : 0;
  if (height)
    *height = pb ? pb->viewHeight : 0;
}

void mvQueryViewSize(mvID movie, int width, int height, int *outWidth, int *outHeight) {
  mvPlayback *pb = find(movie);
  const double z = pb ? __mvPBapi_CalcZoom(pb, width, height) : 0.0;
  if (outWidth)
    *outWidth = pb ? static_cast<int>(pb->imageWidth * z) : 0;
  if (outHeight)
    *outHeight = pb ? static_cast<int>(pb->imageHeight * z) : 0;
}

void mvGetViewBackground(mvID movie, unsigned short *red, unsigned short *green, unsigned short *blue) {
  mvPlayback *pb = find(movie);
  if (red)
    *red = pb ? pb->backgroundRed : 0;
  if (green)
    *green = pb ? pb->backgroundGreen : 0;
  if (blue)
    *blue = pb ? pb->backgroundBlue : 0;
}

int mvGetPlayLoopMode(mvID movie) {
  mvPlayback *pb = find(movie);
  return pb ? pb->loopMode : 0;
}
int mvGetPlayLoopLimit(mvID movie) {
  mvPlayback *pb = find(movie);
  return pb ? pb->loopLimit : 0;
}
int mvGetPlayLoopCount(mvID movie) {
  mvPlayback *pb = find(movie);
  return pb ? pb->loopCount : 0;
}
double mvGetPlaySpeed(mvID movie) {
  mvPlayback *pb = find(movie);
  return pb ? pb->speed : 0.0;
}
int mvGetPlayEveryFrame(mvID movie) {
  mvPlayback *pb = find(movie);
  return pb ? pb->everyFrame : 0;
}
int mvGetEnableAudio(mvID movie) {
  mvPlayback *pb = find(movie);
  return pb ? pb->audioEnabled : 0;
}

int mvGetActualFrameRate(mvID movie, double *rate) {
  mvPlayback *pb = find(movie);
  if (!pb || !(pb->measuredRate > -1.0))
    return -1;
  if (rate)
    *rate = pb->measuredRate;
  return 0;
}

void mvSetPrimaryAudio(mvID movie) {
  if (movie != MV_PB_NO_PRIMARY) {
    mvPlayback *pb = find(movie);
    if (!pb || !pb->hasAudio)
      return;
  }
  __mvPB_PrimaryAudio = movie;
  if (movie == MV_PB_NO_PRIMARY)
    return;
  mvPlayback *pb = find(movie);
  ALerrorHandlerFunc old = ALseterrorhandler(nullptr);
  int params[2] = {ALparamOutputRate, pb->audioRate};
  ALsetparams(1, params, 2);
  ALseterrorhandler(old);
}

mvID mvGetPrimaryAudio(void) { return __mvPB_PrimaryAudio; }
void mvSetFrameDisplay(int flag) { __mvPB_FrameDisplayFlag = flag; }
int mvGetFrameDisplay(void) { return __mvPB_FrameDisplayFlag; }
void mvSetSlowThreshold(double threshold) { glossel_playback::set_slow_threshold(threshold); }
double mvGetSlowThreshold(void) { return __mvPB_GetSlowThreshold(); }

}  // extern "C"
