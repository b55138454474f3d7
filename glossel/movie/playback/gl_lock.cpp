// The lock on the OpenGL context the application shares with the engine:
// mvGrabKelvoGL, mvReleaseKelvoGL, __mvPB_InitGLLock, __mvPB_DestroyGLLock,
// __mvPB_GetGrabGLStatus and the words __mvPB_GLSem, __mvPB_GrabGLStatus.
#include "glossel/movie/playback/engine_internal.hpp"
#include "platform/arena/arena.hpp"

#include <cerrno>
#include <mutex>

namespace {
std::mutex g_make;  // one maker of the lock at a time
}

extern "C" {

ussema_t *__mvPB_GLSem = nullptr;
int __mvPB_GrabGLStatus = 0;

int __mvPB_InitGLLock(void) {
  std::lock_guard<std::mutex> hold(g_make);
  if (__mvPB_GLSem)
    return 0;
  mvSharedArena arena = nullptr;
  if (__mvPB_GetSharedArena(&arena) < 0)
    return -1;
  ussema_t *s = usnewsema(arena, 1);
  if (!s) {
    __mvSetErrno(oserror());
    return -1;
  }
  __mvPB_GLSem = s;
  return 0;
}

void __mvPB_DestroyGLLock(void) {
  std::lock_guard<std::mutex> hold(g_make);
  if (!__mvPB_GLSem)
    return;
  mvSharedArena arena = nullptr;
  if (__mvPB_GetSharedArena(&arena) < 0)
    arena = nullptr;
  usfreesema(__mvPB_GLSem, arena);
  __mvPB_GLSem = nullptr;
}

int mvGrabKelvoGL(void) {
  if (!__mvPB_GLSem && __mvPB_InitGLLock() < 0)
    return -1;
  return uspsema(__mvPB_GLSem);
}

int mvReleaseKelvoGL(void) {
  if (!__mvPB_GLSem) {
    // Nothing was grabbed: there is no lock to give back.
    errno = EINVAL;
    return -1;
  }
  return usvsema(__mvPB_GLSem);
}

int __mvPB_GetGrabGLStatus(void) { return __mvPB_GrabGLStatus; }

}  // extern "C"
