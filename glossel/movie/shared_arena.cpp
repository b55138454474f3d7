// The movie library's shared arena: __mvPB_GetSharedArena,
// __mvPB_GetSharedArenaFname (and the file's removal for the teardown).
//
// The arena file gets a fresh name beginning ".mvlib" in the temporary
// directory and is created by usinit with O_EXCL and mode 0600; a name that
// exists already is never used, the next name is tried instead.  The
// process that made the file removes it when it exits, whether or not a
// playback teardown ran (a program that only reads movies has none); a
// forked child's exit leaves it to its parent.
#include "glossel/movie/movie_internal.h"
#include "glossel/movie/shared_arena.hpp"
#include "platform/arena/arena.hpp"

#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <string>

namespace {

// The arena options the library asks for before usinit (recorded only by
// this platform layer).
constexpr int kArenaOption16 = 16;
constexpr int kArenaOption9 = 9;
constexpr int kNameAttempts = 100;

std::mutex arena_mutex;
mvSharedArena g_arena = nullptr;
char *g_name = nullptr;
pid_t g_maker = 0;  // the process that created the file named by g_name

// At exit: the maker removes its file (unless a teardown did already).
void remove_file_at_exit() {
  std::lock_guard<std::mutex> lock(arena_mutex);
  if (g_name && g_maker == getpid())
    unlink(g_name);
}

bool writable_directory(const char *dir) {
  struct stat st;
  return dir && *dir && stat(dir, &st) == 0 && S_ISDIR(st.st_mode) &&
         access(dir, W_OK | X_OK) == 0;
}

// The directory tempnam would pick for "/usr/tmp": $TMPDIR, the given
// directory, the system's.
std::string temporary_directory() {
  const char *env = std::getenv("TMPDIR");
  std::string dir;
  if (writable_directory(env))
    dir = env;
  else if (writable_directory("/usr/tmp"))
    dir = "/usr/tmp";
  else
    dir = P_tmpdir;
  while (dir.size() > 1 && dir.back() == '/')
    dir.pop_back();
  return dir;
}

std::string random_suffix() {
  static const char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  unsigned char bytes[8];
  if (getrandom(bytes, sizeof bytes, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bytes)) {
    // No entropy yet: the clock and the process id still vary the name, and
    // O_EXCL keeps a clash harmless.
    static unsigned counter = 0;
    timespec t;
    clock_gettime(CLOCK_REALTIME, &t);
    unsigned long long v = static_cast<unsigned long long>(t.tv_nsec) ^
                           (static_cast<unsigned long long>(getpid()) << 32) ^ (++counter * 2654435761u);
    for (unsigned char &b : bytes) {
      b = static_cast<unsigned char>(v);
      v = v >> 8 | v << 56;
    }
  }
  std::string s;
  for (unsigned char b : bytes)
    s += kChars[b % (sizeof kChars - 1)];
  return s;
}

void store_name(const std::string &name) {
  std::free(g_name);
  g_name = strdup(name.c_str());
}

// Makes the arena (caller holds arena_mutex).  0, or -1 with mvErrno set.
int make_arena() {
  const std::string dir = temporary_directory();
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    store_name(dir + "/.mvlib" + random_suffix());
    if (!g_name) {
      __mvSetErrno(ENOMEM);
      return -1;
    }
    usconfig(kArenaOption16, 1);
    usconfig(kArenaOption9, 0);
    usarena_t *arena = usinit(g_name);
    if (arena) {
      g_arena = arena;
      g_maker = getpid();
      static std::once_flag registered;
      std::call_once(registered, [] { std::atexit(remove_file_at_exit); });
      return 0;
    }
    if (oserror() != EEXIST)
      break;
  }
  __mvSetErrno(oserror());
  return -1;
}

}  // namespace

extern "C" int __mvPB_GetSharedArena(mvSharedArena *arena) {
  std::lock_guard<std::mutex> lock(arena_mutex);
  if (!g_arena && make_arena() != 0)
    return -1;
  if (arena)
    *arena = g_arena;
  return 0;
}

extern "C" int __mvPB_GetSharedArenaFname(const char **name) {
  std::lock_guard<std::mutex> lock(arena_mutex);
  if (!g_name && make_arena() != 0)
    return -1;
  if (name)
    *name = g_name;
  return 0;
}

namespace glossel_movie {

void shared_arena_remove_file() {
  std::lock_guard<std::mutex> lock(arena_mutex);
  if (!g_name)
    return;
  unlink(g_name);
  std::free(g_name);
  g_name = nullptr;
}

}  // namespace glossel_movie
