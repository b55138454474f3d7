// The typed parameter accessors: mvGetFileFormat, mvGetLoopMode,
// mvGetLoopLimit, mvGetTitle, mvGetComment, mvGetOptimized,
// mvGetTrackLength, mvGetTrackMedium, mvGetTrackSMPTEStart, mvGetImageWidth,
// mvGetImageHeight, mvGetImageRate, mvGetImageCompression,
// mvGetImageInterlacing, mvGetImagePacking, mvGetImageOrientation,
// mvGetAudioFormat, mvGetAudioWidth, mvGetAudioRate, mvGetAudioChannels,
// mvGetAudioCompression, mvGetDefaultVol, mvSetLoopMode, mvSetLoopLimit,
// mvSetTitle, mvSetComment, mvSetTrackSMPTEStart, mvSetImageRate,
// mvSetDefaultVol.
// A getter reads the object's own list (an id naming nothing gives a null
// list, which answers 0, NULL or 0.0); a setter hands a one-element list to
// mvSetParams and destroys it on every path.
#include "glossel/movie/movies/object_maps.hpp"

using glossel_movie::fail;

namespace {

template <typename Set, typename T>
int set_one(mvID id, const char *name, Set set, T value) {
  dmParamList *list = nullptr;
  if (dmParamsCreate(&list) != DM_SUCCESS)
    return fail(MV_ERR_NO_MEMORY);
  int rc = -1;
  if (set(list, name, value) != DM_SUCCESS)
    fail(MV_ERR_NO_MEMORY);
  else
    rc = mvSetParams(id, list, nullptr) < 0 ? -1 : 0;
  dmParamsDestroy(list);
  return rc;
}

}  // namespace

extern "C" {

int mvGetFileFormat(mvID id) { return dmParamsGetEnum(mvGetParams(id), MV_FILE_FORMAT); }
int mvGetLoopMode(mvID id) { return dmParamsGetEnum(mvGetParams(id), MV_LOOP_MODE); }
int mvGetLoopLimit(mvID id) { return dmParamsGetInt(mvGetParams(id), MV_LOOP_LIMIT); }
const char *mvGetTitle(mvID id) { return dmParamsGetString(mvGetParams(id), MV_TITLE); }
const char *mvGetComment(mvID id) { return dmParamsGetString(mvGetParams(id), MV_COMMENT); }
int mvGetOptimized(mvID id) { return dmParamsGetInt(mvGetParams(id), MV_OPTIMIZED); }
int mvGetTrackLength(mvID id) { return dmParamsGetInt(mvGetParams(id), MV_TRACK_LENGTH); }
int mvGetTrackMedium(mvID id) { return dmParamsGetEnum(mvGetParams(id), DM_MEDIUM); }
const char *mvGetTrackSMPTEStart(mvID id) { return dmParamsGetString(mvGetParams(id), MV_SMPTE_START); }
int mvGetImageWidth(mvID id) { return dmParamsGetInt(mvGetParams(id), DM_IMAGE_WIDTH); }
int mvGetImageHeight(mvID id) { return dmParamsGetInt(mvGetParams(id), DM_IMAGE_HEIGHT); }
double mvGetImageRate(mvID id) { return dmParamsGetFloat(mvGetParams(id), DM_IMAGE_RATE); }
const char *mvGetImageCompression(mvID id) { return dmParamsGetString(mvGetParams(id), DM_IMAGE_COMPRESSION); }
int mvGetImageInterlacing(mvID id) { return dmParamsGetEnum(mvGetParams(id), DM_IMAGE_INTERLACING); }
int mvGetImagePacking(mvID id) { return dmParamsGetEnum(mvGetParams(id), DM_IMAGE_PACKING); }
int mvGetImageOrientation(mvID id) { return dmParamsGetEnum(mvGetParams(id), DM_IMAGE_ORIENTATION); }
int mvGetAudioFormat(mvID id) { return dmParamsGetEnum(mvGetParams(id), DM_AUDIO_FORMAT); }
int mvGetAudioWidth(mvID id) { return dmParamsGetInt(mvGetParams(id), DM_AUDIO_WIDTH); }
double mvGetAudioRate(mvID id) { return dmParamsGetFloat(mvGetParams(id), DM_AUDIO_RATE); }
int mvGetAudioChannels(mvID id) { return dmParamsGetInt(mvGetParams(id), DM_AUDIO_CHANNELS); }
const char *mvGetAudioCompression(mvID id) { return dmParamsGetString(mvGetParams(id), DM_AUDIO_COMPRESSION); }
double mvGetDefaultVol(mvID id) { return dmParamsGetFloat(mvGetParams(id), MV_DEFAULT_VOL); }

int mvSetLoopMode(mvID id, int value) { return set_one(id, MV_LOOP_MODE, dmParamsSetEnum, value); }
int mvSetLoopLimit(mvID id, int value) { return set_one(id, MV_LOOP_LIMIT, dmParamsSetInt, value); }
int mvSetTitle(mvID id, const char *value) { return set_one(id, MV_TITLE, dmParamsSetString, value); }
int mvSetComment(mvID id, const char *value) { return set_one(id, MV_COMMENT, dmParamsSetString, value); }
int mvSetTrackSMPTEStart(mvID id, const char *value) { return set_one(id, MV_SMPTE_START, dmParamsSetString, value); }
int mvSetImageRate(mvID id, double value) { return set_one(id, DM_IMAGE_RATE, dmParamsSetFloat, value); }
int mvSetDefaultVol(mvID id, double value) { return set_one(id, MV_DEFAULT_VOL, dmParamsSetFloat, value); }

}  // extern "C"
