// QuickTime files: __mvWriteQT.  Everything from the start of the file to
// the end of the frames becomes one "mdat" atom; the "moov" atom is built
// in memory and written after it in one piece, and what is left of an
// older, longer "moov" becomes a "free" atom.
#include "glossel/movie/formats/format_io.hpp"
#include "glossel/movie/movies/object_maps.hpp"

#include <sys/time.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

using namespace glossel_movie;

namespace {

// Seconds from 1904-01-01 to 1970-01-01.
constexpr uint32_t kEpochShift = 2082844800u;

struct AtomBuilder {
  std::vector<unsigned char> b;
  std::vector<size_t> open;

  void u8(uint32_t v) { b.push_back(static_cast<unsigned char>(v)); }
  void u16(uint32_t v) {
    u8(v >> 8);
    u8(v);
  }
  void u24(uint32_t v) {
    u8(v >> 16);
    u16(v);
  }
  void u32(uint32_t v) {
    u16(v >> 16);
    u16(v);
  }
  void fourcc(const char *t) {
    for (int i = 0; i < 4; ++i)
      u8(static_cast<unsigned char>(t[i]));
  }
  void zeros(size_t n) { b.insert(b.end(), n, 0); }
  void counted(const char *text) {
    const size_t n = std::strlen(text);
    u8(static_cast<uint32_t>(n));
    b.insert(b.end(), text, text + n);
  }
  // A 32-byte field: the count, the characters, zero fill.
  void counted32(const char *text) {
    const size_t n = std::min<size_t>(std::strlen(text), 31);
    u8(static_cast<uint32_t>(n));
    b.insert(b.end(), text, text + n);
    zeros(31 - n);
  }
  void begin(const char *type) {
    open.push_back(b.size());
    u32(0);
    fourcc(type);
  }
  void end() {
    const size_t start = open.back();
    open.pop_back();
    put_be32(b.data() + start, static_cast<uint32_t>(b.size() - start));
  }
  void matrix() {
    const uint32_t m[9] = {0x10000, 0, 0, 0, 0x10000, 0, 0, 0, 0x40000000};
    for (uint32_t v : m)
      u32(v);
  }
};

struct VideoRow {
  const char *compression, *type, *name;
  int depth;  // 0: from the track
};

struct TrackInfo {
  mvID id = -1;
  dmParamList *params = nullptr;
  mvDirList *dir = nullptr;
  int length = 0;
  double rate = 0;
  const char *type = nullptr, *name = nullptr;
  int depth = 0;
};

uint32_t now() {
  timeval tv{};
  gettimeofday(&tv, nullptr);
  return static_cast<uint32_t>(tv.tv_sec) + kEpochShift;
}

// The movie's tracks, checked before the file is touched: one image track
// (its compression written as a row below), at most one audio track of
// format 401 or 402.
void find_tracks(mvMovie *m, TrackInfo *image, TrackInfo *audio) {
  int images = 0, audios = 0;
  for (int i = 0; i < __mvIS_Size(m->tracks); ++i) {
    const mvID id = __mvIS_Elem(m->tracks, i);
    dmParamList *p = __mvT_GetParams(id);
    const int medium = dmParamsGetEnum(p, DM_MEDIUM);
    TrackInfo *t = nullptr;
    if (medium == DM_IMAGE) {
      t = image;
      ++images;
    } else if (medium == DM_AUDIO) {
      t = audio;
      ++audios;
    } else {
      format_fail(MV_ERR_IO);
    }
    t->id = id;
    t->params = p;
    t->dir = __mvT_DirList(id);
    t->length = dmParamsGetInt(p, MV_TRACK_LENGTH);
  }
  // Two tracks of a medium cannot be told apart by a reader: refused.
  if (images != 1 || audios > 1)
    format_fail(MV_ERR_NO_QT_IMAGE);
  image->rate = dmParamsGetFloat(image->params, DM_IMAGE_RATE);
  const char *c = dmParamsGetString(image->params, DM_IMAGE_COMPRESSION);
  const std::string comp = c ? c : "";
  const int packing = dmParamsGetEnum(image->params, DM_IMAGE_PACKING);
  if (comp == "Apple Video") {
    image->type = "rpza";
    image->name = "Video";
    image->depth = 16;
  } else if (comp == "Apple Animation") {
    image->type = "rle ";
    image->name = "Animation";
    image->depth = dmParamsGetInt(image->params, MV_IMAGE_CSIZE);
  } else if (comp == "JPEG") {
    image->type = "jpeg";
    image->name = "Orvanemultimedia JPEG";
    image->depth = 24;
  } else if (comp == "Uncompressed Video" && (packing == DM_PACKING_16BIT || packing == DM_PACKING_XRGB)) {
    // Raw frames only of the packings a reader gives back the same way.
    image->type = "raw ";
    image->name = "None";
    image->depth = packing == DM_PACKING_16BIT ? 16 : 32;
  } else {
    format_fail(MV_ERR_IO);
  }
  if (image->depth == 0)
    image->depth = 32;
  if (audio->id >= 0) {
    const int f = dmParamsGetEnum(audio->params, DM_AUDIO_FORMAT);
    if (f == DM_AUDIO_TWOS_COMPLEMENT)
      audio->type = "twos";
    else if (f == DM_AUDIO_UNSIGNED)
      audio->type = "raw ";
    else
      format_fail(MV_ERR_IO);
    audio->rate = dmParamsGetFloat(audio->params, DM_AUDIO_RATE);
  }
}

uint32_t rounded(double v) { return v > 0 ? static_cast<uint32_t>(std::lround(v)) : 0; }

void write_hdlr(AtomBuilder &a, const char *type, const char *sub, uint32_t mask, const char *name) {
  a.begin("hdlr");
  a.u32(0);
  a.fourcc(type);
  a.fourcc(sub);
  a.fourcc("appl");
  a.u32(0x40000000);
  a.u32(mask);
  a.counted(name);
  a.end();
}

void write_trak(AtomBuilder &a, const TrackInfo &t, bool video, uint32_t trackId, uint32_t T, uint32_t time) {
  a.begin("trak");
  a.begin("tkhd");
  a.u32(15);
  a.u32(time);
  a.u32(time);
  a.u32(trackId);
  a.u32(0);
  a.u32(t.rate > 0 ? static_cast<uint32_t>(std::floor(t.length * static_cast<double>(T) / t.rate)) : 0);
  a.zeros(8);
  a.u16(0);
  a.u16(0);
  a.u16(255);
  a.u16(0);
  a.matrix();
  a.u32(video ? static_cast<uint32_t>(dmParamsGetInt(t.params, DM_IMAGE_WIDTH)) << 16 : 0);
  a.u32(video ? static_cast<uint32_t>(dmParamsGetInt(t.params, DM_IMAGE_HEIGHT)) << 16 : 0);
  a.end();
  a.begin("mdia");
  a.begin("mdhd");
  a.u32(0);
  a.u32(time);
  a.u32(time);
  a.u32(rounded(t.rate));
  a.u32(static_cast<uint32_t>(t.length));
  a.u16(0);
  a.u16(60);
  a.end();
  if (video)
    write_hdlr(a, "mhlr", "vide", 0x10011, "Apple Video Media Handler");
  else
    write_hdlr(a, "mhlr", "soun", 0x10020, "Apple Sound Media Handler");
  a.begin("minf");
  if (video) {
    a.begin("vmhd");
    a.u32(1);
    a.u16(64);
    a.u16(32768);
    a.u16(32768);
    a.u16(32768);
    a.end();
  } else {
    a.begin("smhd");
    a.u32(0);
    a.u16(0);
    a.u16(0);
    a.end();
  }
  write_hdlr(a, "dhlr", "alis", 0x10016, "Apple Alias Data Handler");
  a.begin("dinf");
  a.begin("dref");
  a.u8(0);
  a.u24(0);
  a.u32(1);
  a.begin("alis");
  a.u8(0);
  a.u24(1);
  a.end();
  a.end();
  a.end();
  a.begin("stbl");
  a.begin("stsd");
  a.u32(0);
  a.u32(1);
  a.begin(t.type);
  a.zeros(6);
  a.u16(1);
  if (video) {
    a.u16(1);
    a.u16(1);
    a.fourcc("appl");
    a.u32(512);
    a.u32(512);
    a.u16(static_cast<uint32_t>(dmParamsGetInt(t.params, DM_IMAGE_WIDTH)));
    a.u16(static_cast<uint32_t>(dmParamsGetInt(t.params, DM_IMAGE_HEIGHT)));
    a.u32(0x480000);
    a.u32(0x480000);
    a.u32(0);
    a.u16(1);
    a.counted32(t.name);
    a.u16(static_cast<uint32_t>(t.depth));
    a.u16(65535);
  } else {
    a.u16(0);
    a.u16(0);
    a.fourcc("appl");
    a.u16(static_cast<uint32_t>(dmParamsGetInt(t.params, DM_AUDIO_CHANNELS)));
    a.u16(static_cast<uint32_t>(dmParamsGetInt(t.params, DM_AUDIO_WIDTH)));
    a.u16(0);
    a.u16(0);
    a.u32(static_cast<uint32_t>(static_cast<int64_t>(t.rate)) << 16);
  }
  a.end();
  a.end();
  a.begin("stts");
  a.u32(0);
  a.u32(1);
  a.u32(static_cast<uint32_t>(t.length));
  a.u32(1);
  a.end();
  // The directory's entries: each is a chunk.
  std::vector<int> offsets, sizes, counts;
  {
    int offset = 0, size = 0, count = 0;
    dmParamList *params = nullptr;
    for (mvDirEntry *e = __mvDL_NextDirEntry(t.dir, nullptr, &offset, &size, &count, &params); e && e != t.dir->end;
         e = __mvDL_NextDirEntry(t.dir, e, &offset, &size, &count, &params)) {
      offsets.push_back(offset);
      sizes.push_back(size);
      counts.push_back(count);
    }
  }
  if (video) {
    std::vector<uint32_t> keys;
    for (int f = 0; f < t.length; ++f)
      if (__mvT_IsKeyFrame(t.id, f))
        keys.push_back(static_cast<uint32_t>(f + 1));
    a.begin("stss");
    a.u32(0);
    a.u32(static_cast<uint32_t>(keys.size()));
    for (uint32_t k : keys)
      a.u32(k);
    a.end();
  }
  a.begin("stsc");
  a.u32(0);
  a.u32(static_cast<uint32_t>(counts.size()));
  for (size_t i = 0; i < counts.size(); ++i) {
    a.u32(static_cast<uint32_t>(i + 1));
    a.u32(static_cast<uint32_t>(counts[i]));
    a.u32(1);
  }
  a.end();
  a.begin("stsz");
  a.u32(0);
  if (video) {
    a.u32(0);
    a.u32(static_cast<uint32_t>(t.length));
    for (int s : sizes)
      a.u32(static_cast<uint32_t>(s));
  } else {
    a.u32(static_cast<uint32_t>(dmAudioFrameSize(t.params)));
    a.u32(static_cast<uint32_t>(t.length));
  }
  a.end();
  a.begin("stco");
  a.u32(0);
  a.u32(static_cast<uint32_t>(offsets.size()));
  for (int o : offsets)
    a.u32(static_cast<uint32_t>(o));
  a.end();
  a.end();  // stbl
  a.end();  // minf
  a.end();  // mdia
  a.end();  // trak
}

void write_file(mvID id, mvStream *s, mvFileSpace *space) {
  mvMovie *m = nullptr;
  if (__mvMV_Find(id, &m) < 0)
    format_pass();
  TrackInfo image, audio;
  find_tracks(m, &image, &audio);
  const int64_t formerEnd = length_of(s);
  if (__mvFM_EnsureDirSpace(space, 8) < 0)
    format_pass();
  const int64_t L = (static_cast<int64_t>(__mvFM_FileLength(space)) + 3) & ~int64_t{3};
  const uint32_t T = rounded(image.rate);
  const uint32_t time = now();
  AtomBuilder a;
  a.begin("moov");
  a.begin("mvhd");
  a.u32(0);
  a.u32(time);
  a.u32(time);
  a.u32(T);
  a.u32(static_cast<uint32_t>(image.length));
  a.u32(0x10000);
  a.u16(255);
  a.zeros(10);
  a.matrix();
  a.zeros(6 * 4);
  a.u32(audio.id >= 0 ? 3 : 2);
  a.end();
  write_trak(a, image, true, 1, T, time);
  if (audio.id >= 0)
    write_trak(a, audio, false, 2, T, time);
  a.end();
  // What is left of an older, longer "moov" must not look like atoms.
  const int64_t moovEnd = L + static_cast<int64_t>(a.b.size());
  if (formerEnd > moovEnd) {
    int64_t rest = formerEnd - moovEnd;
    if (rest < 8)
      rest += 8;
    a.b.reserve(a.b.size() + static_cast<size_t>(rest));
    const size_t at = a.b.size();
    a.b.resize(at + static_cast<size_t>(rest), 0);
    put_be32(a.b.data() + at, static_cast<uint32_t>(rest));
    std::memcpy(a.b.data() + at + 4, "free", 4);
  }
  if (L + static_cast<int64_t>(a.b.size()) > INT32_MAX)
    format_fail(EFBIG);
  unsigned char head[8];
  put_be32(head, static_cast<uint32_t>(L));
  std::memcpy(head + 4, "mdat", 4);
  seek_to(s, 0);
  write_exact(s, head, 8);
  seek_to(s, L);
  write_exact(s, a.b.data(), static_cast<int64_t>(a.b.size()));
  __mvMV_SetDirSize(m, 8);
}

}  // namespace

extern "C" {

int __mvWriteQT(mvID movie, mvStream *stream, mvFileSpace *space) {
  return run_writer([&] { write_file(movie, stream, space); });
}

}  // extern "C"
