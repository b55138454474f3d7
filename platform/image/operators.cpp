// operators.cpp: oxImage and the operators oxRotZoomImg, oxRGBImg,
// oxScaleImg, oxABGRImg and oxMemoryImg of the image library stand-in, and
// its process settings.
#include "platform/image/oximage.hpp"

#include <algorithm>
#include <cmath>

oxImage::~oxImage() = default;
double oxImage::getMinValue(int) const { return 0; }
double oxImage::getMaxValue(int) const { return 255; }
const oxReduced *oxImage::getReduced(int, int) { return nullptr; }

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
// One axis of a zoom from srcSize to dstSize pixels.  Output pixel i of a
// shrink is the area average over the picture's pixels [lo, hi); an
// enlargement interpolates between two neighbouring pixels.  The source
// is the picture itself or a reduced decode whose cell j stands for the
// picture's pixels [j * scale - offset, (j + 1) * scale - offset) clipped
// to the picture; a cell's weight is the part of [lo, hi) it covers.
struct Axis {
  int srcSize, dstSize;
  int scale = 1, offset = 0, cells = 0;  // the source's cells (cells = srcSize at scale 1)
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
  // Appends the (cell, weight) pairs of output pixel k.
  void weights(bool shrink, int k, std::vector<int> &idx, std::vector<double> &wt) const {
    const size_t first = idx.size();
    if (shrink) {
      double lo, hi;
      span(k, lo, hi);
      for (int j = (int(lo) + offset) / scale; j < cells; ++j) {
        const int a = std::max(0, j * scale - offset);
        const int b = std::min(srcSize, (j + 1) * scale - offset);
        if (a >= hi) break;
        double l = std::max(lo, double(a)), h = std::min(hi, double(b));
        if (h > l) {
          idx.push_back(j);
          wt.push_back((h - l) / (hi - lo));
        }
      }
      if (idx.size() == first) {
        idx.push_back(std::min((int(lo) + offset) / scale, cells - 1));
        wt.push_back(1.0);
      }
    } else {
      int p, q;
      double t;
      interp(k, p, q, t);
      if (q == p) {
        idx.push_back(p);  // the last row or column
        wt.push_back(1.0);
      } else {
        idx.push_back(p);
        wt.push_back(1 - t);
        if (t > 0) {
          idx.push_back(q);
          wt.push_back(t);
        }
      }
    }
  }
};

// The weight lists of a run of n output pixels from k0: pixel i's pairs
// are idx/wt [start[i], start[i + 1]).
struct WeightList {
  std::vector<int> start, idx;
  std::vector<double> wt;
  void build(const Axis &a, bool shrink, int k0, int n) {
    start.assign(size_t(n) + 1, 0);
    for (int i = 0; i < n; ++i) {
      start[size_t(i)] = int(idx.size());
      a.weights(shrink, k0 + i, idx, wt);
    }
    start[size_t(n)] = int(idx.size());
  }
};

// The weighted sums of a tile.  C > 0 is the channel count known at
// compile time (the sums stay in registers), 0 any count.  Each sum adds
// the products row weight * column weight * value, rows outer, columns
// inner, in the lists' order.
template <int C>
void zoom_tile(const uint16_t *src, size_t stride, int channels, const WeightList &wx,
               const WeightList &wy, int nx, int ny, uint16_t *out) {
  const int c = C > 0 ? C : channels;
  double accv[C > 0 ? C : 1];
  std::vector<double> accd(C > 0 ? 0 : size_t(c));
  double *acc = C > 0 ? accv : accd.data();
  for (int j = 0; j < ny; ++j) {
    const int y0 = wy.start[size_t(j)], y1 = wy.start[size_t(j) + 1];
    for (int i = 0; i < nx; ++i) {
      const int x0 = wx.start[size_t(i)], x1 = wx.start[size_t(i) + 1];
      for (int k = 0; k < c; ++k) acc[k] = 0.0;
      for (int yy = y0; yy < y1; ++yy) {
        const uint16_t *row = src + size_t(wy.idx[size_t(yy)]) * stride;
        const double wyv = wy.wt[size_t(yy)];
        for (int xx = x0; xx < x1; ++xx) {
          const uint16_t *s = row + size_t(wx.idx[size_t(xx)]) * c;
          const double w = wyv * wx.wt[size_t(xx)];
          for (int k = 0; k < c; ++k) acc[k] += w * s[k];
        }
      }
      uint16_t *o = out + (size_t(j) * nx + i) * c;
      for (int k = 0; k < c; ++k) o[k] = uint16_t(std::lround(std::min(65535.0, acc[k])));
    }
  }
}
}  // namespace

bool oxRotZoomImg::getTile(int x, int y, int nx, int ny, uint16_t *out) {
  if (!inside(*this, x, y, nx, ny)) return false;
  if (nx == 0 || ny == 0) return true;
  const int sw = src_->getXsize(), sh = src_->getYsize(), c = csize_;
  Axis ax{sw, xsize_}, ay{sh, ysize_};
  const bool shrinkX = xsize_ <= sw, shrinkY = ysize_ <= sh;
  // A shrink reads a reduced decode where the source has one.
  const oxReduced *red =
      shrinkX && shrinkY ? src_->getReduced(xsize_, ysize_) : nullptr;
  if (red && (red->scale <= 1 || red->width <= 0 || red->height <= 0 ||
              red->pixels.size() != size_t(red->width) * red->height * c))
    red = nullptr;
  std::vector<uint16_t> full;
  const uint16_t *src;
  size_t stride;
  if (red) {
    ax.scale = ay.scale = red->scale;
    ax.offset = red->offsetX, ay.offset = red->offsetY;
    ax.cells = red->width, ay.cells = red->height;
    src = red->pixels.data();
    stride = size_t(red->width) * c;
  } else {
    ax.cells = sw, ay.cells = sh;
    full.resize(size_t(sw) * sh * c);
    if (!src_->getTile(0, 0, sw, sh, full.data())) return false;
    src = full.data();
    stride = size_t(sw) * c;
  }
  WeightList wx, wy;
  wx.build(ax, shrinkX, x, nx);
  wy.build(ay, shrinkY, y, ny);
  switch (c) {
    case 1: zoom_tile<1>(src, stride, c, wx, wy, nx, ny, out); break;
    case 3: zoom_tile<3>(src, stride, c, wx, wy, nx, ny, out); break;
    case 4: zoom_tile<4>(src, stride, c, wx, wy, nx, ny, out); break;
    default: zoom_tile<0>(src, stride, c, wx, wy, nx, ny, out); break;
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
