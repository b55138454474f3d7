/* The movie library's file formats, exported for the library's own parts:
 * the MOVI readers of versions 1 and 2 (__mvReadQel1, __mvReadQel2 through
 * __mvReadQelOld), version 3 reading and writing (__mvReadQel3,
 * __mvWriteQel3) and QuickTime reading and writing (__mvReadQT,
 * __mvWriteQT).  The open path calls a reader by the sniffed kind, the
 * write path a writer by FILE_FORMAT.
 *
 * A reader builds the whole movie on the stream, positioned at its start:
 * 0 and the new, clean movie in *movie, or -1 with mvErrno and no movie
 * left.  Every count and length read is checked against the file first:
 * a file that does not hold what it claims gives MV_ERR_BAD_FILE.  A
 * writer stores the movie's header and directories (its frames are in
 * the file already): 0, or -1 with mvErrno.  Each call keeps its own
 * state, so two threads may read or write different movies at once. */
#ifndef GLOSSEL_MOVIE_MOVIE_FORMATS_H
#define GLOSSEL_MOVIE_MOVIE_FORMATS_H

#include "glossel/glossel_api.h"
#include "glossel/movie/movie_objects.h"

#ifdef __cplusplus
extern "C" {
#endif

/* MOVI version 1 and version 2 files (a 592-byte header and one 20-byte
 * directory entry a frame); version1 non-zero reads version 1's audio
 * counts (bytes x channels). */
GLOSSEL_API int __mvReadQel1(mvStream *stream, mvMovie **movie);
GLOSSEL_API int __mvReadQel2(mvStream *stream, mvMovie **movie);
GLOSSEL_API int __mvReadQelOld(mvStream *stream, int version1, mvMovie **movie);

/* MOVI version 3: named text parameters of the movie, its tracks and
 * their frames, then the directories.  The writer writes every track,
 * audio tracks first, and moves frames out of the way of the directory
 * block. */
GLOSSEL_API int __mvReadQel3(mvStream *stream, mvMovie **movie);
GLOSSEL_API int __mvWriteQel3(mvID movie, mvStream *stream, mvFileSpace *space);

/* QuickTime: one video track (and at most one sound track) whose media
 * lie in the same file.  Refusals give MV_ERR_UNSUPPORTED with a text
 * naming what was met in __mvErrorDetail.  The writer makes everything
 * up to the end of the frames one "mdat" atom and writes the "moov" atom
 * after it. */
GLOSSEL_API int __mvReadQT(mvStream *stream, mvMovie **movie);
GLOSSEL_API int __mvWriteQT(mvID movie, mvStream *stream, mvFileSpace *space);

#ifdef __cplusplus
}
#endif

#endif
