// Conversions between the caller's rates and gains and the device's codes
// and attenuation words (rate_tables.cpp).  Internal to the library.
#ifndef GLOSSEL_AUDIO_CONVERSIONS_HPP
#define GLOSSEL_AUDIO_CONVERSIONS_HPP

#include "glossel/audio/audio.h"

extern "C" {
// A device rate code as the caller sees it: hertz, or -1 .. -10 for the
// codes that stand for themselves; 0 for an unknown code.
int _ALcodetorate(int code);
// The flag (0 or 1) of a device rate code's first row; 0 for code 1 and
// unknown codes.
int _ALcodetoflag(int code);
// The gain (0 .. 255) of an attenuation word.
int _ALattentogain(int word);
// The device rate code nearest to a rate in hertz.
int _ALratetocode(int hertz);
// The attenuation word of a gain, limited to 0 .. 255, low 24 bits.
int _ALgaintoatten(int gain);
}

#endif
