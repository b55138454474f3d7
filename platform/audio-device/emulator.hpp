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

// How the device consumes what the library writes into output rings:
//   kPaced        a consumer thread takes whole device frames at the output
//                 rate (parameter 4, a rate code; 48000 Hz for a code it
//                 does not know) and hands them to the port's sink; the
//                 state the device starts in
//   kFreeRunning  the thread takes everything as soon as it is written
//                 (benchmarks)
//   kManual       nothing moves until a test calls consume()
// The thread starts with the first port that needs it and sleeps while
// the device is manual or has no output port.
enum class Consumer { kPaced, kFreeRunning, kManual };
void set_consumer(Consumer mode);

// The sink of ports set up from now on (sinks.hpp), in place of the
// environment variable GLOSSEL_AUDIO_SINK; nullptr goes back to the
// variable, which is read at each port's set-up.
void set_sink(const char *spec);

// Forgets the requests seen and the injected failures; parameters back to
// their defaults (0); the device manual, with the null sink.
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
// Whether request 10 refuses 4 channels (reset: accepts).
void refuse_four_channels(bool refuse);
// The next map_node of a port fails with errno err.
void fail_next_map(int err);
// Moves the device index of the port with descriptor fd on by up to words
// ring words (no further than the library index), hands them to the
// port's sink and re-checks the descriptor's readiness.  Returns the words
// consumed, -1 for no such port.
int consume(int fd, int words);
// The last name record and ring record a port received.
struct PortRecords {
  std::vector<char> name;  // 20 bytes
  int name_word = 0;
  int ring_words = 0;
  int direction = -1;
  unsigned long ring_request = 0;
  int channels = 0;
};
PortRecords port_records(int fd);

}  // namespace platform_audio_device

#endif
