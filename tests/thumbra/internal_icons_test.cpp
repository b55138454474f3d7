// internal_icons_test.cpp: image icons without X: caching sizes, crop,
// enlargement, the ABGR buffer, the one-time set-up and its settings,
// directories and overviews (through the in-memory test formats), the
// overview index, and the readers of the four file formats.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/image/oximage.hpp"
#include "tests/thumbra/thumbra_fixtures.hpp"
#include "thumbra/image_icon_internal.hpp"
#include "thumbra/imageicon.h"

using namespace thumbra_test;

namespace {

// The cached size, read back through the GL buffer at the cache's box.
struct CacheCase {
  int w, h, boxW, boxH, crop, cachedW, cachedH;
};

class CacheSize : public ::testing::TestWithParam<CacheCase> {};

TEST_P(CacheSize, FitsOrFillsTheBoxWithoutEnlarging) {
  const CacheCase c = GetParam();
  TempDir dir;
  ASSERT_TRUE(write_png(dir.file("a.png"), pattern(c.w, c.h)));
  imageIcon *icon = imageIconCreate(dir.file("a.png").c_str());
  ASSERT_NE(icon, nullptr);
  ASSERT_EQ(imageIconCacheImageAndCloseFile(icon, c.boxW, c.boxH, c.crop), 1);
  // Drawing at the cached size without crop keeps the cached picture.
  int w = 0, h = 0;
  unsigned char *gl = imageIconGetGLIcon(icon, c.cachedW, c.cachedH, 0, &w, &h);
  ASSERT_NE(gl, nullptr);
  EXPECT_EQ(w, c.cachedW);
  EXPECT_EQ(h, c.cachedH);
  free(gl);
  imageIconDelete(icon);
}

INSTANTIATE_TEST_SUITE_P(Sizes, CacheSize,
                         ::testing::Values(CacheCase{400, 100, 200, 200, 0, 200, 50},
                                           CacheCase{400, 100, 200, 200, 1, 200, 100},
                                           CacheCase{50, 50, 200, 200, 0, 50, 50},
                                           CacheCase{100, 400, 200, 200, 0, 50, 200}));

TEST(ImageIcon, CropKeepsTheCentreAtFullSize) {
  TempDir dir;
  Rgb im = pattern(400, 100);
  ASSERT_TRUE(write_png(dir.file("a.png"), im));
  imageIcon *icon = imageIconCreate(dir.file("a.png").c_str());
  ASSERT_EQ(imageIconCacheImageAndCloseFile(icon, 200, 200, 1), 1);
  int w, h;
  unsigned char *gl = imageIconGetGLIcon(icon, 200, 100, 0, &w, &h);
  ASSERT_NE(gl, nullptr);
  ASSERT_EQ(w, 200);
  ASSERT_EQ(h, 100);
  // GL row r is file row h - 1 - r; column c is file column c + 100.
  for (int r : {0, 37, 99})
    for (int col : {0, 1, 150, 199}) {
      const unsigned char *p = gl + (size_t(r) * 200 + col) * 4;
      const uint8_t *s = im.at(col + 100, 99 - r);
      EXPECT_EQ(p[0], 255);
      EXPECT_EQ(p[3], s[0]) << r << "," << col;
      EXPECT_EQ(p[2], s[1]);
      EXPECT_EQ(p[1], s[2]);
    }
  free(gl);
  imageIconDelete(icon);
}

TEST(ImageIcon, SmallPictureIsEnlargedWhenDrawn) {
  TempDir dir;
  ASSERT_TRUE(write_png(dir.file("a.png"), pattern(50, 50)));
  imageIcon *icon = imageIconCreate(dir.file("a.png").c_str());
  ASSERT_EQ(imageIconCacheImageAndCloseFile(icon, 200, 200, 0), 1);
  int w, h;
  unsigned char *gl = imageIconGetGLIcon(icon, 100, 100, 0, &w, &h);
  ASSERT_NE(gl, nullptr);
  EXPECT_EQ(w, 100);
  EXPECT_EQ(h, 100);
  free(gl);
  imageIconDelete(icon);
}

TEST(ImageIcon, RedTopRowIsTheLastGLRow) {
  TempDir dir;
  Rgb im = pattern(8, 6);
  for (int x = 0; x < 8; ++x) {
    uint8_t *p = im.at(x, 0);
    p[0] = 255, p[1] = 0, p[2] = 0;
  }
  ASSERT_TRUE(write_png(dir.file("a.png"), im));
  imageIcon *icon = imageIconCreate(dir.file("a.png").c_str());
  ASSERT_EQ(imageIconCacheImageAndCloseFile(icon, 200, 200, 0), 1);
  int w, h;
  unsigned char *gl = imageIconGetGLIcon(icon, 8, 6, 0, &w, &h);
  ASSERT_NE(gl, nullptr);
  for (int x = 0; x < 8; ++x) {
    const unsigned char *p = gl + (size_t(5) * 8 + x) * 4;
    EXPECT_EQ(p[3], 255);
    EXPECT_EQ(p[2], 0);
    EXPECT_EQ(p[1], 0);
  }
  free(gl);
  imageIconDelete(icon);
}

TEST(ImageIcon, SecondCacheIsRefusedWithMessage) {
  TempDir dir;
  const std::string path = dir.file("a.png");
  ASSERT_TRUE(write_png(path, pattern(10, 10)));
  imageIcon *icon = imageIconCreate(path.c_str());
  ASSERT_EQ(imageIconCacheImageAndCloseFile(icon, 200, 200, 0), 1);
  testing::internal::CaptureStderr();
  EXPECT_EQ(imageIconCacheImageAndCloseFile(icon, 200, 200, 0), 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "imageIcon::CacheImageAndCloseFile(): max size for " + path +
                " icon has already been set???\n");
  imageIconDelete(icon);
}

TEST(ImageIcon, NotAnImageGivesNull) {
  TempDir dir;
  FILE *f = fopen(dir.file("x.txt").c_str(), "w");
  fputs("hello", f);
  fclose(f);
  EXPECT_EQ(imageIconCreate(dir.file("x.txt").c_str()), nullptr);
  EXPECT_EQ(imageIconCreate(dir.file("missing.png").c_str()), nullptr);
}

TEST(ImageIcon, FirstCreateSetsUpTheImageLibrary) {
  unsetenv("_GALLERY_LEAVE_MP_ALONE");
  unsetenv("OX_CACHE_SIZE");
  unsetenv("OX_CACHE_FRACTION");
  unsetenv("OX_HW_ACCELERATE");
  unsetenv("_NO_DESKTOP_IMAGES");
  thumbra_icon::resetForTests();
  imageIconDelete(imageIconCreate("/nonexistent.png"));
  const oxSettings &s = oxGetSettings();
  EXPECT_EQ(s.maxProcs, 0);
  EXPECT_EQ(s.maxCacheSize, 0x80000);
  EXPECT_EQ(s.hwAccelerate, 0);
  EXPECT_EQ(s.hwClassOn, 0);
}

TEST(ImageIcon, NoDesktopImagesGivesNull) {
  TempDir dir;
  ASSERT_TRUE(write_png(dir.file("a.png"), pattern(10, 10)));
  setenv("_NO_DESKTOP_IMAGES", "1", 1);
  thumbra_icon::resetForTests();
  EXPECT_EQ(imageIconCreate(dir.file("a.png").c_str()), nullptr);
  unsetenv("_NO_DESKTOP_IMAGES");
  thumbra_icon::resetForTests();
  imageIcon *icon = imageIconCreate(dir.file("a.png").c_str());
  EXPECT_NE(icon, nullptr);
  imageIconDelete(icon);
}

// ---- file formats ----

enum Format { kPng, kJpeg, kTiff, kGif };
class Formats : public ::testing::TestWithParam<Format> {};

TEST_P(Formats, ReadUpright) {
  TempDir dir;
  Rgb im{16, 8, std::vector<uint8_t>(16 * 8 * 3, 0)};
  for (int y = 0; y < 8; ++y)  // red top half, blue bottom half
    for (int x = 0; x < 16; ++x) im.at(x, y)[y < 4 ? 0 : 2] = 255;
  const std::string path = dir.file("f");
  const char *name = nullptr;
  switch (GetParam()) {
    case kPng: ASSERT_TRUE(write_png(path, im)); name = "PNG"; break;
    case kJpeg: ASSERT_TRUE(write_jpeg(path, im)); name = "JPEG"; break;
    case kTiff: ASSERT_TRUE(write_tiff(path, {im})); name = "TIFF"; break;
    case kGif: ASSERT_TRUE(write_gif(path, im)); name = "GIF"; break;
  }
  oxFileImg *f = oxOpenImgFile(path.c_str(), "r");
  ASSERT_NE(f, nullptr);
  EXPECT_STREQ(f->getFormatName(), name);
  ASSERT_EQ(f->getXsize(), 16);
  ASSERT_EQ(f->getYsize(), 8);
  std::vector<uint16_t> px(16 * 8 * 3);
  ASSERT_TRUE(f->getTile(0, 0, 16, 8, px.data()));
  // Row 0 is the bottom (blue) row, row 7 the top (red) one.
  EXPECT_GT(px[2], 200);
  EXPECT_LT(px[0], 60);
  EXPECT_GT(px[(7 * 16 + 5) * 3], 200);
  EXPECT_LT(px[(7 * 16 + 5) * 3 + 2], 60);
  EXPECT_FALSE(f->getTile(1, 0, 16, 8, px.data()));
  delete f;
}

INSTANTIATE_TEST_SUITE_P(All, Formats, ::testing::Values(kPng, kJpeg, kTiff, kGif));

TEST(Formats, MultiPageTiffHasSeveralPictures) {
  TempDir dir;
  ASSERT_TRUE(write_tiff(dir.file("m.tif"), {pattern(4, 4), pattern(6, 3)}));
  oxFileImg *f = oxOpenImgFile(dir.file("m.tif").c_str(), "r");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->getNumImages(), 2);
  ASSERT_TRUE(f->setCurrentImage(1));
  EXPECT_EQ(f->getXsize(), 6);
  EXPECT_EQ(f->getYsize(), 3);
  EXPECT_FALSE(f->setCurrentImage(2));
  delete f;
}

