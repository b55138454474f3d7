// Recognising, creating, opening, writing and closing movies: the format
// sniffer __mvSniffFormat, __mvOpenOnStream, __mvCreateOnStream and the
// public mvIsMovieFile, mvIsMovieFD, mvIsMovieMem, mvCreateFile,
// mvCreateFD, mvCreateMem, mvOpenFile, mvOpenFD, mvOpenMem, mvWrite,
// mvClose, mvFindTrackByMedium.
#include "glossel/movie/movies/format_dispatch.hpp"
#include "glossel/movie/movies/object_maps.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

using glossel_movie::fail;

namespace {

// Reads n bytes at offset: true when they were there.
bool read_at(mvStream *s, int offset, unsigned char *out, int n) {
  return __mvS_Seek(s, offset, 0, nullptr) == 0 && __mvS_Read(s, out, n) == 0;
}

uint32_t be32(const unsigned char *p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

bool own_magic(uint32_t w) { return w == 0x4D4F5649u || w == 0x00010400u; }

// The 16-bit (big-endian, signed) or 32-bit version at offset 4.
bool version16_is(mvStream *s, int v) {
  unsigned char b[2];
  return read_at(s, 4, b, 2) && static_cast<int16_t>((b[0] << 8) | b[1]) == v;
}

bool version32_is(mvStream *s, uint32_t v) {
  unsigned char b[4];
  return read_at(s, 4, b, 4) && be32(b) == v;
}

bool quicktime(mvStream *s) {
  unsigned char atom[8];
  if (!read_at(s, 0, atom, 8))
    return false;
  if (std::memcmp(atom + 4, "moov", 4) == 0)
    return true;
  if (std::memcmp(atom + 4, "mdat", 4) != 0)
    return false;
  const uint32_t size = be32(atom);
  if (size > INT32_MAX || !read_at(s, static_cast<int>(size), atom, 8))
    return false;
  return std::memcmp(atom + 4, "moov", 4) == 0;
}

// The movie the stream holds, when the sniffer knows it.
bool sniffs(mvStream *s) {
  int kind = 0;
  return __mvSniffFormat(s, &kind) == 0;
}

// A create on a stream this call made: the stream goes when it fails.
int create_on(mvStream *s, dmParamList *params, dmParamList *accepted, mvID *movie) {
  if (__mvCreateOnStream(s, params, accepted, movie) < 0) {
    __mvS_Destroy(s);
    return -1;
  }
  return 0;
}

int open_on(mvStream *s, mvID *movie) {
  if (__mvOpenOnStream(s, movie) < 0) {
    __mvS_Destroy(s);
    return -1;
  }
  return 0;
}

}  // namespace

extern "C" {

int __mvSniffFormat(mvStream *s, int *kind) {
  unsigned char word[4];
  if (__mvS_Seek(s, 0, 0, nullptr) < 0 || __mvS_Read(s, word, 4) < 0)
    return -1;
  const uint32_t w = be32(word);
  int k = -1;
  if (own_magic(w) && version16_is(s, 1))
    k = 0;
  else if (own_magic(w) && version16_is(s, 2))
    k = 1;
  else if (own_magic(w) && version32_is(s, 3))
    k = 2;
  else if (quicktime(s))
    k = 3;
  // An MPEG-1 stream is never recognised by the sniffer.
  if (k < 0)
    return fail(MV_ERR_BAD_FILE);
  if (__mvS_Seek(s, 0, 0, nullptr) < 0)
    return -1;
  *kind = k;
  return 0;
}

int __mvOpenOnStream(mvStream *s, mvID *movie) {
  int kind = 0;
  if (__mvSniffFormat(s, &kind) < 0)
    return -1;
  mvMovie *m = nullptr;
  if (glossel_movie::read_movie(kind, s, &m) < 0) {
    // The half-built movie goes, not its stream: the caller made that.
    const int e = mvGetErrno();
    glossel_movie::discard_movie(m, false);
    return fail(e);
  }
  *movie = m->id;
  return 0;
}

int __mvCreateOnStream(mvStream *s, dmParamList *params, dmParamList *accepted, mvID *movie) {
  mvMovie *m = nullptr;
  if (__mvMV_Create(s, params, accepted, &m) < 0)
    return -1;
  if (__mvMV_InitDone(m) < 0) {
    const int e = mvGetErrno();
    glossel_movie::discard_movie(m, false);
    return fail(e);
  }
  *movie = m->id;
  return 0;
}

int mvIsMovieFile(const char *name) {
  mvStream *s = nullptr;
  if (__mvS_CreateWithFile(name, O_RDONLY, &s) < 0)
    return 0;
  const bool yes = sniffs(s);
  __mvS_Destroy(s);
  return yes ? 1 : 0;
}

int mvIsMovieFD(int fd) {
  const off_t at = lseek(fd, 0, SEEK_CUR);
  if (at < 0)
    return 0;
  mvStream *s = nullptr;
  if (__mvS_CreateWithFD(fd, 0, &s) < 0)
    return 0;
  const bool yes = sniffs(s);
  __mvS_Destroy(s);
  // Back where the caller had it, after a failed sniff too.
  const int e = errno;
  lseek(fd, at, SEEK_SET);
  errno = e;
  return yes ? 1 : 0;
}

int mvIsMovieMem(void *address, int length) {
  mvStream *s = nullptr;
  if (__mvS_CreateWithMem(address, length, &s) < 0)
    return 0;
  const bool yes = sniffs(s);
  __mvS_Destroy(s);
  return yes ? 1 : 0;
}

int mvCreateFile(const char *name, dmParamList *params, dmParamList *accepted, mvID *movie) {
  if (!name || !movie)
    return fail(EINVAL);
  const int fd = open(name, O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0)
    return fail(errno);
  close(fd);
  mvStream *s = nullptr;
  if (__mvS_CreateWithFile(name, O_RDWR, &s) < 0)
    return -1;
  return create_on(s, params, accepted, movie);
}

int mvCreateFD(int fd, dmParamList *params, dmParamList *accepted, mvID *movie) {
  if (!movie)
    return fail(EINVAL);
  mvStream *s = nullptr;
  if (__mvS_CreateWithFD(fd, 0, &s) < 0)
    return -1;
  return create_on(s, params, accepted, movie);
}

int mvCreateMem(void *address, int length, dmParamList *params, dmParamList *accepted, mvID *movie) {
  if (!movie)
    return fail(EINVAL);
  mvStream *s = nullptr;
  if (__mvS_CreateWithMem(address, length, &s) < 0)
    return -1;
  return create_on(s, params, accepted, movie);
}

int mvOpenFile(const char *name, int flags, mvID *movie) {
  if (!name || !movie)
    return fail(EINVAL);
  mvStream *s = nullptr;
  if (__mvS_CreateWithFile(name, flags, &s) < 0)
    return -1;
  return open_on(s, movie);
}

int mvOpenFD(int fd, mvID *movie) {
  if (!movie)
    return fail(EINVAL);
  mvStream *s = nullptr;
  if (__mvS_CreateWithFD(fd, 0, &s) < 0)
    return -1;
  return open_on(s, movie);
}

int mvOpenMem(void *address, int length, mvID *movie) {
  if (!movie)
    return fail(EINVAL);
  mvStream *s = nullptr;
  if (__mvS_CreateWithMem(address, length, &s) < 0)
    return -1;
  return open_on(s, movie);
}

int mvWrite(mvID id) {
  mvMovie *m = nullptr;
  if (__mvMV_Find(id, &m) < 0)
    return -1;
  return __mvMV_Write(m);
}

int mvClose(mvID id) {
  mvMovie *m = nullptr;
  if (__mvMV_Find(id, &m) < 0)
    return -1;
  if (glossel_movie::playback_close(m) < 0)
    return -1;
  return __mvMV_Destroy(m);
}

int mvFindTrackByMedium(mvID id, int medium, mvID *track) {
  mvMovie *m = nullptr;
  if (__mvMV_Find(id, &m) < 0)
    return -1;
  if (!track)
    return fail(EINVAL);
  return __mvMV_FindTrackByMedium(m, medium, track);
}

}  // extern "C"
