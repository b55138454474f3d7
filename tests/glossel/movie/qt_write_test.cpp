// QuickTime writing: the atoms written, read back by the test's own atom
// walker; round trips through the reader; ffprobe and ffmpeg reading the
// files written.
#include "format_walkers.hpp"
#include "movie_fixture.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

using namespace movie_test;

namespace {

Bytes whole_file(int fd) {
  const off_t n = lseek(fd, 0, SEEK_END);
  Bytes b(static_cast<size_t>(n));
  if (n > 0 && pread(fd, b.data(), b.size(), 0) != n)
    ADD_FAILURE() << "pread";
  return b;
}

Bytes pattern(size_t n, int seed) {
  Bytes f(n);
  for (size_t i = 0; i < n; ++i)
    f[i] = static_cast<unsigned char>((i * 5 + static_cast<size_t>(seed) * 17) & 0xFF);
  return f;
}

// A smooth picture that JPEG keeps well.
Bytes smooth_rgbx(int w, int h, int seed) {
  Bytes f(static_cast<size_t>(w * h * 4));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      unsigned char *p = &f[static_cast<size_t>((y * w + x) * 4)];
      p[0] = 0;
      p[1] = static_cast<unsigned char>(40 + 3 * x + seed);
      p[2] = static_cast<unsigned char>(60 + 2 * y);
      p[3] = static_cast<unsigned char>(100 + x + y);
    }
  return f;
}

struct Walked {
  Bytes b;
  std::vector<Atom> top;
  const Atom *moov() const {
    for (const Atom &a : top)
      if (a.type == "moov")
        return &a;
    return nullptr;
  }
};

Walked walk(int fd) {
  Walked w;
  w.b = whole_file(fd);
  w.top = walk_atoms(w.b, 0, w.b.size());
  return w;
}

const Atom *path(const Atom *a, std::initializer_list<const char *> types) {
  for (const char *t : types) {
    if (!a)
      return nullptr;
    a = a->child(t);
  }
  return a;
}

std::vector<uint32_t> table(const Walked &w, const Atom *a, size_t headerWords, size_t entryWords) {
  std::vector<uint32_t> out;
  const uint32_t n = rd32(w.b, a->body() + 4 * (headerWords - 1));
  for (size_t i = 0; i < n * entryWords; ++i)
    out.push_back(rd32(w.b, a->body() + 4 * headerWords + 4 * i));
  return out;
}

void fill_frames(mvID track, int n, size_t frameBytes) {
  for (int f = 0; f < n; ++f) {
    Bytes fr = pattern(frameBytes, f);
    ASSERT_EQ(mvInsertFrames(track, f, 1, static_cast<int>(fr.size()), fr.data()), 0);
  }
}

std::string run(const std::string &cmd) {
  std::string out;
  FILE *p = popen(cmd.c_str(), "r");
  if (!p)
    return out;
  char buf[65536];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0)
    out.append(buf, n);
  pclose(p);
  return out;
}

std::map<std::string, std::string> probe(const std::string &file, int stream) {
  std::map<std::string, std::string> kv;
  const std::string out = run("ffprobe -v error -count_frames -select_streams " + std::to_string(stream) +
                              " -show_streams -of default=nw=1 '" + file + "' 2>/dev/null");
  size_t at = 0;
  while (at < out.size()) {
    size_t nl = out.find('\n', at);
    if (nl == std::string::npos)
      nl = out.size();
    const std::string line = out.substr(at, nl - at);
    const size_t eq = line.find('=');
    if (eq != std::string::npos)
      kv[line.substr(0, eq)] = line.substr(eq + 1);
    at = nl + 1;
  }
  return kv;
}

struct TempFile {
  std::string dir, name;
  TempFile() {
    char t[] = "/tmp/qtwriteXXXXXX";
    dir = mkdtemp(t);
    name = dir + "/movie.mov";
  }
  ~TempFile() {
    unlink(name.c_str());
    rmdir(dir.c_str());
  }
};

}  // namespace

