// The video and audio hardware probes that the movie-note and sound-note
// classes run at the end of their initClass (hidden).  Defines nothing
// itself: see hardware_probes.cpp.
#ifndef GLOSSEL_NOTES_HARDWARE_PROBES_HPP
#define GLOSSEL_NOTES_HARDWARE_PROBES_HPP

namespace glossel_notes {

// Sets *hasVideoHW to 0, then to 1 when the hardware inventory lists a
// video device (class 12), the video library loads and its service opens.
void probeVideoHardware(int *hasVideoHW);

// Sets *hasAudioHW to 0, then to 1 when the first audio device (class 10)
// of the inventory opens an input port.  A device that does open gets the
// input rate 11025 Hz unless it runs at that rate already or its input is
// in use.  The audio library's error reports are switched off first (and
// stay off), so a missing device prints nothing.
void probeAudioHardware(int *hasAudioHW);

// The shared library that provides vlOpenVideo and vlCloseVideo; tests
// point it at a stand-in module.  null: the default name.
void setVideoLibraryName(const char *name);

}  // namespace glossel_notes

#endif
