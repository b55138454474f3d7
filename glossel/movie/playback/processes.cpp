// The playback machinery's set-up and teardown, the main playback thread
// and its command channel: __mvPB_InitOpenGLPlaybackGlobals,
// __mvPB_IsInitialized, __mvPB_SystemHasMoskel, __mvPB_SystemHasRGB,
// __mvPB_PlaybackListInitialized, __mvPB_GetPlaybackList,
// __mvPB_InitPlaybackThread, __mvPB_KillPlaybackThread, __mvPB_InitCmdFD,
// __mvPB_DestroyCmd, __mvPB_SendCommand, __mvPB_MainPlaybackThread,
// __mvPBmain_DoCommand, __mvPB_DestroyPlaybackGlobals,
// __mvPB_DestroyAllPlaybacks, the loop handlers __mvPBmain_SetLoopMode,
// __mvPBmain_SetLoopLimit, __mvPBmain_SetLoopCount,
// __mvPBmain_SetEnableAudio, and the state words __mvPB_HasMoskel,
// __mvPB_HasRGB, __mvPB_PlaybackInitialized, __mvPB_NextCmd,
// __mvPB_CmdStatus, __mvPB_CmdSem, __mvPB_CmdWaitSem, __mvPB_CmdLock.
//
// The engine's processes are threads of the platform's share-group layer.
// They are never killed: the teardown stops each one where it waits and
// joins it.  They leave the application's signal actions alone (threads
// share them), and end with the program through the exit handler.
#include "glossel/movie/playback/engine_internal.hpp"
#include "glossel/movie/shared_arena.hpp"
#include "platform/arena/arena.hpp"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <mutex>

namespace {

constexpr int kInventoryGraphics = 7;
constexpr int kInventoryEntryBoard = 10;

int g_initialized = 0;
mvPlayback *g_list = nullptr;
pid_t g_main_thread = 0;
pid_t g_setup_pid = 0;  // the process that set the machinery up
int g_cmd_fd = -1;
std::atomic<int> g_sending_allowed{0};
std::mutex g_sender;  // one whole exchange at a time
fd_set g_main_set;
int g_main_bound = 0;
bool g_exit_handler = false;

int sema_error() {
  __mvSetErrno(oserror());
  return -1;
}

void graphics_probe() {
  __mvPB_HasRGB = 1;
  setinvent();
  while (inventory_entry_t *e = getinvent())
    if (e->inv_class == kInventoryGraphics && e->inv_type == kInventoryEntryBoard)
      __mvPB_HasMoskel = 1;
  endinvent();
}

void attach_arena() {
  const char *name = nullptr;
  if (__mvPB_GetSharedArenaFname(&name) == 0 && name)
    usinit(name);
}

void exit_handler() { __mvPB_DestroyAllPlaybacks(); }

}  // namespace

namespace glossel_playback {

mvPlayback *list_head() { return g_list; }

fd_set *main_select_set() { return &g_main_set; }

int *main_select_bound() { return &g_main_bound; }

int command(int number, mvPlayback *playback, int a0, int a1, int a2, int a3) {
  std::lock_guard<std::mutex> hold(g_sender);
  if (!g_sending_allowed.load()) {
    // No main playback thread runs to answer: the exchange would wait for
    // ever.
    __mvSetErrno(MV_ERR_BAD_ID);
    return -1;
  }
  uspsema(__mvPB_CmdLock);
  __mvPB_NextCmd.number = number;
  __mvPB_NextCmd.playback = playback;
  __mvPB_NextCmd.args[0] = a0;
  __mvPB_NextCmd.args[1] = a1;
  __mvPB_NextCmd.args[2] = a2;
  __mvPB_NextCmd.args[3] = a3;
  usvsema(__mvPB_CmdLock);
  return __mvPB_SendCommand();
}

}  // namespace glossel_playback