TEST(QtWrite, ThirtyFramesAtFifteen) {
  Movie m(MV_FORMAT_QT);
  const mvID v = m.add_image(8, 6, "Uncompressed Video", DM_PACKING_XRGB, 15.0);
  fill_frames(v, 30, 8 * 6 * 4);
  ASSERT_EQ(mvWrite(m.id), 0) << mvGetErrno();
  const Walked w = walk(m.fd);
  ASSERT_GE(w.top.size(), 2u);
  EXPECT_EQ(w.top[0].type, "mdat");
  const Atom *moov = w.moov();
  ASSERT_NE(moov, nullptr);
  EXPECT_EQ(moov->start, w.top[0].size);
  EXPECT_EQ(moov->start % 4, 0u);
  const Atom *mvhd = moov->child("mvhd");
  ASSERT_NE(mvhd, nullptr);
  EXPECT_EQ(rd32(w.b, mvhd->body() + 12), 15u);   // time scale
  EXPECT_EQ(rd32(w.b, mvhd->body() + 16), 30u);   // duration
  EXPECT_EQ(rd32(w.b, mvhd->body() + 20), 0x10000u);
  EXPECT_EQ(rd32(w.b, mvhd->start + mvhd->size - 4), 2u);  // next track id
  EXPECT_EQ(moov->count("trak"), 1);
  const Atom *trak = moov->child("trak");
  const Atom *tkhd = trak->child("tkhd");
  EXPECT_EQ(rd32(w.b, tkhd->body()), 15u);
  EXPECT_EQ(rd32(w.b, tkhd->body() + 12), 1u);   // track id
  EXPECT_EQ(rd32(w.b, tkhd->body() + 20), 30u);  // duration
  EXPECT_EQ(rd32(w.b, tkhd->body() + 76), 8u << 16);
  EXPECT_EQ(rd32(w.b, tkhd->body() + 80), 6u << 16);
  const Atom *mdhd = path(trak, {"mdia", "mdhd"});
  EXPECT_EQ(rd32(w.b, mdhd->body() + 12), 15u);
  EXPECT_EQ(rd32(w.b, mdhd->body() + 16), 30u);
  EXPECT_EQ(rd16(w.b, mdhd->body() + 22), 60u);
  const Atom *stbl = path(trak, {"mdia", "minf", "stbl"});
  ASSERT_NE(stbl, nullptr);
  EXPECT_NE(path(trak, {"mdia", "minf", "vmhd"}), nullptr);
  EXPECT_EQ(table(w, stbl->child("stts"), 2, 2), (std::vector<uint32_t>{30, 1}));
  EXPECT_EQ(table(w, stbl->child("stsc"), 2, 3).size(), 90u);
  EXPECT_EQ(rd32(w.b, stbl->child("stsz")->body() + 4), 0u);
  EXPECT_EQ(table(w, stbl->child("stsz"), 3, 1).size(), 30u);
  const std::vector<uint32_t> stco = table(w, stbl->child("stco"), 2, 1);
  ASSERT_EQ(stco.size(), 30u);
  EXPECT_EQ(table(w, stbl->child("stss"), 2, 1).size(), 30u);
  // Each chunk holds its frame.
  Bytes third(8 * 6 * 4);
  ASSERT_EQ(mvReadCompressedImage(v, 3, static_cast<int>(third.size()), third.data()), 0);
  EXPECT_EQ(Bytes(w.b.begin() + stco[3], w.b.begin() + stco[3] + third.size()), third);
  const Atom *desc = stbl->child("stsd");
  EXPECT_EQ(std::string(w.b.begin() + desc->body() + 12, w.b.begin() + desc->body() + 16), "raw ");
  EXPECT_EQ(rd16(w.b, desc->body() + 8 + 82), 32u);  // depth
  // The same movie written again: the same "moov" but for the times.
  ASSERT_EQ(mvSetTitle(m.id, "again"), 0);
  ASSERT_EQ(mvWrite(m.id), 0);
  const Walked w2 = walk(m.fd);
  ASSERT_NE(w2.moov(), nullptr);
  Bytes a(w.b.begin() + moov->start, w.b.begin() + moov->start + moov->size);
  Bytes b(w2.b.begin() + w2.moov()->start, w2.b.begin() + w2.moov()->start + w2.moov()->size);
  ASSERT_EQ(a.size(), b.size());
  // Blank the creation and modification times of mvhd, tkhd and mdhd.
  for (Bytes *x : {&a, &b}) {
    const std::vector<Atom> top = walk_atoms(*x, 0, x->size());
    const Atom &mv = top[0];
    for (const Atom *t : {mv.child("mvhd"), mv.child("trak")->child("tkhd"), path(&mv, {"trak", "mdia", "mdhd"})})
      std::memset(x->data() + t->body() + 4, 0, 8);
  }
  EXPECT_EQ(a, b);
}

