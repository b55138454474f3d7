// A test-side QuickTime file builder written from the atom layout: one
// "mdat" of frame bytes, then a "moov" with a video track and an optional
// sound track whose atoms each case may change or extend.
#ifndef TESTS_GLOSSEL_MOVIE_QT_BUILDER_HPP
#define TESTS_GLOSSEL_MOVIE_QT_BUILDER_HPP

#include "format_walkers.hpp"

#include <array>
#include <utility>

namespace movie_test {

struct QtTrackPlan {
  bool video = true;
  std::string type = "raw ";  // sample description type
  int width = 4, height = 2, depth = 32;
  int channels = 2, bits = 16;
  uint32_t rate = 22050;  // sound, integer hertz
  uint32_t timeScale = 600;
  std::vector<std::pair<uint32_t, uint32_t>> stts;
  bool hasStss = false;
  std::vector<uint32_t> stss;
  std::vector<std::array<uint32_t, 3>> stsc;
  uint32_t constantSize = 0;
  uint32_t stszCount = 0;
  std::vector<uint32_t> sizes;
  std::vector<uint32_t> chunks;
  // Changes for the refusal cases.
  uint32_t matrixA = 0x10000;
  std::string dinfChild = "dref";
  uint32_t drefCount = 1;
  std::string drefType = "alis";
  uint32_t alisFlags = 1;
  uint32_t stsdCount = 1;
  bool noMediaHeader = false;
  int editCount = -1;  // -1: no "edts"
  Bytes extraTrak, extraMdia, extraMinf, extraStbl;
};

inline Bytes vf(uint32_t v = 0) {
  Bytes b;
  app32(b, v);
  return b;
}

inline Bytes matrix(uint32_t a = 0x10000) {
  Bytes b;
  const uint32_t m[9] = {a, 0, 0, 0, 0x10000, 0, 0, 0, 0x40000000};
  for (uint32_t v : m)
    app32(b, v);
  return b;
}

inline Bytes qt_hdlr(const char *type, const char *sub) {
  Bytes b = vf();
  app4cc(b, type);
  app4cc(b, sub);
  app4cc(b, "appl");
  app32(b, 0x40000000);
  app32(b, 0);
  b.push_back(3);
  app4cc(b, "abc");
  b.pop_back();
  return atom("hdlr", b);
}

inline Bytes qt_trak(const QtTrackPlan &t) {
  Bytes tkhd = vf(15);
  app32(tkhd, 0);
  app32(tkhd, 0);
  app32(tkhd, 1);
  app32(tkhd, 0);
  app32(tkhd, 0);
  app32(tkhd, 0);
  app32(tkhd, 0);
  app16(tkhd, 0);
  app16(tkhd, 0);
  app16(tkhd, 255);
  app16(tkhd, 0);
  app(tkhd, matrix(t.matrixA));
  app32(tkhd, static_cast<uint32_t>(t.width) << 16);
  app32(tkhd, static_cast<uint32_t>(t.height) << 16);
  Bytes mdhd = vf();
  app32(mdhd, 0);
  app32(mdhd, 0);
  app32(mdhd, t.timeScale);
  app32(mdhd, 0);
  app16(mdhd, 0);
  app16(mdhd, 0);
  Bytes mh;
  if (t.video) {
    Bytes v = vf(1);
    app16(v, 64);
    app16(v, 0);
    app16(v, 0);
    app16(v, 0);
    mh = atom("vmhd", v);
  } else {
    Bytes v = vf();
    app16(v, 0);
    app16(v, 0);
    mh = atom("smhd", v);
  }
  Bytes alis;
  alis.push_back(0);
  alis.push_back(static_cast<unsigned char>(t.alisFlags >> 16));
  alis.push_back(static_cast<unsigned char>(t.alisFlags >> 8));
  alis.push_back(static_cast<unsigned char>(t.alisFlags));
  Bytes dref = vf();
  app32(dref, t.drefCount);
  app(dref, atom(t.drefType.c_str(), alis));
  Bytes dinf = atom(t.dinfChild.c_str(), dref);
  Bytes desc;
  app32(desc, 0);
  app4cc(desc, t.type.c_str());
  desc.insert(desc.end(), 6, 0);
  app16(desc, 1);
  if (t.video) {
    app16(desc, 1);
    app16(desc, 1);
    app4cc(desc, "appl");
    app32(desc, 512);
    app32(desc, 512);
    app16(desc, static_cast<uint16_t>(t.width));
    app16(desc, static_cast<uint16_t>(t.height));
    app32(desc, 0x480000);
    app32(desc, 0x480000);
    app32(desc, 0);
    app16(desc, 1);
    desc.insert(desc.end(), 32, 0);
    app16(desc, static_cast<uint16_t>(t.depth));
    app16(desc, 65535);
  } else {
    app16(desc, 0);
    app16(desc, 0);
    app4cc(desc, "appl");
    app16(desc, static_cast<uint16_t>(t.channels));
    app16(desc, static_cast<uint16_t>(t.bits));
    app16(desc, 0);
    app16(desc, 0);
    app32(desc, t.rate << 16);
  }
  Bytes d0 = desc;  // its size is set below
  const uint32_t dsize = static_cast<uint32_t>(d0.size());
  d0[0] = static_cast<unsigned char>(dsize >> 24);
  d0[1] = static_cast<unsigned char>(dsize >> 16);
  d0[2] = static_cast<unsigned char>(dsize >> 8);
  d0[3] = static_cast<unsigned char>(dsize);
  Bytes stsd = vf();
  app32(stsd, t.stsdCount);
  app(stsd, d0);
  Bytes stts = vf();
  app32(stts, static_cast<uint32_t>(t.stts.size()));
  for (auto &p : t.stts) {
    app32(stts, p.first);
    app32(stts, p.second);
  }
  Bytes stbl = atom("stsd", stsd);
  app(stbl, atom("stts", stts));
  if (t.hasStss) {
    Bytes s = vf();
    app32(s, static_cast<uint32_t>(t.stss.size()));
    for (uint32_t v : t.stss)
      app32(s, v);
    app(stbl, atom("stss", s));
  }
  Bytes stsc = vf();
  app32(stsc, static_cast<uint32_t>(t.stsc.size()));
  for (auto &e : t.stsc)
    for (uint32_t v : e)
      app32(stsc, v);
  app(stbl, atom("stsc", stsc));
  Bytes stsz = vf();
  app32(stsz, t.constantSize);
  app32(stsz, t.stszCount);
  for (uint32_t v : t.sizes)
    app32(stsz, v);
  app(stbl, atom("stsz", stsz));
  Bytes stco = vf();
  app32(stco, static_cast<uint32_t>(t.chunks.size()));
  for (uint32_t v : t.chunks)
    app32(stco, v);
  app(stbl, atom("stco", stco));
  app(stbl, t.extraStbl);
  Bytes minf = t.noMediaHeader ? Bytes{} : mh;
  app(minf, qt_hdlr("dhlr", "alis"));
  app(minf, atom("dinf", dinf));
  app(minf, atom("stbl", stbl));
  // The sample table before the media header: no kind is known yet.
  if (t.noMediaHeader)
    app(minf, mh);
  app(minf, t.extraMinf);
  Bytes mdia = atom("mdhd", mdhd);
  app(mdia, qt_hdlr("mhlr", t.video ? "vide" : "soun"));
  app(mdia, atom("minf", minf));
  app(mdia, t.extraMdia);
  Bytes trak = atom("tkhd", tkhd);
  if (t.editCount >= 0) {
    Bytes elst = vf();
    app32(elst, static_cast<uint32_t>(t.editCount));
    for (int i = 0; i < t.editCount; ++i) {
      app32(elst, 0);
      app32(elst, 0);
      app32(elst, 0x10000);
    }
    app(trak, atom("edts", atom("elst", elst)));
  }
  app(trak, atom("mdia", mdia));
  app(trak, t.extraTrak);
  return atom("trak", trak);
}

inline Bytes qt_mvhd(uint32_t matrixA = 0x10000) {
  Bytes b = vf();
  app32(b, 0);
  app32(b, 0);
  app32(b, 600);
  app32(b, 0);
  app32(b, 0x10000);
  app16(b, 255);
  b.insert(b.end(), 10, 0);
  app(b, matrix(matrixA));
  b.insert(b.end(), 24, 0);
  app32(b, 3);
  return atom("mvhd", b);
}

// A file: "mdat" holding payload (frames at 8 + their offsets), then the
// "moov" of the tracks (or "moov" first when moovFirst; the chunk offsets
// are then shifted by the caller).
inline Bytes qt_file(const Bytes &payload, const std::vector<QtTrackPlan> &tracks, const Bytes &extraMoov = {},
                     uint32_t mvhdMatrix = 0x10000) {
  Bytes moov = qt_mvhd(mvhdMatrix);
  for (const QtTrackPlan &t : tracks)
    app(moov, qt_trak(t));
  app(moov, extraMoov);
  Bytes f = atom("mdat", payload);
  app(f, atom("moov", moov));
  return f;
}

// A video track of n frames of size bytes each, one a chunk, at 8 + i x size.
inline QtTrackPlan qt_video(int n, uint32_t size, uint32_t base = 8) {
  QtTrackPlan t;
  t.stts = {{static_cast<uint32_t>(n), 40}};
  t.stsc = {{1, 1, 1}};
  t.stszCount = static_cast<uint32_t>(n);
  for (int i = 0; i < n; ++i) {
    t.sizes.push_back(size);
    t.chunks.push_back(base + static_cast<uint32_t>(i) * size);
  }
  return t;
}

}  // namespace movie_test

#endif
