// The emulated audio device's controls for tests: its parameters, the
// requests it has seen, and failures to inject.  (The nodes themselves are
// reached through audio_device.hpp.)
#ifndef PLATFORM_AUDIO_DEVICE_EMULATOR_HPP
#define PLATFORM_AUDIO_DEVICE_EMULATOR_HPP

#include <vector>

namespace platform_audio_device {

constexpr int kParameters = 32;
constexpr int kPorts = 8;

// One request as the device received it.
struct Request {
  bool master;             // master node, else a port node
  unsigned long request;
  std::vector<int> words;  // a parameter record as sent (requests 4, 5);
                           // the value argument (request 17)
};

// Forgets the requests seen and the injected failures; parameters back to
// their defaults (0).
void reset();
// Every request since the last reset, in order.
std::vector<Request> requests();
// The next request of this number fails with errno err.
void fail_next(unsigned long request, int err);
// Reads and writes a parameter as the device holds it.
int parameter(int number);
void set_parameter(int number, int value);
// Emulated descriptors now open.
int open_nodes();

}  // namespace platform_audio_device

#endif