TEST(QtWrite, RatesTimesAndSoundDescription) {
  Movie m(MV_FORMAT_QT);
  const mvID v = m.add_image(8, 6, "Uncompressed Video", DM_PACKING_16BIT, 29.97);
  fill_frames(v, 10, 8 * 6 * 2);
  const mvID a = m.add_audio(16, 22050.0, 2);
  for (int e = 0; e < 10; ++e) {
    Bytes s = pattern(4410 * 4, e);
    ASSERT_EQ(mvInsertFrames(a, e * 4410, 4410, static_cast<int>(s.size()), s.data()), 0);
  }
  ASSERT_EQ(mvWrite(m.id), 0) << mvGetErrno();
  const Walked w = walk(m.fd);
  const Atom *moov = w.moov();
  ASSERT_NE(moov, nullptr);
  EXPECT_EQ(rd32(w.b, moov->child("mvhd")->body() + 12), 30u);
  EXPECT_EQ(rd32(w.b, moov->child("mvhd")->start + moov->child("mvhd")->size - 4), 3u);
  ASSERT_EQ(moov->count("trak"), 2);
  const Atom *vt = moov->child("trak", 0), *at = moov->child("trak", 1);
  EXPECT_EQ(rd32(w.b, vt->child("tkhd")->body() + 20), static_cast<uint32_t>(std::floor(10 * 30 / 29.97)));
  EXPECT_EQ(rd32(w.b, at->child("tkhd")->body() + 12), 2u);
  const Atom *mdhd = path(at, {"mdia", "mdhd"});
  EXPECT_EQ(rd32(w.b, mdhd->body() + 12), 22050u);
  EXPECT_EQ(rd32(w.b, mdhd->body() + 16), 44100u);
  EXPECT_NE(path(at, {"mdia", "minf", "smhd"}), nullptr);
  const Atom *stbl = path(at, {"mdia", "minf", "stbl"});
  EXPECT_EQ(stbl->child("stss"), nullptr);
  EXPECT_EQ(rd32(w.b, stbl->child("stsz")->body() + 4), 4u);
  EXPECT_EQ(rd32(w.b, stbl->child("stsz")->body() + 8), 44100u);
  EXPECT_EQ(table(w, stbl->child("stsc"), 2, 3).size(), 30u);
  EXPECT_EQ(table(w, stbl->child("stco"), 2, 1).size(), 10u);
  const Atom *desc = stbl->child("stsd");
  const size_t d = desc->body() + 8;
  EXPECT_EQ(std::string(w.b.begin() + d + 4, w.b.begin() + d + 8), "twos");
  EXPECT_EQ(rd16(w.b, d + 24), 2u);
  EXPECT_EQ(rd16(w.b, d + 26), 16u);
  EXPECT_EQ(rd32(w.b, d + 32), 0x56220000u);
  const Atom *vdesc = path(vt, {"mdia", "minf", "stbl", "stsd"});
  EXPECT_EQ(rd16(w.b, vdesc->body() + 8 + 82), 16u);
}

