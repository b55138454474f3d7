// operators.cpp: oxImage and the operators oxRotZoomImg, oxRGBImg,
// oxScaleImg, oxABGRImg and oxMemoryImg of the image library stand-in, and
// its process settings.
#include "platform/image/oximage.hpp"

#include <algorithm>
#include <cmath>

oxImage::~oxImage() = default;
double oxImage::getMinValue(int) const { return 0; }
double oxImage::getMaxValue(int) const { return 255; }

namespace {
bool inside(const oxImage &im, int x, int y, int nx, int ny) {
  return x >= 0 && y >= 0 && nx >= 0 && ny >= 0 && int64_t(x) + nx <= im.getXsize() &&
         int64_t(y) + ny <= im.getYsize();
}
int zoomed(int size, double zoom) {
  double v = std::floor(size * zoom + 1e-6);
  if (v < 1) return 1;
  if (v > double(1 << 28)) return 1 << 28;
  return int(v);
}
}  // namespace

// ---- zoom ----

oxRotZoomImg::oxRotZoomImg(oxImage *source, double, double zoomX, double zoomY, int, int)
    : src_(source) {
  csize_ = source->getCsize();
  model_ = source->getColorModel();
  setZoom(zoomX, zoomY);
}

void oxRotZoomImg::setZoom(double zoomX, double zoomY) {
  zx_ = zoomX > 0 ? zoomX : 1;
  zy_ = zoomY > 0 ? zoomY : 1;
  xsize_ = zoomed(src_->getXsize(), zx_);
  ysize_ = zoomed(src_->getYsize(), zy_);
}

namespace {
// Source extent [lo, hi) covered by output pixel i of a shrink, and the
// bilinear position of an output pixel of an enlargement.
struct Axis {
  int srcSize, dstSize;
  void span(int i, double &lo, double &hi) const {
    double s = double(srcSize) / dstSize;
    lo = i * s;
    hi = std::min(double(srcSize), (i + 1) * s);
  }
  void interp(int i, int &a, int &b, double &t) const {
    double p = (i + 0.5) * double(srcSize) / dstSize - 0.5;
    if (p < 0) p = 0;
    a = int(p);
    if (a > srcSize - 1) a = srcSize - 1;
    b = std::min(a + 1, srcSize - 1);
    t = p - a;
  }
};
}  // namespace

bool oxRotZoomImg::getTile(int x, int y, int nx, int ny, uint16_t *out) {
  if (!inside(*this, x, y, nx, ny)) return false;
  if (nx == 0 || ny == 0) return true;
  const int sw = src_->getXsize(), sh = src_->getYsize(), c = csize_;
  std::vector<uint16_t> src(size_t(sw) * sh * c);
  if (!src_->getTile(0, 0, sw, sh, src.data())) return false;
  Axis ax{sw, xsize_}, ay{sh, ysize_};
  const bool shrinkX = xsize_ <= sw, shrinkY = ysize_ <= sh;
  std::vector<double> acc(c);
  for (int j = 0; j < ny; ++j) {
    for (int i = 0; i < nx; ++i) {
      uint16_t *o = out + (size_t(j) * nx + i) * c;
      std::fill(acc.begin(), acc.end(), 0.0);
      // Per axis: a list of (source index, weight).
      std::vector<std::pair<int, double>> px, py;
      auto build = [](const Axis &a, bool shrink, int k, std::vector<std::pair<int, double>> &w) {
        if (shrink) {
          double lo, hi;
          a.span(k, lo, hi);
          for (int s = int(lo); s < hi && s < a.srcSize; ++s) {
            double l = std::max(lo, double(s)), h = std::min(hi, double(s + 1));
            if (h > l) w.push_back({s, (h - l) / (hi - lo)});
          }
          if (w.empty()) w.push_back({std::min(int(lo), a.srcSize - 1), 1.0});
        } else {
          int p, q;
          double t;
          a.interp(k, p, q, t);
          if (q == p) {
            w.push_back({p, 1.0});  // the last row or column
          } else {
            w.push_back({p, 1 - t});
            if (t > 0) w.push_back({q, t});
          }
        }
      };
      build(ax, shrinkX, x + i, px);
      build(ay, shrinkY, y + j, py);
      for (auto &yy : py)
        for (auto &xx : px) {
          const uint16_t *s = &src[(size_t(yy.first) * sw + xx.first) * c];
          double w = yy.second * xx.second;
          for (int k = 0; k < c; ++k) acc[k] += w * s[k];
        }
      for (int k = 0; k < c; ++k) o[k] = uint16_t(std::lround(std::min(65535.0, acc[k])));
    }
  }
  return true;
}

