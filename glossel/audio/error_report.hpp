// How the audio library reports a failure (audio_errors.cpp): the code
// goes to the error number, then to the installed handler.
#ifndef GLOSSEL_AUDIO_ERROR_REPORT_HPP
#define GLOSSEL_AUDIO_ERROR_REPORT_HPP

#include "glossel/audio/audio.h"

#include <cstdint>

extern "C" {
// The handler installed at start: prints "_ALerror: code=%0x " and the
// message on stderr, on one line; errno is the same afterwards.
void _ALdefaulthandler(int code, const char *format, ...);
}

namespace glossel_audio {

// Reports code under the entry name with a 32-bit value.
void fail(int code, const char *entry, int value);
// Reports code with a text value (codes 4 and 5).
void fail_text(int code, const char *entry, const char *text);
// A handle or address as the handler's 32-bit value word.
inline int handle_word(const void *p) {
  return static_cast<int>(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p)));
}

}  // namespace glossel_audio

#endif
