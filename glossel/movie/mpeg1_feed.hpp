// The feeding loop of the MPEG-1 tracks and the stream facts their
// creation reads, over the MPEG-1 decoder operations of the codec layer.
#ifndef GLOSSEL_MOVIE_MPEG1_FEED_HPP
#define GLOSSEL_MOVIE_MPEG1_FEED_HPP

#include "glossel/movie/movie_codec.h"
#include "glossel/movie/movie_objects.h"
#include "glossel/movie/movie_storage.h"

#include <functional>

namespace glossel_movie {

// One decompression call of the loop: done, end and last out; 0 or -1.
using Mpeg1Step = std::function<int(int *done, int *end, int *last)>;

// Feeds the decoder what it asks for from the stream (clamped to its
// length) and runs step until done or end; end and last receive the last
// call's values.  0, or -1 when a decoder operation or a stream read fails.
int mpeg1_feed(mvCodec *codec, mvStream *stream, int fileLength, bool audio, const Mpeg1Step &step, int *end,
               int *last);

// Decodes the picture the image track's decoder is positioned at into
// destination (null: none wanted).
int mpeg1_decode_picture(mvImageTrack *track, void *destination, int *end, int *last);

// Reads the stream's header into the codec's decoder and measures the
// stream: the header read is clamped to the stream's length.
void mpeg1_read_header(mvCodec *codec, mvStream *stream, bool audio, int *fileLength);

// The channels of the audio stream, as the decoder read them from the
// header (0 when it read none).
int mpeg1_audio_channels(mvCodec *codec);

}  // namespace glossel_movie

#endif
