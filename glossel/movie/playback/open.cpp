// Opening a playback: __mvPB_Open, __mvPB_InitVideoBuffers,
// __mvPB_InitAudioBuffers, __mvPB_InitAudioPort,
// __mvPB_StartNewTimerThread.
#include "glossel/movie/playback/engine_internal.hpp"
#include "platform/arena/arena.hpp"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

namespace glossel_playback {
int standard_output_rate(int rate);
}

namespace {

int poll_sema(ussema_t **sema, int *fd) {
  if (*sema)
    return 0;
  mvSharedArena arena = nullptr;
  if (__mvPB_GetSharedArena(&arena) < 0)
    return -1;
  ussema_t *s = usnewpollsema(arena, 0);
  if (!s) {
    __mvSetErrno(oserror());
    return -1;
  }
  const int d = usopenpollsema(s, 0600);
  if (d < 0) {
    __mvSetErrno(errno);
    usfreepollsema(s, arena);
    return -1;
  }
  *sema = s;
  *fd = d;
  return 0;
}

// The RGBX size of one image frame, or -1 with mvErrno.
int video_size(mvPlayback *pb) {
  dmParamList *list = nullptr;
  if (dmParamsCreate(&list) != DM_SUCCESS) {
    __mvSetErrno(MV_ERR_NO_MEMORY);
    return -1;
  }
  dmParamsCopyAllElems(__mvT_GetVirtualFormat(pb->imageTrack), list);
  dmParamsSetEnum(list, DM_IMAGE_PACKING, DM_PACKING_RGBX);
  const size_t n = dmImageFrameSize(list);
  dmParamsDestroy(list);
  if (n == 0 || n > INT_MAX) {
    __mvSetErrno(MV_ERR_IMAGE_PARAMS);
    return -1;
  }
  return static_cast<int>(n);
}

void *pinned(int size) {
  void *p = std::calloc(1, static_cast<size_t>(size));
  if (!p) {
    __mvSetErrno(ENOMEM);
    return nullptr;
  }
  if (mpin(p, static_cast<size_t>(size)) < 0) {
    __mvSetErrno(errno);
    std::free(p);
    return nullptr;
  }
  return p;
}

}  // namespace

namespace glossel_playback {

int standard_output_rate(int rate) {
  if (rate >= 46010)
    return 48000;
  if (rate >= 37567)
    return 44100;
  if (rate >= 26564)
    return 32000;
  if (rate >= 18784)
    return 22050;
  if (rate >= 13283)
    return 16000;
  if (rate >= 9392)
    return 11025;
  return 8000;
}

}  // namespace glossel_playback

