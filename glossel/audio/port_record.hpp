// The port record behind an ALportHandle.  Internal to the library.
#ifndef GLOSSEL_AUDIO_PORT_RECORD_HPP
#define GLOSSEL_AUDIO_PORT_RECORD_HPP

#include "glossel/audio/audio.h"

#define AL_PORT_TAG 48001
#define AL_CLOSED_PORT_TAG 48018

struct ALportRecord {
  int tag;            // AL_PORT_TAG while open, AL_CLOSED_PORT_TAG once closed
  int maplength;      // bytes of the shared area
  int ringsize;       // ring words
  int *mapbase;       // the shared area (device index word first)
  int *ringstart;     // the first ring word
  int fd;             // the port node; -1 once closed
  int direction;      // 0 input, 1 output
  ALconfigRecord config;
  int devchannels;    // 2 or 4
  char name[20];      // at most 19 characters and the NUL
  ALrunfunc runfunc;  // set by _ALassignfuncs
  ALwrapfunc wrapfunc;
  int samplebytes;    // 1, 2, 4 or 8
  int userchanshift;  // log2 of config.channels
  int devchanshift;   // log2 of devchannels
};

#endif