TEST(QtWrite, MdatCoversTheFramesRoundedToFour) {
  Movie m(MV_FORMAT_QT);
  const mvID v = m.add_image(8, 6, "JPEG", DM_PACKING_RGBX, 15.0);
  (void)v;
  mvID t = -1;
  ASSERT_EQ(mvFindTrackByMedium(m.id, DM_IMAGE, &t), 0);
  // One stored frame that ends the file at 1,001.
  Bytes frame(993, 0xAB);
  ASSERT_EQ(mvInsertCompressedImage(t, 0, static_cast<int>(frame.size()), frame.data()), 0);
  ASSERT_EQ(__mvFM_FileLength(m.record()->space), 1001) << "the frame lies elsewhere";
  ASSERT_EQ(mvWrite(m.id), 0) << mvGetErrno();
  const Walked w = walk(m.fd);
  EXPECT_EQ(rd32(w.b, 0), 1004u);
  ASSERT_NE(w.moov(), nullptr);
  EXPECT_EQ(w.moov()->start, 1004u);
}

TEST(QtWrite, RefusalsLeaveTheMovieDirty) {
  {
    Movie m(MV_FORMAT_QT);
    m.add_audio(16, 22050.0, 2);
    ASSERT_EQ(mvWrite(m.id), -1);
    EXPECT_EQ(mvGetErrno(), MV_ERR_NO_QT_IMAGE);
    EXPECT_EQ(m.record()->dirty, 1);
    EXPECT_EQ(lseek(m.fd, 0, SEEK_END), 0);  // nothing written
    m.record()->dirty = 0;
  }
  {
    Movie m(MV_FORMAT_QT);
    m.add_image(8, 8, "JPEG");
    m.add_image(8, 8, "JPEG");
    ASSERT_EQ(mvWrite(m.id), -1);
    EXPECT_EQ(mvGetErrno(), MV_ERR_NO_QT_IMAGE);
    EXPECT_EQ(lseek(m.fd, 0, SEEK_END), 0);
    m.record()->dirty = 0;
  }
  {
    // A compression without a row, in a movie switched to QuickTime.
    Movie m(MV_FORMAT_MOVI3);
    m.add_image(8, 8, "8RGB");
    Params p;
    dmParamsSetEnum(p, MV_FILE_FORMAT, MV_FORMAT_QT);
    ASSERT_EQ(mvSetParams(m.id, p, nullptr), 0);
    ASSERT_EQ(mvWrite(m.id), -1);
    EXPECT_EQ(mvGetErrno(), MV_ERR_IO);
    m.record()->dirty = 0;
  }
  {
    // Raw frames of RGBX packing would not read back the same.
    Movie m(MV_FORMAT_QT);
    m.add_image(8, 8, "Uncompressed Video", DM_PACKING_RGBX);
    ASSERT_EQ(mvWrite(m.id), -1);
    EXPECT_EQ(mvGetErrno(), MV_ERR_IO);
    m.record()->dirty = 0;
  }
}

TEST(QtWrite, RoundTripAndSaveAfterDeleting) {
  Movie m(MV_FORMAT_QT);
  const mvID v = m.add_image(8, 6, "Uncompressed Video", DM_PACKING_XRGB, 15.0);
  fill_frames(v, 12, 8 * 6 * 4);
  ASSERT_EQ(mvClose(m.id), 0);
  lseek(m.fd, 0, SEEK_SET);
  ASSERT_EQ(mvOpenFD(m.fd, &m.id), 0) << mvGetErrno() << " " << __mvErrorDetail;
  EXPECT_EQ(mvGetFileFormat(m.id), MV_FORMAT_QT);
  mvID t = -1;
  ASSERT_EQ(mvFindTrackByMedium(m.id, DM_IMAGE, &t), 0);
  EXPECT_EQ(mvGetTrackLength(t), 12);
  EXPECT_DOUBLE_EQ(mvGetImageRate(t), 15.0);
  for (int f = 0; f < 12; ++f) {
    Bytes fr(8 * 6 * 4);
    ASSERT_EQ(mvReadCompressedImage(t, f, static_cast<int>(fr.size()), fr.data()), 0);
    EXPECT_EQ(fr, pattern(fr.size(), f)) << f;
  }
  // A shorter "moov": the old one's rest must not spoil the file.
  ASSERT_EQ(mvDeleteFrames(t, 2, 7), 0);
  ASSERT_EQ(mvClose(m.id), 0);
  lseek(m.fd, 0, SEEK_SET);
  ASSERT_EQ(mvOpenFD(m.fd, &m.id), 0) << mvGetErrno() << " " << __mvErrorDetail;
  ASSERT_EQ(mvFindTrackByMedium(m.id, DM_IMAGE, &t), 0);
  EXPECT_EQ(mvGetTrackLength(t), 5);
  Bytes fr(8 * 6 * 4);
  ASSERT_EQ(mvReadCompressedImage(t, 2, static_cast<int>(fr.size()), fr.data()), 0);
  EXPECT_EQ(fr, pattern(fr.size(), 9));
}

