// Device parameters through the master node: _ALvrdx0master, ALgetparams,
// _ALgetparamsFD, ALsetparams, ALgetdefault.
#include "glossel/audio/conversions.hpp"
#include "glossel/audio/error_report.hpp"
#include "platform/arena/oserror.hpp"
#include "platform/audio-device/audio_device.hpp"

#include <fcntl.h>

#include <cerrno>
#include <cstdint>

namespace dev = platform_audio_device;

extern "C" {
const char *_ALvrdx0master = dev::kMasterPath;
}

namespace {

constexpr int kMaxPairs = 31;
constexpr unsigned long kSetParams = 4;
constexpr unsigned long kGetParams = 5;
constexpr unsigned long kGetDefault = 17;
constexpr int kFlagRateCode = 12;

// The checks shared by the three calls; the master descriptor, or -1 with
// the failure reported under entry.
int check_and_open(const char *entry, int device, const int *buffer, int length, bool pairs) {
  if (device != 1) {
    glossel_audio::fail(AL_ERR_DEVICE, entry, device);
    return -1;
  }
  if (pairs) {
    if (!buffer) {
      glossel_audio::fail(AL_ERR_BUFFER, entry, glossel_audio::handle_word(buffer));
      return -1;
    }
    if (length < 0) {
      glossel_audio::fail(AL_ERR_NEGATIVE_LENGTH, entry, length);
      return -1;
    }
    if (length % 2 != 0) {
      glossel_audio::fail(AL_ERR_ODD_LENGTH, entry, length);
      return -1;
    }
  }
  int fd = dev::open_node(_ALvrdx0master, O_RDWR);
  if (fd < 0)
    glossel_audio::fail_text(AL_ERR_DEVICE_ACCESS, entry, _ALvrdx0master);
  return fd;
}

// The device code of a caller's rate value for parameter 3 or 4; false
// when nothing is sent.
bool rate_code(int parameter, int value, int *code) {
  static const int kCodes[] = {12, 28, 44, 60, 92, 14};  // values -2 .. -7
  if (value > 0) {
    *code = _ALratetocode(value);
    return true;
  }
  if (value <= -2 && value >= -7) {
    *code = kCodes[-value - 2];
    return true;
  }
  if (value == -1 && parameter == ALparamOutputRate) {
    *code = 1;
    return true;
  }
  return false;
}

}  // namespace

extern "C" int _ALgetparamsFD(int fd, int *buffer, int length) {
  int pairs = length / 2;
  if (pairs > kMaxPairs)
    pairs = kMaxPairs;
  int record[1 + 2 * kMaxPairs] = {};
  record[0] = 1 + 2 * pairs;
  for (int i = 0; i < pairs; ++i) {
    int p = buffer[2 * i];
    record[1 + 2 * i] = p == ALparamInputRateFlag ? ALparamInputRate : p == ALparamOutputRateFlag ? ALparamOutputRate : p;
    record[2 + 2 * i] = buffer[2 * i + 1];
  }
  if (dev::control(fd, kGetParams, reinterpret_cast<intptr_t>(record)) < 0) {
    glossel_audio::fail(AL_ERR_ILLEGAL_STATE, "ALgetparams", 0);
    return -1;
  }
  for (int i = 0; i < pairs; ++i) {
    int p = buffer[2 * i];
    int rp = record[1 + 2 * i], rv = record[2 + 2 * i];
    switch (p) {
      case ALparamInputRate:
      case ALparamOutputRate:
      case ALparamDefaultRate:
        buffer[2 * i] = rp;
        buffer[2 * i + 1] = _ALcodetorate(rv);
        break;
      case ALparamInputRateFlag:
      case ALparamOutputRateFlag:
        buffer[2 * i + 1] = _ALcodetoflag(rv);
        break;
      case ALparamLeftGain:
      case ALparamRightGain:
        buffer[2 * i] = rp;
        buffer[2 * i + 1] = _ALattentogain(rv);
        break;
      default:
        buffer[2 * i] = rp;
        buffer[2 * i + 1] = rv;
    }
  }
  return 0;
}

extern "C" int ALgetparams(int device, int *buffer, int length) {
  int fd = check_and_open("ALgetparams", device, buffer, length, true);
  if (fd < 0)
    return -1;
  if (_ALgetparamsFD(fd, buffer, length) != 0) {
    int code = oserror();
    dev::close_node(fd);
    setoserror(code);
    return -1;
  }
  dev::close_node(fd);
  return 0;
}

extern "C" int ALsetparams(int device, int *buffer, int length) {
  int fd = check_and_open("ALsetparams", device, buffer, length, true);
  if (fd < 0)
    return -1;
  int record[1 + 2 * kMaxPairs] = {};
  int pairs = 0;
  for (int i = 0; i + 1 < length && pairs < kMaxPairs; i += 2) {
    int p = buffer[i], v = buffer[i + 1];
    int out_p = p, out_v = v;
    switch (p) {
      case ALparamInputRate:
      case ALparamOutputRate:
        if (!rate_code(p, v, &out_v))
          continue;
        break;
      case ALparamInputRateFlag:
      case ALparamOutputRateFlag:
        if (v == 0)
          continue;
        out_p = p == ALparamInputRateFlag ? ALparamInputRate : ALparamOutputRate;
        out_v = kFlagRateCode;
        break;
      case ALparamLeftGain:
      case ALparamRightGain:
        out_v = _ALgaintoatten(v) & 0x7FFFFF;
        break;
      default:
        break;
    }
    record[1 + 2 * pairs] = out_p;
    record[2 + 2 * pairs] = out_v;
    ++pairs;
  }
  record[0] = 1 + 2 * pairs;
  if (dev::control(fd, kSetParams, reinterpret_cast<intptr_t>(record)) < 0) {
    dev::close_node(fd);
    glossel_audio::fail(AL_ERR_ILLEGAL_STATE, "ALsetparams", 0);
    return -1;
  }
  dev::close_node(fd);
  return 0;
}

extern "C" int ALgetdefault(int device, int parameter) {
  int fd = check_and_open("ALgetdefault", device, nullptr, 0, false);
  if (fd < 0)
    return -1;
  int result = dev::control(fd, kGetDefault, parameter);
  int err = errno;
  dev::close_node(fd);
  if (result >= 0)
    return result;
  if (err == ENOENT)
    glossel_audio::fail(AL_ERR_PARAMETER, "ALgetdefault", parameter);
  else
    glossel_audio::fail(AL_ERR_ILLEGAL_STATE, "ALgetdefault", 0);
  return -1;
}
