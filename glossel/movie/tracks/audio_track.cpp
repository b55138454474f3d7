// Audio tracks: __mvAT_Create, __mvAT_Destroy, __mvAT_Find, __mvAT_ID,
// __mvAT_GetParams, __mvAT_GetVirtualFormat, __mvAT_DirList,
// __mvAT_IsMPEG1, __mvAT_GetTrackTotalLength, __mvAT_SetParams,
// __mvAT_InitDirEntry, __mvAT_InsertFrames, __mvAT_DeleteFrames,
// __mvAT_ReadFrames, __mvAT_Read2scompAudio, __mvAT_Read2scompAudioPlay,
// __mvAT_UpdateLength, __mvAT_CopyFormat, and the MPEG-1 paths
// __mvAT_MPEG1TotalLength, __mvAT_MPEG1ReadFrames,
// __mvAT_MPEG1ReadFramesPlay.
//
// A track's sound is a list of runs of frames in its directory; samples of
// two bytes or more are stored big-endian and handed out in host order.
#include "glossel/movie/movies/object_maps.hpp"
#include "glossel/movie/mpeg1_feed.hpp"
#include "glossel/movie/tracks/sample_order.hpp"

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>

using glossel_movie::fail;

namespace {

// Audio frames counted at a time by the MPEG-1 length count.
constexpr int kCountBlock = 1152;

// Decodes the range set on the decoder into destination (null: none).
int mpeg1_decode(mvAudioTrack *t, int count, void *destination, int *end, int *last) {
  return glossel_movie::mpeg1_feed(
      t->codec, t->stream, t->fileLength, true,
      [&](int *done, int *e, int *l) { return __mvCD_MPEG1Audio_Decompress(t->codec, count, destination, done, e, l); },
      end, last);
}

int sample_bytes(const mvAudioTrack *t) { return (t->width + 7) / 8; }

void free_track(mvAudioTrack *t) {
  __mvDL_Destroy(t->dir);
  dmParamsDestroy(t->params);
  __mvCD_Destroy(t->codec);
  std::free(t);
}

// Splits the run holding frame so that a run begins there.
int cut_at(mvAudioTrack *t, int frame) {
  int first = 0;
  if (__mvDL_Seek(t->dir, frame, &first, nullptr, nullptr, nullptr) < 0)
    return -1;
  if (first != frame) {
    const int64_t bytes = static_cast<int64_t>(frame - first) * t->frameSize;
    if (bytes > INT_MAX)
      return fail(MV_ERR_FRAME_RANGE);
    return __mvDL_SplitEntry(t->dir, frame - first, static_cast<int>(bytes));
  }
  return 0;
}

}  // namespace

