// files.cpp: oxFileImg and oxOpenImgFile of the image library stand-in:
// PNG (libpng), JPEG (libjpeg-turbo), TIFF (libtiff, every page a picture),
// GIF (libgif, the first picture) and the in-memory test formats
// (oxRegisterMemoryFile).  Headers are read at open; pixels on first use.
#include "platform/image/oximage.hpp"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>

#include <gif_lib.h>
#include <jpeglib.h>
#include <png.h>
#include <tiffio.h>

struct oxFileImg::Source {
  virtual ~Source() = default;
  virtual int count() { return 1; }
  // Size, channels, range and orientation of picture index.
  virtual bool header(int index, oxPicture &info) = 0;
  // Pixels of picture index, rows bottom-up (info from header()).
  virtual bool decode(int index, const oxPicture &info, std::vector<uint16_t> &out) = 0;
  // Pixels of picture index decoded at 1/scale of its size; false when the
  // format has no such decoding.
  virtual bool decodeReduced(int, const oxPicture &, int, oxReduced &) { return false; }
};

namespace {

bool size_ok(int64_t w, int64_t h) { return w > 0 && h > 0 && w * h <= kOxMaxPixels; }

// Rows top-down, 8-bit, into bottom-up 16-bit values.
void flip_in(const uint8_t *rows, int w, int h, int c, std::vector<uint16_t> &out) {
  out.resize(size_t(w) * h * c);
  for (int y = 0; y < h; ++y) {
    const uint8_t *r = rows + size_t(h - 1 - y) * w * c;
    std::copy(r, r + size_t(w) * c, out.begin() + size_t(y) * w * c);
  }
}

// ---- PNG ----
struct PngSource : oxFileImg::Source {
  std::string path;
  explicit PngSource(std::string p) : path(std::move(p)) {}
  bool begin(png_image &im) {
    std::memset(&im, 0, sizeof im);
    im.version = PNG_IMAGE_VERSION;
    return png_image_begin_read_from_file(&im, path.c_str()) != 0;
  }
  bool header(int, oxPicture &info) override {
    png_image im;
    if (!begin(im)) return false;
    info.width = int(im.width);
    info.height = int(im.height);
    info.channels = (im.format & PNG_FORMAT_FLAG_COLOR) ? 3 : 1;
    bool ok = size_ok(im.width, im.height);
    png_image_free(&im);
    return ok;
  }
  bool decode(int, const oxPicture &info, std::vector<uint16_t> &out) override {
    png_image im;
    if (!begin(im)) return false;
    im.format = info.channels == 3 ? PNG_FORMAT_RGB : PNG_FORMAT_GRAY;
    if (int(im.width) != info.width || int(im.height) != info.height) {
      png_image_free(&im);
      return false;
    }
    std::vector<uint8_t> buf(PNG_IMAGE_SIZE(im));
    png_color white = {255, 255, 255};
    if (!png_image_finish_read(&im, &white, buf.data(), 0, nullptr)) {
      png_image_free(&im);
      return false;
    }
    flip_in(buf.data(), info.width, info.height, info.channels, out);
    return true;
  }
};

// ---- JPEG ----
struct JpegError {
  jpeg_error_mgr mgr;
  jmp_buf jump;
};
void jpeg_fail(j_common_ptr cinfo) { longjmp(reinterpret_cast<JpegError *>(cinfo->err)->jump, 1); }
void jpeg_quiet(j_common_ptr, int) {}

struct JpegSource : oxFileImg::Source {
  std::string path;
  explicit JpegSource(std::string p) : path(std::move(p)) {}
  // Reads the header, and the pixels when out is given: decoded at 1/scale
  // (1, 2, 4 or 8) into outWidth by outHeight pixels, rows bottom-up.
  bool run(oxPicture &info, std::vector<uint16_t> *out, int scale = 1, int *outWidth = nullptr,
           int *outHeight = nullptr) {
    FILE *f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    jpeg_decompress_struct cinfo;
    JpegError err;
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = jpeg_fail;
    err.mgr.emit_message = jpeg_quiet;
    std::vector<uint8_t> row;  // outside the jump's reach of constructors
    if (setjmp(err.jump)) {
      jpeg_destroy_decompress(&cinfo);
      std::fclose(f);
      return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_stdio_src(&cinfo, f);
    jpeg_read_header(&cinfo, TRUE);
    bool ok = size_ok(cinfo.image_width, cinfo.image_height) &&
              (cinfo.jpeg_color_space == JCS_GRAYSCALE || cinfo.num_components == 3);
    if (ok) {
      info.width = int(cinfo.image_width);
      info.height = int(cinfo.image_height);
      info.channels = cinfo.jpeg_color_space == JCS_GRAYSCALE ? 1 : 3;
    }
    if (ok && out) {
      cinfo.out_color_space = info.channels == 1 ? JCS_GRAYSCALE : JCS_RGB;
      cinfo.scale_num = 1;
      cinfo.scale_denom = unsigned(scale);
      jpeg_start_decompress(&cinfo);
      // The scaled size libjpeg promises: the picture's size over the
      // scale, rounded up.
      const int w = (info.width + scale - 1) / scale, h = (info.height + scale - 1) / scale;
      const int c = info.channels;
      if (int(cinfo.output_width) != w || int(cinfo.output_height) != h ||
          int(cinfo.output_components) != c) {
        ok = false;
      } else {
        row.resize(size_t(w) * c);
        out->resize(size_t(w) * h * c);
        // Each scan line goes straight to its bottom-up row.
        while (cinfo.output_scanline < cinfo.output_height) {
          const int y = h - 1 - int(cinfo.output_scanline);
          JSAMPROW r = row.data();
          if (jpeg_read_scanlines(&cinfo, &r, 1) != 1) {
            ok = false;
            break;
          }
          std::copy(row.begin(), row.end(), out->begin() + ptrdiff_t(y) * w * c);
        }
        if (ok) jpeg_finish_decompress(&cinfo);
        if (outWidth) *outWidth = w;
        if (outHeight) *outHeight = h;
      }
    }
    jpeg_destroy_decompress(&cinfo);
    std::fclose(f);
    return ok;
  }
  bool header(int, oxPicture &info) override { return run(info, nullptr); }
  bool decode(int, const oxPicture &info, std::vector<uint16_t> &out) override {
    oxPicture again = info;
    return run(again, &out) && again.width == info.width && again.height == info.height;
  }
  bool decodeReduced(int, const oxPicture &info, int scale, oxReduced &out) override {
    oxPicture again = info;
    int w = 0, h = 0;
    if (!run(again, &out.pixels, scale, &w, &h) || again.width != info.width ||
        again.height != info.height || again.channels != info.channels)
      return false;
    // Blocks start at the top-left corner: a partial block is the last
    // column and, rows being bottom-up, the first row.
    out.scale = scale;
    out.width = w;
    out.height = h;
    out.offsetX = 0;
    out.offsetY = h * scale - info.height;
    return true;
  }
};

// ---- TIFF ----
void tiff_quiet(const char *, const char *, va_list) {}

struct TiffSource : oxFileImg::Source {
  TIFF *tif = nullptr;
  int pages = 0;
  explicit TiffSource(TIFF *t) : tif(t) {
    pages = TIFFNumberOfDirectories(tif);
  }
  ~TiffSource() override { TIFFClose(tif); }
  int count() override { return pages; }
  bool header(int index, oxPicture &info) override {
    if (index < 0 || index >= pages || !TIFFSetDirectory(tif, tdir_t(index))) return false;
    uint32_t w = 0, h = 0;
    uint16_t spp = 1, orient = 1;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &w);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &h);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &spp);
    TIFFGetFieldDefaulted(tif, TIFFTAG_ORIENTATION, &orient);
    info.width = int(w);
    info.height = int(h);
    info.channels = 3;
    info.orientation = orient;
    char emsg[1024];
    return size_ok(w, h) && TIFFRGBAImageOK(tif, emsg);
  }
  bool decode(int index, const oxPicture &info, std::vector<uint16_t> &out) override {
    if (!TIFFSetDirectory(tif, tdir_t(index))) return false;
    std::vector<uint32_t> raster(size_t(info.width) * info.height);
    if (!TIFFReadRGBAImageOriented(tif, uint32_t(info.width), uint32_t(info.height), raster.data(),
                                   ORIENTATION_BOTLEFT, 0))
      return false;
    out.resize(raster.size() * 3);
    for (size_t p = 0; p < raster.size(); ++p) {
      out[p * 3] = TIFFGetR(raster[p]);
      out[p * 3 + 1] = TIFFGetG(raster[p]);
      out[p * 3 + 2] = TIFFGetB(raster[p]);
    }
    return true;
  }
};

