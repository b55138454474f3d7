// The process-wide sets of live configurations (configs.cpp) and open
// ports (ports.cpp): a handle is looked at only when it is in its set, so
// a freed or foreign handle is refused instead of read.
#ifndef GLOSSEL_AUDIO_LIVE_HANDLES_HPP
#define GLOSSEL_AUDIO_LIVE_HANDLES_HPP

#include "glossel/audio/audio.h"

namespace glossel_audio {

// A configuration made by ALnewconfig and not yet freed.
bool config_is_live(const ALconfigRecord *config);
// A port opened by ALopenport and not yet closed.
bool port_is_open(const ALportRecord *port);

}  // namespace glossel_audio

#endif
