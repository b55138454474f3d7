/* The audio library's public C interface: configurations, the error codes,
 * table and handler, the device's rate and attenuation tables and the
 * sample converters.
 *
 * Values, codes, pairs and counts are 32-bit int.  After a failure the
 * library's code (ALerrorCode) is the thread's error number (errno, read
 * with oserror), and the installed error handler, if any, has been called
 * with it. */
#ifndef GLOSSEL_AUDIO_AUDIO_H
#define GLOSSEL_AUDIO_AUDIO_H

#include "glossel/glossel_api.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The library's error codes, the index into _ALerrortab. */
typedef enum ALerrorCode {
  AL_ERR_NOT_IMPLEMENTED = 0,
  AL_ERR_PORT = 1,          /* invalid port handle */
  AL_ERR_CONFIG = 2,        /* invalid config handle */
  AL_ERR_DEVICE = 3,        /* invalid device parameter */
  AL_ERR_DEVICE_ACCESS = 4, /* unable to access audio device */
  AL_ERR_DIRECTION = 5,     /* invalid direction string */
  AL_ERR_OUT_OF_MEMORY = 6,
  AL_ERR_NO_PORTS = 7,      /* all audio ports are in use */
  AL_ERR_WIDTH = 8,         /* invalid sample width */
  AL_ERR_ILLEGAL_STATE = 9, /* audio system is in an illegal state */
  AL_ERR_QUEUE_SIZE = 10,
  AL_ERR_FILLPOINT = 11,
  AL_ERR_BUFFER = 14,       /* invalid param/value buffer address */
  AL_ERR_NEGATIVE_LENGTH = 15,
  AL_ERR_ODD_LENGTH = 16,
  AL_ERR_CHANNELS = 17,
  AL_ERR_PARAMETER = 18,    /* invalid audio device parameter */
  AL_ERR_SAMPLE_FORMAT = 19,
  AL_ERR_TRANSFER_SIZE = 21,
  AL_ERR_FLOATMAX = 22,
  AL_ERR_PORT_STYLE = 23
} ALerrorCode;

/* An error handler: called as handler(code, format, entry name, value),
 * where format is _ALerrortab[code] and value the offending argument (a
 * 32-bit word; a text for codes 4 and 5). */
typedef void (*ALerrorHandlerFunc)(int code, const char *format, ...);

/* The installed handler (null: failures only set the error number).  It
 * starts as the default handler, which prints
 * "_ALerror: code=<hex code> " and the formatted message on stderr. */
GLOSSEL_API extern ALerrorHandlerFunc _ALerror;
/* The 24 format texts, indexed by code (12, 13 and 20 are null). */
GLOSSEL_API extern const char *_ALerrortab[24];

/* Installs handler (null switches reporting off); returns the previous. */
GLOSSEL_API ALerrorHandlerFunc ALseterrorhandler(ALerrorHandlerFunc handler);

/* ---- configurations ---- */

#define AL_CONFIG_TAG 48002

/* An audio configuration: what ALopenport opens. */
typedef struct ALconfigRecord {
  int tag;         /* AL_CONFIG_TAG while the configuration lives */
  int queuesize;   /* port queue size in samples (default 100000) */
  int width;       /* 1, 2, 4 (8-, 16-, 24-bit samples), 32 or 64 (default 2) */
  int sampfmt;     /* 32 single, 64 double floating point, else integer (default 1) */
  int channels;    /* 1, 2 or 4 (default 2) */
  int spare1;
  double floatmax; /* user value of full scale for floating point (default 1.0) */
  int spare2;
  int ringmode;    /* < 0: the alternative ring set-up (default 0) */
} ALconfigRecord;
typedef ALconfigRecord *ALconfigHandle;

/* The defaults that ALnewconfig copies; a program may change them. */
GLOSSEL_API extern ALconfigRecord _ALdefault_config;

/* A new configuration, a copy of _ALdefault_config with its tag set; null
 * with code 6 when out of memory. */
GLOSSEL_API ALconfigHandle ALnewconfig(void);
/* Frees a configuration: 0, or -1 with code 2 for a handle that is not a
 * live configuration (null, freed, or never made by ALnewconfig). */
GLOSSEL_API int ALfreeconfig(ALconfigHandle config);
/* Setters: 0, or -1 with code 2 (bad handle), then 17 (channels not 1, 2,
 * 4), 8 (width not 1, 2, 4, 32, 64), 10 (queue size not 1 .. 262139); a
 * refused value leaves the configuration as it was. */
GLOSSEL_API int ALsetchannels(ALconfigHandle config, int channels);
GLOSSEL_API int ALsetwidth(ALconfigHandle config, int width);
GLOSSEL_API int ALsetqueuesize(ALconfigHandle config, int size);

