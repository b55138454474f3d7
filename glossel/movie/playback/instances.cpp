// Playback instances and their list: __mvPB_Create, __mvPB_Init,
// __mvPB_Close, __mvPB_Destroy, __mvPB_ID, __mvPB_MovieHasAudio,
// __mvPB_Find, __mvPB_FindByMovieID, __mvPB_CloseHackForPublicAPI,
// __mvPBapi_RemovePlayback, the handlers __mvPBmain_AddPlayback and
// __mvPBmain_RemovePlayback, the freeing steps __mvPB_FreeVideoBuffers,
// __mvPB_FreeAudioBuffers, __mvPB_FreeAudioPort, __mvPB_KillTimerThread,
// __mvPB_FreeSemaphores, and the word __mvPB_PrimaryAudio.
#include "glossel/movie/playback/engine_internal.hpp"
#include "platform/arena/arena.hpp"

#include <cerrno>
#include <cstdlib>

namespace {

int g_next_id = 1;  // never reused within the program

void free_poll(ussema_t **sema, int *fd, mvSharedArena arena) {
  if (*sema) {
    usclosepollsema(*sema);
    usfreepollsema(*sema, arena);
    *sema = nullptr;
  }
  *fd = 0;
}

void add_to_main_set(int fd) {
  FD_SET(fd, glossel_playback::main_select_set());
  int *bound = glossel_playback::main_select_bound();
  if (fd + 1 > *bound)
    *bound = fd + 1;
}

}  // namespace

