// QuickTime files: __mvReadQT.  The top-level atoms are walked on the
// stream (or its resource fork); the last "moov" is read into memory and
// parsed by recursive descent with bounds on every atom.  Its video track
// becomes one directory entry a frame, its sound track one a chunk.
#include "glossel/movie/error_state.hpp"
#include "glossel/movie/dir_list_loading.hpp"
#include "glossel/movie/formats/format_io.hpp"
#include "glossel/movie/movies/object_maps.hpp"

#include <climits>
#include <cstring>
#include <string>
#include <vector>

using namespace glossel_movie;

namespace {

[[noreturn]] void refuse(const char *text) {
  set_error_detail(text);
  format_fail(MV_ERR_UNSUPPORTED);
}

[[noreturn]] void damaged() {
  set_error_detail("");
  format_fail(MV_ERR_BAD_FILE);
}

struct Track {
  int kind = 0;  // 1 video, 2 sound
  uint32_t timeScale = 0, duration = 0;
  std::string compression;
  int width = 0, height = 0, depth = 0;
  int format = 0, channels = 0, bits = 0;
  uint32_t rate = 0;
  std::vector<uint32_t> sttsCount, sttsDuration;
  uint64_t total = 0;
  bool hasStss = false;
  std::vector<uint32_t> stss;
  struct Stsc {
    uint32_t first, perChunk, desc;
  };
  std::vector<Stsc> stsc;
  uint32_t constantSize = 0, stszCount = 0;
  std::vector<uint32_t> sizes;
  std::vector<uint32_t> chunks;
};

// An atom being read: its bytes in memory.
struct Cursor {
  const unsigned char *p;
  uint32_t size;  // with the header
  uint32_t used;  // 8 after the header