/* ---- device parameters ---- */

/* Parameter numbers the library converts (ALdeviceParam). */
typedef enum ALdeviceParam {
  ALparamInputRate = 3,  /* hertz, or -1 .. -10 for codes kept as such */
  ALparamOutputRate = 4,
  ALparamInputRateFlag = 10,  /* read: 1 when the input rate code has flag 1 */
  ALparamOutputRateFlag = 11,
  ALparamLeftGain = 13,  /* gains 0 .. 255 */
  ALparamRightGain = 14,
  ALparamDefaultRate = 20
} ALdeviceParam;

/* The master device node's path ("/dev/vrdx/vrdx0master"). */
GLOSSEL_API extern const char *_ALvrdx0master;

/* Reads the values of the (parameter, value) pairs in buffer (length in
 * words, even; at most the first 31 pairs are read, later ones are left
 * alone) from device 1.  0, or -1 with code 3 (device), 14 (null buffer),
 * 15 (negative length), 16 (odd length), 4 (master not opened) or 9. */
GLOSSEL_API int ALgetparams(int device, int *buffer, int length);
/* ALgetparams' request and conversions on a master descriptor that the
 * caller opened, without argument checks: 0, or -1 with code 9. */
GLOSSEL_API int _ALgetparamsFD(int fd, int *buffer, int length);
/* Sets the pairs' parameters on device 1 (codes as ALgetparams); the
 * buffer is not changed. */
GLOSSEL_API int ALsetparams(int device, int *buffer, int length);
/* A parameter's default as the device gives it (rates as codes, gains as
 * attenuation words), or -1 with code 3, 4, 18 (no such parameter) or 9. */
GLOSSEL_API int ALgetdefault(int device, int parameter);

/* ---- ports ---- */

/* An open audio port (opaque to applications). */
typedef struct ALportRecord *ALportHandle;

/* Opens a port on the device: name (its first 19 characters), direction
 * (first character 'r' input, 'w' output) and a configuration, copied whole
 * (null: _ALdefault_config).  Null with code 2, 5, 6, 4 (master not opened),
 * 9, 7 (no free port) or 10, leaving nothing open. */
GLOSSEL_API ALportHandle ALopenport(const char *name, const char *direction, ALconfigHandle config);
/* Closes a port: 0, or -1 with code 1 for a handle that is not open. */
GLOSSEL_API int ALcloseport(ALportHandle port);
/* Sets the level at which a waiting writer wants to go on: count user
 * samples of room.  0, or -1 with code 1. */
GLOSSEL_API int ALsetfillpoint(ALportHandle port, int count);
/* Writes count user samples (interleaved frames of the configuration's
 * width or format) into an output port's ring, waiting for room as long as
 * it takes.  0, or -1 with code 1 (not an open output port), 21 (count not
 * a multiple of 1 or 4 channels), 19 or 17 (no converter for the sample
 * format or channel count), 22 (floatmax 0 or not finite for a floating-
 * point port) or 9 (the wait failed).  A count of 0 or less writes nothing. */
GLOSSEL_API int ALwritesamps(ALportHandle port, void *samples, int count);

/* ---- the device's rate and gain tables ---- */

/* Rows of (device rate code, rate in hertz, flag): 32 rows of flag 0 in
 * descending rate, then 16 of flag 1. */
GLOSSEL_API extern int _ALrate_table[48][3];
/* 48, the number of rows of _ALrate_table. */
GLOSSEL_API extern int _ALrate_table_size;
/* Attenuation word of each gain 0 .. 255: 0x7FFFFF, then (255 - i) x 32767. */
GLOSSEL_API extern int _AL_atten_table[256];

/* ---- sample converters ----
 * Run members convert n frames (n samples for the two stereo layouts)
 * between the user's samples and consecutive ring words from `ring`; wrap
 * members convert one frame whose device words start at `ring` (toend of
 * them before the ring's end, for four-channel device frames) and go on at
 * `ringstart`.  Ring words are 24-bit samples in 32-bit words.  floatmax is
 * used by the floating-point members only. */
typedef void (*ALrunfunc)(void *samples, int *ring, int n, double floatmax);
typedef void (*ALwrapfunc)(void *samples, int *ring, int toend, int *ringstart, double floatmax);

/* Chooses a port's converters, sample size and channel shifts from its
 * direction, configuration (sampfmt, width, channels) and device channel
 * count.  A combination without converters (integer sampfmt with width 32
 * or 64, channels other than 1, 2, 4) leaves those fields unset. */