TEST(QtWrite, PeersReadRawVideoAndSound) {
  TempFile tf;
  std::vector<Bytes> frames;
  Bytes sound;
  {
    Params p;
    movie_defaults(p, MV_FORMAT_QT);
    mvID id = -1;
    ASSERT_EQ(mvCreateFile(tf.name.c_str(), p, nullptr, &id), 0);
    Params ip;
    image_params(ip, 8, 6, "Uncompressed Video", DM_PACKING_XRGB, 15.0);
    mvID v = -1, a = -1;
    ASSERT_EQ(mvAddTrack(id, DM_IMAGE, ip, nullptr, &v), 0);
    Params ap;
    audio_params(ap, 16, 22050.0, 2);
    ASSERT_EQ(mvAddTrack(id, DM_AUDIO, ap, nullptr, &a), 0);
    for (int f = 0; f < 12; ++f) {
      frames.push_back(pattern(8 * 6 * 4, f));
      ASSERT_EQ(mvInsertFrames(v, f, 1, 8 * 6 * 4, frames.back().data()), 0);
      // 1,470 sample frames a picture: 15 pictures a second.
      Bytes s = pattern(1470 * 4, f + 100);
      ASSERT_EQ(mvInsertFrames(a, f * 1470, 1470, static_cast<int>(s.size()), s.data()), 0);
      sound.insert(sound.end(), s.begin(), s.end());
    }
    ASSERT_EQ(mvClose(id), 0);
  }
  auto video = probe(tf.name, 0);
  if (video.empty())
    GTEST_SKIP() << "ffprobe gave nothing";
  EXPECT_EQ(video["codec_name"], "rawvideo");
  EXPECT_EQ(video["width"], "8");
  EXPECT_EQ(video["height"], "6");
  EXPECT_EQ(video["nb_read_frames"], "12");
  EXPECT_EQ(video["r_frame_rate"], "15/1");
  auto audio = probe(tf.name, 1);
  EXPECT_EQ(audio["codec_name"], "pcm_s16be");
  EXPECT_EQ(audio["channels"], "2");
  EXPECT_EQ(audio["sample_rate"], "22050");
  // ffmpeg's pixels: the stored words, as the file keeps them (bottom line
  // first, which ffmpeg shows as the top line).
  const std::string pix = run("ffmpeg -v error -i '" + tf.name + "' -map 0:v -f rawvideo -pix_fmt argb - 2>/dev/null");
  Bytes all;
  for (const Bytes &f : frames)
    all.insert(all.end(), f.begin(), f.end());
  EXPECT_EQ(Bytes(pix.begin(), pix.end()), all);
  // Our own reader: the same frames and sound, at 15 frames a second.
  {
    mvID id = -1;
    ASSERT_EQ(mvOpenFile(tf.name.c_str(), O_RDONLY, &id), 0) << mvGetErrno() << " " << __mvErrorDetail;
    mvID v = -1, a = -1;
    ASSERT_EQ(mvFindTrackByMedium(id, DM_IMAGE, &v), 0);
    ASSERT_EQ(mvFindTrackByMedium(id, DM_AUDIO, &a), 0);
    EXPECT_DOUBLE_EQ(mvGetImageRate(v), 15.0);
    Bytes fr(8 * 6 * 4);
    for (int f = 0; f < 12; ++f) {
      ASSERT_EQ(mvReadCompressedImage(v, f, static_cast<int>(fr.size()), fr.data()), 0);
      EXPECT_EQ(fr, frames[static_cast<size_t>(f)]) << f;
    }
    Bytes back(sound.size());
    ASSERT_EQ(mvReadFrames(a, 0, 12 * 1470, static_cast<int>(back.size()), back.data()), 0);
    EXPECT_EQ(back, sound);
    EXPECT_EQ(mvClose(id), 0);
  }
  const std::string pcm = run("ffmpeg -v error -i '" + tf.name + "' -map 0:a -f s16be - 2>/dev/null");
  // The library hands samples out in host order: the file holds them
  // big-endian.
  Bytes big = sound;
  for (size_t i = 0; i + 1 < big.size(); i += 2)
    std::swap(big[i], big[i + 1]);
  EXPECT_EQ(Bytes(pcm.begin(), pcm.end()), big);
}