// ---- GIF (first picture) ----
struct GifSource : oxFileImg::Source {
  std::string path;
  explicit GifSource(std::string p) : path(std::move(p)) {}
  bool run(oxPicture &info, std::vector<uint16_t> *out) {
    int error = 0;
    GifFileType *g = DGifOpenFileName(path.c_str(), &error);
    if (!g) return false;
    bool ok = false;
    GifRecordType type;
    while (DGifGetRecordType(g, &type) == GIF_OK && type != TERMINATE_RECORD_TYPE) {
      if (type == EXTENSION_RECORD_TYPE) {
        int code;
        GifByteType *ext;
        if (DGifGetExtension(g, &code, &ext) != GIF_OK) break;
        while (ext)
          if (DGifGetExtensionNext(g, &ext) != GIF_OK) goto done;
        continue;
      }
      if (type != IMAGE_DESC_RECORD_TYPE) break;
      if (DGifGetImageDesc(g) != GIF_OK) break;
      {
        const int w = g->Image.Width, h = g->Image.Height;
        ColorMapObject *map = g->Image.ColorMap ? g->Image.ColorMap : g->SColorMap;
        if (!size_ok(w, h) || !map) break;
        info.width = w;
        info.height = h;
        info.channels = 3;
        if (!out) {
          ok = true;
          break;
        }
        std::vector<GifByteType> idx(size_t(w) * h);
        static const int kStart[] = {0, 4, 2, 1}, kStep[] = {8, 8, 4, 2};
        bool read = true;
        if (g->Image.Interlace) {
          for (int pass = 0; pass < 4 && read; ++pass)
            for (int y = kStart[pass]; y < h && read; y += kStep[pass])
              read = DGifGetLine(g, &idx[size_t(y) * w], w) == GIF_OK;
        } else {
          for (int y = 0; y < h && read; ++y) read = DGifGetLine(g, &idx[size_t(y) * w], w) == GIF_OK;
        }
        if (!read) break;
        out->resize(size_t(w) * h * 3);
        for (int y = 0; y < h; ++y)
          for (int x = 0; x < w; ++x) {
            int i = idx[size_t(h - 1 - y) * w + x];
            GifColorType c = i < map->ColorCount ? map->Colors[i] : GifColorType{0, 0, 0};
            uint16_t *o = &(*out)[(size_t(y) * w + x) * 3];
            o[0] = c.Red, o[1] = c.Green, o[2] = c.Blue;
          }
        ok = true;
        break;
      }
    }
  done:
    DGifCloseFile(g, &error);
    return ok;
  }
  bool header(int, oxPicture &info) override { return run(info, nullptr); }
  bool decode(int, const oxPicture &info, std::vector<uint16_t> &out) override {
    oxPicture again = info;
    return run(again, &out) && again.width == info.width && again.height == info.height;
  }
};

