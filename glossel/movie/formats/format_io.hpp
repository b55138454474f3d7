// Shared pieces of the file format readers and writers (format_io.cpp):
// the error exit of one read or write, big-endian byte access, exact
// stream reads, the stream's length and the directory step that checks
// what a file claims before handing it to a track.
#ifndef GLOSSEL_MOVIE_FORMATS_FORMAT_IO_HPP
#define GLOSSEL_MOVIE_FORMATS_FORMAT_IO_HPP

#include "glossel/movie/movie_formats.h"

#include <cstdint>
#include <new>
#include <string>

namespace glossel_movie {

// Thrown after mvErrno (and maybe the detail text) was set; each entry
// catches it and returns -1.
struct FormatFailure {};

// Sets mvErrno to code and unwinds to the entry.
[[noreturn]] void format_fail(int code);
// Unwinds with the error the failed call left in mvErrno.
[[noreturn]] void format_pass();

inline uint32_t get_be32(const unsigned char *p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}
inline uint16_t get_be16(const unsigned char *p) { return static_cast<uint16_t>((p[0] << 8) | p[1]); }
inline void put_be32(unsigned char *p, uint32_t v) {
  p[0] = static_cast<unsigned char>(v >> 24);
  p[1] = static_cast<unsigned char>(v >> 16);
  p[2] = static_cast<unsigned char>(v >> 8);
  p[3] = static_cast<unsigned char>(v);
}

// Reads exactly n bytes at the current position; a short read unwinds
// with the stream's error.
void read_exact(mvStream *s, void *buffer, int64_t n);
void write_exact(mvStream *s, const void *buffer, int64_t n);
void seek_to(mvStream *s, int64_t offset);
int64_t position_of(mvStream *s);
// The stream's length (the position is kept).
int64_t length_of(mvStream *s);

// Hands a frame run found in a file to the track: nothing for size 0 (its
// list is destroyed), MV_ERR_BAD_FILE when it does not lie inside the file
// of fileLength bytes; a failing directory step unwinds.  frameParams is
// the track's in every case.
void add_dir_entry(mvID track, int64_t offset, int64_t size, dmParamList *frameParams, int64_t fileLength);

// The same for an image track's record, found once by the caller: one
// frame appended to its directory; the caller updates the track's length
// (__mvIT_UpdateLength) once all are in.
void add_image_entry(mvImageTrack *track, int64_t offset, int64_t size, dmParamList *frameParams,
                     int64_t fileLength);

// add_image_entry for an entry whose only parameter is its key-frame flag,
// the list made when first asked for.
void add_image_key_entry(mvImageTrack *track, int64_t offset, int64_t size, int key, int64_t fileLength);

// A new empty list; 1004 when it cannot be made.
dmParamList *new_list();

// Owns a parameter list for the length of a scope.
struct ListHolder {
  dmParamList *list = nullptr;
  ListHolder() : list(new_list()) {}
  explicit ListHolder(dmParamList *l) : list(l) {}
  ~ListHolder() { dmParamsDestroy(list); }
  ListHolder(const ListHolder &) = delete;
  ListHolder &operator=(const ListHolder &) = delete;
  dmParamList *release() {
    dmParamList *l = list;
    list = nullptr;
    return l;
  }
  operator dmParamList *() const { return list; }
};

// Frees a movie a reader had begun, keeping mvErrno; null is ignored.
void discard_half_built(mvMovie *movie);

// Runs a reader body: on success the built movie, on failure -1 with no
// movie left (a half-built one is discarded, not its stream).
template <typename Body>
int run_reader(mvMovie **out, Body body) {
  mvMovie *built = nullptr;
  try {
    body(&built);
  } catch (const FormatFailure &) {
    if (out)
      *out = nullptr;
    discard_half_built(built);
    return -1;
  } catch (const std::bad_alloc &) {
    if (out)
      *out = nullptr;
    discard_half_built(built);
    __mvSetErrno(MV_ERR_NO_MEMORY);
    return -1;
  }
  *out = built;
  return 0;
}

// Runs a writer body: 0, or -1 with mvErrno set by the step that failed
// (MV_ERR_NO_MEMORY when memory ran out).
template <typename Body>
int run_writer(Body body) {
  try {
    body();
  } catch (const FormatFailure &) {
    return -1;
  } catch (const std::bad_alloc &) {
    __mvSetErrno(MV_ERR_NO_MEMORY);
    return -1;
  }
  return 0;
}

}  // namespace glossel_movie

#endif