  void need(uint32_t n) {
    if (n > size - used)
      damaged();
  }
  uint32_t u(int width) {
    need(static_cast<uint32_t>(width));
    uint32_t v = 0;
    for (int i = 0; i < width; ++i)
      v = (v << 8) | p[used + i];
    used += static_cast<uint32_t>(width);
    return v;
  }
  uint32_t u32() { return u(4); }
  uint32_t u16() { return u(2); }
  uint32_t u8() { return u(1); }
  std::string type4() {
    need(4);
    std::string t(reinterpret_cast<const char *>(p + used), 4);
    used += 4;
    return t;
  }
  void skip(uint32_t n) {
    need(n);
    used += n;
  }
  void skip_rest() { used = size; }
  bool done() const { return used == size; }
  uint32_t left() const { return size - used; }
  // A child atom starting at the position.
  Cursor child(std::string *type) {
    const uint32_t s = u32();
    if (s < 8)
      damaged();
    *type = type4();
    // The child's 8 header bytes are counted already.
    if (s - 8 > left())
      damaged();
    Cursor c{p + used - 8, s, 8};
    return c;
  }
  void close_child(const Cursor &c) {
    if (!c.done())
      damaged();
    used += c.size - 8;
  }
  // Count entries of width bytes each must fit in what is left.
  void fits(uint32_t count, uint32_t width) {
    if (static_cast<uint64_t>(count) * width > left())
      damaged();
  }
};

void check_matrix(Cursor &c) {
  static const uint32_t identity[9] = {0x10000, 0, 0, 0, 0x10000, 0, 0, 0, 0x40000000};
  for (uint32_t v : identity)
    if (c.u32() != v)
      refuse("Transformation matrix");
}

void read_hdlr(Cursor &c) {
  c.skip(4 + 4 + 4 + 4 + 4 + 4);
  const uint32_t n = c.u8();
  c.skip(n);
}

void read_video_description(Cursor &e, Track &t) {
  const std::string type = e.type4();
  if (type == "jpeg")
    t.compression = "JPEG";
  else if (type == "mvc1")
    t.compression = "MVC1";
  else if (type == "raw ")
    t.compression = "Uncompressed Video";
  else if (type == "rle ")
    t.compression = "Apple Animation";
  else if (type == "rpza")
    t.compression = "Apple Video";
  else
    refuse("Compression scheme");
  e.skip(6 + 2 + 2 + 2 + 4 + 4 + 4);
  t.width = static_cast<int>(e.u16());
  t.height = static_cast<int>(e.u16());
  e.skip(4 + 4 + 4 + 2 + 32);
  t.depth = static_cast<int>(e.u16());
  e.skip(2);
  e.skip_rest();
}

void read_sound_description(Cursor &e, Track &t) {
  const uint32_t type = e.u32();
  if (type == 0 || type == 0x72617720u)  // "raw "
    t.format = DM_AUDIO_UNSIGNED;
  else if (type == 0x74776F73u)  // "twos"
    t.format = DM_AUDIO_TWOS_COMPLEMENT;
  else
    refuse("Sound format");
  e.skip(6 + 2 + 2 + 2 + 4);
  t.channels = static_cast<int>(e.u16());
  t.bits = static_cast<int>(e.u16());
  e.skip(2 + 2);
  t.rate = e.u32() >> 16;
}

void read_stbl(Cursor &c, Track &t) {
  while (!c.done()) {
    std::string type;
    Cursor a = c.child(&type);
    if (type == "stsd") {
      a.skip(4);
      if (a.u32() != 1)
        refuse("Multiple sample descriptions in one track");
      std::string etype;
      // The entry is an atom whose type is the format.
      const uint32_t s = a.u32();
      if (s < 8 || s - 4 > a.left())
        damaged();
      Cursor e{a.p + a.used - 4, s, 4};
      (void)etype;
      if (t.kind == 1)
        read_video_description(e, t);
      else if (t.kind == 2)
        read_sound_description(e, t);
      else
        refuse("Media type other than video or sound");
      if (!e.done())
        damaged();
      a.used += s - 4;
    } else if (type == "stts") {
      a.skip(4);
      const uint32_t n = a.u32();
      a.fits(n, 8);
      t.sttsCount.clear();
      t.sttsDuration.clear();
      t.total = 0;
      for (uint32_t i = 0; i < n; ++i) {
        const uint32_t count = a.u32(), d = a.u32();
        if (d < 1)
          damaged();
        t.sttsCount.push_back(count);
        t.sttsDuration.push_back(d);
        t.total += count;
      }
    } else if (type == "stss") {
      a.skip(4);
      const uint32_t n = a.u32();
      a.fits(n, 4);
      t.hasStss = true;
      t.stss.resize(n);
      for (uint32_t i = 0; i < n; ++i)
        t.stss[i] = a.u32();
    } else if (type == "stsc") {
      a.skip(4);
      const uint32_t n = a.u32();
      a.fits(n, 12);
      t.stsc.resize(n);
      for (uint32_t i = 0; i < n; ++i) {
        t.stsc[i].first = a.u32();
        t.stsc[i].perChunk = a.u32();
        t.stsc[i].desc = a.u32();
      }
    } else if (type == "stsz") {
      a.skip(4);
      t.constantSize = a.u32();
      t.stszCount = a.u32();
      t.sizes.clear();
      if (t.constantSize == 0) {
        a.fits(t.stszCount, 4);
        t.sizes.resize(t.stszCount);
        for (uint32_t i = 0; i < t.stszCount; ++i)
          t.sizes[i] = a.u32();
      }
    } else if (type == "stco") {
      a.skip(4);
      const uint32_t n = a.u32();
      a.fits(n, 4);
      t.chunks.resize(n);
      for (uint32_t i = 0; i < n; ++i)
        t.chunks[i] = a.u32();
    } else if (type == "stsh") {
      a.skip_rest();
    } else {
      refuse("Unexpected atom type in sample table");
    }
    c.close_child(a);
  }
}

void read_dinf(Cursor &c) {
  std::string type;
  Cursor d = c.child(&type);
  if (type != "dref")
    refuse("Data information other than 'dref'");
  d.skip(4);
  if (d.u32() != 1)
    refuse("More than one data reference in a track");
  Cursor a = d.child(&type);
  if (type != "alis")
    refuse("Data reference other than 'alis'");
  a.skip(1);
  if ((a.u(3) & 1) == 0)
    refuse("External data reference");
  d.close_child(a);
  d.skip_rest();  // further entries were refused above
  c.close_child(d);
  c.skip_rest();
}

void read_minf(Cursor &c, Track &t) {
  while (!c.done()) {
    std::string type;
    Cursor a = c.child(&type);
    if (type == "vmhd") {
      t.kind = 1;
      a.skip(4 + 2 + 6);
    } else if (type == "smhd") {
      t.kind = 2;
      a.skip(4 + 2 + 2);
    } else if (type == "hdlr") {
      read_hdlr(a);
    } else if (type == "dinf") {
      read_dinf(a);
    } else if (type == "stbl") {
      read_stbl(a, t);
    } else {
      refuse("Unexpected atom type in media information");
    }
    c.close_child(a);
  }
}

void read_mdia(Cursor &c, Track &t) {
  while (!c.done()) {
    std::string type;
    Cursor a = c.child(&type);
    if (type == "hdlr") {
      read_hdlr(a);
    } else if (type == "mdhd") {
      a.skip(4 + 4 + 4);
      t.timeScale = a.u32();
      t.duration = a.u32();
      a.skip(2 + 2);
    } else if (type == "minf") {
      read_minf(a, t);
    } else if (type == "udta") {
      a.skip_rest();
    } else {
      refuse("Unexpected atom type in media");
    }
    c.close_child(a);
  }
}

void read_trak(Cursor &c, std::vector<Track> &tracks) {
  tracks.emplace_back();
  Track &t = tracks.back();
  while (!c.done()) {
    std::string type;
    Cursor a = c.child(&type);
    if (type == "tkhd") {
      a.skip(4 + 4 + 4 + 4 + 4 + 4 + 8 + 2 + 2 + 2 + 2);
      check_matrix(a);
      a.skip(8);
    } else if (type == "edts") {
      if (!a.done()) {
        std::string et;
        Cursor e = a.child(&et);
        e.skip(4);
        if (e.u32() != 1)
          refuse("Edit list");
        e.skip(12);
        a.close_child(e);
        a.skip_rest();
      }
    } else if (type == "mdia") {
      read_mdia(a, t);
    } else if (type == "udta") {
      a.skip_rest();
    } else if (type == "clip") {
      refuse("Clipping");
    } else if (type == "matt") {
      refuse("Mattes");
    }
    c.close_child(a);
  }
}

void read_moov(Cursor &c, std::vector<Track> &tracks) {
  while (!c.done()) {
    std::string type;
    Cursor a = c.child(&type);
    if (type == "mvhd") {
      a.skip(4 + 4 + 4 + 4 + 4 + 4 + 2 + 10);
      check_matrix(a);
      a.skip(7 * 4);
    } else if (type == "trak") {
      read_trak(a, tracks);
    } else if (type == "udta") {
      a.skip_rest();
    } else if (type == "clip") {
      refuse("Clipping");
    }
    c.close_child(a);
  }
}

// Walks the top-level atoms: the tracks of the last "moov".
std::vector<Track> walk(mvStream *s) {
  const int64_t length = length_of(s);
  seek_to(s, 0);
  int64_t at = 0;
  bool found = false;
  std::vector<Track> tracks;
  std::vector<unsigned char> body;
  while (at < length) {
    unsigned char head[8];
    if (length - at < 8)
      damaged();
    seek_to(s, at);
    if (__mvS_Read(s, head, 8) < 0)
      damaged();
    const uint32_t size = get_be32(head);
    if (size < 8 || size > length - at)
      damaged();
    if (std::memcmp(head + 4, "moov", 4) == 0) {
      body.assign(size, 0);
      std::memcpy(body.data(), head, 8);
      if (__mvS_Read(s, body.data() + 8, static_cast<int>(size - 8)) < 0)
        damaged();
      Cursor c{body.data(), size, 8};
      tracks.clear();
      read_moov(c, tracks);
      found = true;
    }
    at += size;
  }
  if (!found)
    damaged();
  return tracks;
}

// The chunk walk of a track's samples, in sample order.
struct ChunkWalk {
  const Track &t;
  size_t entry = 0;
  uint64_t chunk = 0;     // counted from 1; 0 before the first
  uint64_t chunkLast = 0; // last chunk of the entry
  uint64_t first = 0, last = 0;  // samples of the chunk
  uint64_t next = 0;       // first sample of the next chunk
  bool any = false;

