// The audio input hardware: GetAudioHardwareInputRate and
// AudioInputHardwareInUse, over the audio library's device parameters.
// A parameter query that fails reads as all values 0 (no rate, input not
// in use), which is what the callers can act on.
#include "glossel/notes/audio_hardware.h"

#include "glossel/audio/audio.h"

namespace {

constexpr int kDevice = 1;
constexpr int kInputRate = 3;
constexpr int kRateSource = 0;        // 2: the input rate word is not to be trusted
constexpr int kDigitalInputRate = 20;
constexpr int kInputInUseA = 7;
constexpr int kInputInUseB = 12;
constexpr int kUntrustedSource = 2;
constexpr int kRateUnknown = -8;

// Reads the (parameter, value) pairs of list; on failure every value is 0.
void readParams(int *list, int length) {
  if (ALgetparams(kDevice, list, length) != 0) {
    for (int i = 1; i < length; i += 2) list[i] = 0;
  }
}

}  // namespace

int GetAudioHardwareInputRate(void) {
  int list[6] = {kInputRate, 0, kRateSource, 0, kDigitalInputRate, 0};
  readParams(list, 6);
  if (list[3] != kUntrustedSource && list[1] > 0) return list[1];
  if (ALgetdefault(kDevice, kDigitalInputRate) < 0) return kRateUnknown;
  return list[5];
}

int AudioInputHardwareInUse(void) {
  int list[4] = {kInputInUseA, 0, kInputInUseB, 0};
  readParams(list, 4);
  return list[1] != 0 || list[3] != 0 ? 1 : 0;
}
