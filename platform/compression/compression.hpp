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
//  - "MPEG1Video" (video, decode only): MPEG-1 pictures through libmpeg2.
//  - "MPEG1Audio" (audio, decode only): MPEG-1 sound through libmpg123.
// Any other name is unknown (-1).
//
// The two MPEG-1 decoders take a system stream (they follow the packs and
// keep the packets of their own elementary stream: the first video stream,
// 0xE0-0xEF, or the first audio stream, 0xC0-0xDF) or a bare elementary
// stream.  They do not take frames from the caller: after clReadHeader and
// clCreateBuf they ask for the bytes they want next by stream offset
// (CL_MPEG1_WANT_*), the caller places them in the ring buffer made by
// clCreateBuf, reports them with clUpdateHead and CL_MPEG1_LOADED, and
// clDecompress works on what it holds.  Frames are positioned by number
// (CL_MPEG1_FRAME / CL_MPEG1_NEXT or CL_MPEG1_COUNT); each clDecompress
// either consumes the data it holds, or reports the requested frame done
// (CL_MPEG1_DONE) or the stream's end (CL_MPEG1_END).  A load of 0 bytes
// while bytes are wanted means the stream has ended.
//  - Video pictures: CL_FORMAT_RGBX of the size set by CL_IMAGE_WIDTH and
//    CL_IMAGE_HEIGHT, bottom line first while CL_ORIENTATION is 1 (the
//    default), else top line first.  A stream of another picture size
//    fails to decode.  Frame numbers count pictures in display order.
//  - Audio: 16-bit signed samples in host order, interleaved by channel,
//    CL_AUDIO_CHANNELS channels (read it after clReadHeader).  Frame
//    numbers count sample frames (one sample of every channel).
//  - Skip levels (CL_MPEG1_SKIP): 0 counts and positions only (nothing is
//    decoded, a destination is not written); 1 and above decode.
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
#define CL_SCHEME_MPEG1_VIDEO 0x8003
#define CL_SCHEME_MPEG1_AUDIO 5

// Parameter numbers (pairs of number and value in the parameter buffers).
#define CL_IMAGE_WIDTH 0
#define CL_IMAGE_HEIGHT 1       // height of one image (one field when interlaced)
#define CL_ORIGINAL_FORMAT 2    // layout of uncompressed frames: CL_FORMAT_*
#define CL_BITS_PER_COMPONENT 5
#define CL_FRAME_RATE 6
#define CL_COMPRESSED_BUFFER_SIZE 10  // get: a safe size for one frame; set: capacity of the next clCompress
#define CL_ORIENTATION 16       // 1: frames are stored bottom line first
#define CL_QUALITY 20           // JPEG quality 1 .. 100 (default 85)
#define CL_AUDIO_PLAY_RATE 18   // MPEG-1 audio: a single-precision value's bit pattern (accepted, unused)

// Parameters of the MPEG-1 decoders.
#define CL_MPEG1_END ((int)0x80000000u)     // get: the stream has ended
#define CL_MPEG1_FRAME ((int)0x80000001u)   // set: video: the frame to decode next; audio: first frame of the range
#define CL_MPEG1_NEXT ((int)0x80000002u)    // set: video: 1, the frame after the last one produced; audio: frames wanted
#define CL_MPEG1_DONE ((int)0x80000003u)    // get: the requested picture or range is complete
#define CL_MPEG1_LAST ((int)0x80000004u)    // get: number of the last frame produced (-1: none)
#define CL_MPEG1_WANT_OFFSET ((int)0x80000005u)  // get: stream offset of the bytes wanted next
#define CL_MPEG1_WANT_LENGTH ((int)0x80000006u)  // get: number of bytes wanted (0: none)
#define CL_MPEG1_WANT_FIRST ((int)0x80000007u)   // get: ring position for the first bytes
#define CL_MPEG1_WANT_SECOND ((int)0x80000008u)  // get: ring position for the rest (0, the ring's start)
#define CL_MPEG1_WANT_ROOM ((int)0x80000009u)    // get: bytes from the first position to the ring's end
#define CL_MPEG1_LOADED ((int)0x8000000au)  // set: bytes just placed in the ring
#define CL_MPEG1_SKIP ((int)0x8000000bu)    // set: skip level
#define CL_MPEG1_AVG_LAG ((int)0x8000000cu) // get: average lag, a single-precision value's bit pattern
#define CL_AUDIO_CHANNELS ((int)0x80000010u) // get: channels of the audio stream (after clReadHeader)

// Buffer types of clCreateBuf and clQueryBufferHdl.
#define CL_DATA 2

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

// The MPEG-1 decoders' header: the bytes clReadHeader wants (a maximum).
int clQueryMaxHeaderSize(int scheme);
// Reads the stream's first bytes; 0, or negative after calling the handler
// when no stream header is found (every later decompression then fails).
int clReadHeader(CLhandle handle, int size, void *header);
// One parameter: clGetParam gives its value (reading through the handler
// on failure and giving 0), clSetParam sets it and gives the former value.
int clGetParam(CLhandle handle, int param);
int clSetParam(CLhandle handle, int param, int value);

typedef struct CLbuffer *CLbufferHdl;
// The decompressor's ring buffer of blocks x blockSize bytes: made by the
// library when *buffer is null (its address is stored there), else over
// the caller's memory.  0, or negative after calling the handler.
int clCreateBuf(CLhandle handle, int bufferType, int blocks, int blockSize, void **buffer);
// The handle's ring buffer (null, after calling the handler, when none).
CLbufferHdl clQueryBufferHdl(CLhandle handle, int bufferType, void **reserved);
// Advances the ring's head by amount bytes just written; 0 or negative.
int clUpdateHead(CLbufferHdl buffer, int amount);

// A scripted MPEG-1 decoder for tests: while one is installed, MPEG-1
// decompressors opened afterwards hand each call to it (clGetParam(s),
// clSetParam(s), clReadHeader, clCreateBuf, clUpdateHead, clDecompress);
// a negative result from a call fails it with the script's message.  The
// ring buffer is still made by the library.  Null goes back to the real
// decoders.
typedef struct CLtestScript {
  void *user;
  int maxHeaderSize;
  int (*readHeader)(void *user, int size, const void *header);
  int (*getParam)(void *user, int param, int *value);
  int (*setParam)(void *user, int param, int value);
  int (*createBuf)(void *user, int blocks, int blockSize);
  int (*updateHead)(void *user, int amount);
  int (*decompress)(void *user, int count, void *ring, void *destination);
  const char *message;
} CLtestScript;
void clTestSetScript(const CLtestScript *script);

// Test scheme "Failing": the message its calls fail with (copied).
void clTestSetFailureMessage(const char *message);

}  // extern "C"

#endif
