// The file-input thread, which reads and decodes the frames the main
// playback thread requests into each playback's video buffer:
// __mvPB_InitFileIOThread, __mvPB_KillFileIOThread, __mvPB_FileIOThread,
// __mvPB_SetNewMovie, __mvPB_GetNewMovie, __mvPB_RemoveFromFileIO,
// __mvPBio_PrepareVideo, and the words __mvPB_FileIOInitialized,
// __mvPB_FileIOThreadID, __mvPB_FileIOCmdSem, __mvPB_FileIOCmdFD,
// __mvPB_FileIOFDSet, __mvPB_FileIOFDSetCopy, __mvPB_FileIOMaxFD.
#include "glossel/movie/playback/engine_internal.hpp"
#include "platform/arena/arena.hpp"

#include <cerrno>

namespace {

ussema_t *g_remove = nullptr;  // the remove signal
int g_remove_fd = -1;
ussema_t *g_remove_done = nullptr;
mvPlayback *g_to_remove = nullptr;
mvPlayback *volatile g_new_movie = nullptr;

void attach_arena() {
  const char *name = nullptr;
  if (__mvPB_GetSharedArenaFname(&name) == 0 && name)
    usinit(name);
}

void free_semaphores(mvSharedArena arena) {
  if (__mvPB_FileIOCmdSem) {
    usclosepollsema(__mvPB_FileIOCmdSem);
    usfreepollsema(__mvPB_FileIOCmdSem, arena);
    __mvPB_FileIOCmdSem = nullptr;
  }
  __mvPB_FileIOCmdFD = 0;
  if (g_remove) {
    usclosepollsema(g_remove);
    usfreepollsema(g_remove, arena);
    g_remove = nullptr;
  }
  g_remove_fd = -1;
  usfreesema(g_remove_done, arena);
  g_remove_done = nullptr;
}

}  // namespace

