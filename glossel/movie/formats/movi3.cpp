// MOVI version 3 files: __mvReadQel3 and __mvWriteQel3.  Every parameter
// is a record of a 16-byte name, a 32-bit value length and a text value;
// three name tables (movie, image track, audio track) and the frame table
// map file names, also those of older files, to parameter keys.
#include "glossel/movie/formats/format_io.hpp"
#include "glossel/movie/movies/object_maps.hpp"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace glossel_movie;

namespace {

const char kNumATracks[] = "MV_NUM_ATRACKS";
const char kNumITracks[] = "MV_NUM_ITRACKS";
const char kDirCount[] = "DIR_COUNT";

enum class ReadAction { Drop, Keep, Int, Code, AudioCode, IntBits, Bits };
enum class WriteAction { Never, AsIs, Code, AudioCode, Bytes };

struct Row {
  const char *file;  // name in the file
  const char *key;   // key in the list; null: none
  ReadAction read;
  WriteAction write;
  int type;
};

constexpr int E = DM_TYPE_ENUM, I = DM_TYPE_INT, S = DM_TYPE_STRING, F = DM_TYPE_FLOAT;
using RA = ReadAction;
using WA = WriteAction;

const Row kMovieTable[] = {
    {"MV_MAXWIDTH", nullptr, RA::Drop, WA::Never, I},
    {"MV_MAXHEIGHT", nullptr, RA::Drop, WA::Never, I},
    {"MV_MAXFPS", nullptr, RA::Drop, WA::Never, F},
    {"MV_NUMATRACKS", kNumATracks, RA::Int, WA::Never, I},
    {"MV_NUMITRACKS", kNumITracks, RA::Int, WA::Never, I},
    {"MV_FRAME_COUNT", nullptr, RA::Drop, WA::Never, I},
    {"MV_MVSMPTE_START", MV_SMPTE_START, RA::Keep, WA::Never, S},
    {"MV_MVNUMLOOPS", MV_LOOP_LIMIT, RA::Int, WA::Never, I},
    {"MV_MVLOOP_MODE", MV_LOOP_MODE, RA::Int, WA::Never, E},
    {"MV_MVLOCATION", nullptr, RA::Drop, WA::Never, I},
    {"FILE_FORMAT", nullptr, RA::Drop, WA::Never, E},
    {"NUM_LOOPS", MV_LOOP_LIMIT, RA::Keep, WA::AsIs, I},
    {"LOOP_MODE", MV_LOOP_MODE, RA::Keep, WA::AsIs, E},
    {"TITLE", MV_TITLE, RA::Keep, WA::AsIs, S},
    {"COMMENT", MV_COMMENT, RA::Keep, WA::AsIs, S},
    {"OPTIMIZED", MV_OPTIMIZED, RA::Keep, WA::AsIs, I},
    {"__NUM_A_TRACKS", kNumATracks, RA::Keep, WA::AsIs, I},
    {"__NUM_I_TRACKS", kNumITracks, RA::Keep, WA::AsIs, I},
};

const Row kImageTable[] = {
    {"MV_FRAME_COUNT", kDirCount, RA::Int, WA::Never, I},
    {"MV_SMPTE_START", MV_SMPTE_START, RA::Keep, WA::Never, S},
    {"MV_NUMLOOPS", nullptr, RA::Drop, WA::Never, I},
    {"MV_LOOP_MODE", nullptr, RA::Drop, WA::Never, E},
    {"MV_COMPRESSION", DM_IMAGE_COMPRESSION, RA::Code, WA::Never, S},
    {"MV_FILE_NAME", nullptr, RA::Drop, WA::Never, S},
    {"MV_WIDTH", DM_IMAGE_WIDTH, RA::Int, WA::Never, I},
    {"MV_HEIGHT", DM_IMAGE_HEIGHT, RA::Int, WA::Never, I},
    {"MV_MOVIE_TYPE", nullptr, RA::Drop, WA::Never, E},
    {"MV_SHOW_TYPE", nullptr, RA::Drop, WA::Never, E},
    {"MV_DATA_FORMAT", nullptr, RA::Drop, WA::Never, E},
    {"TRACK_TYPE", nullptr, RA::Drop, WA::Never, E},
    {"COMPRESSION", DM_IMAGE_COMPRESSION, RA::Code, WA::Code, S},
    {"LENGTH", nullptr, RA::Drop, WA::Never, I},
    {"SAMPLE_FORMAT", nullptr, RA::Drop, WA::Never, E},
    {"SAMPLE_SIZE", nullptr, RA::Drop, WA::Never, I},
    {"__DIR_COUNT", kDirCount, RA::Keep, WA::AsIs, I},
    {"WIDTH", DM_IMAGE_WIDTH, RA::Keep, WA::AsIs, I},
    {"HEIGHT", DM_IMAGE_HEIGHT, RA::Keep, WA::AsIs, I},
    {"FPS", DM_IMAGE_RATE, RA::Keep, WA::AsIs, F},
    {"IMAGE_CSIZE", nullptr, RA::Drop, WA::Never, I},
    {"PACKING", DM_IMAGE_PACKING, RA::Keep, WA::AsIs, E},
    {"ORIENTATION", DM_IMAGE_ORIENTATION, RA::Keep, WA::AsIs, E},
    {"INTERLACING", DM_IMAGE_INTERLACING, RA::Keep, WA::AsIs, E},
    {"SMPTE_START", MV_SMPTE_START, RA::Keep, WA::AsIs, S},
};

const Row kAudioTable[] = {
    {"MV_FRAME_COUNT", kDirCount, RA::Int, WA::Never, I},
    {"MV_SMPTE_START", MV_SMPTE_START, RA::Keep, WA::Never, S},
    {"MV_NUMLOOPS", nullptr, RA::Drop, WA::Never, I},
    {"MV_LOOP_MODE", nullptr, RA::Drop, WA::Never, E},
    {"MV_COMPRESSION", DM_AUDIO_COMPRESSION, RA::AudioCode, WA::Never, S},
    {"MV_FILE_NAME", nullptr, RA::Drop, WA::Never, S},
    {"MV_ASAMPLE_SIZE", DM_AUDIO_WIDTH, RA::IntBits, WA::Never, I},
    {"MV_ASAMPLE_RATE", DM_AUDIO_RATE, RA::Keep, WA::Never, F},
    {"MV_ASAMPLE_FRMT", nullptr, RA::Drop, WA::Never, E},
    {"MV_ANUM_CHANNELS", DM_AUDIO_CHANNELS, RA::Int, WA::Never, I},
    {"MV_AFRAME_SAMPLE", nullptr, RA::Drop, WA::Never, I},
    {"MV_DEFAULT_VOL", MV_DEFAULT_VOL, RA::Keep, WA::Never, F},
    {"MV_DATA_FORMAT", nullptr, RA::Drop, WA::Never, E},
    {"TRACK_TYPE", nullptr, RA::Drop, WA::Never, E},
    {"COMPRESSION", DM_AUDIO_COMPRESSION, RA::AudioCode, WA::AudioCode, S},
    {"LENGTH", nullptr, RA::Drop, WA::Never, I},
    {"SAMPLE_FORMAT", nullptr, RA::Drop, WA::Never, E},
    {"SAMPLE_SIZE", nullptr, RA::Drop, WA::Never, I},
    {"__DIR_COUNT", kDirCount, RA::Keep, WA::AsIs, I},
    {"SAMPLE_WIDTH", DM_AUDIO_WIDTH, RA::Bits, WA::Bytes, I},
    {"SAMPLE_RATE", DM_AUDIO_RATE, RA::Keep, WA::AsIs, F},
    {"NUM_CHANNELS", DM_AUDIO_CHANNELS, RA::Keep, WA::AsIs, I},
    {"DEFAULT_VOL", MV_DEFAULT_VOL, RA::Keep, WA::AsIs, F},
    {"AUDIO_FORMAT", DM_AUDIO_FORMAT, RA::Keep, WA::AsIs, E},
    {"SMPTE_START", MV_SMPTE_START, RA::Keep, WA::AsIs, S},
};

// Directory entries: the key-frame flag survives a save.
const Row kFrameTable[] = {
    {"KEY_FRAME", MV_KEY_FRAME, RA::Keep, WA::AsIs, I},
};

struct Table {
  const Row *rows;
  size_t count;
  const Row *extra;  // the frame table for directory entries
  size_t extraCount;
  template <typename F>
  void each(F f) const {
    for (size_t i = 0; i < count; ++i)
      f(rows[i]);
    for (size_t i = 0; i < extraCount; ++i)
      f(extra[i]);
  }
};

template <size_t N>
Table table_of(const Row (&rows)[N]) {
  return Table{rows, N, nullptr, 0};
}

Table entry_table(const Table &t) { return Table{t.rows, t.count, kFrameTable, 1}; }

struct Code {
  const char *text;
  const char *name;
};
const Code kImageCodes[] = {{"1", "MVC1"}, {"2", "Uncompressed Video"}, {"3", "RLE"},
                            {"4", "MPEG1Video"}, {"5", "8RGB"}, {"6", "Apple Video"},
                            {"7", "Apple Animation"}, {"10", "JPEG"}};
const Code kAudioCodes[] = {{"100", DM_AUDIO_UNCOMPRESSED}};

template <size_t N>
std::string code_to_name(const Code (&codes)[N], const std::string &text) {
  for (const Code &c : codes)
    if (text == c.text)
      return c.name;
  return text;
}

template <size_t N>
std::string name_to_code(const Code (&codes)[N], const std::string &name) {
  for (const Code &c : codes)
    if (name == c.name)
      return c.text;
  return name;
}

// Names are stored in 15 characters and a NUL: a longer table name (the
// 16-character names of older files) is matched on its first 15.
bool name_matches(const char *stored, const char *tableName) {
  return std::strncmp(stored, tableName, 15) == 0 &&
         std::strlen(stored) == std::min<size_t>(std::strlen(tableName), 15);
}

void add_param(dmParamList *list, const char *key, const std::string &text, int type) {
  int rc = DM_FAILURE;
  switch (type) {
  case DM_TYPE_ENUM:
    rc = dmParamsSetEnum(list, key, static_cast<int>(std::strtol(text.c_str(), nullptr, 10)));
    break;
  case DM_TYPE_INT:
    rc = dmParamsSetInt(list, key, static_cast<int>(std::strtol(text.c_str(), nullptr, 10)));
    break;
  case DM_TYPE_STRING:
    rc = dmParamsSetString(list, key, text.c_str());
    break;
  case DM_TYPE_FLOAT:
    rc = dmParamsSetFloat(list, key, std::strtod(text.c_str(), nullptr));
    break;
  default:
    break;
  }
  if (rc != DM_SUCCESS)
    format_fail(MV_ERR_NO_MEMORY);
}

std::string bits_of(const std::string &text) {
  if (text == "1")
    return "8";
  if (text == "2")
    return "16";
  return text;
}

std::string bytes_of(const std::string &text) {
  if (text == "8")
    return "1";
  if (text == "16")
    return "2";
  return text;
}

// One read of a file: its stream and length.
struct Reader {
  mvStream *s;
  int64_t length;

