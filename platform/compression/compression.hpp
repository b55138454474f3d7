// The compression library the movie library's codec layer calls: schemes
// found by name, compressor and decompressor handles with integer
// parameters, and single-frame compression and decompression.
//
// Schemes:
//  - "JPEG" (video): baseline JFIF through libjpeg-turbo.
//  - "Identity" (video): the frame bytes unchanged (a test scheme).
//  - "Failing" (video): every compression and decompression fails through
//    the error handler with the message set by clTestSetFailureMessage
//    (a test scheme).
// Any other name is unknown (-1).
//
// Errors: a failing call invokes the calling thread's error handler (when
// one is installed) with the handle, an error code and a printf-style
// message, and returns a negative value.  Each thread has its own handler.
#ifndef PLATFORM_COMPRESSION_COMPRESSION_HPP
#define PLATFORM_COMPRESSION_COMPRESSION_HPP

extern "C" {

typedef struct CLinstance *CLhandle;

// Scheme types of clQuerySchemeFromName.
#define CL_AUDIO 0
#define CL_VIDEO 1

// Scheme identifiers.
#define CL_SCHEME_JPEG 1
#define CL_SCHEME_IDENTITY 0x7001
#define CL_SCHEME_FAILING 0x7002

// Parameter numbers (pairs of number and value in the parameter buffers).
#define CL_IMAGE_WIDTH 0
#define CL_IMAGE_HEIGHT 1       // height of one image (one field when interlaced)
#define CL_ORIGINAL_FORMAT 2    // layout of uncompressed frames: CL_FORMAT_*
#define CL_BITS_PER_COMPONENT 5
#define CL_FRAME_RATE 6
#define CL_COMPRESSED_BUFFER_SIZE 10  // get: a safe size for one frame; set: capacity of the next clCompress
#define CL_ORIENTATION 16       // 1: frames are stored bottom line first
#define CL_QUALITY 20           // JPEG quality 1 .. 100 (default 85)

// Values of CL_ORIGINAL_FORMAT.
#define CL_FORMAT_RGBX 1      // 4 bytes a pixel: unused, blue, green, red
#define CL_FORMAT_GRAYSCALE 4 // 1 byte a pixel
#define CL_FORMAT_XRGB 7      // 4 bytes a pixel: unused, red, green, blue
#define CL_FORMAT_RGB555 8    // 2 bytes a pixel, big-endian: 0rrrrrgg gggbbbbb

typedef void (*CLerrorHandlerFuncPtr)(CLhandle handle, int code, const char *format, ...);

// Installs the calling thread's handler; returns the one in force before.
CLerrorHandlerFuncPtr clSetErrorHandler(CLerrorHandlerFuncPtr handler);

// The scheme of that name and type, or -1.
int clQuerySchemeFromName(int type, const char *name);

// Handles: 0, or negative after calling the handler.
int clOpenCompressor(int scheme, CLhandle *handle);
int clOpenDecompressor(int scheme, CLhandle *handle);
int clCloseCompressor(CLhandle handle);
int clCloseDecompressor(CLhandle handle);

// Sets or reads n / 2 (number, value) pairs.  Unknown numbers fail.
int clSetParams(CLhandle handle, int *pairs, int n);
int clGetParams(CLhandle handle, int *pairs, int n);

// frameCount images of the handle's size (two fields of an interlaced
// frame: two images back to back, each CL_IMAGE_HEIGHT lines).  clCompress
// writes at most the capacity set by CL_COMPRESSED_BUFFER_SIZE and stores
// the bytes written in *compressedSize.
int clCompress(CLhandle handle, int frameCount, void *frameBuffer, int *compressedSize, void *compressedData);
int clDecompress(CLhandle handle, int frameCount, int compressedSize, void *compressedData, void *frameBuffer);

// Test scheme "Failing": the message its calls fail with (copied).
void clTestSetFailureMessage(const char *message);

}  // extern "C"

#endif
