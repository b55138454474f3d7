// Byte order of stored frames: audio samples of two bytes or more lie
// big-endian in the movie's stream and in host order in the callers'
// buffers (sample_order.cpp).
#ifndef GLOSSEL_MOVIE_TRACKS_SAMPLE_ORDER_HPP
#define GLOSSEL_MOVIE_TRACKS_SAMPLE_ORDER_HPP

#include <cstddef>

namespace glossel_movie {

// True when samples of sampleBytes bytes need their bytes reversed between
// host order and the stream's big-endian order.
bool samples_need_swap(int sampleBytes);

// Reverses the bytes of each sample of sampleBytes bytes in place.
void swap_samples(void *data, size_t bytes, int sampleBytes);

}  // namespace glossel_movie

#endif