// ---- overviews and directories ----

oxPicture solid(int w, int h, int orientation, uint16_t r, uint16_t g, uint16_t b) {
  oxPicture p;
  p.width = w, p.height = h, p.orientation = orientation;
  for (int i = 0; i < w * h; ++i) p.pixels.insert(p.pixels.end(), {r, g, b});
  return p;
}

class Overview : public ::testing::Test {
protected:
  void SetUp() override {
    thumbra_icon::resetForTests();
    pcd_ = dir_.path() + "/photos";
    std::filesystem::create_directory(pcd_);
    // "../overview.pcd" relative to the directory.
    overview_ = pcd_ + "/../overview.pcd";
    oxRegisterMemoryFile(overview_, "PhotoCDO",
                         {solid(30, 20, 1, 10, 10, 10), solid(30, 20, 1, 20, 20, 20),
                          solid(20, 30, 5, 200, 100, 50)});
  }
  void TearDown() override { oxRegisterMemoryFile(overview_, "", {}); }
  TempDir dir_;
  std::string pcd_, overview_;
};

TEST_F(Overview, IndexFromNameAndNoFallBack) {
  ASSERT_NE(imageIconDirectoryOpen(pcd_.c_str()), nullptr);
  imageIcon *icon = imageIconCreate((pcd_ + "/img0003.pcd").c_str());
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(static_cast<imageIconPfromOverview *>(icon)->index(), 2);
  int w, h;
  ASSERT_EQ(imageIconGetPreferredMaxIconSize(icon, &w, &h), 1);
  EXPECT_EQ(w, 64);  // picture 2 is higher than wide
  EXPECT_EQ(h, 96);
  ASSERT_EQ(imageIconCacheImageAndCloseFile(icon, 100, 80, 0), 1);
  unsigned char *gl = imageIconGetGLIcon(icon, 20, 30, 0, &w, &h);
  ASSERT_NE(gl, nullptr);
  EXPECT_EQ(gl[3], 200);
  EXPECT_EQ(gl[2], 100);
  free(gl);
  imageIconDelete(icon);
  // Orientation 5 swaps the decoding box.
  oxFileImg *ov = imageIcon::theDirectoryList.lookup(pcd_.c_str(), 0)->overview->image;
  EXPECT_EQ(ov->getDecodingXsize(), 80);
  EXPECT_EQ(ov->getDecodingYsize(), 100);

  ASSERT_EQ(write_png(pcd_ + "/photo.jpg", pattern(4, 4)), true);
  EXPECT_EQ(imageIconCreate((pcd_ + "/photo.jpg").c_str()), nullptr);
  EXPECT_EQ(imageIconCreate((pcd_ + "/img0004.pcd").c_str()), nullptr);
  EXPECT_EQ(imageIconCreate((pcd_ + "/img0000.pcd").c_str()), nullptr);
  EXPECT_EQ(imageIconCreate((pcd_ + "/img99999999999999999999.pcd").c_str()), nullptr);
  EXPECT_EQ(imageIconDirectoryClose(pcd_.c_str()), 0);
  // Closed: the file itself is read again.
  icon = imageIconCreate((pcd_ + "/photo.jpg").c_str());
  EXPECT_NE(icon, nullptr);
  imageIconDelete(icon);
}

