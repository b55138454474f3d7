// The ring buffer, the system-stream demultiplexer and the request and load
// protocol the two MPEG-1 decoders share.
#include "platform/compression/mpeg1_decoders.hpp"

#include <cstdlib>
#include <cstring>

namespace cl_mpeg1 {

Ring::~Ring() {
  if (owned)
    std::free(data);
}

void Ring::drain(std::vector<unsigned char> *out) {
  if (fill <= 0 || size <= 0)
    return;
  int tail = head - fill;
  if (tail < 0)
    tail += size;
  const int first = fill < size - tail ? fill : size - tail;
  out->insert(out->end(), data + tail, data + tail + first);
  if (fill > first)
    out->insert(out->end(), data, data + (fill - first));
  fill = 0;
}

void Demux::reset() {
  mode_ = 0;
  stream_ = -1;
  in_.clear();
  at_ = 0;
}

bool Demux::mine(int code) {
  const bool kind = audio_ ? (code >= 0xC0 && code <= 0xDF) : (code >= 0xE0 && code <= 0xEF);
  if (!kind)
    return false;
  if (stream_ < 0)
    stream_ = code;
  return code == stream_;
}

void Demux::push(const unsigned char *p, size_t n, std::vector<unsigned char> *out) {
  if (mode_ == 2) {
    out->insert(out->end(), p, p + n);
    return;
  }
  in_.insert(in_.end(), p, p + n);
  if (mode_ == 0) {
    if (in_.size() < 4)
      return;
    const bool pack = in_[0] == 0 && in_[1] == 0 && in_[2] == 1 && in_[3] == 0xBA;
    if (!pack) {
      mode_ = 2;
      out->insert(out->end(), in_.begin(), in_.end());
      in_.clear();
      return;
    }
    mode_ = 1;
  }
  parse(out);
}

// Walks packs and packets by their lengths; a byte that starts no system
// start code is skipped, so damaged data resynchronises.
void Demux::parse(std::vector<unsigned char> *out) {
  const unsigned char *b = in_.data();
  const size_t n = in_.size();
  size_t i = at_;
  while (i + 4 <= n) {
    if (!(b[i] == 0 && b[i + 1] == 0 && b[i + 2] == 1) || b[i + 3] < 0xB9) {
      ++i;
      continue;
    }
    const int code = b[i + 3];
    if (code == 0xB9) {
      i += 4;
      continue;
    }
    if (code == 0xBA) {
      if (i + 5 > n)
        break;
      size_t len = 12;
      if ((b[i + 4] >> 6) == 1) {  // the longer pack header, with stuffing
        if (i + 14 > n)
          break;
        len = 14 + (b[i + 13] & 7);
      }
      if (i + len > n)
        break;
      i += len;
      continue;
    }
    if (i + 6 > n)
      break;
    const size_t len = (static_cast<size_t>(b[i + 4]) << 8) | b[i + 5];
    if (i + 6 + len > n)
      break;
    if (mine(code)) {
      size_t h = i + 6;
      const size_t end = i + 6 + len;
      if (h < end && (b[h] >> 6) == 2) {
        // The longer packet header: its own length byte.
        if (h + 3 <= end)
          h += 3 + b[h + 2];
        else
          h = end;
      } else {
        while (h < end && b[h] == 0xFF)
          ++h;
        if (h < end && (b[h] >> 6) == 1)
          h += 2;
        if (h < end) {
          if ((b[h] >> 4) == 2)
            h += 5;
          else if ((b[h] >> 4) == 3)
            h += 10;
          else
            h += 1;
        }
      }
      if (h < end)
        out->insert(out->end(), b + h, b + end);
    }
    i += 6 + len;
  }
  // Keep only what is not parsed yet.
  if (i > 0) {
    in_.erase(in_.begin(), in_.begin() + static_cast<std::ptrdiff_t>(i < n ? i : n));
  }
  at_ = 0;
}

int Decoder::create_buf(int blocks, int blockSize, void **buffer, std::string *error) {
  const int64_t size = static_cast<int64_t>(blocks) * blockSize;
  if (blocks <= 0 || blockSize <= 0 || size > (1 << 28)) {
    *error = "bad ring buffer size";
    return -1;
  }
  if (ring.owned)
    std::free(ring.data);
  ring.owned = false;
  ring.data = nullptr;
  if (buffer && *buffer) {
    ring.data = static_cast<unsigned char *>(*buffer);
  } else {
    ring.data = static_cast<unsigned char *>(std::calloc(1, static_cast<size_t>(size)));
    if (!ring.data) {
      *error = "out of memory";
      return -1;
    }
    ring.owned = true;
    if (buffer)
      *buffer = ring.data;
  }
  ring.size = static_cast<int>(size);
  ring.head = 0;
  ring.fill = 0;
  return 0;
}

int Decoder::update_head(int amount, std::string *error) {
  if (amount <= 0)
    return 0;
  if (amount > ring.size - ring.fill) {
    *error = "more bytes loaded than the ring buffer holds";
    return -1;
  }
  ring.head = (ring.head + amount) % ring.size;
  ring.fill += amount;
  return 0;
}

void StreamDecoder::rewind() {
  demux_.reset();
  read_offset_ = 0;
  eof_ = false;
  ring.fill = 0;
  last_ = -1;
}

void StreamDecoder::take(std::vector<unsigned char> *es) {
  std::vector<unsigned char> raw;
  ring.drain(&raw);
  if (!raw.empty())
    demux_.push(raw.data(), raw.size(), es);
}

int StreamDecoder::get(int param, int *value, std::string *) {
  switch (param) {
  case CL_MPEG1_END: *value = end_; return 0;
  case CL_MPEG1_DONE: *value = done_; return 0;
  case CL_MPEG1_LAST: *value = last_; return 0;
  case CL_MPEG1_WANT_OFFSET:
    *value = read_offset_ > INT32_MAX ? INT32_MAX : static_cast<int>(read_offset_);
    return 0;
  case CL_MPEG1_WANT_LENGTH:
    // Nothing more once the data has ended or there is no ring.
    wanted_ = eof_ || ring.size <= 0 ? 0 : ring.size - ring.fill;
    *value = wanted_;
    return 0;
  case CL_MPEG1_WANT_FIRST: *value = ring.head; return 0;
  case CL_MPEG1_WANT_SECOND: *value = 0; return 0;
  case CL_MPEG1_WANT_ROOM: *value = ring.size - ring.head; return 0;
  case CL_MPEG1_AVG_LAG: *value = 0; return 0;
  case CL_COMPRESSED_BUFFER_SIZE: *value = kRingSize; return 0;
  default: return 1;
  }
}

int StreamDecoder::set(int param, int value, std::string *) {
  switch (param) {
  case CL_MPEG1_LOADED:
    if (value > 0)
      read_offset_ += value;
    else if (wanted_ > 0)
      eof_ = true;
    return 0;
  case CL_MPEG1_SKIP: skip_ = value; return 0;
  case CL_MPEG1_FRAME:
  case CL_MPEG1_NEXT:
    return set_position(param, value);
  case CL_AUDIO_PLAY_RATE: return 0;
  default: return 1;
  }
}

}  // namespace cl_mpeg1