// ---- in-memory test formats ----
struct MemoryFile {
  std::string format;
  std::vector<oxPicture> pictures;
};
std::map<std::string, MemoryFile> &memory_files() {
  static std::map<std::string, MemoryFile> m;
  return m;
}

struct MemorySource : oxFileImg::Source {
  std::vector<oxPicture> pictures;
  int count() override { return int(pictures.size()); }
  bool header(int index, oxPicture &info) override {
    if (index < 0 || index >= count()) return false;
    const oxPicture &p = pictures[size_t(index)];
    info.width = p.width, info.height = p.height, info.channels = p.channels;
    info.orientation = p.orientation, info.maxValue = p.maxValue;
    return size_ok(p.width, p.height) &&
           p.pixels.size() == size_t(p.width) * p.height * p.channels;
  }
  bool decode(int index, const oxPicture &, std::vector<uint16_t> &out) override {
    out = pictures[size_t(index)].pixels;
    return true;
  }
};

}  // namespace

void oxRegisterMemoryFile(const std::string &path, const std::string &format,
                          const std::vector<oxPicture> &pictures) {
  if (pictures.empty())
    memory_files().erase(path);
  else
    memory_files()[path] = MemoryFile{format, pictures};
}

oxFileImg::oxFileImg(std::string path, std::string format, Source *source)
    : path_(std::move(path)), format_(std::move(format)), source_(source) {
  count_ = source->count();
}

oxFileImg::~oxFileImg() { delete source_; }