TEST_F(Overview, PhotoCDPictureReportsPreferredSize) {
  const std::string path = dir_.file("single.pcd");
  oxRegisterMemoryFile(path, "PhotoCD", {solid(300, 200, 1, 1, 2, 3)});
  imageIcon *icon = imageIconCreate(path.c_str());
  ASSERT_NE(icon, nullptr);
  int w, h;
  ASSERT_EQ(imageIconGetPreferredMaxIconSize(icon, &w, &h), 1);
  EXPECT_EQ(w, 96);
  EXPECT_EQ(h, 64);
  imageIconDelete(icon);
  oxRegisterMemoryFile(path, "", {});
}

TEST_F(Overview, TiffOverviewMakesEveryIconBad) {
  ASSERT_TRUE(write_tiff(pcd_ + "/overview.tif", {pattern(4, 4)}));
  ASSERT_TRUE(write_png(pcd_ + "/a.png", pattern(4, 4)));
  oxRegisterMemoryFile(overview_, "", {});
  ASSERT_NE(imageIconDirectoryOpen(pcd_.c_str()), nullptr);
  EXPECT_EQ(imageIconCreate((pcd_ + "/a.png").c_str()), nullptr);
  EXPECT_EQ(imageIconDirectoryClose(pcd_.c_str()), 0);
}

