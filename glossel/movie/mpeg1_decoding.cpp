// MPEG-1 stream decoding over the compression library's decompressors:
// __mvCD_MPEG1Video_GetHeaderSize, __mvCD_MPEG1Video_ReadHeader,
// __mvCD_MPEG1Video_SetFrame, __mvCD_MPEG1Video_QueryData,
// __mvCD_MPEG1Video_LoadData, __mvCD_MPEG1Video_Decompress,
// __mvCD_MPEG1Video_SetSkip, __mvCD_MPEG1Video_GetAvgLag and the
// __mvCD_MPEG1Audio_ family, with the tracks' feeding loop.
//
// The ring-buffer positions the decoder gives (parameters 0x80000007 and
// 0x80000008) are offsets into the ring, which the header read made and
// whose address the codec keeps: a parameter value holds 32 bits.
#include "glossel/movie/mpeg1_feed.hpp"
#include "platform/compression/compression.hpp"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kAudioRate = 0x42C80000;  // 100.0 as a single-precision bit pattern

void handler(CLhandle, int, const char *format, ...) __attribute__((format(printf, 3, 4)));
void handler(CLhandle, int, const char *format, ...) {
  char text[sizeof __mvErrorDetail];
  text[0] = '\0';
  if (format) {
    va_list ap;
    va_start(ap, format);
    if (std::vsnprintf(text, sizeof text, format, ap) < 0)
      text[0] = '\0';
    va_end(ap);
  }
  std::memcpy(__mvErrorDetail, text, sizeof text);
  __mvErrorDetail[sizeof __mvErrorDetail - 1] = '\0';
}

template <typename Call>
int guarded(Call call) {
  CLerrorHandlerFuncPtr old = clSetErrorHandler(handler);
  const int rc = call();
  clSetErrorHandler(old);
  if (rc < 0) {
    __mvSetErrno(MV_ERR_COMPRESSION_LIBRARY);
    return -1;
  }
  return 0;
}

CLhandle dec(mvCodec *c) { return static_cast<CLhandle>(c->decompressor); }

int set_pairs(mvCodec *c, int *pairs, int n) {
  return guarded([&] { return clSetParams(dec(c), pairs, n); });
}

int header_size(int scheme, int *size) {
  *size = clQueryMaxHeaderSize(scheme);
  return 0;
}

int read_header(mvCodec *c, int size, void *header, bool audio) {
  clReadHeader(dec(c), size, header);
  if (audio)
    clSetParam(dec(c), CL_AUDIO_PLAY_RATE, kAudioRate);
  const int n = clGetParam(dec(c), CL_COMPRESSED_BUFFER_SIZE);
  void *ring = nullptr;
  const int rc = clCreateBuf(dec(c), CL_DATA, 1, n, &ring);
  c->ring = static_cast<unsigned char *>(ring);
  return rc;
}

int query(mvCodec *c, int *offset, int *length, void **first, void **second, int *room) {
  int pairs[10] = {CL_MPEG1_WANT_OFFSET, 0, CL_MPEG1_WANT_LENGTH, 0, CL_MPEG1_WANT_FIRST, 0,
                   CL_MPEG1_WANT_SECOND, 0, CL_MPEG1_WANT_ROOM, 0};
  if (guarded([&] { return clGetParams(dec(c), pairs, 10); }) < 0)
    return -1;
  *offset = pairs[1];
  *length = pairs[3];
  *first = c->ring ? c->ring + pairs[5] : nullptr;
  *second = c->ring ? c->ring + pairs[7] : nullptr;
  *room = pairs[9];
  return 0;
}

int load(mvCodec *c, int n) {
  clUpdateHead(clQueryBufferHdl(dec(c), CL_DATA, nullptr), n);
  int pairs[2] = {CL_MPEG1_LOADED, n};
  return set_pairs(c, pairs, 2);
}

int results(mvCodec *c, int *done, int *end, int *last) {
  int pairs[6] = {CL_MPEG1_DONE, 0, CL_MPEG1_END, 0, CL_MPEG1_LAST, 0};
  if (guarded([&] { return clGetParams(dec(c), pairs, 6); }) < 0)
    return -1;
  *done = pairs[1];
  *end = pairs[3];
  *last = pairs[5];
  return 0;
}

}  // namespace

