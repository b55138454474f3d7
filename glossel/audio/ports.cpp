// Audio ports on the device ring: ALopenport, ALcloseport, ALsetfillpoint,
// ALwritesamps.
//
// A closed port's record is freed, so a handle is first looked up in the
// set of open ports; one that is not there is refused like a wrong tag.
#include "glossel/audio/error_report.hpp"
#include "glossel/audio/live_handles.hpp"
#include "glossel/audio/port_record.hpp"
#include "platform/audio-device/audio_device.hpp"

#include <fcntl.h>
#include <poll.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <set>

namespace dev = platform_audio_device;

namespace {

constexpr int kPortTries = 100;
constexpr int kMaxRun = 100;
constexpr unsigned long kPortNumber = 2;
constexpr unsigned long kChannels = 10;
constexpr unsigned long kName = 8;
constexpr unsigned long kRing = 3;
constexpr unsigned long kRingAlternative = 18;

std::mutex open_mutex;
std::set<const ALportRecord *> &open_ports() {
  static auto *s = new std::set<const ALportRecord *>;
  return *s;
}

struct NameRecord {
  char name[20];
  int32_t word;
};

struct RingRecord {
  int32_t words;
  unsigned char direction;
  unsigned char pad[3];
};

int load(const int *word) { return __atomic_load_n(word, __ATOMIC_ACQUIRE); }
void store(int *word, int value) { __atomic_store_n(word, value, __ATOMIC_RELEASE); }

int room(const ALportRecord *p, int w) {
  int r = load(&p->mapbase[0]) - w - 1;
  return r < 0 ? r + p->ringsize : r;
}

// Waits until the device makes the port descriptor writable.  false (code
// 9 reported) when the wait itself fails; an interrupted wait only leads
// to a further check of the room.
bool wait_for_room(const ALportRecord *p) {
  pollfd pfd{p->fd, POLLOUT, 0};
  if (poll(&pfd, 1, -1) >= 0 || errno == EINTR)
    return true;
  glossel_audio::fail(AL_ERR_ILLEGAL_STATE, "ALwritesamps", glossel_audio::handle_word(p));
  return false;
}

// Releases what an open acquired and reports code.
ALportHandle give_up(ALportRecord *p, int master, int code, int value) {
  if (master >= 0)
    dev::close_node(master);
  if (p) {
    if (p->mapbase)
      dev::unmap_node(p->mapbase, static_cast<size_t>(p->maplength));
    if (p->fd >= 0)
      dev::close_node(p->fd);
    std::free(p);
  }
  glossel_audio::fail(code, "ALopenport", value);
  return nullptr;
}

}  // namespace

namespace glossel_audio {

bool port_is_open(const ALportRecord *port) {
  std::lock_guard<std::mutex> lock(open_mutex);
  return port && open_ports().count(port) && port->tag == AL_PORT_TAG;
}

}  // namespace glossel_audio

using glossel_audio::port_is_open;