  uint32_t word() {
    unsigned char b[4];
    read_exact(s, b, 4);
    return get_be32(b);
  }

  // Bytes left after the position: what any count must fit in.
  int64_t left() { return length - position_of(s); }

  // count records into a new list.
  dmParamList *read_params(uint32_t count, const Table &table) {
    if (static_cast<int64_t>(count) * 20 > left())
      format_fail(MV_ERR_BAD_FILE);
    ListHolder list;
    std::vector<char> value;
    for (uint32_t r = 0; r < count; ++r) {
      unsigned char head[20];
      read_exact(s, head, 20);
      const uint32_t n = get_be32(head + 16);
      if (n > left())
        format_fail(MV_ERR_BAD_FILE);
      value.assign(n + 1, '\0');
      read_exact(s, value.data(), n);
      head[15] = '\0';
      const char *name = reinterpret_cast<const char *>(head);
      const std::string text(value.data());  // up to the first NUL or the length
      bool matched = false;
      table.each([&](const Row &row) {
        if (!name_matches(name, row.file))
          return;
        matched = true;
        if (row.read == RA::Drop)
          return;
        std::string v = text;
        switch (row.read) {
        case RA::Int:
        case RA::IntBits:
          if (n < 4)
            format_fail(MV_ERR_BAD_FILE);
          v = std::to_string(static_cast<int32_t>(get_be32(reinterpret_cast<unsigned char *>(value.data()))));
          if (row.read == RA::IntBits)
            v = bits_of(v);
          break;
        case RA::Code:
          v = code_to_name(kImageCodes, text);
          break;
        case RA::AudioCode:
          v = code_to_name(kAudioCodes, text);
          break;
        case RA::Bits:
          v = bits_of(text);
          break;
        default:
          break;
        }
        add_param(list, row.key, v, row.type);
      });
      if (!matched) {
        if (__mvUP_Add(name) < 0)
          format_fail(MV_ERR_NO_MEMORY);
        add_param(list, name, text, DM_TYPE_STRING);
      }
    }
    return list.release();
  }

