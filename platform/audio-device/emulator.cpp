// The emulated audio device: its nodes, parameters and requests.
#include "platform/audio-device/audio_device.hpp"
#include "platform/audio-device/emulator.hpp"
#include "platform/audio-device/sinks.hpp"

#include <fcntl.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace platform_audio_device {

const char kMasterPath[] = "/dev/vrdx/vrdx0master";

namespace {

constexpr int kMaxPairs = 31;

struct Node {
  bool master = true;
  int port = -1;
};

// One port node while it is open.
struct Port {
  bool open = false;
  int fd = -1;          // the library's descriptor: the pipe's write end
  int pipe_read = -1;   // the device's ends of the pipe
  int pipe_write = -1;
  int memfd = -1;
  int *area = nullptr;  // the device's own mapping of the shared area
  size_t area_bytes = 0;
  PortRecords records;
  std::shared_ptr<Sink> sink;  // output ports, from the ring set-up on
  int rate = 48000;             // frames per second, fixed at the set-up
  double due = 0;               // frames the paced consumer owes
};

struct Device {
  std::mutex m;
  std::map<int, Node> nodes;  // by descriptor
  int params[kParameters] = {};
  int next_port = 0;
  std::vector<Request> seen;
  std::map<unsigned long, int> failures;  // request -> errno
  Port ports[kPorts];
  bool refuse_four = false;
  int map_failure = 0;
  Consumer mode = Consumer::kPaced;
  bool sink_override = false;
  std::string sink_spec;
  std::condition_variable wake;  // the consumer thread sleeps on it
  bool thread_started = false;
};

// The device's rate codes and their rates in hertz.
constexpr int kRates[][2] = {
    {0, 48000},  {4, 44100},  {2, 32000},   {6, 29400},  {16, 24000},  {20, 22050},  {32, 16000},
    {18, 16000}, {36, 14700}, {22, 14700},  {48, 12000}, {52, 11025},  {34, 10667},  {38, 9800},
    {64, 9600},  {68, 8820},  {80, 8000},   {50, 8000},  {84, 7350},   {54, 7350},   {96, 6857},
    {66, 6400},  {100, 6300}, {112, 6000},  {70, 5880},  {116, 5512},  {82, 5333},   {86, 4900},
    {98, 4571},  {102, 4200}, {114, 4000},  {118, 3675}, {12, 48000},  {28, 24000},  {44, 16000},
    {60, 12000}, {76, 9600},  {92, 8000},   {108, 6857}, {124, 6000},  {14, 32000},  {30, 16000},
    {46, 10667}, {62, 8000},  {78, 6300},   {94, 5333},  {110, 4571},  {126, 4000}};

int rate_of(int code) {
  for (const auto &r : kRates)
    if (r[0] == code)
      return r[1];
  return 48000;
}

int fail(int err) {
  errno = err;
  return -1;
}

constexpr size_t kPipeBytes = 4096;

// Keeps the port's pipe full while the ring has less room than the fill
// point asks for, empty otherwise.
void recheck(Port &p) {
  if (p.pipe_read < 0)
    return;
  bool writable = true;
  if (p.area && p.records.ring_words > 4) {
    const int ring = p.records.ring_words - 4;
    int device = __atomic_load_n(&p.area[0], __ATOMIC_ACQUIRE);
    int library = __atomic_load_n(&p.area[1], __ATOMIC_ACQUIRE);
    int fill = __atomic_load_n(&p.area[3], __ATOMIC_ACQUIRE);
    int room = device - library - 1;
    if (room < 0)
      room += ring;
    int wanted = ring - fill;
    writable = room > 0 && room >= wanted;
  }
  static char bytes[kPipeBytes];
  if (writable) {
    while (read(p.pipe_read, bytes, sizeof bytes) > 0) {
    }
  } else {
    while (write(p.pipe_write, bytes, sizeof bytes) > 0) {
    }
  }
}

// Releases an open port; its sink is handed back so that the caller drops
// it (finishing a file, draining ALSA) outside the device's lock.
std::shared_ptr<Sink> close_port(Port &p) {
  std::shared_ptr<Sink> sink = std::move(p.sink);
  if (p.area)
    munmap(p.area, p.area_bytes);
  if (p.memfd >= 0)
    close(p.memfd);
  if (p.pipe_read >= 0)
    close(p.pipe_read);
  if (p.pipe_write >= 0)
    close(p.pipe_write);
  p = Port{};
  return sink;
}

void start_consumer(Device &d);

// Words of the ring between the device index and the library index.
int queued_words(const Port &p) {
  const int ring = p.records.ring_words - 4;
  int queued = __atomic_load_n(&p.area[1], __ATOMIC_ACQUIRE) - __atomic_load_n(&p.area[0], __ATOMIC_ACQUIRE);
  return queued < 0 ? queued + ring : queued;
}

// Consumes up to words queued words into out and moves the device index;
// the library's words are read before the index is stored.
void take(Port &p, int words, std::vector<int32_t> &out) {
  const int ring = p.records.ring_words - 4;
  int n = std::min(words, queued_words(p));
  if (n <= 0)
    return;
  int at = __atomic_load_n(&p.area[0], __ATOMIC_ACQUIRE);
  const int32_t *ring_words = p.area + 4;
  for (int left = n; left > 0;) {
    int run = std::min(left, ring - at);
    out.insert(out.end(), ring_words + at, ring_words + at + run);
    at = (at + run) % ring;
    left -= run;
  }
  __atomic_store_n(&p.area[0], at, __ATOMIC_RELEASE);
}

bool set_up(const Port &p) { return p.open && p.area && p.records.ring_words >= 5; }

int port_request(Device &d, Port &p, unsigned long request, intptr_t arg) {
  switch (request) {
    case 10: {
      d.seen.push_back(Request{false, request, {static_cast<int>(arg)}});
      if (arg == 2 || (arg == 4 && !d.refuse_four)) {
        p.records.channels = static_cast<int>(arg);
        return 0;
      }
      return fail(EINVAL);
    }
    case 8: {
      const char *rec = reinterpret_cast<const char *>(arg);
      if (!rec)
        return fail(EFAULT);
      p.records.name.assign(rec, rec + 20);
      std::memcpy(&p.records.name_word, rec + 20, sizeof(int));
      d.seen.push_back(Request{false, request, {p.records.name_word}});
      return 0;
    }
    case 3:
    case 18: {
      const unsigned char *rec = reinterpret_cast<const unsigned char *>(arg);
      if (!rec)
        return fail(EFAULT);
      std::memcpy(&p.records.ring_words, rec, sizeof(int));
      p.records.direction = rec[4];
      p.records.ring_request = request;
      d.seen.push_back(Request{false, request, {p.records.ring_words, p.records.direction}});
      if (p.records.ring_words < 5 || static_cast<size_t>(p.records.ring_words) * 4 > p.area_bytes)
        return fail(EINVAL);
      if (p.records.direction == 1 && !p.sink) {
        const char *spec = d.sink_override ? d.sink_spec.c_str() : std::getenv("GLOSSEL_AUDIO_SINK");
        p.rate = rate_of(d.params[4]);
        p.due = 0;
        p.sink = make_sink(spec, p.records.channels ? p.records.channels : 2, p.rate);
        if (d.mode != Consumer::kManual)
          start_consumer(d);
        d.wake.notify_all();
      }
      recheck(p);
      return 0;
    }
    default:
      return fail(EINVAL);
  }
}

Port *port_by_fd(Device &d, int fd) {
  for (Port &p : d.ports)
    if (p.open && p.fd == fd)
      return &p;
  return nullptr;
}


Device &device();

// A forked child has no consumer thread: the next port set-up in it starts
// one.  The lock is held across the fork so the child's copy is free.
void before_fork() { device().m.lock(); }
void after_fork_parent() { device().m.unlock(); }
void after_fork_child() {
  device().m.unlock();
  device().thread_started = false;
}

// At exit the sinks of ports still open are finished (a file gets its
// header and length) even though no one closed the port.
void finish_sinks() {
  std::vector<std::shared_ptr<Sink>> doomed;
  {
    std::lock_guard<std::mutex> lock(device().m);
    for (Port &p : device().ports)
      if (p.sink)
        doomed.push_back(std::move(p.sink));
  }
}

Device &device() {
  static Device *d = [] {
    auto *x = new Device;
    pthread_atfork(before_fork, after_fork_parent, after_fork_child);
    std::atexit(finish_sinks);
    return x;
  }();
  return *d;
}

struct Batch {
  std::shared_ptr<Sink> sink;
  std::vector<int32_t> words;
};

// The consumer thread: every few milliseconds (paced) or as soon as there
// is something (free-running) it takes what each output port's ring holds,
// re-checks every port's readiness, and writes to the sinks outside the
// lock.  A paced port owes rate x elapsed frames; what the ring cannot
// give is forgiven, so an empty ring banks no credit.
void consumer_loop(Device &d) {
  using clock = std::chrono::steady_clock;
  std::vector<Batch> batches;
  auto last = clock::now();
  for (;;) {
    bool moved = false;
    bool paced = true;
    {
      std::unique_lock<std::mutex> lock(d.m);
      auto busy = [&d] {
        if (d.mode == Consumer::kManual)
          return false;
        for (const Port &p : d.ports)
          if (set_up(p) && p.records.direction == 1)
            return true;
        return false;
      };
      if (!busy()) {
        d.wake.wait(lock, busy);
        last = clock::now();
        for (Port &p : d.ports)
          p.due = 0;
      }
      paced = d.mode == Consumer::kPaced;
      const auto now = clock::now();
      const double seconds = std::chrono::duration<double>(now - last).count();
      last = now;
      for (Port &p : d.ports) {
        if (!set_up(p))
          continue;
        if (p.records.direction == 1) {
          const int channels = p.records.channels ? p.records.channels : 2;
          const int frames_queued = queued_words(p) / channels;
          int frames = frames_queued;
          if (paced) {
            p.due += seconds * p.rate;
            if (p.due > frames_queued)
              p.due = frames_queued;
            frames = static_cast<int>(p.due);
            p.due -= frames;
          }
          if (frames > 0) {
            Batch b{p.sink, {}};
            take(p, frames * channels, b.words);
            batches.push_back(std::move(b));
            moved = true;
          }
        }
        recheck(p);
      }
    }
    for (Batch &b : batches)
      if (b.sink)
        b.sink->take(b.words.data(), b.words.size());
    batches.clear();
    if (paced)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    else if (!moved)
      std::this_thread::sleep_for(std::chrono::microseconds(50));
  }
}

// Starts the consumer thread once; it lives as long as the process.
void start_consumer(Device &d) {
  if (d.thread_started)
    return;
  d.thread_started = true;
  std::thread(consumer_loop, std::ref(d)).detach();
}

// The port number of an emulated port path, or -1.
int port_of(const char *path) {
  int n = -1;
  char tail = 0;
  if (std::sscanf(path, "/dev/vrdx/vrdx0r%d%c", &n, &tail) == 1 && n >= 0 && n < kPorts) {
    char canonical[64];
    std::snprintf(canonical, sizeof canonical, "/dev/vrdx/vrdx0r%d", n);
    if (std::strcmp(canonical, path) == 0)
      return n;
  }
  return -1;
}

// A parameter record at arg: checks word 0 and copies the record.
bool read_record(intptr_t arg, std::vector<int> &words) {
  const int *rec = reinterpret_cast<const int *>(arg);
  if (!rec || rec[0] < 1 || rec[0] % 2 == 0 || rec[0] > 1 + 2 * kMaxPairs)
    return false;
  words.assign(rec, rec + rec[0]);
  return true;
}

int master_request(Device &d, unsigned long request, intptr_t arg) {
  switch (request) {
    case 2: {
      int *out = reinterpret_cast<int *>(arg);
      if (!out)
        return fail(EFAULT);
      d.seen.push_back(Request{true, request, {}});
      *out = d.next_port;
      d.next_port = (d.next_port + 1) % kPorts;
      return 0;
    }
    case 4:
    case 5: {
      std::vector<int> words;
      if (!read_record(arg, words))
        return fail(EINVAL);
      d.seen.push_back(Request{true, request, words});
      for (size_t i = 1; i + 1 < words.size(); i += 2)
        if (words[i] < 0 || words[i] >= kParameters)
          return fail(EINVAL);
      int *rec = reinterpret_cast<int *>(arg);
      for (size_t i = 1; i + 1 < words.size(); i += 2) {
        if (request == 4)
          d.params[words[i]] = words[i + 1];
        else
          rec[i + 1] = d.params[words[i]];
      }
      return 0;
    }
    case 17: {
      d.seen.push_back(Request{true, request, {static_cast<int>(arg)}});
      if (arg < 0 || arg >= kParameters)
        return fail(ENOENT);
      return 0;  // every parameter starts at 0
    }
    default:
      return fail(EINVAL);
  }
}

}  // namespace