extern "C" {

int __mvPB_InitVideoBuffers(mvPlayback *pb) {
  if (__mvPB_FreeVideoBuffers(pb) < 0)
    return -1;
  const int size = video_size(pb);
  if (size < 0)
    return -1;
  void *p = pinned(size);
  if (!p)
    return -1;
  pb->videoBuffer = p;
  pb->videoBufferSize = size;
  return 0;
}

int __mvPB_InitAudioBuffers(mvPlayback *pb) {
  if (__mvPB_FreeAudioBuffers(pb) < 0)
    return -1;
  const size_t frame = dmAudioFrameSize(__mvT_GetVirtualFormat(pb->audioTrack));
  const long long size = static_cast<long long>(frame) * (pb->samplesPerFrame + 1);
  if (size <= 0 || size > INT_MAX) {
    __mvSetErrno(MV_ERR_AUDIO_PARAMS);
    return -1;
  }
  void *p = pinned(static_cast<int>(size));
  if (!p)
    return -1;
  pb->audioBuffer = p;
  pb->audioBufferSize = static_cast<int>(size);
  return 0;
}

int __mvPB_InitAudioPort(mvPlayback *pb) {
  ALerrorHandlerFunc old = ALseterrorhandler(nullptr);
  int rc = -1;
  ALconfigHandle config = ALnewconfig();
  if (config && ALsetwidth(config, pb->sampleBytes) >= 0 && ALsetchannels(config, pb->audioChannels) >= 0) {
    long long queue = pb->samplesPerFrame + 2;
    if (queue < 510LL * pb->audioChannels)
      queue = 510LL * pb->audioChannels;
    if (queue > 131000LL * pb->audioChannels)
      queue = 131000LL * pb->audioChannels;
    char name[64];
    std::snprintf(name, sizeof name, "movi%d:%d", pb->pacingProcess, pb->id);
    if (ALsetqueuesize(config, static_cast<int>(queue)) >= 0) {
      ALportHandle port = ALopenport(name, "w", config);
      if (port) {
        pb->audioPort = port;
        if (__mvPB_PrimaryAudio == MV_PB_NO_PRIMARY || __mvPB_PrimaryAudio == pb->movie) {
          int params[2] = {ALparamOutputRate, glossel_playback::standard_output_rate(pb->audioRate)};
          ALsetparams(1, params, 2);
        }
        ALsetfillpoint(port, 0);
        rc = 0;
      }
    }
  }
  if (rc < 0)
    __mvSetErrno(oserror());
  if (config)
    ALfreeconfig(config);
  ALseterrorhandler(old);
  return rc;
}

int __mvPB_StartNewTimerThread(mvPlayback *pb) {
  if (poll_sema(&pb->timerSignal, &pb->timerFD) < 0)
    return -1;
  if (!pb->runGate) {
    mvSharedArena arena = nullptr;
    if (__mvPB_GetSharedArena(&arena) < 0)
      return -1;
    pb->runGate = usnewsema(arena, 0);
    if (!pb->runGate) {
      __mvSetErrno(oserror());
      return -1;
    }
    // The new thread waits at the closed gate until the first play.
    pb->gateTaken = 1;
  }
  pb->haltRequest = 0;
  pb->playing = 0;
  bool audio = pb->hasAudio && __mvPB_InitAudioPort(pb) == 0;
  if (audio) {
    if (__mvPB_InitAudioBuffers(pb) < 0)
      return -1;
    const pid_t id = sproc(__mvPB_AudioThread, PR_SALL, pb);
    if (id < 0) {
      __mvSetErrno(oserror());
      __mvPB_FreeAudioBuffers(pb);
      return -1;
    }
    pb->pacingProcess = id;
  } else {
    // Sound that cannot be played: the playback runs silently on the timer.
    __mvPB_FreeAudioPort(pb);
    const pid_t id = sproc(__mvPB_TimerThread, PR_SALL, pb);
    if (id < 0) {
      __mvSetErrno(errno);
      return -1;
    }
    pb->pacingProcess = id;
  }
  return glossel_playback::command(19, pb);
}

int __mvPB_Open(mvPlayback *pb) {
  mvID image = 0;
  if (mvFindTrackByMedium(pb->movie, DM_IMAGE, &image) < 0)
    return -1;
  pb->imageTrack = image;
  pb->loopMode = mvGetLoopMode(pb->movie);
  pb->imageWidth = mvGetImageWidth(image);
  pb->imageHeight = mvGetImageHeight(image);
  pb->imageRate = static_cast<float>(mvGetImageRate(image));
  pb->frameCount = mvGetTrackLength(image);
  pb->hasAudio = 0;
  mvID audio = 0;
  const int saved = mvErrno;
  if (mvFindTrackByMedium(pb->movie, DM_AUDIO, &audio) == 0) {
    pb->audioTrack = audio;
    pb->hasAudio = 1;
    pb->audioChannels = mvGetAudioChannels(audio);
    pb->sampleBytes = mvGetAudioWidth(audio) / 8;
    const double rate = mvGetAudioRate(audio);
    pb->audioRate = static_cast<int>(rate);
    const double perFrame = pb->imageRate > 0 ? rate / pb->imageRate + 0.5 : 0.0;
    pb->samplesPerFrame = perFrame > 0 && perFrame < 1e8 ? pb->audioChannels * static_cast<int>(perFrame) : 0;
    if (pb->audioChannels <= 0 || pb->audioChannels > MV_PB_MAX_CHANNELS || pb->sampleBytes <= 0 ||
        pb->audioRate <= 0 || pb->samplesPerFrame <= 0)
      pb->hasAudio = 0;
  } else {
    __mvSetErrno(saved);
  }
  mvMovie *m = nullptr;
  pb->isMPEG1 = __mvMV_Find(pb->movie, &m) == 0 && __mvMV_IsMPEG1(m) == 1;
  pb->endFrame = pb->frameCount - 1;
  pb->viewWidth = pb->shownWidth = static_cast<unsigned short>(pb->imageWidth);
  pb->viewHeight = pb->shownHeight = static_cast<unsigned short>(pb->imageHeight);
  if (__mvPB_InitVideoBuffers(pb) < 0 || poll_sema(&pb->frameRequest, &pb->requestFD) < 0 ||
      poll_sema(&pb->frameReady, &pb->readyFD) < 0)
    return -1;
  return __mvPB_StartNewTimerThread(pb);
}

}  // extern "C"