  dmParamList *read_track_params(const Table &table) {
    if (left() < 12)
      format_fail(MV_ERR_BAD_FILE);
    word();
    const uint32_t count = word();
    word();
    return read_params(count, table);
  }
};

void set_default_enum(dmParamList *l, const char *key, int v) {
  if (!dmParamsIsPresent(l, key) && dmParamsSetEnum(l, key, v) != DM_SUCCESS)
    format_fail(MV_ERR_NO_MEMORY);
}
void set_default_int(dmParamList *l, const char *key, int v) {
  if (!dmParamsIsPresent(l, key) && dmParamsSetInt(l, key, v) != DM_SUCCESS)
    format_fail(MV_ERR_NO_MEMORY);
}
void set_default_string(dmParamList *l, const char *key, const char *v) {
  if (!dmParamsIsPresent(l, key) && dmParamsSetString(l, key, v) != DM_SUCCESS)
    format_fail(MV_ERR_NO_MEMORY);
}

struct TrackRead {
  mvID id;
  int dirCount;
  Table table;
};

void read_file(mvStream *s, mvMovie **built) {
  Reader r{s, 0};
  r.length = length_of(s);
  seek_to(s, 0);
  if (r.length < 24)
    format_fail(MV_ERR_BAD_FILE);
  unsigned char header[24];
  read_exact(s, header, 24);
  ListHolder movieParams(r.read_params(get_be32(header + 16), table_of(kMovieTable)));
  if (dmParamsSetEnum(movieParams, MV_FILE_FORMAT, MV_FORMAT_MOVI3) != DM_SUCCESS)
    format_fail(MV_ERR_NO_MEMORY);
  set_default_enum(movieParams, MV_LOOP_MODE, 0);
  set_default_int(movieParams, MV_LOOP_LIMIT, 0);
  set_default_int(movieParams, MV_OPTIMIZED, 0);
  // A file that does not say how many tracks it holds is not readable.
  if (!dmParamsIsPresent(movieParams, kNumATracks) || !dmParamsIsPresent(movieParams, kNumITracks))
    format_fail(MV_ERR_BAD_FILE);
  const int64_t audioTracks = dmParamsGetInt(movieParams, kNumATracks);
  const int64_t imageTracks = dmParamsGetInt(movieParams, kNumITracks);
  if (audioTracks < 0 || imageTracks < 0 || (audioTracks + imageTracks) * 12 > r.left())
    format_fail(MV_ERR_BAD_FILE);
  if (__mvMV_Create(s, movieParams, nullptr, built) < 0)
    format_pass();
  mvMovie *m = *built;
  std::vector<TrackRead> tracks;
  auto add_track = [&](int medium, const Table &table) {
    ListHolder p(r.read_track_params(table));
    if (medium == DM_AUDIO) {
      set_default_enum(p, DM_AUDIO_FORMAT, DM_AUDIO_TWOS_COMPLEMENT);
      set_default_string(p, DM_AUDIO_COMPRESSION, DM_AUDIO_UNCOMPRESSED);
    } else {
      set_default_enum(p, DM_IMAGE_INTERLACING, 0);
      set_default_enum(p, DM_IMAGE_PACKING, DM_PACKING_RGBX);
      set_default_enum(p, DM_IMAGE_ORIENTATION, DM_BOTTOM_TO_TOP);
    }
    const int dirCount = dmParamsGetInt(p, kDirCount);
    if (dirCount < 0)
      format_fail(MV_ERR_BAD_FILE);
    mvID id = -1;
    if (mvAddTrack(m->id, medium, p, nullptr, &id) < 0)
      format_pass();
    tracks.push_back(TrackRead{id, dirCount, table});
  };
  for (int64_t i = 0; i < audioTracks; ++i)
    add_track(DM_AUDIO, table_of(kAudioTable));
  for (int64_t i = 0; i < imageTracks; ++i)
    add_track(DM_IMAGE, table_of(kImageTable));
  struct Pending {
    mvID track;
    uint32_t offset, size;
    dmParamList *params;
  };
  std::vector<Pending> entries;
  struct PendingFree {
    std::vector<Pending> &v;
    ~PendingFree() {
      for (Pending &p : v)
        dmParamsDestroy(p.params);
    }
  } pendingFree{entries};
  for (const TrackRead &t : tracks) {
    if (static_cast<int64_t>(t.dirCount) * 16 > r.left())
      format_fail(MV_ERR_BAD_FILE);
    const Table table = entry_table(t.table);
    for (int e = 0; e < t.dirCount; ++e) {
      unsigned char head[16];
      read_exact(s, head, 16);
      entries.push_back(Pending{t.id, get_be32(head), get_be32(head + 4), nullptr});
      entries.back().params = r.read_params(get_be32(head + 8), table);
    }
  }
  // The directory block ends here: no frame may lie inside it.
  const int64_t dirSize = position_of(s);
  for (Pending &p : entries) {
    dmParamList *params = p.params;
    p.params = nullptr;
    if (p.size > 0 && p.offset < dirSize) {
      dmParamsDestroy(params);
      format_fail(MV_ERR_BAD_FILE);
    }
    add_dir_entry(p.track, p.offset, p.size, params, r.length);
  }
  __mvMV_SetDirSize(m, static_cast<int>(dirSize));
  if (__mvMV_InitDone(m) < 0)
    format_pass();
}

// ---- writing ----

std::string param_text(const dmParamList *list, int i) {
  const char *name = dmParamsGetElem(list, i);
  char buf[64];
  switch (dmParamsGetElemType(list, i)) {
  case DM_TYPE_ENUM:
  case DM_TYPE_INT:
    std::snprintf(buf, sizeof buf, "%d", dmParamsGetInt(list, name));
    return buf;
  case DM_TYPE_FLOAT:
    std::snprintf(buf, sizeof buf, "%f", dmParamsGetFloat(list, name));
    return buf;
  case DM_TYPE_STRING: {
    const char *v = dmParamsGetString(list, name);
    return v ? v : "";
  }
  default:
    return "";
  }
}

struct Writer {
  mvStream *s;