// ---- conversions ----

oxRGBImg::oxRGBImg(oxImage *source) : src_(source) {
  xsize_ = source->getXsize();
  ysize_ = source->getYsize();
  csize_ = 3;
  model_ = oxRGB;
}

bool oxRGBImg::getTile(int x, int y, int nx, int ny, uint16_t *out) {
  const int c = src_->getCsize();
  std::vector<uint16_t> in(size_t(nx) * ny * c);
  if (!src_->getTile(x, y, nx, ny, in.data())) return false;
  for (size_t p = 0; p < size_t(nx) * ny; ++p)
    for (int k = 0; k < 3; ++k) out[p * 3 + k] = in[p * c + (c >= 3 ? k : 0)];
  return true;
}

oxScaleImg::oxScaleImg(oxImage *source) : src_(source) {
  xsize_ = source->getXsize();
  ysize_ = source->getYsize();
  csize_ = source->getCsize();
  model_ = source->getColorModel();
  lo_ = source->getMinValue(0);
  hi_ = source->getMaxValue(0);
}

bool oxScaleImg::getTile(int x, int y, int nx, int ny, uint16_t *out) {
  if (!src_->getTile(x, y, nx, ny, out)) return false;
  const double range = hi_ > lo_ ? hi_ - lo_ : 1;
  for (size_t p = 0; p < size_t(nx) * ny * csize_; ++p) {
    double v = (out[p] - lo_) * 255.0 / range;
    out[p] = uint16_t(std::lround(std::clamp(v, 0.0, 255.0)));
  }
  return true;
}

oxABGRImg::oxABGRImg(oxImage *source) : src_(source) {
  xsize_ = source->getXsize();
  ysize_ = source->getYsize();
  csize_ = 4;
  model_ = oxABGR;
}

bool oxABGRImg::getTile(int x, int y, int nx, int ny, uint16_t *out) {
  const int c = src_->getCsize();
  std::vector<uint16_t> in(size_t(nx) * ny * c);
  if (!src_->getTile(x, y, nx, ny, in.data())) return false;
  for (size_t p = 0; p < size_t(nx) * ny; ++p) {
    const uint16_t *s = &in[p * c];
    uint16_t r = s[0], g = s[c >= 3 ? 1 : 0], b = s[c >= 3 ? 2 : 0];
    out[p * 4 + 0] = 255;
    out[p * 4 + 1] = b;
    out[p * 4 + 2] = g;
    out[p * 4 + 3] = r;
  }
  return true;
}

// ---- memory picture ----

oxMemoryImg::oxMemoryImg(int width, int height, int channels, oxColorModel model) {
  model_ = model;
  if (width <= 0 || height <= 0 || channels <= 0 || channels > 4 ||
      int64_t(width) * height > kOxMaxPixels)
    return;
  data_.assign(size_t(width) * height * channels, 0);
  xsize_ = width;
  ysize_ = height;
  csize_ = channels;
}

bool oxMemoryImg::copyFrom(oxImage *source, int sx, int sy) {
  if (!xsize_ || source->getCsize() != csize_) return false;
  if (!inside(*source, sx, sy, xsize_, ysize_)) return false;
  std::vector<uint16_t> in(data_.size());
  if (!source->getTile(sx, sy, xsize_, ysize_, in.data())) return false;
  for (size_t i = 0; i < in.size(); ++i) data_[i] = uint8_t(std::min<uint16_t>(in[i], 255));
  return true;
}

bool oxMemoryImg::getTile(int x, int y, int nx, int ny, uint16_t *out) {
  if (!inside(*this, x, y, nx, ny)) return false;
  for (int j = 0; j < ny; ++j)
    for (int i = 0; i < nx * csize_; ++i)
      out[size_t(j) * nx * csize_ + i] = data_[(size_t(y + j) * xsize_ + x) * csize_ + i];
  return true;
}

// ---- settings ----

namespace {
oxSettings &settings() {
  static oxSettings s;
  return s;
}
}  // namespace

void oxMpSetMaxProcs(int count) { settings().maxProcs = count; }
void oxSetMaxCacheSize(size_t bytes) { settings().maxCacheSize = (long long)bytes; }
void oxHwAccelerate(int on) { settings().hwAccelerate = on; }
void oxHwAccelerateClass(const char *className, int on) {
  settings().hwClass = className ? className : "";
  settings().hwClassOn = on;
}
const oxSettings &oxGetSettings() { return settings(); }