TEST(Directories, CountedOpensAndCloses) {
  TempDir dir;
  const std::string d = dir.path();
  EXPECT_EQ(imageIconDirectoryClose(d.c_str()), 0);  // not open: nothing
  EXPECT_EQ(imageIconDirectoryIsOpen(d.c_str()), 0);
  imageIconDirectory *a = imageIconDirectoryOpen(d.c_str());
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(imageIconDirectoryOpen(d.c_str()), a);
  EXPECT_EQ(imageIconDirectoryIsOpen(d.c_str()), 2);
  EXPECT_EQ(imageIconDirectoryClose(d.c_str()), 1);
  EXPECT_EQ(imageIconDirectoryIsOpen(d.c_str()), 1);
  EXPECT_EQ(imageIconDirectoryClose(d.c_str()), 0);
  EXPECT_EQ(imageIconDirectoryIsOpen(d.c_str()), 0);
  EXPECT_EQ(imageIconDirectoryCloseP(nullptr), 0);
}

TEST(Directories, PathWithoutSlashLooksUpDot) {
  thumbra_icon::resetForTests();
  oxRegisterMemoryFile("./../overview.pcd", "PhotoCDO", {solid(4, 4, 1, 1, 1, 1)});
  ASSERT_NE(imageIconDirectoryOpen("."), nullptr);
  imageIcon *icon = imageIconCreate("img0001.pcd");
  EXPECT_NE(icon, nullptr);
  imageIconDelete(icon);
  EXPECT_EQ(imageIconCreate("photo.jpg"), nullptr);  // the overview answers: no icon
  EXPECT_EQ(imageIconDirectoryClose("."), 0);
  oxRegisterMemoryFile("./../overview.pcd", "", {});
}

TEST(OverviewIndex, RangeChecked) {
  EXPECT_EQ(thumbra_icon::overviewIndexOf("/x/img0001.pcd", 3), 0);
  EXPECT_EQ(thumbra_icon::overviewIndexOf("img3.pcd", 3), 2);
  EXPECT_EQ(thumbra_icon::overviewIndexOf("img4.pcd", 3), -1);
  EXPECT_EQ(thumbra_icon::overviewIndexOf("img.pcd", 3), -1);
  EXPECT_EQ(thumbra_icon::overviewIndexOf("img2147483648.pcd", 3), -1);
  EXPECT_EQ(thumbra_icon::overviewIndexOf("im0001.pcd", 3), -1);
  EXPECT_EQ(thumbra_icon::overviewIndexOf("img0001.jpg", 3), -1);
}

TEST(ImageLimits, HugePicturesAreRefused) {
  oxRegisterMemoryFile("/mem/huge", "PhotoCD", {oxPicture{1 << 14, (1 << 12) + 1, 3, 1, 255, {}}});
  EXPECT_EQ(oxOpenImgFile("/mem/huge", "r"), nullptr);
  oxRegisterMemoryFile("/mem/huge", "", {});
}

TEST(ImageLimits, ValueRangeIsScaled) {
  oxPicture p = solid(2, 2, 1, 4095, 0, 2048);
  p.maxValue = 4095;
  oxRegisterMemoryFile("/mem/deep", "TIFF", {p});
  thumbra_icon::resetForTests();
  imageIcon *icon = imageIconCreate("/mem/deep");
  ASSERT_NE(icon, nullptr);
  ASSERT_EQ(imageIconCacheImageAndCloseFile(icon, 10, 10, 0), 1);
  int w, h;
  unsigned char *gl = imageIconGetGLIcon(icon, 2, 2, 0, &w, &h);
  ASSERT_NE(gl, nullptr);
  EXPECT_EQ(gl[3], 255);
  EXPECT_EQ(gl[2], 0);
  EXPECT_EQ(gl[1], 128);
  free(gl);
  imageIconDelete(icon);
  oxRegisterMemoryFile("/mem/deep", "", {});
}

}  // namespace
