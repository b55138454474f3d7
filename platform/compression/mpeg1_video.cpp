// The "MPEG1Video" decoder: pictures of an MPEG-1 video stream through
// libmpeg2, numbered in display order and written as RGBX.
//
// Positioning: a frame at or after the next one the decoder will show is
// reached by decoding forward; an earlier frame starts the stream over.
// At skip level 0 the decoder stops at the requested picture without
// converting it and counts it as not produced yet: the following request
// for "the frame after the last one" hands that picture over.
#include "platform/compression/mpeg1_decoders.hpp"

#include <cstdio>
#include <cstring>

extern "C" {
#include <mpeg2dec/mpeg2.h>
}

namespace cl_mpeg1 {
namespace {

const unsigned char kSequenceEnd[4] = {0, 0, 1, 0xB7};

inline unsigned char clamp8(int v) { return static_cast<unsigned char>(v < 0 ? 0 : v > 255 ? 255 : v); }

// 4:2:0 planes to RGBX words (bytes unused, blue, green, red), limited-range
// ITU-R BT.601 in 8-bit fixed point, chroma of each 2 x 2 block shared.
void to_rgbx(const mpeg2_sequence_t *seq, const mpeg2_fbuf_t *fb, int width, int height, bool bottomFirst,
             unsigned char *dst) {
  const int ys = static_cast<int>(seq->width);
  const int cs = static_cast<int>(seq->chroma_width);
  const size_t line = static_cast<size_t>(width) * 4;
  for (int y = 0; y < height; ++y) {
    const unsigned char *Y = fb->buf[0] + static_cast<size_t>(y) * ys;
    const unsigned char *U = fb->buf[1] + static_cast<size_t>(y >> 1) * cs;
    const unsigned char *V = fb->buf[2] + static_cast<size_t>(y >> 1) * cs;
    unsigned char *o = dst + line * static_cast<size_t>(bottomFirst ? height - 1 - y : y);
    for (int x = 0; x < width; ++x) {
      const int c = (Y[x] - 16) * 298 + 128;
      const int d = U[x >> 1] - 128;
      const int e = V[x >> 1] - 128;
      o[0] = 0;
      o[1] = clamp8((c + 516 * d) >> 8);
      o[2] = clamp8((c - 100 * d - 208 * e) >> 8);
      o[3] = clamp8((c + 409 * e) >> 8);
      o += 4;
    }
  }
}

class Video final : public StreamDecoder {
public:
  Video() : StreamDecoder(false) { open(); }
  ~Video() override {
    if (dec_)
      mpeg2_close(dec_);
  }

  int read_header(int size, const void *header, std::string *error) override {
    // A sequence header among the header bytes (through the packets of a
    // system stream) makes the stream readable.
    Demux d(false);
    std::vector<unsigned char> es;
    if (size > 0 && header)
      d.push(static_cast<const unsigned char *>(header), static_cast<size_t>(size), &es);
    for (size_t i = 0; i + 4 <= es.size(); ++i)
      if (es[i] == 0 && es[i + 1] == 0 && es[i + 2] == 1 && es[i + 3] == 0xB3) {
        header_ok_ = true;
        return 0;
      }
    *error = "no MPEG-1 video sequence header in the stream's first bytes";
    return -1;
  }

  int decompress(int, void *destination, const Geometry &g, std::string *error) override {
    done_ = end_ = 0;
    if (!header_ok_) {
      *error = "MPEG-1 video stream without a readable header";
      return -1;
    }
    if (!dec_) {
      *error = "out of memory";
      return -1;
    }
    take(&queue_);
    if (pending_ >= 0 && target_ == pending_) {
      // The picture found by a positioning pass at level 0, still held.
      if (skip_ == 0) {
        done_ = 1;
        return 0;
      }
      if (destination)
        to_rgbx(pending_seq_, pending_fbuf_, g.width, g.height, g.orientation != 0,
                static_cast<unsigned char *>(destination));
      last_ = pending_;
      pending_ = -1;
      done_ = 1;
      return 0;
    }
    pending_ = -1;
    for (;;) {
      const mpeg2_state_t state = mpeg2_parse(dec_);
      switch (state) {
      case STATE_BUFFER:
        if (!queue_.empty()) {
          held_.swap(queue_);
          queue_.clear();
          mpeg2_buffer(dec_, held_.data(), held_.data() + held_.size());
          break;
        }
        if (eof_ && !flushed_) {
          // Ends the last picture, so that it is shown too.
          flushed_ = true;
          held_.assign(kSequenceEnd, kSequenceEnd + 4);
          mpeg2_buffer(dec_, held_.data(), held_.data() + held_.size());
          break;
        }
        if (eof_) {
          end_ = 1;
          return 0;
        }
        return 0;  // more bytes wanted
      case STATE_SEQUENCE: {
        const mpeg2_info_t *info = mpeg2_info(dec_);
        const int w = static_cast<int>(info->sequence->picture_width);
        const int h = static_cast<int>(info->sequence->picture_height);
        if (w != g.width || h != g.height) {
          char text[128];
          std::snprintf(text, sizeof text, "MPEG-1 pictures are %dx%d, the decoder was set up for %dx%d", w, h,
                        g.width, g.height);
          *error = text;
          return -1;
        }
        break;
      }
      case STATE_SLICE:
      case STATE_END:
      case STATE_INVALID_END: {
        const mpeg2_info_t *info = mpeg2_info(dec_);
        if (!info->display_fbuf || !info->sequence)
          break;
        const int n = shown_++;
        last_ = n;
        if (n != target_)
          break;
        if (skip_ == 0) {
          // Positioned: the picture stays held for the pass that follows
          // (the frame after the last one produced is this one).
          pending_ = n;
          pending_fbuf_ = info->display_fbuf;
          pending_seq_ = info->sequence;
          last_ = n - 1;
          done_ = 1;
          return 0;
        }
        if (destination)
          to_rgbx(info->sequence, info->display_fbuf, g.width, g.height, g.orientation != 0,
                  static_cast<unsigned char *>(destination));
        done_ = 1;
        return 0;
      }
      default:
        break;
      }
    }
  }

private:
  void open() {
    dec_ = mpeg2_init();
    shown_ = 0;
    pending_ = -1;
    flushed_ = false;
    held_.clear();
    queue_.clear();
  }

  void restart() {
    if (dec_)
      mpeg2_close(dec_);
    open();
    rewind();
  }

  int set_position(int param, int value) override {
    if (param == CL_MPEG1_FRAME)
      target_ = value;
    else if (value == 1)
      target_ = last_ + 1;
    else
      return 0;
    if (target_ < shown_ && target_ != pending_)
      restart();
    return 0;
  }

  mpeg2dec_t *dec_ = nullptr;
  std::vector<unsigned char> held_;   // the bytes libmpeg2 is working on
  std::vector<unsigned char> queue_;  // elementary stream bytes not handed over yet
  bool flushed_ = false;
  int shown_ = 0;  // pictures shown since the stream's start
  int pending_ = -1;  // a picture found at level 0 and not handed over yet
  const mpeg2_fbuf_t *pending_fbuf_ = nullptr;
  const mpeg2_sequence_t *pending_seq_ = nullptr;
  int target_ = 0;
};

}  // namespace

Decoder *make_video() { return new Video(); }

}  // namespace cl_mpeg1