  void word(uint32_t v) {
    unsigned char b[4];
    put_be32(b, v);
    write_exact(s, b, 4);
  }

  void record(const char *name, const std::string &text) {
    unsigned char head[20];
    std::memset(head, ' ', 16);
    const size_t n = std::min<size_t>(std::strlen(name), 15);
    std::memcpy(head, name, n);
    head[n] = '\0';
    if (text.size() + 1 > UINT32_MAX)
      format_fail(MV_ERR_IO);
    put_be32(head + 16, static_cast<uint32_t>(text.size() + 1));
    write_exact(s, head, 20);
    write_exact(s, text.c_str(), static_cast<int64_t>(text.size()) + 1);
  }
};

// Writes (or with w null only counts) the records of a list.
int write_params(Writer *w, const Table &table, const dmParamList *list) {
  int written = 0;
  const int n = dmParamsGetNumElems(list);
  for (int i = 0; i < n; ++i) {
    const char *key = dmParamsGetElem(list, i);
    const std::string text = param_text(list, i);
    bool wrote = false;
    table.each([&](const Row &row) {
      if (!row.key || row.write == WA::Never || std::strcmp(row.key, key) != 0)
        return;
      std::string v = text;
      if (row.write == WA::Code)
        v = name_to_code(kImageCodes, text);
      else if (row.write == WA::AudioCode)
        v = name_to_code(kAudioCodes, text);
      else if (row.write == WA::Bytes)
        v = bytes_of(text);
      if (w)
        w->record(row.file, v);
      ++written;
      wrote = true;
    });
    if (!wrote && __mvUP_Present(key)) {
      if (w)
        w->record(key, text);
      ++written;
    }
  }
  return written;
}

void write_directory(mvMovie *m, mvStream *s) {
  Writer w{s};
  std::vector<mvID> audio, image;
  for (int i = 0; i < __mvIS_Size(m->tracks); ++i) {
    const mvID id = __mvIS_Elem(m->tracks, i);
    const int medium = dmParamsGetEnum(__mvT_GetParams(id), DM_MEDIUM);
    (medium == DM_AUDIO ? audio : image).push_back(id);
  }
  ListHolder movieParams;
  if (dmParamsCopyAllElems(m->params, movieParams) != DM_SUCCESS ||
      dmParamsSetInt(movieParams, kNumATracks, static_cast<int>(audio.size())) != DM_SUCCESS ||
      dmParamsSetInt(movieParams, kNumITracks, static_cast<int>(image.size())) != DM_SUCCESS)
    format_fail(MV_ERR_NO_MEMORY);
  const Table movieTable = table_of(kMovieTable);
  w.word(0x4D4F5649u);
  w.word(3);
  w.word(0);
  w.word(0);
  w.word(static_cast<uint32_t>(write_params(nullptr, movieTable, movieParams)));
  w.word(0);
  write_params(&w, movieTable, movieParams);
  std::vector<std::pair<mvID, Table>> order;
  for (mvID id : audio)
    order.emplace_back(id, table_of(kAudioTable));
  for (mvID id : image)
    order.emplace_back(id, table_of(kImageTable));
  for (const auto &t : order) {
    ListHolder p;
    int count = 0;
    __mvDL_DirCount(__mvT_DirList(t.first), &count);
    if (dmParamsCopyAllElems(__mvT_GetParams(t.first), p) != DM_SUCCESS ||
        dmParamsSetInt(p, kDirCount, count) != DM_SUCCESS)
      format_fail(MV_ERR_NO_MEMORY);
    w.word(0);
    w.word(static_cast<uint32_t>(write_params(nullptr, t.second, p)));
    w.word(0);
    write_params(&w, t.second, p);
  }
  for (const auto &t : order) {
    const Table table = entry_table(t.second);
    mvDirList *dir = __mvT_DirList(t.first);
    int offset = 0, size = 0, count = 0;
    dmParamList *params = nullptr;
    for (mvDirEntry *e = __mvDL_NextDirEntry(dir, nullptr, &offset, &size, &count, &params); e && e != dir->end;
         e = __mvDL_NextDirEntry(dir, e, &offset, &size, &count, &params)) {
      w.word(static_cast<uint32_t>(offset));
      w.word(static_cast<uint32_t>(size));
      w.word(static_cast<uint32_t>(write_params(nullptr, table, params)));
      w.word(0);
      write_params(&w, table, params);
    }
  }
}

void write_file(mvID id, mvStream *s, mvFileSpace *space) {
  mvMovie *m = nullptr;
  if (__mvMV_Find(id, &m) < 0)
    format_pass();
  mvStream *counter = nullptr;
  if (__mvS_CreateDummy(&counter) < 0)
    format_pass();
  int size = 0;
  try {
    write_directory(m, counter);
    size = static_cast<int>(position_of(counter));
  } catch (...) {
    __mvS_Destroy(counter);
    throw;
  }
  __mvS_Destroy(counter);
  __mvMV_SetDirSize(m, size);
  if (__mvFM_EnsureDirSpace(space, size) < 0)
    format_pass();
  seek_to(s, 0);
  write_directory(m, s);
}

}  // namespace

extern "C" {

int __mvReadQel3(mvStream *stream, mvMovie **movie) {
  return run_reader(movie, [&](mvMovie **built) { read_file(stream, built); });
}

int __mvWriteQel3(mvID movie, mvStream *stream, mvFileSpace *space) {
  return run_writer([&] { write_file(movie, stream, space); });
}

}  // extern "C"
