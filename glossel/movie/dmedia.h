/* The digital-media parameter library: named, typed parameter lists that
 * describe movies, tracks and frames (built in platform/dmedia/).
 *
 * A list keeps its elements in insertion order; setting a name that is
 * present replaces the element's value and type in place.  Every call
 * accepts a null list: getters answer 0, NULL or 0.0, setters and copies
 * fail.  Names are compared exactly. */
#ifndef GLOSSEL_MOVIE_DMEDIA_H
#define GLOSSEL_MOVIE_DMEDIA_H

#include "glossel/glossel_api.h"

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* A parameter list (opaque). */
typedef struct dmParamList dmParamList;

/* Results of the calls that report a status. */
#define DM_SUCCESS 0
#define DM_FAILURE (-1)

/* Element types. */
typedef enum dmParamType {
  DM_TYPE_ENUM = 100,
  DM_TYPE_INT = 101,
  DM_TYPE_STRING = 102,
  DM_TYPE_FLOAT = 103
} dmParamType;

/* Parameter names of the image and audio descriptions. */
#define DM_MEDIUM "DM_MEDIUM"
#define DM_IMAGE_WIDTH "DM_IMAGE_WIDTH"
#define DM_IMAGE_HEIGHT "DM_IMAGE_HEIGHT"
#define DM_IMAGE_RATE "DM_IMAGE_RATE"
#define DM_IMAGE_COMPRESSION "DM_IMAGE_COMPRESSION"
#define DM_IMAGE_INTERLACING "DM_IMAGE_INTERLACING"
#define DM_IMAGE_PACKING "DM_IMAGE_PACKING"
#define DM_IMAGE_ORIENTATION "DM_IMAGE_ORIENTATION"
#define DM_AUDIO_FORMAT "DM_AUDIO_FORMAT"
#define DM_AUDIO_WIDTH "DM_AUDIO_WIDTH"
#define DM_AUDIO_RATE "DM_AUDIO_RATE"
#define DM_AUDIO_CHANNELS "DM_AUDIO_CHANNELS"
#define DM_AUDIO_COMPRESSION "DM_AUDIO_COMPRESSION"

/* Values of DM_MEDIUM. */
#define DM_IMAGE 200
#define DM_AUDIO 201
/* Values of DM_IMAGE_PACKING. */
#define DM_PACKING_RGBX 1001
#define DM_PACKING_GRAYSCALE 1005
#define DM_PACKING_XRGB 1090
#define DM_PACKING_16BIT 1091
/* Values of DM_IMAGE_INTERLACING. */
#define DM_IMAGE_NONINTERLACED 0
#define DM_IMAGE_INTERLACED_ODD 1
#define DM_IMAGE_INTERLACED_EVEN 2
/* Values of DM_IMAGE_ORIENTATION. */
#define DM_TOP_TO_BOTTOM 1100
#define DM_BOTTOM_TO_TOP 1101
/* Values of DM_AUDIO_FORMAT. */
#define DM_AUDIO_TWOS_COMPLEMENT 401
#define DM_AUDIO_UNSIGNED 402
/* DM_AUDIO_COMPRESSION of uncompressed audio. */
#define DM_AUDIO_UNCOMPRESSED "Uncompressed Audio"

/* Makes an empty list in *list.  DM_SUCCESS, or DM_FAILURE (no memory, or a
 * null out pointer). */
GLOSSEL_API int dmParamsCreate(dmParamList **list);
/* Frees the list and its elements; null is ignored. */
GLOSSEL_API void dmParamsDestroy(dmParamList *list);

/* Non-zero when an element of that name is present. */
GLOSSEL_API int dmParamsIsPresent(const dmParamList *list, const char *name);

/* The value of the named element: int and enum elements answer through
 * either integer getter, strings and floats only through their own; an
 * absent element or another type answers 0, NULL or 0.0.  The string stays
 * the list's, valid until the element is set again or the list destroyed. */
GLOSSEL_API int dmParamsGetInt(const dmParamList *list, const char *name);
GLOSSEL_API int dmParamsGetEnum(const dmParamList *list, const char *name);
GLOSSEL_API const char *dmParamsGetString(const dmParamList *list, const char *name);
GLOSSEL_API double dmParamsGetFloat(const dmParamList *list, const char *name);

/* Adds the element at the end, or replaces the value (and type) of the
 * element of that name in its place.  DM_SUCCESS, or DM_FAILURE (null list,
 * name or string, no memory). */
GLOSSEL_API int dmParamsSetInt(dmParamList *list, const char *name, int value);
GLOSSEL_API int dmParamsSetEnum(dmParamList *list, const char *name, int value);
GLOSSEL_API int dmParamsSetString(dmParamList *list, const char *name, const char *value);
GLOSSEL_API int dmParamsSetFloat(dmParamList *list, const char *name, double value);

/* The number of elements. */
GLOSSEL_API int dmParamsGetNumElems(const dmParamList *list);
/* The name of element i (list order), or NULL outside 0 .. count - 1. */
GLOSSEL_API const char *dmParamsGetElem(const dmParamList *list, int i);
/* The type (dmParamType) of element i, or 0 outside 0 .. count - 1. */
GLOSSEL_API int dmParamsGetElemType(const dmParamList *list, int i);

/* Copies the named element, with its type, into `to` (as a setter would).
 * DM_FAILURE when it is absent from `from`, or a list is null. */
GLOSSEL_API int dmParamsCopyElem(const dmParamList *from, const char *name, dmParamList *to);
/* Copies every element of `from`, in order, into `to`. */
GLOSSEL_API int dmParamsCopyAllElems(const dmParamList *from, dmParamList *to);

/* Adds an image description: DM_IMAGE_WIDTH, DM_IMAGE_HEIGHT (int),
 * DM_IMAGE_PACKING (enum), DM_IMAGE_INTERLACING 0 and DM_IMAGE_ORIENTATION
 * DM_BOTTOM_TO_TOP (enum).  DM_SUCCESS or DM_FAILURE. */
GLOSSEL_API int dmSetImageDefaults(dmParamList *list, int width, int height, int packing);
/* Adds an audio description: DM_AUDIO_WIDTH (int, bits), DM_AUDIO_RATE
 * (float, hertz), DM_AUDIO_CHANNELS (int), DM_AUDIO_FORMAT
 * DM_AUDIO_TWOS_COMPLEMENT (enum) and DM_AUDIO_COMPRESSION
 * "Uncompressed Audio" (string).  DM_SUCCESS or DM_FAILURE. */
GLOSSEL_API int dmSetAudioDefaults(dmParamList *list, int width, double rate, int channels);

/* Bytes of one uncompressed image frame: width x height x 4 for packings
 * 1001 and 1090, x 1 for 1005, x 2 for 1091; 0 for other packings and
 * sizes that are not positive. */
GLOSSEL_API size_t dmImageFrameSize(const dmParamList *list);
/* Bytes of one audio sample frame: channels x ceil(width / 8); 0 when
 * either is not positive. */
GLOSSEL_API size_t dmAudioFrameSize(const dmParamList *list);

#ifdef __cplusplus
}
#endif

#endif