  // Moves to the chunk holding sample i (i only grows); false when none.
  bool to(uint64_t i) {
    while (!any || i > last) {
      if (!advance())
        return false;
    }
    return i >= first;
  }
  bool advance() {
    for (;;) {
      if (any && chunk < chunkLast) {
        ++chunk;
        break;
      }
      if (entry >= t.stsc.size())
        return false;
      const Track::Stsc &e = t.stsc[entry];
      uint64_t end = entry + 1 < t.stsc.size() ? uint64_t{t.stsc[entry + 1].first} - 1 : t.chunks.size();
      if (end > t.chunks.size())
        end = t.chunks.size();
      ++entry;
      if (e.first < 1 || e.first > end || e.perChunk == 0)
        continue;
      chunk = e.first;
      chunkLast = end;
      perChunk = e.perChunk;
      break;
    }
    any = true;
    first = next;
    last = first + perChunk - 1;
    next = last + 1;
    return true;
  }
  uint64_t perChunk = 0;
};

void build(mvStream *s, const std::vector<Track> &tracks, mvMovie **built) {
  const Track *video = nullptr, *sound = nullptr;
  for (const Track &t : tracks) {
    if (t.kind == 1)
      video = &t;
    else if (t.kind == 2)
      sound = &t;
  }
  if (!video)
    refuse("Movie without an image track");
  set_error_detail("");
  const int64_t length = length_of(s);
  ListHolder mp;
  if (mvSetMovieDefaults(mp, MV_FORMAT_QT) < 0)
    format_pass();
  if (__mvMV_Create(s, mp, nullptr, built) < 0)
    format_pass();
  mvMovie *m = *built;
  double rate = 0;
  if (sound && sound->rate > 0 && sound->total > 0) {
    rate = static_cast<double>(video->total) / (static_cast<double>(sound->total) / sound->rate);
  } else {
    if (video->sttsDuration.empty())
      damaged();
    rate = static_cast<double>(video->timeScale / video->sttsDuration[0]);
  }
  int width = video->width, height = video->height;
  if (video->compression == "Apple Video") {
    width = (width + 3) / 4 * 4;
    height = (height + 3) / 4 * 4;
  }
  int packing = DM_PACKING_RGBX;
  if (video->compression == "Uncompressed Video") {
    if (video->depth == 16)
      packing = DM_PACKING_16BIT;
    else if (video->depth == 32)
      packing = DM_PACKING_XRGB;
    else
      refuse("Only 16-bit and 24-bit raw images are supported");
  }
  // Every sample must have a size and lie inside the file.
  auto check_counts = [&](const Track &t) {
    if (t.constantSize == 0 ? t.total > t.sizes.size() : t.total > static_cast<uint64_t>(length) / t.constantSize)
      damaged();
  };
  check_counts(*video);
  ListHolder ip;
  if (dmSetImageDefaults(ip, width, height, packing) != DM_SUCCESS ||
      dmParamsSetFloat(ip, DM_IMAGE_RATE, rate) != DM_SUCCESS ||
      dmParamsSetString(ip, DM_IMAGE_COMPRESSION, video->compression.c_str()) != DM_SUCCESS ||
      dmParamsSetEnum(ip, DM_IMAGE_ORIENTATION, DM_BOTTOM_TO_TOP) != DM_SUCCESS ||
      dmParamsSetInt(ip, MV_IMAGE_CSIZE, video->depth) != DM_SUCCESS)
    format_fail(MV_ERR_NO_MEMORY);
  mvID image = -1;
  if (__mvMV_AddTrack(m, DM_IMAGE, ip, nullptr, &image) < 0)
    format_pass();
  mvImageTrack *imageRecord = nullptr;
  if (__mvIT_Find(image, &imageRecord) < 0)
    format_pass();
  {
    __mvDL_Reserve(imageRecord->dir, video->total < static_cast<uint64_t>(INT_MAX) ? static_cast<int>(video->total)
                                                                                    : INT_MAX);
    ChunkWalk w{*video};
    uint64_t inChunk = 0, chunkAt = ~uint64_t{0};
    size_t sync = 0;
    for (uint64_t i = 0; i < video->total; ++i) {
      if (!w.to(i))
        format_fail(MV_ERR_IO);
      if (w.chunk != chunkAt) {
        chunkAt = w.chunk;
        inChunk = video->chunks[w.chunk - 1];
      }
      const uint64_t size = video->constantSize ? video->constantSize : video->sizes[i];
      int key = 1;
      if (video->hasStss) {
        while (sync < video->stss.size() && video->stss[sync] < i + 1)
          ++sync;
        key = sync < video->stss.size() && video->stss[sync] == i + 1;
      }
      if (inChunk > static_cast<uint64_t>(length))
        damaged();
      add_image_key_entry(imageRecord, static_cast<int64_t>(inChunk), static_cast<int64_t>(size), key, length);
      inChunk += size;
    }
    if (__mvIT_UpdateLength(imageRecord) < 0)
      format_pass();
  }
  if (sound) {
    check_counts(*sound);
    ListHolder ap;
    if (dmSetAudioDefaults(ap, sound->bits, static_cast<double>(sound->rate), sound->channels) != DM_SUCCESS ||
        dmParamsSetEnum(ap, DM_AUDIO_FORMAT, sound->format) != DM_SUCCESS)
      format_fail(MV_ERR_NO_MEMORY);
    mvID audio = -1;
    if (__mvMV_AddTrack(m, DM_AUDIO, ap, nullptr, &audio) < 0)
      format_pass();
    ChunkWalk w{*sound};
    uint64_t i = 0;
    while (i < sound->total) {
      if (!w.to(i))
        format_fail(MV_ERR_IO);
      const uint64_t last = w.last < sound->total ? w.last : sound->total - 1;
      uint64_t offset = sound->chunks[w.chunk - 1];
      uint64_t size = 0;
      if (sound->constantSize) {
        offset += (i - w.first) * sound->constantSize;
        size = (last - i + 1) * sound->constantSize;
      } else {
        // A chunk of a size table: the sum of its samples' sizes.
        for (uint64_t k = w.first; k < i; ++k)
          offset += sound->sizes[k];
        for (uint64_t k = i; k <= last; ++k)
          size += sound->sizes[k];
      }
      if (offset > static_cast<uint64_t>(length) || size > static_cast<uint64_t>(length))
        damaged();
      add_dir_entry(audio, static_cast<int64_t>(offset), static_cast<int64_t>(size), nullptr, length);
      i = last + 1;
    }
  }
  if (__mvMV_InitDone(m) < 0) {
    set_error_detail("");
    format_pass();
  }
  __mvMV_SetDirSize(m, 8);
}

void read_file(mvStream *s, mvMovie **built) {
  set_error_detail("");
  // The atoms may come from the file's resource fork; the frames stay in
  // the stream given.
  mvStream *fork = nullptr;
  std::vector<Track> tracks;
  if (s->kind == MV_STREAM_FILE && __mvS_OpenResourceFork(s, &fork) == 0 && fork) {
    try {
      tracks = walk(fork);
    } catch (...) {
      __mvS_Destroy(fork);
      throw;
    }
    __mvS_Destroy(fork);
  } else {
    tracks = walk(s);
  }
  build(s, tracks, built);
}

}  // namespace

extern "C" {

int __mvReadQT(mvStream *stream, mvMovie **movie) {
  return run_reader(movie, [&](mvMovie **built) { read_file(stream, built); });
}

}  // extern "C"
