// Fuzz target: the bytes as an MPEG-1 movie in memory (a system stream or
// a bare elementary stream), its 64 x 48 picture track and mono sound
// track counted, read forwards and backwards and read as playback reads.
#include "glossel/movie/movie_objects.h"

#include <cstdint>
#include <vector>

namespace {

mvID add_image(mvID movie) {
  dmParamList *p = nullptr;
  dmParamsCreate(&p);
  dmSetImageDefaults(p, 64, 48, DM_PACKING_RGBX);
  dmParamsSetString(p, DM_IMAGE_COMPRESSION, "MPEG1Video");
  dmParamsSetFloat(p, DM_IMAGE_RATE, 25.0);
  dmParamsSetEnum(p, DM_IMAGE_INTERLACING, 0);
  dmParamsSetEnum(p, DM_IMAGE_ORIENTATION, DM_BOTTOM_TO_TOP);
  mvID t = -1;
  if (mvAddTrack(movie, DM_IMAGE, p, nullptr, &t) < 0)
    t = -1;
  dmParamsDestroy(p);
  return t;
}

mvID add_audio(mvID movie) {
  dmParamList *p = nullptr;
  dmParamsCreate(&p);
  dmSetAudioDefaults(p, 16, 22050, 1);
  dmParamsSetString(p, DM_AUDIO_COMPRESSION, "MPEG1Audio");
  mvID t = -1;
  if (mvAddTrack(movie, DM_AUDIO, p, nullptr, &t) < 0)
    t = -1;
  dmParamsDestroy(p);
  return t;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size > (1u << 18))
    return 0;
  std::vector<unsigned char> bytes(data, data + size);
  bytes.push_back(0);  // a memory stream needs an address even when empty
  dmParamList *p = nullptr;
  dmParamsCreate(&p);
  mvSetMovieDefaults(p, MV_FORMAT_MPEG1);
  mvID movie = -1;
  if (mvCreateMem(bytes.data(), static_cast<int>(size), p, nullptr, &movie) < 0) {
    dmParamsDestroy(p);
    return 0;
  }
  dmParamsDestroy(p);
  const mvID image = add_image(movie);
  const mvID audio = add_audio(movie);
  if (image >= 0) {
    std::vector<unsigned char> frame(64 * 48 * 4);
    mvGetTrackTotalLength(image);
    for (int f : {2, 0, 1, 5})
      mvReadFrames(image, f, 1, static_cast<int>(frame.size()), frame.data());
    int eos = 0;
    __mvT_ReadRGBXImagePlay(image, 3, 0, 0, static_cast<int>(frame.size()), frame.data(), &eos);
    __mvT_ReadRGBXImagePlay(image, 4, 0, 1, static_cast<int>(frame.size()), frame.data(), &eos);
  }
  if (audio >= 0) {
    std::vector<int16_t> samples(3000);
    mvGetTrackTotalLength(audio);
    mvReadFrames(audio, 1000, 2000, 6000, samples.data());
    mvReadFrames(audio, 0, 3000, 6000, samples.data());
    int eos = 0;
    __mvT_Read2scompAudioPlay(audio, 500, 1000, 6000, samples.data(), &eos);
  }
  mvClose(movie);
  return 0;
}
