/* The audio input hardware as the annotation classes see it: its input
 * rate and whether input is in use.  Defines (in audio_hardware.cpp)
 * GetAudioHardwareInputRate and AudioInputHardwareInUse; both are C++
 * functions. */
#ifndef GLOSSEL_NOTES_AUDIO_HARDWARE_H
#define GLOSSEL_NOTES_AUDIO_HARDWARE_H

#include "glossel/glossel_api.h"

/* The audio input rate of device 1 in Hz, or -8 when it cannot be told. */
GLOSSEL_API int GetAudioHardwareInputRate(void);
/* 1 when audio input is in use (device parameter 7 or 12 non-zero), else 0. */
GLOSSEL_API int AudioInputHardwareInUse(void);

#endif