TEST(QtWrite, PeersDecodeJpegFrames) {
  TempFile tf;
  const int w = 32, h = 16;
  std::vector<Bytes> decoded;
  {
    Params p;
    movie_defaults(p, MV_FORMAT_QT);
    mvID id = -1;
    ASSERT_EQ(mvCreateFile(tf.name.c_str(), p, nullptr, &id), 0);
    Params ip;
    image_params(ip, w, h, "JPEG", DM_PACKING_RGBX, 15.0);
    mvID v = -1;
    ASSERT_EQ(mvAddTrack(id, DM_IMAGE, ip, nullptr, &v), 0);
    for (int f = 0; f < 3; ++f) {
      Bytes fr = smooth_rgbx(w, h, f * 10);
      ASSERT_EQ(mvInsertFrames(v, f, 1, static_cast<int>(fr.size()), fr.data()), 0);
    }
    for (int f = 0; f < 3; ++f) {
      Bytes out(static_cast<size_t>(w * h * 4));
      ASSERT_EQ(mvReadFrames(v, f, 1, static_cast<int>(out.size()), out.data()), 0);
      decoded.push_back(out);
    }
    ASSERT_EQ(mvClose(id), 0);
  }
  {
    mvID id = -1;
    ASSERT_EQ(mvOpenFile(tf.name.c_str(), O_RDONLY, &id), 0) << mvGetErrno() << " " << __mvErrorDetail;
    mvID v = -1;
    ASSERT_EQ(mvFindTrackByMedium(id, DM_IMAGE, &v), 0);
    EXPECT_STREQ(mvGetImageCompression(v), "JPEG");
    for (int f = 0; f < 3; ++f) {
      Bytes out(static_cast<size_t>(w * h * 4));
      ASSERT_EQ(mvReadFrames(v, f, 1, static_cast<int>(out.size()), out.data()), 0);
      EXPECT_EQ(out, decoded[static_cast<size_t>(f)]) << f;
    }
    EXPECT_EQ(mvClose(id), 0);
  }
  auto video = probe(tf.name, 0);
  if (video.empty())
    GTEST_SKIP() << "ffprobe gave nothing";
  EXPECT_EQ(video["codec_name"], "mjpeg");
  EXPECT_EQ(video["width"], std::to_string(w));
  EXPECT_EQ(video["nb_read_frames"], "3");
  const std::string rgb = run("ffmpeg -v error -i '" + tf.name + "' -f rawvideo -pix_fmt rgb24 - 2>/dev/null");
  ASSERT_EQ(rgb.size(), static_cast<size_t>(3 * w * h * 3));
  for (int f = 0; f < 3; ++f) {
    double se = 0;
    for (int i = 0; i < w * h; ++i) {
      // The frames are kept bottom line first: ffmpeg's top line is our
      // last.  An RGBX word, most significant byte first: X, blue, green,
      // red.
      const int y = i / w, x = i % w;
      const unsigned char *ours = &decoded[static_cast<size_t>(f)][static_cast<size_t>(((h - 1 - y) * w + x) * 4)];
      const unsigned char *theirs = reinterpret_cast<const unsigned char *>(&rgb[static_cast<size_t>((f * w * h + i) * 3)]);
      const int d[3] = {ours[3] - theirs[0], ours[2] - theirs[1], ours[1] - theirs[2]};
      for (int c : d)
        se += c * c;
    }
    const double mse = se / (w * h * 3);
    const double psnr = mse == 0 ? 99 : 10 * std::log10(255.0 * 255.0 / mse);
    EXPECT_GT(psnr, 30.0) << f;
  }
}