GLOSSEL_API void _ALassignfuncs(ALportHandle port);

GLOSSEL_API void _ALWriteMonoToStereo_8t(void *samples, int *ring, int n, double floatmax);
GLOSSEL_API void _ALWriteMonoToStereo_8w(void *samples, int *ring, int toend, int *ringstart, double floatmax);
GLOSSEL_API void _ALWriteMonoToStereo_16t(void *samples, int *ring, int n, double floatmax);
GLOSSEL_API void _ALWriteMonoToStereo_16w(void *samples, int *ring, int toend, int *ringstart, double floatmax);
GLOSSEL_API void _ALWriteMonoToStereo_24t(void *samples, int *ring, int n, double floatmax);
GLOSSEL_API void _ALWriteMonoToStereo_24w(void *samples, int *ring, int toend, int *ringstart, double floatmax);
GLOSSEL_API void _ALWriteMonoToStereo_ft(void *samples, int *ring, int n, double floatmax);
GLOSSEL_API void _ALWriteMonoToStereo_fw(void *samples, int *ring, int toend, int *ringstart, double floatmax);
GLOSSEL_API void _ALWriteMonoToStereo_dt(void *samples, int *ring, int n, double floatmax);
GLOSSEL_API void _ALWriteMonoToStereo_dw(void *samples, int *ring, int toend, int *ringstart, double floatmax);

GLOSSEL_API void _ALReadMonoFromStereo_8t(void *samples, int *ring, int n, double floatmax);
GLOSSEL_API void _ALReadMonoFromStereo_8w(void *samples, int *ring, int toend, int *ringstart, double floatmax);
GLOSSEL_API void _ALReadMonoFromStereo_16t(void *samples, int *ring, int n, double floatmax);
GLOSSEL_API void _ALReadMonoFromStereo_16w(void *samples, int *ring, int toend, int *ringstart, double floatmax);
GLOSSEL_API void _ALReadMonoFromStereo_24t(void *samples, int *ring, int n, double floatmax);
GLOSSEL_API void _ALReadMonoFromStereo_24w(void *samples, int *ring, int toend, int *ringstart, double floatmax);
GLOSSEL_API void _ALReadMonoFromStereo_ft(void *samples, int *ring, int n, double floatmax);
GLOSSEL_API void _ALReadMonoFromStereo_fw(void *samples, int *ring, int toend, int *ringstart, double floatmax);
GLOSSEL_API void _ALReadMonoFromStereo_dt(void *samples, int *ring, int n, double floatmax);
GLOSSEL_API void _ALReadMonoFromStereo_dw(void *samples, int *ring, int toend, int *ringstart, double floatmax);

GLOSSEL_API void _ALWriteStereoToStereo_8t(void *samples, int *ring, int n, double floatmax);
GLOSSEL_API void _ALWriteStereoToStereo_16t(void *samples, int *ring, int n, double floatmax);
GLOSSEL_API void _ALWriteStereoToStereo_24t(void *samples, int *ring, int n, double floatmax);
GLOSSEL_API void _ALWriteStereoToStereo_f(void *samples, int *ring, int n, double floatmax);
GLOSSEL_API void _ALWriteStereoToStereo_d(void *samples, int *ring, int n, double floatmax);

GLOSSEL_API void _ALReadStereoFromStereo_8(void *samples, int *ring, int n, double floatmax);
GLOSSEL_API void _ALReadStereoFromStereo_16(void *samples, int *ring, int n, double floatmax);
GLOSSEL_API void _ALReadStereoFromStereo_24(void *samples, int *ring, int n, double floatmax);
GLOSSEL_API void _ALReadStereoFromStereo_f(void *samples, int *ring, int n, double floatmax);
GLOSSEL_API void _ALReadStereoFromStereo_d(void *samples, int *ring, int n, double floatmax);

GLOSSEL_API void _ALWrite4ChanTo2Chan_8t(void *samples, int *ring, int n, double floatmax);
GLOSSEL_API void _ALWrite4ChanTo2Chan_8w(void *samples, int *ring, int toend, int *ringstart, double floatmax);
GLOSSEL_API void _ALWrite4ChanTo2Chan_16t(void *samples, int *ring, int n, double floatmax);
GLOSSEL_API void _ALWrite4ChanTo2Chan_16w(void *samples, int *ring, int toend, int *ringstart, double floatmax);
GLOSSEL_API void _ALWrite4ChanTo2Chan_24t(void *samples, int *ring, int n, double floatmax);
GLOSSEL_API void _ALWrite4ChanTo2Chan_24w(void *samples, int *ring, int toend, int *ringstart, double floatmax);
GLOSSEL_API void _ALWrite4ChanTo2Chan_ft(void *samples, int *ring, int n, double floatmax);
GLOSSEL_API void _ALWrite4ChanTo2Chan_fw(void *samples, int *ring, int toend, int *ringstart, double floatmax);
GLOSSEL_API void _ALWrite4ChanTo2Chan_dt(void *samples, int *ring, int n, double floatmax);
GLOSSEL_API void _ALWrite4ChanTo2Chan_dw(void *samples, int *ring, int toend, int *ringstart, double floatmax);

