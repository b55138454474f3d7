// Errors of the audio library: _ALerror, _ALerrortab, _ALdefaulthandler,
// ALseterrorhandler.
#include "glossel/audio/error_report.hpp"
#include "platform/arena/oserror.hpp"

#include <cerrno>
#include <cstdarg>
#include <cstdio>

extern "C" {

const char *_ALerrortab[24] = {
    "%s is not implemented on this system\n",
    "%s: invalid port handle: %d\n",
    "%s: invalid config handle: %d\n",
    "%s: invalid device parameter: %d\n",
    "%s: unable to access audio device %s\n",
    "%s: invalid direction string '%s'\n",
    "%s: operation ran out of memory\n",
    "%s: all audio ports are in use\n",
    "%s: invalid sample width: %d\n",
    "%s: audio system is in an illegal state\n",
    "%s: invalid queue size: %d\n",
    "%s: invalid fillpoint: %d\n",
    nullptr,
    nullptr,
    "%s: invalid param/value buffer address: %d\n",
    "%s: cannot have negative bufferlength %d\n",
    "%s: cannot have odd bufferlength %d\n",
    "%s: invalid number of channels: %d\n",
    "%s: invalid audio device parameter: %d\n",
    "%s: invalid sample format: %d\n",
    nullptr,
    "%s: transfer size (%d) must be a multiple of # channels\n",
    "%s: floatmax must be nonzero\n",
    "%s: invalid port style: %d\n",
};

void _ALdefaulthandler(int code, const char *format, ...) {
  int saved = errno;
  std::fprintf(stderr, "%s: code=%0x ", "_ALerror", static_cast<unsigned>(code));
  if (format) {
    va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
  }
  errno = saved;
}

ALerrorHandlerFunc _ALerror = _ALdefaulthandler;

ALerrorHandlerFunc ALseterrorhandler(ALerrorHandlerFunc handler) {
  ALerrorHandlerFunc previous = _ALerror;
  _ALerror = handler;
  return previous;
}

}  // extern "C"

namespace glossel_audio {
namespace {

const char *format_of(int code) {
  return code >= 0 && code < 24 ? _ALerrortab[code] : nullptr;
}

}  // namespace

void fail(int code, const char *entry, int value) {
  setoserror(code);
  if (ALerrorHandlerFunc h = _ALerror)
    h(code, format_of(code), entry, value);
  setoserror(code);
}

void fail_text(int code, const char *entry, const char *text) {
  setoserror(code);
  if (ALerrorHandlerFunc h = _ALerror)
    h(code, format_of(code), entry, text);
  setoserror(code);
}

}  // namespace glossel_audio
