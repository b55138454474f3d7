// Shared pieces of the file format readers and writers: the error exit,
// exact stream access, the stream's length, checked directory entries.
#include "glossel/movie/formats/format_io.hpp"
#include "glossel/movie/dir_list_loading.hpp"
#include "glossel/movie/movies/object_maps.hpp"

#include <climits>

namespace glossel_movie {

void format_fail(int code) {
  __mvSetErrno(code);
  throw FormatFailure{};
}

void format_pass() { throw FormatFailure{}; }

void read_exact(mvStream *s, void *buffer, int64_t n) {
  if (n < 0 || n > INT_MAX)
    format_fail(MV_ERR_BAD_FILE);
  if (n > 0 && __mvS_Read(s, buffer, static_cast<int>(n)) < 0)
    format_pass();
}

void write_exact(mvStream *s, const void *buffer, int64_t n) {
  if (n < 0 || n > INT_MAX)
    format_fail(MV_ERR_IO);
  if (n > 0 && __mvS_Write(s, buffer, static_cast<int>(n)) < 0)
    format_pass();
}

void seek_to(mvStream *s, int64_t offset) {
  if (offset < 0 || offset > INT_MAX)
    format_fail(MV_ERR_BAD_FILE);
  if (__mvS_Seek(s, static_cast<int>(offset), 0, nullptr) < 0)
    format_pass();
}

int64_t position_of(mvStream *s) {
  int at = 0;
  if (__mvS_Seek(s, 0, 1, &at) < 0)
    format_pass();
  return at;
}

int64_t length_of(mvStream *s) {
  const int64_t at = position_of(s);
  int end = 0;
  if (__mvS_Seek(s, 0, 2, &end) < 0)
    format_pass();
  seek_to(s, at);
  return end;
}

dmParamList *new_list() {
  dmParamList *l = nullptr;
  if (dmParamsCreate(&l) != DM_SUCCESS)
    format_fail(MV_ERR_NO_MEMORY);
  return l;
}

namespace {

template <typename Step>
void checked_entry(mvDirList *dir, int64_t offset, int64_t size, dmParamList *frameParams, int64_t fileLength,
                   Step step) {
  ListHolder held(frameParams);
  if (offset < 0 || size < 0 || offset > fileLength || size > fileLength - offset)
    format_fail(MV_ERR_BAD_FILE);
  if (size == 0)
    return;
  // The list is the directory's once an entry was appended.
  const mvDirEntry *last = dir ? dir->end->prev : nullptr;
  const int rc = step(static_cast<int>(offset), static_cast<int>(size), frameParams);
  if (dir && dir->end->prev != last)
    held.release();
  if (rc < 0)
    format_pass();
}

}  // namespace

void add_dir_entry(mvID track, int64_t offset, int64_t size, dmParamList *frameParams, int64_t fileLength) {
  checked_entry(__mvT_DirList(track), offset, size, frameParams, fileLength,
                [&](int o, int s, dmParamList *p) { return __mvT_InitDirEntry(track, o, s, p); });
}

void add_image_entry(mvImageTrack *track, int64_t offset, int64_t size, dmParamList *frameParams,
                     int64_t fileLength) {
  checked_entry(track->dir, offset, size, frameParams, fileLength,
                [&](int o, int s, dmParamList *p) { return __mvDL_InitEntry(track->dir, 1, o, s, p); });
}

void add_image_key_entry(mvImageTrack *track, int64_t offset, int64_t size, int key, int64_t fileLength) {
  checked_entry(track->dir, offset, size, nullptr, fileLength,
                [&](int o, int s, dmParamList *) { return __mvDL_InitKeyEntry(track->dir, o, s, key); });
}

void discard_half_built(mvMovie *movie) {
  if (!movie)
    return;
  const int e = mvGetErrno();
  discard_movie(movie, false);
  __mvSetErrno(e);
}

}  // namespace glossel_movie
