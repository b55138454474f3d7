// thumbra_fixtures.hpp: image files for the thumbra tests, written with the
// image libraries themselves (libpng, libjpeg, libtiff, libgif), and a
// private temporary directory.
#ifndef TESTS_THUMBRA_FIXTURES_HPP
#define TESTS_THUMBRA_FIXTURES_HPP

#include <gif_lib.h>
#include <jpeglib.h>
#include <png.h>
#include <tiffio.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace thumbra_test {

// RGB pixels, rows top-down as the files store them.
struct Rgb {
  int w = 0, h = 0;
  std::vector<uint8_t> px;
  uint8_t *at(int x, int y) { return &px[(size_t(y) * w + x) * 3]; }
};

inline Rgb pattern(int w, int h) {
  Rgb im{w, h, std::vector<uint8_t>(size_t(w) * h * 3)};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t *p = im.at(x, y);
      p[0] = uint8_t(x * 255 / (w > 1 ? w - 1 : 1));
      p[1] = uint8_t(y * 255 / (h > 1 ? h - 1 : 1));
      p[2] = uint8_t((x + y) & 0xFF);
    }
  return im;
}

inline bool write_png(const std::string &path, const Rgb &im) {
  png_image p;
  memset(&p, 0, sizeof p);
  p.version = PNG_IMAGE_VERSION;
  p.width = unsigned(im.w);
  p.height = unsigned(im.h);
  p.format = PNG_FORMAT_RGB;
  return png_image_write_to_file(&p, path.c_str(), 0, im.px.data(), 0, nullptr) != 0;
}

// Quality 95; gray: a one-channel file of the image's first channel.
inline bool write_jpeg(const std::string &path, const Rgb &im, bool gray = false) {
  FILE *f = fopen(path.c_str(), "wb");
  if (!f) return false;
  jpeg_compress_struct c;
  jpeg_error_mgr e;
  c.err = jpeg_std_error(&e);
  jpeg_create_compress(&c);
  jpeg_stdio_dest(&c, f);
  c.image_width = unsigned(im.w);
  c.image_height = unsigned(im.h);
  c.input_components = gray ? 1 : 3;
  c.in_color_space = gray ? JCS_GRAYSCALE : JCS_RGB;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, 95, TRUE);
  jpeg_start_compress(&c, TRUE);
  std::vector<uint8_t> first(gray ? size_t(im.w) : 0);
  while (c.next_scanline < c.image_height) {
    JSAMPROW row;
    if (gray) {
      for (int x = 0; x < im.w; ++x) first[size_t(x)] = im.px[(size_t(c.next_scanline) * im.w + x) * 3];
      row = first.data();
    } else {
      row = const_cast<uint8_t *>(&im.px[size_t(c.next_scanline) * im.w * 3]);
    }
    jpeg_write_scanlines(&c, &row, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  fclose(f);
  return true;
}

// One page per picture.
inline bool write_tiff(const std::string &path, const std::vector<Rgb> &pages) {
  TIFF *t = TIFFOpen(path.c_str(), "w");
  if (!t) return false;
  for (const Rgb &im : pages) {
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, uint32_t(im.w));
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, uint32_t(im.h));
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(t, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
    TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, uint32_t(im.h));
    for (int y = 0; y < im.h; ++y)
      TIFFWriteScanline(t, const_cast<uint8_t *>(&im.px[size_t(y) * im.w * 3]), uint32_t(y), 0);
    TIFFWriteDirectory(t);
  }
  TIFFClose(t);
  return true;
}

// A GIF of the image's colours quantised to a 2-level cube (8 colours).
inline bool write_gif(const std::string &path, const Rgb &im) {
  int err = 0;
  GifFileType *g = EGifOpenFileName(path.c_str(), false, &err);
  if (!g) return false;
  GifColorType colors[8];
  for (int i = 0; i < 8; ++i)
    colors[i] = GifColorType{GifByteType(i & 1 ? 255 : 0), GifByteType(i & 2 ? 255 : 0),
                             GifByteType(i & 4 ? 255 : 0)};
  ColorMapObject *map = GifMakeMapObject(8, colors);
  EGifPutScreenDesc(g, im.w, im.h, 3, 0, map);
  EGifPutImageDesc(g, 0, 0, im.w, im.h, false, nullptr);
  std::vector<GifByteType> line(size_t(im.w));
  for (int y = 0; y < im.h; ++y) {
    for (int x = 0; x < im.w; ++x) {
      const uint8_t *p = &im.px[(size_t(y) * im.w + x) * 3];
      line[size_t(x)] = GifByteType((p[0] > 127) | (p[1] > 127) << 1 | (p[2] > 127) << 2);
    }
    EGifPutLine(g, line.data(), im.w);
  }
  GifFreeMapObject(map);
  EGifCloseFile(g, &err);
  return true;
}

class TempDir {
public:
  TempDir() {
    char tmpl[] = "/tmp/thumbra_test_XXXXXX";
    path_ = mkdtemp(tmpl) ? tmpl : "";
  }
  ~TempDir() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  std::string file(const std::string &name) const { return path_ + "/" + name; }
  const std::string &path() const { return path_; }

private:
  std::string path_;
};

}  // namespace thumbra_test

#endif
