// oximage.hpp: the image library stand-in (prefix ox) that the image icons
// call: oxImage and its operators oxRotZoomImg, oxRGBImg, oxScaleImg,
// oxABGRImg, the 8-bit memory picture oxMemoryImg, the file pictures
// oxFileImg opened by oxOpenImgFile ("PNG", "JPEG", "TIFF", "GIF"; a
// multi-page TIFF holds several pictures), and the process settings
// oxMpSetMaxProcs, oxSetMaxCacheSize, oxHwAccelerate, oxHwAccelerateClass.
//
// Pixel rows are bottom-up: row 0 of every picture is its bottom row.  A
// tile is read as interleaved channel values (16 bits each) in the
// picture's own value range.  Pictures of more than 2^26 pixels are refused
// when opened.  Operators do not own their source; the caller deletes the
// chain.  Everything here is hidden in the library that links it.
#ifndef PLATFORM_IMAGE_OXIMAGE_HPP
#define PLATFORM_IMAGE_OXIMAGE_HPP

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

enum oxColorModel { oxGray = 1, oxRGB = 2, oxABGR = 3 };

// Largest picture accepted (pixels).
constexpr int64_t kOxMaxPixels = int64_t(1) << 26;

// A picture decoded at a reduced size (libjpeg's DCT scaling): reduced
// pixel i of an axis stands for the picture's pixels [i * scale - offset,
// (i + 1) * scale - offset) clipped to the picture, so the first or the
// last reduced pixel may hold a partial block.  Rows bottom-up,
// interleaved like getTile.
struct oxReduced {
  int scale = 1;
  int width = 0, height = 0;
  int offsetX = 0, offsetY = 0;
  std::vector<uint16_t> pixels;
};

class oxImage {
public:
  virtual ~oxImage();
  int getXsize() const { return xsize_; }
  int getYsize() const { return ysize_; }
  int getCsize() const { return csize_; }
  oxColorModel getColorModel() const { return model_; }
  // Value range of a channel.
  virtual double getMinValue(int channel) const;
  virtual double getMaxValue(int channel) const;
  // Copies the rectangle x, y, nx by ny (rows bottom-up) as interleaved
  // channel values into out (nx * ny * getCsize() values).  false when the
  // rectangle leaves the picture or the picture cannot be read.
  virtual bool getTile(int x, int y, int nx, int ny, uint16_t *out) = 0;
  // A reduced decode to shrink the whole picture from, for a zoom to
  // dstWidth by dstHeight; NULL (the default) when there is none and the
  // zoom reads the picture itself.
  virtual const oxReduced *getReduced(int dstWidth, int dstHeight);

protected:
  int xsize_ = 0, ysize_ = 0, csize_ = 0;
  oxColorModel model_ = oxRGB;
};

// One decoded picture held in memory (also the in-memory test formats).
struct oxPicture {
  int width = 0, height = 0, channels = 3;  // 1 gray, 3 RGB
  int orientation = 1;                      // orientation code
  unsigned maxValue = 255;                  // channel range 0..maxValue
  std::vector<uint16_t> pixels;             // rows bottom-up, interleaved
};

// A picture file.  Holds one or more pictures; one is current.
class oxFileImg : public oxImage {
public:
  ~oxFileImg() override;
  const char *getFormatName() const { return format_.c_str(); }
  const char *getFileName() const { return path_.c_str(); }
  int getNumImages() const { return count_; }
  int getCurrentIndex() const { return current_; }
  // Makes picture index current: false (nothing changed) when out of range
  // or when the picture's header cannot be read.
  bool setCurrentImage(int index);
  int getOrientation() const { return orientation_; }
  // The decoding size of resolution-level formats; recorded.
  void setDecodingSize(int x, int y) { decodeX_ = x, decodeY_ = y; }
  int getDecodingXsize() const { return decodeX_; }
  int getDecodingYsize() const { return decodeY_; }
  double getMaxValue(int channel) const override;
  bool getTile(int x, int y, int nx, int ny, uint16_t *out) override;
  // A JPEG picture is decoded at the smallest of libjpeg's 1/8, 1/4 and
  // 1/2 scales that still holds dstWidth by dstHeight pixels (NULL when
  // none does, or for other formats); the decode is kept with the current
  // picture, and one that failed is not retried.
  const oxReduced *getReduced(int dstWidth, int dstHeight) override;
  // The scale of the reduced decode the last getReduced gave (1: none, the
  // zoom read the full picture).
  int getReducedScale() const { return reducedGiven_; }