extern "C" {

volatile int __mvPB_FileIOInitialized = 0;
int __mvPB_FileIOThreadID = 0;
ussema_t *__mvPB_FileIOCmdSem = nullptr;
int __mvPB_FileIOCmdFD = 0;
fd_set __mvPB_FileIOFDSet;
fd_set __mvPB_FileIOFDSetCopy;
int __mvPB_FileIOMaxFD = 0;

void __mvPB_SetNewMovie(mvPlayback *playback) { g_new_movie = playback; }
mvPlayback *__mvPB_GetNewMovie(void) { return g_new_movie; }

int __mvPB_InitFileIOThread(void) {
  if (__mvPB_FileIOThreadID > 0)
    return 0;
  FD_ZERO(&__mvPB_FileIOFDSet);
  mvSharedArena arena = nullptr;
  if (__mvPB_GetSharedArena(&arena) < 0)
    return -1;
  __mvPB_FileIOCmdSem = usnewpollsema(arena, 0);
  if (!__mvPB_FileIOCmdSem) {
    __mvSetErrno(oserror());
    return -1;
  }
  __mvPB_FileIOCmdFD = usopenpollsema(__mvPB_FileIOCmdSem, 0600);
  g_remove = __mvPB_FileIOCmdFD >= 0 ? usnewpollsema(arena, 0) : nullptr;
  g_remove_fd = g_remove ? usopenpollsema(g_remove, 0600) : -1;
  g_remove_done = g_remove_fd >= 0 ? usnewsema(arena, 0) : nullptr;
  if (!g_remove_done) {
    __mvSetErrno(oserror());
    free_semaphores(arena);
    return -1;
  }
  FD_SET(__mvPB_FileIOCmdFD, &__mvPB_FileIOFDSet);
  FD_SET(g_remove_fd, &__mvPB_FileIOFDSet);
  __mvPB_FileIOMaxFD = (__mvPB_FileIOCmdFD > g_remove_fd ? __mvPB_FileIOCmdFD : g_remove_fd) + 1;
  __mvPB_FileIOInitialized = 0;
  const pid_t id = sproc(__mvPB_FileIOThread, PR_SALL, nullptr);
  if (id < 0) {
    __mvSetErrno(errno);
    free_semaphores(arena);
    return -1;
  }
  __mvPB_FileIOThreadID = id;
  while (!__mvPB_FileIOInitialized)
    qelnap(1);
  return 0;
}

int __mvPB_KillFileIOThread(void) {
  if (__mvPB_FileIOThreadID > 0) {
    sprocstop(__mvPB_FileIOThreadID);
    __mvPB_FileIOThreadID = 0;
  }
  __mvPB_FileIOInitialized = 0;
  mvSharedArena arena = nullptr;
  if (__mvPB_GetSharedArena(&arena) < 0)
    arena = nullptr;
  free_semaphores(arena);
  return 0;
}

int __mvPB_RemoveFromFileIO(mvPlayback *playback) {
  if (!g_remove || __mvPB_FileIOThreadID <= 0)
    return 0;
  g_to_remove = playback;
  usvsema(g_remove);
  uspsema(g_remove_done);
  return 0;
}

namespace {

int read_frame(mvPlayback *pb, int f, int *end) {
  *end = 0;
  return pb->playing ? __mvT_ReadRGBXImagePlay(pb->imageTrack, f, 0, pb->everyFrame, pb->videoBufferSize,
                                               pb->videoBuffer, end)
                     : __mvT_ReadRGBXImage(pb->imageTrack, f, pb->videoBufferSize, pb->videoBuffer);
}

}  // namespace

int __mvPBio_PrepareVideo(mvPlayback *pb) {
  int f = pb->currentFrame;
  if (f != pb->displayedFrame) {
    int end = 0;
    if (read_frame(pb, f, &end) < 0)
      return -1;
    const int length = mvGetTrackLength(pb->imageTrack);
    pb->endFrame += length - pb->frameCount;
    pb->frameCount = length;
    // Only MPEG-1 streams report their end: their bounds are applied here,
    // against the end frame the reads have found so far.
    if (end == 1) {
      if (__mvPB_CheckBounds(pb, &f) < 0 && pb->playing)
        __mvPBmain_HaltTimer(pb);
      pb->currentFrame = f;
      if (f != pb->displayedFrame && read_frame(pb, f, &end) < 0)
        return -1;
    }
  }
  pb->displayedFrame = f;
  return 0;
}

void __mvPB_FileIOThread(void *) {
  attach_arena();
  prctl(PR_TERMCHILD);
  uspsema(__mvPB_FileIOCmdSem);
  uspsema(g_remove);
  __mvPB_FileIOInitialized = 1;
  for (;;) {
    __mvPB_FileIOFDSetCopy = __mvPB_FileIOFDSet;
    if (sprocselect(__mvPB_FileIOMaxFD, &__mvPB_FileIOFDSetCopy, nullptr, nullptr, nullptr) < 0)
      continue;
    if (FD_ISSET(__mvPB_FileIOCmdFD, &__mvPB_FileIOFDSetCopy)) {
      mvPlayback *pb = __mvPB_GetNewMovie();
      if (pb && pb->frameRequest) {
        FD_SET(pb->requestFD, &__mvPB_FileIOFDSet);
        if (pb->requestFD + 1 > __mvPB_FileIOMaxFD)
          __mvPB_FileIOMaxFD = pb->requestFD + 1;
        // A request the main thread made before this arming is a count,
        // not a readable descriptor: serve it here, or it would be lost.
        while (uspsema(pb->frameRequest) == 1) {
          if (__mvPBio_PrepareVideo(pb) < 0)
            pb->pendingError = mvErrno;
          usvsema(pb->frameReady);
        }
      }
      uspsema(__mvPB_FileIOCmdSem);
    }
    if (FD_ISSET(g_remove_fd, &__mvPB_FileIOFDSetCopy)) {
      mvPlayback *pb = g_to_remove;
      if (pb && pb->frameRequest) {
        FD_CLR(pb->requestFD, &__mvPB_FileIOFDSet);
        FD_CLR(pb->requestFD, &__mvPB_FileIOFDSetCopy);
      }
      uspsema(g_remove);
      usvsema(g_remove_done);
    }
    mvPlayback *head = glossel_playback::list_head();
    for (mvPlayback *pb = head ? head->next : nullptr; pb; pb = pb->next) {
      if (!pb->frameRequest || !FD_ISSET(pb->requestFD, &__mvPB_FileIOFDSetCopy))
        continue;
      FD_CLR(pb->requestFD, &__mvPB_FileIOFDSetCopy);
      if (__mvPBio_PrepareVideo(pb) < 0)
        pb->pendingError = mvErrno;
      uspsema(pb->frameRequest);
      usvsema(pb->frameReady);
    }
  }
}

}  // extern "C"
