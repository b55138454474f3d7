// The video and audio hardware probes run when the movie-note and
// sound-note classes register: probeVideoHardware, probeAudioHardware.
#include "glossel/notes/hardware_probes.hpp"

#include <dlfcn.h>

#include <string>

#include "glossel/audio/audio.h"
#include "glossel/notes/audio_hardware.h"
#include "platform/arena/arena.hpp"

namespace glossel_notes {

namespace {

constexpr char kDefaultVideoLibrary[] = "libvl.so";
std::string g_videoLibrary = kDefaultVideoLibrary;

constexpr int kLazyBinding = 1;
constexpr int kProbeRate = 11025;

// Walks the inventory from its start to the first entry of that class.
bool inventoryHas(int deviceClass) {
  setinvent();
  while (inventory_entry_t *entry = getinvent()) {
    if (entry->inv_class == deviceClass) return true;
  }
  return false;
}

}  // namespace

void setVideoLibraryName(const char *name) {
  g_videoLibrary = name != nullptr ? name : kDefaultVideoLibrary;
}

void probeVideoHardware(int *hasVideoHW) {
  *hasVideoHW = 0;
  if (!inventoryHas(INV_CLASS_VIDEO)) return;
  void *library = qeldladd(g_videoLibrary.c_str(), kLazyBinding);
  if (library == nullptr) return;
  // The library stays in the process, as the note kinds that use video
  // call into it later.
  using OpenVideo = void *(*)(const char *);
  using CloseVideo = int (*)(void *);
  auto openVideo = reinterpret_cast<OpenVideo>(dlsym(library, "vlOpenVideo"));
  auto closeVideo = reinterpret_cast<CloseVideo>(dlsym(library, "vlCloseVideo"));
  if (openVideo == nullptr || closeVideo == nullptr) return;
  void *server = openVideo(nullptr);
  if (server == nullptr) return;
  closeVideo(server);
  *hasVideoHW = 1;
}

void probeAudioHardware(int *hasAudioHW) {
  *hasAudioHW = 0;
  if (!inventoryHas(INV_CLASS_AUDIO)) return;
  ALconfigHandle config = ALnewconfig();
  if (config == nullptr) return;
  ALseterrorhandler(nullptr);
  ALsetchannels(config, 2);
  ALsetwidth(config, 2);
  ALsetqueuesize(config, 4000);
  ALportHandle port = ALopenport("check_port", "r", config);
  if (port != nullptr) {
    *hasAudioHW = 1;
    ALcloseport(port);
    if (GetAudioHardwareInputRate() != kProbeRate && AudioInputHardwareInUse() == 0) {
      int list[2] = {ALparamInputRate, kProbeRate};
      ALsetparams(1, list, 2);
    }
  }
  ALfreeconfig(config);
}

}  // namespace glossel_notes