extern "C" {

mvID __mvPB_PrimaryAudio = MV_PB_NO_PRIMARY;

int __mvPB_Create(mvPlayback **out) {
  if (out)
    *out = nullptr;
  mvPlayback *head = glossel_playback::list_head();
  if (!head) {
    // No list before the set-up: nothing to link a record into.
    __mvSetErrno(MV_ERR_BAD_ID);
    return -1;
  }
  auto *pb = static_cast<mvPlayback *>(std::calloc(1, sizeof(mvPlayback)));
  if (!pb) {
    __mvSetErrno(ENOMEM);
    return -1;
  }
  pb->id = g_next_id++;
  mvPlayback *tail = head;
  while (tail->next)
    tail = tail->next;
  tail->next = pb;
  pb->previous = tail;
  if (out)
    *out = pb;
  return 0;
}

void __mvPB_Init(mvPlayback *pb, mvID movie, Display *display, Window window, GLXContext context) {
  const int id = pb->id;
  mvPlayback *previous = pb->previous, *next = pb->next;
  *pb = mvPlayback{};
  pb->id = id;
  pb->previous = previous;
  pb->next = next;
  pb->movie = movie;
  pb->displayedFrame = -1;
  pb->audioFrame = -1;
  pb->audioEnabled = 1;
  pb->speed = 1.0;
  pb->measuredRate = -1.0;
  pb->window = window;
  pb->display = display;
  pb->context = context;
  pb->backgroundRed = pb->backgroundGreen = pb->backgroundBlue = 170;
  pb->zoom = 1.0;
  if (display) {
    XWindowAttributes a;
    if (XGetWindowAttributes(display, window, &a)) {
      pb->windowWidth = static_cast<unsigned short>(a.width);
      pb->windowHeight = static_cast<unsigned short>(a.height);
    }
  }
}

int __mvPB_ID(mvPlayback *pb) { return pb ? pb->id : -1; }
int __mvPB_MovieHasAudio(mvPlayback *pb) { return pb ? pb->hasAudio : 0; }

int __mvPB_Find(int id, mvPlayback **out) {
  mvPlayback *head = glossel_playback::list_head();
  for (mvPlayback *pb = head ? head->next : nullptr; pb; pb = pb->next)
    if (pb->id == id) {
      *out = pb;
      return 0;
    }
  *out = nullptr;
  return -1;
}

int __mvPB_FindByMovieID(mvID movie, mvPlayback **out) {
  mvPlayback *head = glossel_playback::list_head();
  for (mvPlayback *pb = head ? head->next : nullptr; pb; pb = pb->next)
    if (pb->movie == movie) {
      *out = pb;
      return 0;
    }
  *out = nullptr;
  return -1;
}

int __mvPBapi_RemovePlayback(mvPlayback *pb) { return glossel_playback::command(20, pb); }

int __mvPBmain_AddPlayback(mvPBCommand *cmd) {
  mvPlayback *pb = cmd->playback;
  if (!pb || !pb->timerSignal || !pb->frameReady)
    return -1;
  add_to_main_set(pb->timerFD);
  while (uspsema(pb->timerSignal) == 1) {
  }
  if (__mvPBio_PrepareVideo(pb) < 0)
    return -1;
  add_to_main_set(pb->readyFD);
  uspsema(pb->frameReady);
  __mvPB_SetNewMovie(pb);
  usvsema(__mvPB_FileIOCmdSem);
  return 0;
}

int __mvPBmain_RemovePlayback(mvPBCommand *cmd) {
  mvPlayback *pb = cmd->playback;
  if (!pb)
    return 0;
  fd_set *set = glossel_playback::main_select_set();
  if (pb->timerSignal)
    FD_CLR(pb->timerFD, set);
  if (pb->frameReady)
    FD_CLR(pb->readyFD, set);
  return __mvPB_RemoveFromFileIO(pb);
}

int __mvPB_FreeVideoBuffers(mvPlayback *pb) {
  if (pb->videoBuffer) {
    if (munpin(pb->videoBuffer, static_cast<size_t>(pb->videoBufferSize)) < 0) {
      __mvSetErrno(errno);
      return -1;
    }
    std::free(pb->videoBuffer);
    pb->videoBuffer = nullptr;
  }
  pb->videoBufferSize = 0;
  return 0;
}

int __mvPB_FreeAudioBuffers(mvPlayback *pb) {
  if (pb->audioBuffer) {
    if (munpin(pb->audioBuffer, static_cast<size_t>(pb->audioBufferSize)) < 0) {
      __mvSetErrno(errno);
      return -1;
    }
    std::free(pb->audioBuffer);
    pb->audioBuffer = nullptr;
  }
  pb->audioBufferSize = 0;
  std::free(pb->resampledBuffer);
  pb->resampledBuffer = nullptr;
  pb->resampledSize = 0;
  return 0;
}

int __mvPB_FreeAudioPort(mvPlayback *pb) {
  if (pb->audioPort) {
    ALerrorHandlerFunc old = ALseterrorhandler(nullptr);
    ALcloseport(pb->audioPort);
    ALseterrorhandler(old);
    pb->audioPort = nullptr;
  }
  return 0;
}

int __mvPB_KillTimerThread(mvPlayback *pb) {
  // The pacing thread is stopped where it waits and joined; no child
  // process of the application is ever waited for.
  if (pb->pacingProcess > 0) {
    if (sprocstop(pb->pacingProcess) < 0) {
      __mvSetErrno(oserror());
      pb->pacingProcess = 0;
      return -1;
    }
    pb->pacingProcess = 0;
  }
  return 0;
}

int __mvPB_FreeSemaphores(mvPlayback *pb) {
  mvSharedArena arena = nullptr;
  if (__mvPB_GetSharedArena(&arena) < 0)
    arena = nullptr;
  usfreesema(pb->runGate, arena);
  pb->runGate = nullptr;
  free_poll(&pb->timerSignal, &pb->timerFD, arena);
  free_poll(&pb->frameRequest, &pb->requestFD, arena);
  free_poll(&pb->frameReady, &pb->readyFD, arena);
  return 0;
}

int __mvPB_Close(mvPlayback *pb) {
  if (!pb)
    return -1;
  if (pb->playing)
    __mvPBmain_HaltTimer(pb);
  if (__mvPBapi_RemovePlayback(pb) < 0 && mvErrno != MV_ERR_BAD_ID)
    return -1;
  if (__mvPB_PrimaryAudio == pb->movie)
    __mvPB_PrimaryAudio = MV_PB_NO_PRIMARY;
  if (__mvPB_KillTimerThread(pb) < 0 || __mvPB_FreeAudioPort(pb) < 0 || __mvPB_FreeAudioBuffers(pb) < 0 ||
      __mvPB_FreeVideoBuffers(pb) < 0 || __mvPB_FreeSemaphores(pb) < 0)
    return -1;
  pb->playing = 0;
  return 0;
}

int __mvPB_Destroy(mvPlayback *pb) {
  mvPlayback *head = glossel_playback::list_head();
  for (mvPlayback *p = head ? head->next : nullptr; p; p = p->next)
    if (p == pb) {
      p->previous->next = p->next;
      if (p->next)
        p->next->previous = p->previous;
      std::free(p);
      return 0;
    }
  return -1;
}

int __mvPB_CloseHackForPublicAPI(mvMovie *movie) {
  if (!__mvPB_PlaybackListInitialized() || !movie)
    return 0;
  mvPlayback *pb = nullptr;
  if (__mvPB_FindByMovieID(__mvMV_ID(movie), &pb) < 0)
    return 0;
  if (__mvPB_Close(pb) < 0 || __mvPB_Destroy(pb) < 0)
    return -1;
  return 0;
}

}  // extern "C"
