// Audio configurations: _ALdefault_config, ALnewconfig, ALfreeconfig,
// ALsetchannels, ALsetwidth, ALsetqueuesize.
//
// A freed record must not be read again, so a handle is checked against
// the set of live configurations before its tag is looked at: a handle that
// is not in it is refused like one with a wrong tag.
#include "glossel/audio/error_report.hpp"
#include "glossel/audio/live_handles.hpp"

#include <cstdlib>
#include <mutex>
#include <new>
#include <set>

extern "C" {
ALconfigRecord _ALdefault_config = {AL_CONFIG_TAG, 100000, 2, 1, 2, 0, 1.0, 1, 0};
}

namespace {

constexpr int kMaxQueueSize = 262139;

std::mutex live_mutex;
std::set<const ALconfigRecord *> &live() {
  static auto *s = new std::set<const ALconfigRecord *>;
  return *s;
}

}  // namespace

namespace glossel_audio {

bool config_is_live(const ALconfigRecord *c) {
  std::lock_guard<std::mutex> lock(live_mutex);
  return c && live().count(c) && c->tag == AL_CONFIG_TAG;
}

}  // namespace glossel_audio

using glossel_audio::config_is_live;

extern "C" ALconfigHandle ALnewconfig(void) {
  ALconfigHandle c = static_cast<ALconfigHandle>(std::malloc(sizeof *c));
  if (c) {
    *c = _ALdefault_config;
    c->tag = AL_CONFIG_TAG;
    try {
      std::lock_guard<std::mutex> lock(live_mutex);
      live().insert(c);
      return c;
    } catch (const std::bad_alloc &) {
      std::free(c);
    }
  }
  glossel_audio::fail(AL_ERR_OUT_OF_MEMORY, "ALnewconfig", 0);
  return nullptr;
}

extern "C" int ALfreeconfig(ALconfigHandle config) {
  {
    std::lock_guard<std::mutex> lock(live_mutex);
    if (config && live().count(config) && config->tag == AL_CONFIG_TAG) {
      live().erase(config);
      config->tag = 0;
      std::free(config);
      return 0;
    }
  }
  glossel_audio::fail(AL_ERR_CONFIG, "ALfreeconfig", glossel_audio::handle_word(config));
  return -1;
}

extern "C" int ALsetchannels(ALconfigHandle config, int channels) {
  if (!config_is_live(config)) {
    glossel_audio::fail(AL_ERR_CONFIG, "ALsetchannels", glossel_audio::handle_word(config));
    return -1;
  }
  if (channels != 1 && channels != 2 && channels != 4) {
    glossel_audio::fail(AL_ERR_CHANNELS, "ALsetchannels", channels);
    return -1;
  }
  config->channels = channels;
  return 0;
}

extern "C" int ALsetwidth(ALconfigHandle config, int width) {
  if (!config_is_live(config)) {
    glossel_audio::fail(AL_ERR_CONFIG, "ALsetwidth", glossel_audio::handle_word(config));
    return -1;
  }
  if (width != 1 && width != 2 && width != 4 && width != 32 && width != 64) {
    glossel_audio::fail(AL_ERR_WIDTH, "ALsetwidth", width);
    return -1;
  }
  config->width = width;
  return 0;
}

extern "C" int ALsetqueuesize(ALconfigHandle config, int size) {
  if (!config_is_live(config)) {
    glossel_audio::fail(AL_ERR_CONFIG, "ALsetqueuesize", glossel_audio::handle_word(config));
    return -1;
  }
  if (size < 1 || size > kMaxQueueSize) {
    glossel_audio::fail(AL_ERR_QUEUE_SIZE, "ALsetqueuesize", size);
    return -1;
  }
  config->queuesize = size;
  return 0;
}