int open_node(const char *path, int flags) {
  if (!path)
    return fail(EFAULT);
  const bool master = std::strcmp(path, kMasterPath) == 0;
  const int port = master ? -1 : port_of(path);
  if (!master && port < 0)
    return open(path, flags | O_CLOEXEC);
  Device &d = device();
  std::lock_guard<std::mutex> lock(d.m);
  if (master) {
    // The master's descriptor: an eventfd, which no one reads.
    int fd = eventfd(0, EFD_CLOEXEC);
    if (fd < 0)
      return -1;
    d.nodes[fd] = Node{true, -1};
    return fd;
  }
  Port &p = d.ports[port];
  if (p.open)
    return fail(EBUSY);
  int fds[2];
  if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0)
    return -1;
  fcntl(fds[1], F_SETPIPE_SZ, static_cast<int>(kPipeBytes));
  int device_write = fcntl(fds[1], F_DUPFD_CLOEXEC, 0);
  if (device_write < 0) {
    close(fds[0]);
    close(fds[1]);
    return -1;
  }
  p = Port{};
  p.open = true;
  p.fd = fds[1];
  p.pipe_read = fds[0];
  p.pipe_write = device_write;
  d.nodes[p.fd] = Node{false, port};
  return p.fd;
}

int control(int fd, unsigned long request, intptr_t arg) {
  Device &d = device();
  std::unique_lock<std::mutex> lock(d.m);
  auto it = d.nodes.find(fd);
  if (it == d.nodes.end()) {
    lock.unlock();
    return ioctl(fd, request, arg);
  }
  auto f = d.failures.find(request);
  if (f != d.failures.end()) {
    int err = f->second;
    d.failures.erase(f);
    d.seen.push_back(Request{it->second.master, request, {}});
    return fail(err);
  }
  if (!it->second.master)
    return port_request(d, d.ports[it->second.port], request, arg);
  return master_request(d, request, arg);
}