bool oxFileImg::setCurrentImage(int index) {
  oxPicture info;
  if (index < 0 || index >= count_ || !source_->header(index, info)) return false;
  current_ = index;
  xsize_ = info.width;
  ysize_ = info.height;
  csize_ = info.channels;
  model_ = info.channels == 1 ? oxGray : oxRGB;
  orientation_ = info.orientation;
  maxValue_ = info.maxValue;
  loaded_ = failed_ = false;
  pixels_.clear();
  reduced_ = oxReduced();
  reducedFailed_ = 0;
  reducedGiven_ = 1;
  return true;
}

double oxFileImg::getMaxValue(int) const { return maxValue_; }

bool oxFileImg::load() {
  if (loaded_) return true;
  if (failed_) return false;
  oxPicture info;
  info.width = xsize_, info.height = ysize_, info.channels = csize_;
  std::vector<uint16_t> px;
  if (!source_->decode(current_, info, px) || px.size() != size_t(xsize_) * ysize_ * csize_) {
    failed_ = true;
    return false;
  }
  pixels_ = std::move(px);
  loaded_ = true;
  return true;
}

const oxReduced *oxFileImg::getReduced(int dstWidth, int dstHeight) {
  reducedGiven_ = 1;
  if (dstWidth <= 0 || dstHeight <= 0) return nullptr;
  // The largest reduction whose size still holds the zoomed picture.
  int scale = 1;
  for (int s : {8, 4, 2})
    if ((xsize_ + s - 1) / s >= dstWidth && (ysize_ + s - 1) / s >= dstHeight) {
      scale = s;
      break;
    }
  if (scale == 1) return nullptr;
  if (reduced_.scale != scale) {
    if (reducedFailed_ & (1u << scale)) return nullptr;
    oxPicture info;
    info.width = xsize_, info.height = ysize_, info.channels = csize_;
    oxReduced r;
    if (!source_->decodeReduced(current_, info, scale, r) || r.scale != scale ||
        r.pixels.size() != size_t(r.width) * r.height * csize_) {
      reducedFailed_ |= 1u << scale;
      return nullptr;
    }
    reduced_ = std::move(r);
  }
  reducedGiven_ = scale;
  return &reduced_;
}

bool oxFileImg::getTile(int x, int y, int nx, int ny, uint16_t *out) {
  if (x < 0 || y < 0 || nx < 0 || ny < 0 || int64_t(x) + nx > xsize_ || int64_t(y) + ny > ysize_)
    return false;
  if (!load()) return false;
  for (int j = 0; j < ny; ++j) {
    const uint16_t *s = &pixels_[(size_t(y + j) * xsize_ + x) * csize_];
    std::copy(s, s + size_t(nx) * csize_, out + size_t(j) * nx * csize_);
  }
  return true;
}

oxFileImg *oxOpenImgFile(const char *path, const char *mode) {
  if (!path || !mode || std::strcmp(mode, "r") != 0) return nullptr;
  std::unique_ptr<oxFileImg::Source> src;
  std::string format;
  auto mem = memory_files().find(path);
  if (mem != memory_files().end()) {
    auto *m = new MemorySource;
    m->pictures = mem->second.pictures;
    src.reset(m);
    format = mem->second.format;
  } else {
    FILE *f = std::fopen(path, "rb");
    if (!f) return nullptr;
    unsigned char magic[8] = {0};
    size_t n = std::fread(magic, 1, sizeof magic, f);
    std::fclose(f);
    if (n >= 8 && !png_sig_cmp(magic, 0, 8)) {
      src.reset(new PngSource(path));
      format = "PNG";
    } else if (n >= 3 && magic[0] == 0xFF && magic[1] == 0xD8 && magic[2] == 0xFF) {
      src.reset(new JpegSource(path));
      format = "JPEG";
    } else if (n >= 4 && ((magic[0] == 'I' && magic[1] == 'I' && magic[2] == 42 && magic[3] == 0) ||
                          (magic[0] == 'M' && magic[1] == 'M' && magic[2] == 0 && magic[3] == 42))) {
      TIFFSetErrorHandler(tiff_quiet);
      TIFFSetWarningHandler(tiff_quiet);
      TIFF *t = TIFFOpen(path, "r");
      if (!t) return nullptr;
      src.reset(new TiffSource(t));
      format = "TIFF";
    } else if (n >= 6 && std::memcmp(magic, "GIF8", 4) == 0) {
      src.reset(new GifSource(path));
      format = "GIF";
    } else {
      return nullptr;
    }
  }
  if (src->count() < 1) return nullptr;
  auto *img = new oxFileImg(path, format, src.release());
  if (!img->setCurrentImage(0)) {
    delete img;
    return nullptr;
  }
  return img;
}
