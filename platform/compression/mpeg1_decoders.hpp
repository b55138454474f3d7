// The MPEG-1 decoders behind the compression library's "MPEG1Video" and
// "MPEG1Audio" decompressors, and the scripted stand-in tests install: one
// interface, the ring buffer the caller fills, and the system-stream
// demultiplexer both real decoders read through.
#ifndef PLATFORM_COMPRESSION_MPEG1_DECODERS_HPP
#define PLATFORM_COMPRESSION_MPEG1_DECODERS_HPP

#include "platform/compression/compression.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace cl_mpeg1 {

// What the generic handle holds that the decoders need.
struct Geometry {
  int width = 0;
  int height = 0;
  int orientation = 1;  // 1: bottom line first
};

// The ring buffer the caller writes into, by the positions the decoder
// gives it.
struct Ring {
  unsigned char *data = nullptr;
  bool owned = false;
  int size = 0;
  int head = 0;  // where the next bytes go
  int fill = 0;  // bytes written and not yet taken
  ~Ring();
  // Takes every byte held, in order, appending to out.
  void drain(std::vector<unsigned char> *out);
};

// Keeps the packets of one elementary stream of a system stream (the first
// of its kind), or passes a bare elementary stream through.
class Demux {
public:
  explicit Demux(bool audio) : audio_(audio) {}
  void reset();
  // Adds stream bytes; payload of the stream goes to out.
  void push(const unsigned char *p, size_t n, std::vector<unsigned char> *out);

private:
  void parse(std::vector<unsigned char> *out);
  bool mine(int code);
  bool audio_;
  int mode_ = 0;  // 0 not known yet, 1 system stream, 2 elementary stream
  int stream_ = -1;
  std::vector<unsigned char> in_;
  size_t at_ = 0;
};

// One decoder.  Calls return 0, or -1 with *error set to the message.
class Decoder {
public:
  virtual ~Decoder() = default;
  virtual int read_header(int size, const void *header, std::string *error) = 0;
  // 1 when the parameter is not the decoder's (the handle keeps it).
  virtual int get(int param, int *value, std::string *error) = 0;
  virtual int set(int param, int value, std::string *error) = 0;
  virtual int create_buf(int blocks, int blockSize, void **buffer, std::string *error);
  virtual int update_head(int amount, std::string *error);
  virtual int decompress(int count, void *destination, const Geometry &g, std::string *error) = 0;
  Ring ring;
};

Decoder *make_video();
Decoder *make_audio();
Decoder *make_scripted(const CLtestScript &script);

// The header sizes clQueryMaxHeaderSize gives.
constexpr int kHeaderSize = 16384;
// Bytes of the ring buffer the real decoders ask for (parameter 10).
constexpr int kRingSize = 131072;

// Shared by both real decoders: the request and load protocol over the
// ring, the stream offset read next and the end of the data.
class StreamDecoder : public Decoder {
public:
  explicit StreamDecoder(bool audio) : demux_(audio) {}
  int get(int param, int *value, std::string *error) override;
  int set(int param, int value, std::string *error) override;

protected:
  // Back to the stream's start: nothing held, nothing decoded.
  void rewind();
  // Moves what the ring holds through the demultiplexer into es.
  void take(std::vector<unsigned char> *es);
  bool header_ok_ = false;
  int skip_ = 3;
  int done_ = 0, end_ = 0, last_ = -1;
  int64_t read_offset_ = 0;  // stream offset of the next byte asked for
  bool eof_ = false;         // a load brought nothing while bytes were wanted
  int wanted_ = 0;
  Demux demux_;
  virtual int set_position(int param, int value) = 0;
};

}  // namespace cl_mpeg1

#endif