int close_node(int fd) {
  std::shared_ptr<Sink> doomed;
  {
    Device &d = device();
    std::lock_guard<std::mutex> lock(d.m);
    auto it = d.nodes.find(fd);
    if (it != d.nodes.end()) {
      if (!it->second.master)
        doomed = close_port(d.ports[it->second.port]);
      d.nodes.erase(it);
    }
  }
  doomed.reset();
  return close(fd);
}

void *map_node(int fd, size_t length) {
  Device &d = device();
  std::unique_lock<std::mutex> lock(d.m);
  Port *p = port_by_fd(d, fd);
  if (!p) {
    lock.unlock();
    void *a = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    return a == MAP_FAILED ? nullptr : a;
  }
  if (d.map_failure) {
    errno = d.map_failure;
    d.map_failure = 0;
    return nullptr;
  }
  if (p->memfd >= 0 || length == 0) {
    errno = EINVAL;  // one mapping per open port
    return nullptr;
  }
  int memfd = memfd_create("vrdx-ring", MFD_CLOEXEC);
  if (memfd < 0)
    return nullptr;
  if (ftruncate(memfd, static_cast<off_t>(length)) != 0) {
    int err = errno == EINVAL ? EFBIG : errno;
    close(memfd);
    errno = err;
    return nullptr;
  }
  void *device_view = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_SHARED, memfd, 0);
  if (device_view == MAP_FAILED) {
    close(memfd);
    return nullptr;
  }
  void *library_view = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_SHARED, memfd, 0);
  if (library_view == MAP_FAILED) {
    int err = errno;
    munmap(device_view, length);
    close(memfd);
    errno = err;
    return nullptr;
  }
  p->memfd = memfd;
  p->area = static_cast<int *>(device_view);
  p->area_bytes = length;
  return library_view;
}

