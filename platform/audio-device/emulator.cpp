// The emulated audio device: its nodes, parameters and requests.
#include "platform/audio-device/audio_device.hpp"
#include "platform/audio-device/emulator.hpp"

#include <fcntl.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>

namespace platform_audio_device {

const char kMasterPath[] = "/dev/vrdx/vrdx0master";

namespace {

constexpr int kMaxPairs = 31;

struct Node {
  bool master = true;
  int port = -1;
};

struct Device {
  std::mutex m;
  std::map<int, Node> nodes;  // by descriptor
  int params[kParameters] = {};
  int next_port = 0;
  std::vector<Request> seen;
  std::map<unsigned long, int> failures;  // request -> errno
};

Device &device() {
  static auto *d = new Device;
  return *d;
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

int fail(int err) {
  errno = err;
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
  // An emulated node's descriptor: an eventfd, which no one reads.
  int fd = eventfd(0, EFD_CLOEXEC);
  if (fd < 0)
    return -1;
  Device &d = device();
  std::lock_guard<std::mutex> lock(d.m);
  d.nodes[fd] = Node{master, port};
  return fd;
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
    return fail(EINVAL);  // port requests come with the ports
  return master_request(d, request, arg);
}

int close_node(int fd) {
  {
    Device &d = device();
    std::lock_guard<std::mutex> lock(d.m);
    d.nodes.erase(fd);
  }
  return close(fd);
}

void reset() {
  Device &d = device();
  std::lock_guard<std::mutex> lock(d.m);
  d.seen.clear();
  d.failures.clear();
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
