/* The movie library's codec layer, exported for the library's own parts:
 * one mvCodec per compressed track, compressing and decompressing single
 * frames by the name of the track's compression.  The work is done by a
 * scheme of the compression library, by the Apple Video and Apple
 * Animation codecs an application supplies through the hook pointers
 * below, or by the library's own 8-bit "8RGB" table.
 *
 * RGBX frames hold one 32-bit big-endian word a pixel (red in bits 0-7,
 * green 8-15, blue 16-23): in memory the bytes unused, blue, green, red. */
#ifndef GLOSSEL_MOVIE_MOVIE_CODEC_H
#define GLOSSEL_MOVIE_MOVIE_CODEC_H

#include "glossel/glossel_api.h"
#include "glossel/movie/movie_internal.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Codec kinds. */
#define MV_CODEC_LIBRARY 6         /* a compression-library scheme */
#define MV_CODEC_APPLE_VIDEO 7
#define MV_CODEC_APPLE_ANIMATION 8
#define MV_CODEC_8RGB 9

typedef struct mvCodec {
  int width, height;    /* pixels; 0 for sound */
  int frameBytes;       /* width x height x 4 */
  int packing;          /* DM_IMAGE_PACKING; 0 for sound */
  int kind;             /* MV_CODEC_* */
  char *name;           /* the codec's copy of the compression name */
  int scheme;           /* compression-library scheme (kind 6) */
  int depth;            /* bits a pixel of Apple Animation */
  int interlacing, orientation;
  unsigned char *previous;  /* last frame compressed by the Apple codecs */
  int keyCountdown;     /* frames until the Apple codecs' next key frame */
  int mpeg1;            /* 1 for "MPEG1Video" and "MPEG1Audio" */
  void *compressor;     /* compression-library handles (kind 6) */
  void *decompressor;
  unsigned char *ring;  /* MPEG-1: the decompressor's ring buffer, made by its header read */
} mvCodec;

/* Apple Video / Apple Animation compressor: at most capacity bytes of the
 * frame source (previous: the frame before) into destination, the count
 * in *size; keyFrame 1 asks for a frame independent of previous. */
typedef void (*mvQTCompressFunc)(int width, int height, void *source, void *previous, void *destination,
                                 int capacity, int keyFrame, int *size);
/* Apple Video decompressor (blocksAcross = width / 4, blocksDown =
 * height / 4). */
typedef void (*mvQTRPZADecompressFunc)(void *destination, const void *source, int blocksAcross, int blocksDown,
                                       int width);
/* Apple Animation decompressor. */
typedef void (*mvQTRLEDecompressFunc)(void *destination, const void *source, int width, int height, int depth);

/* The application's codecs; null until it stores functions here. */
GLOSSEL_API extern mvQTCompressFunc __mvQTRPZACompress;
GLOSSEL_API extern mvQTRPZADecompressFunc __mvQTRPZADecompress;
GLOSSEL_API extern mvQTCompressFunc __mvQTRLECompress;
GLOSSEL_API extern mvQTRLEDecompressFunc __mvQTRLEDecompress;

/* Makes the codec of compression name (audio: the six numbers 0).
 * MV_ERR_BAD_COMPRESSION for an unknown name, MV_ERR_NO_CODEC_HOOKS for an
 * Apple codec whose hooks are missing, MV_ERR_IMAGE_PARAMS for an Apple
 * codec or 8RGB on a packing other than RGBX or XRGB, or for an unusable
 * frame size; MV_ERR_COMPRESSION_LIBRARY when the library fails. */
GLOSSEL_API int __mvCD_Create(const char *name, int width, int height, int depth, int packing, int interlacing,
                              int orientation, mvCodec **out);
/* Closes the library handles and frees the codec (null is ignored). */
GLOSSEL_API int __mvCD_Destroy(mvCodec *codec);
/* The capacity to give __mvCD_Compress for one frame. */
GLOSSEL_API int __mvCD_BufferSize(mvCodec *codec, int *size);
/* Compresses one frame of source into at most capacity bytes.  The Apple
 * codecs turn the caller's frame upside down in place. */
GLOSSEL_API int __mvCD_Compress(mvCodec *codec, int *size, int *keyFrame, void *source, int capacity,
                                void *destination);