int unmap_node(void *addr, size_t length) { return munmap(addr, length); }

void refuse_four_channels(bool refuse) {
  Device &d = device();
  std::lock_guard<std::mutex> lock(d.m);
  d.refuse_four = refuse;
}

void fail_next_map(int err) {
  Device &d = device();
  std::lock_guard<std::mutex> lock(d.m);
  d.map_failure = err;
}

int consume(int fd, int words) {
  Device &d = device();
  std::vector<int32_t> taken;
  std::shared_ptr<Sink> sink;
  {
    std::lock_guard<std::mutex> lock(d.m);
    Port *p = port_by_fd(d, fd);
    if (!p || !set_up(*p))
      return -1;
    take(*p, words, taken);
    sink = p->sink;
    recheck(*p);
  }
  if (sink && !taken.empty())
    sink->take(taken.data(), taken.size());
  return static_cast<int>(taken.size());
}

void set_consumer(Consumer mode) {
  Device &d = device();
  std::lock_guard<std::mutex> lock(d.m);
  d.mode = mode;
  for (Port &p : d.ports)
    p.due = 0;
  if (mode != Consumer::kManual)
    start_consumer(d);
  d.wake.notify_all();
}

void set_sink(const char *spec) {
  Device &d = device();
  std::lock_guard<std::mutex> lock(d.m);
  d.sink_override = spec != nullptr;
  d.sink_spec = spec ? spec : "";
}