extern "C" ALportHandle ALopenport(const char *name, const char *direction, ALconfigHandle config) {
  const ALconfigRecord *c = config ? config : &_ALdefault_config;
  if (config && !glossel_audio::config_is_live(config))
    return give_up(nullptr, -1, AL_ERR_CONFIG, glossel_audio::handle_word(config));
  int dir;
  if (direction && direction[0] == 'r') {
    dir = 0;
  } else if (direction && direction[0] == 'w') {
    dir = 1;
  } else {
    glossel_audio::fail_text(AL_ERR_DIRECTION, "ALopenport", direction ? direction : "");
    return nullptr;
  }

  ALportRecord *p = static_cast<ALportRecord *>(std::calloc(1, sizeof *p));
  if (!p)
    return give_up(nullptr, -1, AL_ERR_OUT_OF_MEMORY, 0);
  p->tag = AL_PORT_TAG;
  p->fd = -1;
  p->direction = dir;
  if (name)
    std::strncpy(p->name, name, sizeof p->name - 1);
  p->config = *c;

  int master = dev::open_node(_ALvrdx0master, O_RDWR);
  if (master < 0) {
    std::free(p);
    glossel_audio::fail_text(AL_ERR_DEVICE_ACCESS, "ALopenport", _ALvrdx0master);
    return nullptr;
  }
  for (int tries = 0; tries < kPortTries && p->fd < 0; ++tries) {
    int number = 0;
    if (dev::control(master, kPortNumber, reinterpret_cast<intptr_t>(&number)) < 0)
      return give_up(p, master, AL_ERR_ILLEGAL_STATE, 0);
    char path[64];
    std::snprintf(path, sizeof path, "/dev/vrdx/vrdx0r%d", number);
    p->fd = dev::open_node(path, O_RDWR);
  }
  dev::close_node(master);
  master = -1;
  if (p->fd < 0)
    return give_up(p, -1, AL_ERR_NO_PORTS, 0);

  const int channels = p->config.channels;
  if (dev::control(p->fd, kChannels, channels) == 0) {
    p->devchannels = channels;
  } else {
    p->devchannels = 2;
    dev::control(p->fd, kChannels, 2);
  }

  // ceil(queuesize x devchannels / channels), one spare word in the
  // ordinary set-up; a channel count below 1 (a changed default record)
  // counts as 1, and sizes beyond what a mapping can hold are refused.
  const int64_t per = channels > 0 ? channels : 1;
  const int64_t q = p->config.queuesize;
  int64_t ring = (q * p->devchannels + per - 1) / per + (p->config.ringmode >= 0 ? 1 : 0);
  if (ring < 2 || (ring + 4) * 4 > INT32_MAX)
    return give_up(p, -1, AL_ERR_QUEUE_SIZE, p->config.queuesize);
  p->ringsize = static_cast<int>(ring);
  p->maplength = static_cast<int>((ring + 4) * 4);
  void *area = dev::map_node(p->fd, static_cast<size_t>(p->maplength));
  if (!area) {
    int err = errno;
    p->maplength = 0;
    if (err == ENOMEM)
      return give_up(p, -1, AL_ERR_OUT_OF_MEMORY, 0);
    if (err == EBUSY)
      return give_up(p, -1, AL_ERR_NO_PORTS, 0);
    if (err == EFBIG)
      return give_up(p, -1, AL_ERR_QUEUE_SIZE, p->config.queuesize);
    return give_up(p, -1, AL_ERR_ILLEGAL_STATE, 0);
  }
  p->mapbase = static_cast<int *>(area);
  p->ringstart = p->mapbase + 4;

  NameRecord name_record{};
  std::memcpy(name_record.name, p->name, sizeof name_record.name);
  name_record.word = 2;
  dev::control(p->fd, kName, reinterpret_cast<intptr_t>(&name_record));

  RingRecord ring_record{};
  ring_record.words = p->ringsize + 4;
  ring_record.direction = static_cast<unsigned char>(dir);
  if (dev::control(p->fd, p->config.ringmode < 0 ? kRingAlternative : kRing,
                   reinterpret_cast<intptr_t>(&ring_record)) < 0) {
    int err = errno;
    return give_up(p, -1, err == ENOMEM ? AL_ERR_OUT_OF_MEMORY : err == EBUSY ? AL_ERR_NO_PORTS : AL_ERR_ILLEGAL_STATE,
                   0);
  }

  _ALassignfuncs(p);
  try {
    std::lock_guard<std::mutex> lock(open_mutex);
    open_ports().insert(p);
  } catch (const std::bad_alloc &) {
    return give_up(p, -1, AL_ERR_OUT_OF_MEMORY, 0);
  }
  return p;
}

extern "C" int ALcloseport(ALportHandle port) {
  {
    std::lock_guard<std::mutex> lock(open_mutex);
    if (port && open_ports().count(port) && port->tag == AL_PORT_TAG) {
      open_ports().erase(port);
      dev::unmap_node(port->mapbase, static_cast<size_t>(port->maplength));
      dev::close_node(port->fd);
      port->fd = -1;
      port->mapbase = port->ringstart = nullptr;
      port->maplength = port->ringsize = 0;
      port->tag = AL_CLOSED_PORT_TAG;
      std::free(port);
      return 0;
    }
  }
  glossel_audio::fail(AL_ERR_PORT, "ALcloseport", glossel_audio::handle_word(port));
  return -1;
}

