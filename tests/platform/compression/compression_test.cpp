// The compression library's stand-in: scheme names, parameters, the
// per-thread error handler and the JPEG scheme against libjpeg's decoder.
#include "platform/compression/compression.hpp"

#include <gtest/gtest.h>

#include <jpeglib.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

thread_local std::string t_message;
thread_local int t_calls = 0;

void record(CLhandle, int, const char *format, ...) {
  va_list ap;
  va_start(ap, format);
  char *text = nullptr;
  if (vasprintf(&text, format, ap) >= 0) {
    t_message = text;
    std::free(text);
  }
  va_end(ap);
  ++t_calls;
}

TEST(Compression, SchemesByName) {
  EXPECT_EQ(clQuerySchemeFromName(CL_VIDEO, "JPEG"), CL_SCHEME_JPEG);
  EXPECT_GE(clQuerySchemeFromName(CL_VIDEO, "Identity"), 0);
  EXPECT_GE(clQuerySchemeFromName(CL_VIDEO, "Failing"), 0);
  for (const char *name : {"MVC1", "MVC2", "RLE", "RTR", "HDCC", "Apple Video", "8RGB"})
    EXPECT_EQ(clQuerySchemeFromName(CL_VIDEO, name), -1) << name;
  EXPECT_EQ(clQuerySchemeFromName(CL_AUDIO, "JPEG"), -1);
  EXPECT_NE(clQuerySchemeFromName(CL_VIDEO, "JPEG"), 0x8002);
}

TEST(Compression, ParametersAndErrorsGoToTheCallingThreadsHandler) {
  CLhandle h = nullptr;
  ASSERT_EQ(clOpenCompressor(CL_SCHEME_JPEG, &h), 0);
  int set[] = {CL_IMAGE_WIDTH, 33, CL_IMAGE_HEIGHT, 17, CL_ORIGINAL_FORMAT, CL_FORMAT_GRAYSCALE};
  ASSERT_EQ(clSetParams(h, set, 6), 0);
  int get[] = {CL_IMAGE_WIDTH, 0, CL_IMAGE_HEIGHT, 0, CL_COMPRESSED_BUFFER_SIZE, 0};
  ASSERT_EQ(clGetParams(h, get, 6), 0);
  EXPECT_EQ(get[1], 33);
  EXPECT_EQ(get[3], 17);
  EXPECT_GE(get[5], 2 * 48 * 32 * 6);
  clSetErrorHandler(record);
  int bad[] = {99, 1};
  EXPECT_LT(clSetParams(h, bad, 2), 0);
  EXPECT_EQ(t_calls, 1);
  EXPECT_NE(t_message.find("99"), std::string::npos);
  // Another thread's failure does not reach this thread's handler.
  std::thread([h] {
    int also[] = {98, 1};
    EXPECT_LT(clSetParams(h, also, 2), 0);
    EXPECT_EQ(t_calls, 0);
  }).join();
  EXPECT_EQ(t_calls, 1);
  EXPECT_EQ(clSetErrorHandler(nullptr), record);
  EXPECT_LT(clCloseDecompressor(h), 0);
  EXPECT_EQ(clCloseCompressor(h), 0);
}

TEST(Compression, FailingSchemeCarriesLongMessages) {
  const std::string message(2000, 'q');
  clTestSetFailureMessage(message.c_str());
  CLhandle h = nullptr;
  ASSERT_EQ(clOpenDecompressor(CL_SCHEME_FAILING, &h), 0);
  clSetErrorHandler(record);
  unsigned char buf[16] = {};
  EXPECT_LT(clDecompress(h, 1, 16, buf, buf), 0);
  EXPECT_EQ(t_message, message);
  clSetErrorHandler(nullptr);
  clCloseDecompressor(h);
}

TEST(Compression, JpegHoldsBottomFirstFramesTopLineFirst) {
  const int w = 24, h = 16;
  CLhandle c = nullptr, d = nullptr;
  ASSERT_EQ(clOpenCompressor(CL_SCHEME_JPEG, &c), 0);
  ASSERT_EQ(clOpenDecompressor(CL_SCHEME_JPEG, &d), 0);
  int params[] = {CL_IMAGE_WIDTH, w, CL_IMAGE_HEIGHT, h, CL_ORIGINAL_FORMAT, CL_FORMAT_GRAYSCALE, CL_ORIENTATION, 1};
  ASSERT_EQ(clSetParams(c, params, 8), 0);
  ASSERT_EQ(clSetParams(d, params, 8), 0);
  // Frame line 0 (the picture's bottom) dark, the last line bright.
  std::vector<unsigned char> frame(w * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      frame[static_cast<size_t>(y * w + x)] = static_cast<unsigned char>(y < h / 2 ? 20 : 230);
  int cap[] = {CL_COMPRESSED_BUFFER_SIZE, 0};
  ASSERT_EQ(clGetParams(c, cap, 2), 0);
  ASSERT_EQ(clSetParams(c, cap, 2), 0);
  std::vector<unsigned char> data(static_cast<size_t>(cap[1]));
  int size = 0;
  ASSERT_EQ(clCompress(c, 1, frame.data(), &size, data.data()), 0);
  // libjpeg's own decoder: first line bright.
  jpeg_decompress_struct cinfo;
  jpeg_error_mgr err;
  cinfo.err = jpeg_std_error(&err);
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, data.data(), static_cast<unsigned long>(size));
  ASSERT_EQ(jpeg_read_header(&cinfo, TRUE), JPEG_HEADER_OK);
  jpeg_start_decompress(&cinfo);
  std::vector<unsigned char> line(w);
  JSAMPROW row = line.data();
  jpeg_read_scanlines(&cinfo, &row, 1);
  EXPECT_GT(line[5], 200);
  jpeg_abort_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  std::vector<unsigned char> back(frame.size());
  ASSERT_EQ(clDecompress(d, 1, size, data.data(), back.data()), 0);
  EXPECT_LT(back[0], 40);
  EXPECT_GT(back[back.size() - 1], 200);
  clCloseCompressor(c);
  clCloseDecompressor(d);
}

}  // namespace