PortRecords port_records(int fd) {
  Device &d = device();
  std::lock_guard<std::mutex> lock(d.m);
  Port *p = port_by_fd(d, fd);
  return p ? p->records : PortRecords{};
}

void reset() {
  Device &d = device();
  std::lock_guard<std::mutex> lock(d.m);
  d.seen.clear();
  d.failures.clear();
  d.refuse_four = false;
  d.map_failure = 0;
  d.mode = Consumer::kManual;
  d.sink_override = true;
  d.sink_spec = "null";
  for (int &p : d.params)
    p = 0;
}

std::vector<Request> requests() {
  Device &d = device();
  std::lock_guard<std::mutex> lock(d.m);
  return d.seen;
}

void fail_next(unsigned long request, int err) {
  Device &d = device();
  std::lock_guard<std::mutex> lock(d.m);
  d.failures[request] = err;
}

int parameter(int number) {
  Device &d = device();
  std::lock_guard<std::mutex> lock(d.m);
  return number >= 0 && number < kParameters ? d.params[number] : 0;
}

void set_parameter(int number, int value) {
  Device &d = device();
  std::lock_guard<std::mutex> lock(d.m);
  if (number >= 0 && number < kParameters)
    d.params[number] = value;
}

int open_nodes() {
  Device &d = device();
  std::lock_guard<std::mutex> lock(d.m);
  return static_cast<int>(d.nodes.size());
}

}  // namespace platform_audio_device