extern "C" int ALsetfillpoint(ALportHandle port, int count) {
  if (!port_is_open(port)) {
    glossel_audio::fail(AL_ERR_PORT, "ALsetfillpoint", glossel_audio::handle_word(port));
    return -1;
  }
  int64_t words = count;
  if (port->config.channels == 1)
    words *= 2;
  else if (port->config.channels == 4 && port->devchannels == 2)
    words /= 2;
  store(&port->mapbase[3], static_cast<int>(port->ringsize - words));
  return 0;
}

extern "C" int ALwritesamps(ALportHandle port, void *samples, int count) {
  if (!port_is_open(port) || port->direction != 1) {
    glossel_audio::fail(AL_ERR_PORT, "ALwritesamps", glossel_audio::handle_word(port));
    return -1;
  }
  ALportRecord *p = port;
  const ALconfigRecord &c = p->config;
  if (!p->runfunc) {
    if (c.channels != 1 && c.channels != 2 && c.channels != 4)
      glossel_audio::fail(AL_ERR_CHANNELS, "ALwritesamps", c.channels);
    else
      glossel_audio::fail(AL_ERR_SAMPLE_FORMAT, "ALwritesamps", c.sampfmt);
    return -1;
  }
  if ((c.sampfmt == 32 || c.sampfmt == 64) && (c.floatmax == 0.0 || !std::isfinite(c.floatmax))) {
    glossel_audio::fail(AL_ERR_FLOATMAX, "ALwritesamps", 0);
    return -1;
  }
  const double floatmax = c.floatmax;
  const int ring = p->ringsize;
  unsigned char *user = static_cast<unsigned char *>(samples);
  int w = load(&p->mapbase[1]);

  if (c.channels == 2) {
    int remaining = count;
    while (remaining > 0) {
      int r = room(p, w);
      while (r == 0) {
        store(&p->mapbase[3], ring - (remaining < ring / 2 ? remaining : ring / 2));
        if (!wait_for_room(p))
          return -1;
        r = room(p, w);
      }
      int n = remaining;
      if (n > r) n = r;
      if (n > ring - w) n = ring - w;
      if (n > kMaxRun) n = kMaxRun;
      p->runfunc(user, p->ringstart + w, n, floatmax);
      user += static_cast<size_t>(n) * p->samplebytes;
      remaining -= n;
      w += n;
      if (w >= ring)
        w = 0;
      store(&p->mapbase[1], w);
    }
    return 0;
  }

  if (count & (c.channels - 1)) {
    glossel_audio::fail(AL_ERR_TRANSFER_SIZE, "ALwritesamps", count);
    return -1;
  }
  int frames = count / c.channels;
  const int dc = p->devchannels;
  const size_t frame_bytes = static_cast<size_t>(c.channels) * p->samplebytes;
  while (frames > 0) {
    int rf = room(p, w) >> p->devchanshift;
    while (rf == 0) {
      int want = frames * c.channels;
      store(&p->mapbase[3], ring - (want < ring / 2 ? want : ring / 2));
      if (!wait_for_room(p))
        return -1;
      rf = room(p, w) >> p->devchanshift;
    }
    int n = frames;
    if (n > rf) n = rf;
    if (n > (ring - w) / dc) n = (ring - w) / dc;
    if (n == 0) {
      // A device frame straddles the end of the ring.
      p->wrapfunc(user, p->ringstart + w, ring - w, p->ringstart, floatmax);
      w += dc;
      if (w >= ring)
        w -= ring;
      user += frame_bytes;
      --frames;
    } else {
      if (n > kMaxRun) n = kMaxRun;
      p->runfunc(user, p->ringstart + w, n, floatmax);
      user += static_cast<size_t>(n) * frame_bytes;
      frames -= n;
      w += n * dc;
      if (w >= ring)
        w -= ring;
    }
    store(&p->mapbase[1], w);
  }
  return 0;
}