extern "C" {

int __mvCD_MPEG1Video_GetHeaderSize(mvCodec *, int *size) { return header_size(CL_SCHEME_MPEG1_VIDEO, size); }
int __mvCD_MPEG1Audio_GetHeaderSize(mvCodec *, int *size) { return header_size(CL_SCHEME_MPEG1_AUDIO, size); }

int __mvCD_MPEG1Video_ReadHeader(mvCodec *c, int size, void *header) { return read_header(c, size, header, false); }
int __mvCD_MPEG1Audio_ReadHeader(mvCodec *c, int size, void *header) {
  read_header(c, size, header, true);
  return 0;
}

int __mvCD_MPEG1Video_SetFrame(mvCodec *c, int frame, int next) {
  int pairs[2] = {next == 0 ? CL_MPEG1_FRAME : CL_MPEG1_NEXT, next == 0 ? frame : 1};
  return set_pairs(c, pairs, 2);
}

int __mvCD_MPEG1Audio_SetFrames(mvCodec *c, int first, int count) {
  int pairs[4] = {CL_MPEG1_FRAME, first, CL_MPEG1_NEXT, count};
  return set_pairs(c, pairs, 4);
}

int __mvCD_MPEG1Video_QueryData(mvCodec *c, int *offset, int *length, void **first, void **second, int *room) {
  return query(c, offset, length, first, second, room);
}
int __mvCD_MPEG1Audio_QueryData(mvCodec *c, int *offset, int *length, void **first, void **second, int *room) {
  return query(c, offset, length, first, second, room);
}

int __mvCD_MPEG1Video_LoadData(mvCodec *c, int n) { return load(c, n); }
int __mvCD_MPEG1Audio_LoadData(mvCodec *c, int n) { return load(c, n); }

int __mvCD_MPEG1Video_Decompress(mvCodec *c, void *destination, int *done, int *end, int *last) {
  if (guarded([&] { return clDecompress(dec(c), 1, 0, nullptr, destination); }) < 0)
    return -1;
  return results(c, done, end, last);
}

int __mvCD_MPEG1Audio_Decompress(mvCodec *c, int count, void *destination, int *done, int *end, int *last) {
  if (guarded([&] { return clDecompress(dec(c), count, 0, nullptr, destination); }) < 0)
    return -1;
  return results(c, done, end, last);
}

int __mvCD_MPEG1Video_SetSkip(mvCodec *c, int level) {
  int pairs[2] = {CL_MPEG1_SKIP, level};
  return set_pairs(c, pairs, 2);
}
int __mvCD_MPEG1Audio_SetSkip(mvCodec *c, int level) {
  int pairs[2] = {CL_MPEG1_SKIP, level};
  return set_pairs(c, pairs, 2);
}

int __mvCD_MPEG1Video_GetAvgLag(mvCodec *c, float *lag) {
  const int v = clGetParam(dec(c), CL_MPEG1_AVG_LAG);
  std::memcpy(lag, &v, sizeof *lag);
  return 0;
}

}  // extern "C"

namespace glossel_movie {

int mpeg1_feed(mvCodec *c, mvStream *stream, int fileLength, bool audio, const Mpeg1Step &step, int *end,
               int *last) {
  int done = 0;
  *end = 0;
  do {
    int offset = 0, length = 0, room = 0;
    void *first = nullptr, *second = nullptr;
    if ((audio ? __mvCD_MPEG1Audio_QueryData(c, &offset, &length, &first, &second, &room)
               : __mvCD_MPEG1Video_QueryData(c, &offset, &length, &first, &second, &room)) < 0)
      return -1;
    if (static_cast<int64_t>(offset) + length > fileLength)
      length = fileLength - offset;
    if (length > 0) {
      if (room >= length) {
        if (__mvS_SeeknRead(stream, offset, first, length) < 0)
          return -1;
      } else {
        if (room < 0 || __mvS_SeeknRead(stream, offset, first, room) < 0 ||
            __mvS_SeeknRead(stream, offset + room, second, length - room) < 0)
          return -1;
      }
    }
    if ((audio ? __mvCD_MPEG1Audio_LoadData(c, length) : __mvCD_MPEG1Video_LoadData(c, length)) < 0)
      return -1;
    if (step(&done, end, last) < 0)
      return -1;
  } while (done == 0 && *end == 0);
  return 0;
}

void mpeg1_read_header(mvCodec *c, mvStream *stream, bool audio, int *fileLength) {
  int here = 0, length = 0;
  __mvS_Seek(stream, 0, 1, &here);
  __mvS_Seek(stream, 0, 2, &length);
  __mvS_Seek(stream, here, 0, nullptr);
  *fileLength = length;
  int n = 0;
  if (audio)
    __mvCD_MPEG1Audio_GetHeaderSize(c, &n);
  else
    __mvCD_MPEG1Video_GetHeaderSize(c, &n);
  // A stream shorter than the header size gives what it holds.
  const int take = n < length ? n : (length > 0 ? length : 0);
  void *buffer = std::calloc(1, static_cast<size_t>(n > 0 ? n : 1));
  if (!buffer)
    return;
  if (take > 0)
    __mvS_SeeknRead(stream, 0, buffer, take);
  if (audio)
    __mvCD_MPEG1Audio_ReadHeader(c, take, buffer);
  else
    __mvCD_MPEG1Video_ReadHeader(c, take, buffer);
  std::free(buffer);
}

int mpeg1_audio_channels(mvCodec *c) { return clGetParam(dec(c), CL_AUDIO_CHANNELS); }

}  // namespace glossel_movie