extern "C" {

int __mvAT_CopyFormat(dmParamList *from, dmParamList *to) {
  static const char *const names[] = {DM_AUDIO_WIDTH, DM_AUDIO_CHANNELS, DM_AUDIO_FORMAT, DM_AUDIO_RATE,
                                      DM_AUDIO_COMPRESSION};
  for (const char *name : names)
    if (dmParamsCopyElem(from, name, to) != DM_SUCCESS)
      return fail(MV_ERR_NO_MEMORY);
  return 0;
}

int __mvAT_UpdateLength(mvAudioTrack *t) {
  if (dmParamsSetInt(t->params, MV_TRACK_LENGTH, __mvDL_TotalFrames(t->dir)) != DM_SUCCESS)
    return fail(MV_ERR_NO_MEMORY);
  return 0;
}

int __mvAT_Create(mvMovie *movie, mvStream *stream, mvFileSpace *space, dmParamList *params,
                  dmParamList *accepted, mvAudioTrack **out) {
  mvDirList *dir = nullptr;
  if (__mvDL_Create(&dir, space) < 0)
    return -1;
  dmParamList *list = nullptr;
  auto *t = static_cast<mvAudioTrack *>(std::calloc(1, sizeof(mvAudioTrack)));
  if (dmParamsCreate(&list) != DM_SUCCESS || !t) {
    __mvDL_Destroy(dir);
    dmParamsDestroy(list);
    std::free(t);
    return fail(MV_ERR_NO_MEMORY);
  }
  t->dir = dir;
  t->params = list;
  t->id = __mvNewID(MV_KIND_AUDIO_TRACK);
  t->movie = movie;
  t->stream = stream;
  t->space = space;
  t->format = dmParamsGetEnum(params, DM_AUDIO_FORMAT);
  t->width = dmParamsGetInt(params, DM_AUDIO_WIDTH);
  t->channels = dmParamsGetInt(params, DM_AUDIO_CHANNELS);
  t->mpeg1 = __mvMV_IsMPEG1(movie);
  int code = 0;
  if (t->id < 0)
    code = MV_ERR_NO_MEMORY;
  else if (t->format != DM_AUDIO_TWOS_COMPLEMENT && t->format != DM_AUDIO_UNSIGNED)
    code = MV_ERR_AUDIO_PARAMS;
  else if (t->format == DM_AUDIO_TWOS_COMPLEMENT && t->width != 8 && t->width != 16)
    code = MV_ERR_AUDIO_PARAMS;
  if (code) {
    free_track(t);
    return fail(code);
  }
  if (dmParamsSetEnum(list, DM_MEDIUM, DM_AUDIO) != DM_SUCCESS) {
    free_track(t);
    return fail(MV_ERR_NO_MEMORY);
  }
  if (__mvAT_CopyFormat(params, list) < 0 || (accepted && __mvAT_CopyFormat(params, accepted) < 0)) {
    free_track(t);
    return -1;
  }
  // Not told to the movie until the track exists.
  t->movie = nullptr;
  const int set = __mvAT_SetParams(t, params, accepted);
  t->movie = movie;
  if (set < 0) {
    free_track(t);
    return -1;
  }
  const size_t frame = dmAudioFrameSize(list);
  if (frame > INT_MAX) {
    free_track(t);
    return fail(MV_ERR_AUDIO_PARAMS);
  }
  t->frameSize = static_cast<int>(frame);
  const char *compression = dmParamsGetString(params, DM_AUDIO_COMPRESSION);
  // The sound of an MPEG-1 movie is decoded by the "MPEG1Audio" decoder
  // only: any other compression has none to read it with.
  if (t->mpeg1 && (!compression || std::strcmp(compression, "MPEG1Audio") != 0)) {
    free_track(t);
    return fail(MV_ERR_AUDIO_PARAMS);
  }
  if (!compression || std::strcmp(compression, DM_AUDIO_UNCOMPRESSED) != 0) {
    if (__mvCD_Create(compression, 0, 0, 0, 0, 0, 0, &t->codec) < 0) {
      const int e = mvGetErrno();
      t->codec = nullptr;
      free_track(t);
      return fail(e);
    }
  }
  if (t->mpeg1) {
    glossel_movie::mpeg1_read_header(t->codec, stream, true, &t->fileLength);
    // The decoder writes the stream's channels as 16-bit samples: a track
    // declared otherwise would be overrun.
    if (t->width != 16 || t->format != DM_AUDIO_TWOS_COMPLEMENT ||
        t->channels != glossel_movie::mpeg1_audio_channels(t->codec)) {
      free_track(t);
      return fail(MV_ERR_AUDIO_PARAMS);
    }
  }
  mvIDMap map = nullptr;
  if (glossel_movie::object_map(glossel_movie::MapKind::Audio, &map) < 0 || __mvM_Add(map, t->id, t) < 0) {
    free_track(t);
    return -1;
  }
  if (!t->mpeg1 && __mvAT_UpdateLength(t) < 0) {
    __mvM_Remove(map, t->id);
    free_track(t);
    return fail(MV_ERR_NO_MEMORY);
  }
  __mvMV_NeedsUpdate(movie, MV_UPDATE_PARAMS);
  *out = t;
  return 0;
}

int __mvAT_Destroy(mvAudioTrack *t) {
  if (!t)
    return fail(MV_ERR_BAD_ID);
  __mvMV_NeedsUpdate(t->movie, MV_UPDATE_PARAMS);
  // Out of the map first, so no lookup reaches a record being freed.
  mvIDMap map = nullptr;
  if (glossel_movie::object_map(glossel_movie::MapKind::Audio, &map) < 0 || __mvM_Remove(map, t->id) < 0)
    return -1;
  free_track(t);
  return 0;
}

int __mvAT_Find(mvID id, mvAudioTrack **out) {
  mvIDMap map = nullptr;
  if (glossel_movie::object_map(glossel_movie::MapKind::Audio, &map) < 0)
    return -1;
  void *record = nullptr;
  if (__mvM_Find(map, id, &record) < 0)
    return -1;
  *out = static_cast<mvAudioTrack *>(record);
  return 0;
}

mvID __mvAT_ID(mvAudioTrack *t) { return t->id; }
dmParamList *__mvAT_GetParams(mvAudioTrack *t) { return t->params; }
dmParamList *__mvAT_GetVirtualFormat(mvAudioTrack *t) { return t->params; }
mvDirList *__mvAT_DirList(mvAudioTrack *t) { return t->dir; }
int __mvAT_IsMPEG1(mvAudioTrack *t) { return t->mpeg1; }

int __mvAT_GetTrackTotalLength(mvAudioTrack *t) {
  if (t->mpeg1)
    return __mvAT_MPEG1TotalLength(t);
  return dmParamsGetInt(t->params, MV_TRACK_LENGTH);
}

int __mvAT_MPEG1TotalLength(mvAudioTrack *t) {
  const int known = dmParamsGetInt(t->params, MV_TRACK_LENGTH);
  if (__mvCD_MPEG1Audio_SetSkip(t->codec, 0) < 0)
    return -1;
  int f = ((known - 1) / kCountBlock) * kCountBlock;
  if (f < 0)
    f = 0;
  int end = 0, last = -1;
  for (;;) {
    if (__mvCD_MPEG1Audio_SetFrames(t->codec, f, kCountBlock) < 0 || mpeg1_decode(t, kCountBlock, nullptr, &end, &last) < 0)
      return -1;
    if (end)
      break;
    f += kCountBlock;
  }
  if (__mvCD_MPEG1Audio_SetSkip(t->codec, 1) < 0)
    return -1;
  return last + 1;
}

int __mvAT_MPEG1ReadFrames(mvAudioTrack *t, int start, int count, int, void *buffer) {
  int end = 0, last = -1;
  if (__mvCD_MPEG1Audio_SetSkip(t->codec, 1) < 0 || __mvCD_MPEG1Audio_SetFrames(t->codec, start, count) < 0 ||
      mpeg1_decode(t, count, buffer, &end, &last) < 0)
    return -1;
  return 0;
}

int __mvAT_MPEG1ReadFramesPlay(mvAudioTrack *t, int start, int count, int bufferSize, void *buffer,
                               int *endOfStream) {
  if (start < 0) {
    *endOfStream = 1;
    if (bufferSize > 0)
      std::memset(buffer, 0, static_cast<size_t>(bufferSize));
    return 0;
  }
  int end = 0, last = -1;
  if (__mvCD_MPEG1Audio_SetSkip(t->codec, 1) < 0 || __mvCD_MPEG1Audio_SetFrames(t->codec, start, count) < 0 ||
      mpeg1_decode(t, count, buffer, &end, &last) < 0)
    return -1;
  if (dmParamsGetInt(t->params, MV_TRACK_LENGTH) < last + 1)
    dmParamsSetInt(t->params, MV_TRACK_LENGTH, last + 1);
  if (end && bufferSize > 0)
    std::memset(buffer, 0, static_cast<size_t>(bufferSize));
  *endOfStream = end;
  return 0;
}

int __mvAT_SetParams(mvAudioTrack *t, dmParamList *params, dmParamList *accepted) {
  if (__mvUP_CopyParam(MV_SMPTE_START, DM_TYPE_STRING, params, accepted, t->params) < 0 ||
      __mvUP_CopyParam(MV_DEFAULT_VOL, DM_TYPE_FLOAT, params, accepted, t->params) < 0 ||
      __mvUP_SetUserParams(params, t->params, accepted) < 0)
    return -1;
  __mvMV_NeedsUpdate(t->movie, MV_UPDATE_PARAMS);
  return 0;
}

int __mvAT_InitDirEntry(mvAudioTrack *t, int offset, int size, dmParamList *frameParams) {
  // A track without channels has no frames to count the run in.
  if (t->frameSize <= 0)
    return fail(MV_ERR_AUDIO_PARAMS);
  if (__mvDL_InitEntry(t->dir, size / t->frameSize, offset, size, frameParams) < 0)
    return -1;
  return __mvAT_UpdateLength(t);
}

int __mvAT_InsertFrames(mvAudioTrack *t, int start, int count, const void *buffer) {
  if (t->mpeg1)
    return -1;
  if (count == 0)
    return 0;
  if (t->frameSize <= 0)
    return fail(MV_ERR_AUDIO_PARAMS);
  const int64_t bytes = static_cast<int64_t>(count) * t->frameSize;
  if (count < 0 || bytes > INT_MAX)
    return fail(MV_ERR_FRAME_RANGE);
  if (!buffer)
    return fail(MV_ERR_IO);
  if (cut_at(t, start) < 0)
    return -1;
  const void *data = buffer;
  void *swapped = nullptr;
  if (glossel_movie::samples_need_swap(sample_bytes(t))) {
    swapped = std::malloc(static_cast<size_t>(bytes));
    if (!swapped)
      return fail(MV_ERR_NO_MEMORY);
    std::memcpy(swapped, buffer, static_cast<size_t>(bytes));
    glossel_movie::swap_samples(swapped, static_cast<size_t>(bytes), sample_bytes(t));
    data = swapped;
  }
  const int rc = __mvDL_InsertEntry(t->dir, count, static_cast<int>(bytes), data);
  std::free(swapped);
  if (rc < 0)
    return -1;
  if (__mvAT_UpdateLength(t) < 0)
    return -1;
  __mvMV_NeedsUpdate(t->movie, MV_UPDATE_FRAMES);
  return 0;
}

int __mvAT_DeleteFrames(mvAudioTrack *t, int start, int count) {
  if (t->mpeg1)
    return -1;
  if (count < 0 || start < 0 || static_cast<int64_t>(start) + count > INT_MAX)
    return fail(MV_ERR_FRAME_RANGE);
  if (cut_at(t, start) < 0 || cut_at(t, start + count) < 0)
    return -1;
  int deleted = 0;
  while (deleted < count) {
    int n = 0;
    if (__mvDL_Seek(t->dir, start, nullptr, &n, nullptr, nullptr) < 0 || __mvDL_DeleteEntry(t->dir) < 0)
      return -1;
    deleted += n;
  }
  if (__mvAT_UpdateLength(t) < 0)
    return -1;
  __mvMV_NeedsUpdate(t->movie, MV_UPDATE_FRAMES);
  return 0;
}

int __mvAT_ReadFrames(mvAudioTrack *t, int start, int count, int bufferSize, void *buffer) {
  if (count <= 0)
    return 0;
  const int64_t bytes = static_cast<int64_t>(count) * t->frameSize;
  if (!buffer || bytes > bufferSize)
    return fail(MV_ERR_IO);
  if (t->mpeg1)
    return __mvAT_MPEG1ReadFrames(t, start, count, bufferSize, buffer);
  const int sb = sample_bytes(t);
  const bool swap = glossel_movie::samples_need_swap(sb);
  auto *out = static_cast<unsigned char *>(buffer);
  int frame = start, remaining = count;
  while (remaining > 0) {
    int f = 0, c = 0, o = 0;
    if (__mvDL_Seek(t->dir, frame, &f, &c, &o, nullptr) < 0)
      return -1;
    if (c == 0)
      return fail(MV_ERR_FRAME_RANGE);
    const int n = static_cast<int64_t>(frame) + remaining < static_cast<int64_t>(f) + c ? remaining : f + c - frame;
    const int64_t at = o + static_cast<int64_t>(frame - f) * t->frameSize;
    const int64_t len = static_cast<int64_t>(n) * t->frameSize;
    if (at > INT_MAX)
      return fail(MV_ERR_FRAME_RANGE);
    if (__mvS_SeeknRead(t->stream, static_cast<int>(at), out, static_cast<int>(len)) < 0)
      return -1;
    if (swap)
      glossel_movie::swap_samples(out, static_cast<size_t>(len), sb);
    out += len;
    frame += n;
    remaining -= n;
  }
  return 0;
}

int __mvAT_Read2scompAudio(mvAudioTrack *t, int start, int count, int bufferSize, void *buffer) {
  if (__mvAT_ReadFrames(t, start, count, bufferSize, buffer) < 0)
    return -1;
  if (t->format != DM_AUDIO_UNSIGNED || count <= 0)
    return 0;
  // The samples read: count x channels, counted from the bytes read.
  const size_t bytes = static_cast<size_t>(count) * static_cast<size_t>(t->frameSize);
  const size_t samples = bytes / static_cast<size_t>(sample_bytes(t) > 0 ? sample_bytes(t) : 1);
  if (t->width == 8) {
    auto *p = static_cast<unsigned char *>(buffer);
    for (size_t i = 0; i < samples; ++i)
      p[i] ^= 0x80;
    return 0;
  }
  if (t->width == 16) {
    auto *p = static_cast<unsigned char *>(buffer);
    for (size_t i = 0; i < samples; ++i) {
      uint16_t v;
      std::memcpy(&v, p + 2 * i, 2);
      v ^= 0x8000;
      std::memcpy(p + 2 * i, &v, 2);
    }
    return 0;
  }
  return -1;
}

int __mvAT_Read2scompAudioPlay(mvAudioTrack *t, int start, int count, int bufferSize, void *buffer,
                               int *endOfStream) {
  if (t->mpeg1) {
    // The decoder writes count frames; the silence fills bufferSize bytes.
    if (!buffer || !endOfStream || static_cast<int64_t>(count) * t->frameSize > bufferSize || count < 0)
      return fail(MV_ERR_IO);
    return __mvAT_MPEG1ReadFramesPlay(t, start, count, bufferSize, buffer, endOfStream);
  }
  if (endOfStream)
    *endOfStream = 0;
  return __mvAT_Read2scompAudio(t, start, count, bufferSize, buffer);
}

}  // extern "C"