GLOSSEL_API void _ALWrite4ChanTo4Chan_8t(void *samples, int *ring, int n, double floatmax);
GLOSSEL_API void _ALWrite4ChanTo4Chan_8w(void *samples, int *ring, int toend, int *ringstart, double floatmax);
GLOSSEL_API void _ALWrite4ChanTo4Chan_16t(void *samples, int *ring, int n, double floatmax);
GLOSSEL_API void _ALWrite4ChanTo4Chan_16w(void *samples, int *ring, int toend, int *ringstart, double floatmax);
GLOSSEL_API void _ALWrite4ChanTo4Chan_24t(void *samples, int *ring, int n, double floatmax);
GLOSSEL_API void _ALWrite4ChanTo4Chan_24w(void *samples, int *ring, int toend, int *ringstart, double floatmax);
GLOSSEL_API void _ALWrite4ChanTo4Chan_ft(void *samples, int *ring, int n, double floatmax);
GLOSSEL_API void _ALWrite4ChanTo4Chan_fw(void *samples, int *ring, int toend, int *ringstart, double floatmax);
GLOSSEL_API void _ALWrite4ChanTo4Chan_dt(void *samples, int *ring, int n, double floatmax);
GLOSSEL_API void _ALWrite4ChanTo4Chan_dw(void *samples, int *ring, int toend, int *ringstart, double floatmax);

GLOSSEL_API void _ALRead4ChanFromStereo_8t(void *samples, int *ring, int n, double floatmax);
GLOSSEL_API void _ALRead4ChanFromStereo_8w(void *samples, int *ring, int toend, int *ringstart, double floatmax);
GLOSSEL_API void _ALRead4ChanFromStereo_16t(void *samples, int *ring, int n, double floatmax);
GLOSSEL_API void _ALRead4ChanFromStereo_16w(void *samples, int *ring, int toend, int *ringstart, double floatmax);
GLOSSEL_API void _ALRead4ChanFromStereo_24t(void *samples, int *ring, int n, double floatmax);
GLOSSEL_API void _ALRead4ChanFromStereo_24w(void *samples, int *ring, int toend, int *ringstart, double floatmax);
GLOSSEL_API void _ALRead4ChanFromStereo_ft(void *samples, int *ring, int n, double floatmax);
GLOSSEL_API void _ALRead4ChanFromStereo_fw(void *samples, int *ring, int toend, int *ringstart, double floatmax);
GLOSSEL_API void _ALRead4ChanFromStereo_dt(void *samples, int *ring, int n, double floatmax);
GLOSSEL_API void _ALRead4ChanFromStereo_dw(void *samples, int *ring, int toend, int *ringstart, double floatmax);

GLOSSEL_API void _ALRead4ChanFrom4Chan_8t(void *samples, int *ring, int n, double floatmax);
GLOSSEL_API void _ALRead4ChanFrom4Chan_8w(void *samples, int *ring, int toend, int *ringstart, double floatmax);
GLOSSEL_API void _ALRead4ChanFrom4Chan_16t(void *samples, int *ring, int n, double floatmax);
GLOSSEL_API void _ALRead4ChanFrom4Chan_16w(void *samples, int *ring, int toend, int *ringstart, double floatmax);
GLOSSEL_API void _ALRead4ChanFrom4Chan_24t(void *samples, int *ring, int n, double floatmax);
GLOSSEL_API void _ALRead4ChanFrom4Chan_24w(void *samples, int *ring, int toend, int *ringstart, double floatmax);
GLOSSEL_API void _ALRead4ChanFrom4Chan_ft(void *samples, int *ring, int n, double floatmax);
GLOSSEL_API void _ALRead4ChanFrom4Chan_fw(void *samples, int *ring, int toend, int *ringstart, double floatmax);
GLOSSEL_API void _ALRead4ChanFrom4Chan_dt(void *samples, int *ring, int n, double floatmax);
GLOSSEL_API void _ALRead4ChanFrom4Chan_dw(void *samples, int *ring, int toend, int *ringstart, double floatmax);

#ifdef __cplusplus
}
#endif

#endif