/* Decompresses one stored frame of size bytes into destination. */
GLOSSEL_API int __mvCD_Decompress(mvCodec *codec, int size, const void *source, void *destination);
/* Fills the 8RGB table once. */
GLOSSEL_API void __mvInit8Bit(void);

/* ---- MPEG-1 decoding: the operations over the "MPEG1Video" and
 * "MPEG1Audio" decompressors.  The decoder asks for the stream bytes it
 * wants next (QueryData), the caller places them in the ring buffer and
 * reports them (LoadData), and Decompress works on what it holds and tells
 * whether the requested frame or range is done or the stream has ended.
 * SetFrame, SetFrames, QueryData, Decompress and SetSkip fail with
 * MV_ERR_COMPRESSION_LIBRARY (the library's message in __mvErrorDetail);
 * the others report nothing. ---- */

/* The bytes of stream header the decoder reads.  Always 0. */
GLOSSEL_API int __mvCD_MPEG1Video_GetHeaderSize(mvCodec *codec, int *size);
/* Reads the stream header and makes the ring buffer; the ring-buffer
 * creation's result. */
GLOSSEL_API int __mvCD_MPEG1Video_ReadHeader(mvCodec *codec, int size, void *header);
/* next 0: frame is the one to decode next; next 1: the frame after the
 * decoder's last one (frame is ignored). */
GLOSSEL_API int __mvCD_MPEG1Video_SetFrame(mvCodec *codec, int frame, int next);
/* Where the wanted bytes come from (stream offset, length) and where they
 * go: first address, second address (the ring's start), room from the
 * first address to the ring's end. */
GLOSSEL_API int __mvCD_MPEG1Video_QueryData(mvCodec *codec, int *offset, int *length, void **first,
                                            void **second, int *room);
/* n bytes were placed in the ring buffer (0 or fewer: none). */
GLOSSEL_API int __mvCD_MPEG1Video_LoadData(mvCodec *codec, int n);
/* Decodes what the decoder holds into destination (null: no picture
 * wanted): done, the stream's end and the last frame produced. */
GLOSSEL_API int __mvCD_MPEG1Video_Decompress(mvCodec *codec, void *destination, int *done, int *end, int *last);
GLOSSEL_API int __mvCD_MPEG1Video_SetSkip(mvCodec *codec, int level);
/* The decoder's average lag.  Always 0. */
GLOSSEL_API int __mvCD_MPEG1Video_GetAvgLag(mvCodec *codec, float *lag);

GLOSSEL_API int __mvCD_MPEG1Audio_GetHeaderSize(mvCodec *codec, int *size);
/* Always 0. */
GLOSSEL_API int __mvCD_MPEG1Audio_ReadHeader(mvCodec *codec, int size, void *header);
/* The range of count sample frames from first. */
GLOSSEL_API int __mvCD_MPEG1Audio_SetFrames(mvCodec *codec, int first, int count);
GLOSSEL_API int __mvCD_MPEG1Audio_QueryData(mvCodec *codec, int *offset, int *length, void **first,
                                            void **second, int *room);
GLOSSEL_API int __mvCD_MPEG1Audio_LoadData(mvCodec *codec, int n);
GLOSSEL_API int __mvCD_MPEG1Audio_Decompress(mvCodec *codec, int count, void *destination, int *done, int *end,
                                             int *last);
GLOSSEL_API int __mvCD_MPEG1Audio_SetSkip(mvCodec *codec, int level);

/* Internal steps. */
/* The compression library's error handler: the message goes into
 * __mvErrorDetail (cut to 127 characters). */
GLOSSEL_API void __mvCD_ErrorHandler(void *handle, int code, const char *format, ...)
    __attribute__((format(printf, 3, 4)));
GLOSSEL_API int __mvCD_OpenScheme(mvCodec *codec);
GLOSSEL_API int __mvCD_BlankFrameTest(mvCodec *codec);
GLOSSEL_API void __mvCD_FlipImage(void *frame, int width, int height);
GLOSSEL_API void __mvCD_8RGBCompress(const void *source, void *destination, int width, int height);
GLOSSEL_API void __mvCD_8RGBDecompress(const void *source, void *destination, int width, int height);

#ifdef __cplusplus
}
#endif

#endif