extern "C" {

int __mvPB_HasMoskel = 0;
int __mvPB_HasRGB = 0;
volatile int __mvPB_PlaybackInitialized = 0;
mvPBCommand __mvPB_NextCmd = {0, nullptr, {0, 0, 0, 0}};
int __mvPB_CmdStatus = 0;
ussema_t *__mvPB_CmdSem = nullptr;
ussema_t *__mvPB_CmdWaitSem = nullptr;
ussema_t *__mvPB_CmdLock = nullptr;

int __mvPB_IsInitialized(void) { return g_initialized; }
int __mvPB_SystemHasMoskel(void) { return __mvPB_HasMoskel; }
int __mvPB_SystemHasRGB(void) { return __mvPB_HasRGB; }
int __mvPB_PlaybackListInitialized(void) { return g_list ? 1 : 0; }
void __mvPB_GetPlaybackList(mvPlayback **list) {
  if (list)
    *list = g_list;
}

int __mvPB_InitOpenGLPlaybackGlobals(int, int, int) {
  if (g_initialized)
    return 0;
  if (!g_list) {
    auto *head = static_cast<mvPlayback *>(std::calloc(1, sizeof(mvPlayback)));
    if (!head) {
      __mvSetErrno(ENOMEM);
      return -1;
    }
    __mvPB_Init(head, 0, nullptr, 0, nullptr);
    g_list = head;
  }
  // Registered once per program: a later set-up after a teardown reuses it.
  if (!g_exit_handler) {
    if (std::atexit(exit_handler) != 0) {
      __mvSetErrno(ENOMEM);
      return -1;
    }
    g_exit_handler = true;
  }
  g_setup_pid = getpid();
  graphics_probe();
  if (__mvPB_InitCmdFD() < 0 || __mvPB_InitGLLock() < 0 || __mvPB_InitPlaybackThread() < 0 ||
      __mvPB_InitFileIOThread() < 0)
    return -1;
  g_initialized = 1;
  return 0;
}

int __mvPB_InitCmdFD(void) {
  if (__mvPB_CmdSem)
    return 0;
  mvSharedArena arena = nullptr;
  if (__mvPB_GetSharedArena(&arena) < 0)
    return -1;
  ussema_t *cmd = usnewpollsema(arena, 0);
  if (!cmd)
    return sema_error();
  const int fd = usopenpollsema(cmd, 0600);
  if (fd < 0) {
    __mvSetErrno(errno);
    usfreepollsema(cmd, arena);
    return -1;
  }
  ussema_t *wait = usnewsema(arena, 0);
  ussema_t *lock = wait ? usnewsema(arena, 1) : nullptr;
  if (!lock) {
    const int e = oserror();
    usfreesema(wait, arena);
    usfreepollsema(cmd, arena);
    __mvSetErrno(e);
    return -1;
  }
  __mvPB_CmdSem = cmd;
  g_cmd_fd = fd;
  __mvPB_CmdWaitSem = wait;
  __mvPB_CmdLock = lock;
  return 0;
}

void __mvPB_DestroyCmd(void) {
  mvSharedArena arena = nullptr;
  if (__mvPB_GetSharedArena(&arena) < 0)
    arena = nullptr;
  if (__mvPB_CmdSem) {
    usclosepollsema(__mvPB_CmdSem);
    usfreepollsema(__mvPB_CmdSem, arena);
    __mvPB_CmdSem = nullptr;
  }
  g_cmd_fd = -1;
  usfreesema(__mvPB_CmdWaitSem, arena);
  __mvPB_CmdWaitSem = nullptr;
  usfreesema(__mvPB_CmdLock, arena);
  __mvPB_CmdLock = nullptr;
}

int __mvPB_InitPlaybackThread(void) {
  if (g_main_thread > 0)
    return 0;
  FD_ZERO(&g_main_set);
  FD_SET(g_cmd_fd, &g_main_set);
  g_main_bound = g_cmd_fd + 1;
  __mvPB_PlaybackInitialized = 0;
  const pid_t id = sproc(__mvPB_MainPlaybackThread, PR_SALL, nullptr);
  if (id < 0) {
    __mvSetErrno(errno);
    return -1;
  }
  g_main_thread = id;
  while (!__mvPB_PlaybackInitialized)
    qelnap(1);
  g_sending_allowed.store(1);
  return 0;
}

int __mvPB_KillPlaybackThread(void) {
  if (g_main_thread <= 0)
    return 0;
  {
    // No exchange is in flight while the thread goes.
    std::lock_guard<std::mutex> hold(g_sender);
    g_sending_allowed.store(0);
  }
  sprocstop(g_main_thread);
  g_main_thread = 0;
  __mvPB_PlaybackInitialized = 0;
  return 0;
}

int __mvPB_SendCommand(void) {
  __mvSetErrno(0);
  usvsema(__mvPB_CmdSem);
  uspsema(__mvPB_CmdWaitSem);
  return __mvPB_CmdStatus;
}

void __mvPB_MainPlaybackThread(void *) {
  attach_arena();
  prctl(PR_TERMCHILD);
  uspsema(__mvPB_CmdSem);  // arms the command descriptor
  __mvPB_PlaybackInitialized = 1;
  for (;;) {
    fd_set ready = g_main_set;
    const int n = sprocselect(g_main_bound, &ready, nullptr, nullptr, nullptr);
    if (n < 0)
      continue;
    fd_set *current = glossel_playback::main_ready_set();
    *current = ready;
    if (FD_ISSET(g_cmd_fd, current))
      __mvPBmain_DoCommand();
    glossel_playback::playback_steps(current);
  }
}

int __mvPBmain_SetLoopMode(mvPBCommand *cmd) {
  if (cmd->playback)
    cmd->playback->loopMode = cmd->args[0];
  return 0;
}

int __mvPBmain_SetLoopLimit(mvPBCommand *cmd) {
  if (cmd->playback)
    cmd->playback->loopLimit = cmd->args[0];
  return 0;
}

int __mvPBmain_SetLoopCount(mvPBCommand *cmd) {
  if (cmd->playback)
    cmd->playback->loopCount = cmd->args[0];
  return 0;
}

int __mvPBmain_SetEnableAudio(mvPBCommand *cmd) {
  if (cmd->playback)
    cmd->playback->audioEnabled = cmd->args[0];
  return 0;
}

void __mvPBmain_DoCommand(void) {
  uspsema(__mvPB_CmdLock);
  __mvPB_CmdStatus = 0;
  mvPBCommand *cmd = &__mvPB_NextCmd;
  switch (cmd->number) {
    case 1:
      __mvPBmain_SetViewOffset(cmd);
      break;
    case 2:
      __mvPBmain_SetViewSize(cmd);
      break;
    case 3:
      __mvPBmain_SetViewBackground(cmd);
      break;
    case 4:
      __mvPBmain_ResizeWindow(cmd);
      break;
    case 6:
      __mvPBmain_SetFrame(cmd);
      break;
    case 7:
      __mvPBmain_ScrubFrame(cmd);
      break;
    case 8:
      __mvPBmain_SetEnableAudio(cmd);
      break;
    case 14:
      __mvPBmain_SetSpeed(cmd);
      break;
    case 15:
      __mvPBmain_SetSyncTimeBase(cmd);
      break;
    case 16:
      __mvPBmain_ShowFrame(cmd);
      break;
    case 17:
      __mvPBmain_Stop(cmd);
      break;
    case 18:
      __mvPBmain_Play(cmd);
      break;
    case 10:
      __mvPBmain_SetLoopMode(cmd);
      break;
    case 11:
      __mvPBmain_SetLoopLimit(cmd);
      break;
    case 12:
      __mvPBmain_SetLoopCount(cmd);
      break;
    case 19:
      __mvPB_CmdStatus = __mvPBmain_AddPlayback(cmd);
      break;
    case 20:
      __mvPB_CmdStatus = __mvPBmain_RemovePlayback(cmd);
      break;
    default:  // 5, 9, 13 and numbers outside the table do nothing
      break;
  }
  cmd->number = 0;
  uspsema(__mvPB_CmdSem);  // re-arms the descriptor
  usvsema(__mvPB_CmdLock);
  usvsema(__mvPB_CmdWaitSem);
}

void __mvPB_DestroyPlaybackGlobals(void) {
  __mvPB_KillPlaybackThread();
  __mvPB_KillFileIOThread();
  __mvEV_DestroyEventQueue();
  __mvEV_DestroyAllEvents();
  __mvPB_DestroyCmd();
  __mvPB_DestroyGLLock();
  glossel_movie::shared_arena_remove_file();
  g_initialized = 0;
}

void __mvPB_DestroyAllPlaybacks(void) {
  // A forked child has none of its parent's threads: only the process that
  // set the machinery up tears it down.
  if (!g_list || g_setup_pid != getpid())
    return;
  while (g_list->next) {
    mvPlayback *pb = g_list->next;
    __mvPB_Close(pb);
    __mvPB_Destroy(pb);
  }
  std::free(g_list);
  g_list = nullptr;
  __mvPB_DestroyPlaybackGlobals();
}

}  // extern "C"