  // Internal: made by oxOpenImgFile.
  struct Source;
  oxFileImg(std::string path, std::string format, Source *source);

private:
  bool load();
  std::string path_, format_;
  Source *source_;
  int count_ = 1, current_ = 0, orientation_ = 1;
  int decodeX_ = 0, decodeY_ = 0;
  unsigned maxValue_ = 255;
  bool loaded_ = false, failed_ = false;
  std::vector<uint16_t> pixels_;
  oxReduced reduced_;        // scale 1: none decoded
  unsigned reducedFailed_ = 0;  // bit s: the decode at 1/s failed
  int reducedGiven_ = 1;
};

// Opens a picture file for reading (mode "r"); NULL when it is no picture
// of a known format, cannot be read, or is larger than kOxMaxPixels.
oxFileImg *oxOpenImgFile(const char *path, const char *mode);

// Zoom (angle 0 only): area averages when shrinking, bilinear when
// enlarging.  Sizes are (int)(size * zoom), at least 1.
class oxRotZoomImg : public oxImage {
public:
  oxRotZoomImg(oxImage *source, double angle, double zoomX, double zoomY, int flip,
               int resampleType);
  void setZoom(double zoomX, double zoomY);
  double getMinValue(int c) const override { return src_->getMinValue(c); }
  double getMaxValue(int c) const override { return src_->getMaxValue(c); }
  bool getTile(int x, int y, int nx, int ny, uint16_t *out) override;

private:
  oxImage *src_;
  double zx_, zy_;
};

// Gray to RGB (RGB passes through).
class oxRGBImg : public oxImage {
public:
  explicit oxRGBImg(oxImage *source);
  double getMinValue(int) const override { return src_->getMinValue(0); }
  double getMaxValue(int) const override { return src_->getMaxValue(0); }
  bool getTile(int x, int y, int nx, int ny, uint16_t *out) override;

private:
  oxImage *src_;
};

// Scales channel values from the source's channel 0 range to 0..255.
class oxScaleImg : public oxImage {
public:
  explicit oxScaleImg(oxImage *source);
  double getMinValue(int) const override { return 0; }
  double getMaxValue(int) const override { return 255; }
  bool getTile(int x, int y, int nx, int ny, uint16_t *out) override;

private:
  oxImage *src_;
  double lo_, hi_;
};

// An RGB picture seen as ABGR (alpha 255).
class oxABGRImg : public oxImage {
public:
  explicit oxABGRImg(oxImage *source);
  double getMinValue(int c) const override { return c == 0 ? 0 : src_->getMinValue(0); }
  double getMaxValue(int c) const override { return c == 0 ? 255 : src_->getMaxValue(0); }
  bool getTile(int x, int y, int nx, int ny, uint16_t *out) override;

private:
  oxImage *src_;
};

// An 8-bit interleaved picture in memory.
class oxMemoryImg : public oxImage {
public:
  // NULL-like (getXsize() 0) when the size is not positive or too large.
  oxMemoryImg(int width, int height, int channels, oxColorModel model);
  // Copies the source rectangle at sx, sy (this picture's size) into it.
  bool copyFrom(oxImage *source, int sx, int sy);
  bool getTile(int x, int y, int nx, int ny, uint16_t *out) override;
  const std::vector<uint8_t> &data() const { return data_; }

private:
  std::vector<uint8_t> data_;
};

// Process settings; each records its value.
void oxMpSetMaxProcs(int count);
void oxSetMaxCacheSize(size_t bytes);
void oxHwAccelerate(int on);
void oxHwAccelerateClass(const char *className, int on);
struct oxSettings {
  int maxProcs = -1;           // -1: never set
  long long maxCacheSize = -1; // -1: never set
  int hwAccelerate = -1;
  std::string hwClass;
  int hwClassOn = -1;
};
const oxSettings &oxGetSettings();

// Test hook: registers an in-memory file under path with a format name and
// its pictures (oxOpenImgFile then opens it); an empty list removes it.
void oxRegisterMemoryFile(const std::string &path, const std::string &format,
                          const std::vector<oxPicture> &pictures);

#endif
