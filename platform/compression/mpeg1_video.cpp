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
#include <memory>

#include <emmintrin.h>

extern "C" {
#include <mpeg2dec/mpeg2.h>
}

namespace cl_mpeg1 {
namespace {

const unsigned char kSequenceEnd[4] = {0, 0, 1, 0xB7};

// 4:2:0 planes to RGBX words (bytes unused, blue, green, red), limited-range
// ITU-R BT.601 in 8-bit fixed point, chroma of each 2 x 2 block shared.
struct Tables {
  int y[256], ub[256], ug[256], vg[256], vr[256];
  unsigned char clip[1024];  // index v + 384 for v in -384 .. 639
  Tables() {
    for (int i = 0; i < 256; ++i) {
      y[i] = (i - 16) * 298 + 128;
      ub[i] = 516 * (i - 128);
      ug[i] = -100 * (i - 128);
      vg[i] = -208 * (i - 128);
      vr[i] = 409 * (i - 128);
    }
    for (int v = -384; v < 640; ++v)
      clip[v + 384] = static_cast<unsigned char>(v < 0 ? 0 : v > 255 ? 255 : v);
  }
};

const Tables &tables() {
  static const Tables t;
  return t;
}

inline uint32_t pixel(const Tables &t, int yv, int b, int g, int r) {
  const uint32_t B = t.clip[((yv + b) >> 8) + 384];
  const uint32_t G = t.clip[((yv + g) >> 8) + 384];
  const uint32_t R = t.clip[((yv + r) >> 8) + 384];
  return (B << 8) | (G << 16) | (R << 24);  // little-endian store: 0, B, G, R
}

// One picture buffer the decoder writes into, sized from the sequence
// header it was made for (the decoder's own planes are never trusted to be
// the size the current header says).
struct Picture {
  std::vector<unsigned char> plane[3];
  int width = 0, chromaWidth = 0;     // strides
  int pictureWidth = 0, pictureHeight = 0;
  bool used = false;
};

void to_rgbx(const Picture *pic, int width, int height, bool bottomFirst, unsigned char *dst) {
  const Tables &t = tables();
  const int ys = pic->width;
  const int cs = pic->chromaWidth;
  struct {
    const unsigned char *buf[3];
  } planes = {{pic->plane[0].data(), pic->plane[1].data(), pic->plane[2].data()}};
  const auto *fb = &planes;
  const size_t line = static_cast<size_t>(width) * 4;
  for (int y = 0; y < height; ++y) {
    const unsigned char *Y = fb->buf[0] + static_cast<size_t>(y) * ys;
    const unsigned char *U = fb->buf[1] + static_cast<size_t>(y >> 1) * cs;
    const unsigned char *V = fb->buf[2] + static_cast<size_t>(y >> 1) * cs;
    uint32_t *o = reinterpret_cast<uint32_t *>(dst + line * static_cast<size_t>(bottomFirst ? height - 1 - y : y));
    int x = 0;
    // Sixteen pixels at a time in 16-bit lanes (SSE2, present on every
    // x86-64): luma (Y - 16) x 1.164 and the chroma terms with 6 bits of
    // fraction, saturated, then packed to bytes and interleaved.
    const __m128i zero = _mm_setzero_si128();
    const __m128i c16 = _mm_set1_epi8(16), c128 = _mm_set1_epi16(128);
    const __m128i ky = _mm_set1_epi16(static_cast<short>(38144)), kr = _mm_set1_epi16(26143),
                  kgu = _mm_set1_epi16(6423), kgv = _mm_set1_epi16(13320), round = _mm_set1_epi16(32);
    for (; x + 16 <= width; x += 16) {
      // The chroma terms once for the eight chroma samples, then spread
      // over the two luma halves.
      __m128i u = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(U + (x >> 1))), zero);
      __m128i v = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(V + (x >> 1))), zero);
      u = _mm_sub_epi16(u, c128);
      v = _mm_sub_epi16(v, c128);
      const __m128i bu = _mm_add_epi16(_mm_slli_epi16(u, 7), u);
      const __m128i rv = _mm_mulhi_epi16(_mm_slli_epi16(v, 8), kr);
      const __m128i gs =
          _mm_add_epi16(_mm_mulhi_epi16(_mm_slli_epi16(u, 8), kgu), _mm_mulhi_epi16(_mm_slli_epi16(v, 8), kgv));
      const __m128i y8 = _mm_subs_epu8(_mm_loadu_si128(reinterpret_cast<const __m128i *>(Y + x)), c16);
      const __m128i ylo = _mm_add_epi16(_mm_mulhi_epu16(_mm_slli_epi16(_mm_unpacklo_epi8(y8, zero), 7), ky), round);
      const __m128i yhi = _mm_add_epi16(_mm_mulhi_epu16(_mm_slli_epi16(_mm_unpackhi_epi8(y8, zero), 7), ky), round);
      auto half = [&](__m128i yr, __m128i b, __m128i g, __m128i r, __m128i *B, __m128i *G, __m128i *R) {
        *B = _mm_srai_epi16(_mm_adds_epi16(yr, b), 6);
        *G = _mm_srai_epi16(_mm_subs_epi16(yr, g), 6);
        *R = _mm_srai_epi16(_mm_adds_epi16(yr, r), 6);
      };
      __m128i B0, G0, R0, B1, G1, R1;
      half(ylo, _mm_unpacklo_epi16(bu, bu), _mm_unpacklo_epi16(gs, gs), _mm_unpacklo_epi16(rv, rv), &B0, &G0, &R0);
      half(yhi, _mm_unpackhi_epi16(bu, bu), _mm_unpackhi_epi16(gs, gs), _mm_unpackhi_epi16(rv, rv), &B1, &G1, &R1);
      const __m128i B = _mm_packus_epi16(B0, B1), G = _mm_packus_epi16(G0, G1), R = _mm_packus_epi16(R0, R1);
      const __m128i xb0 = _mm_unpacklo_epi8(zero, B), gr0 = _mm_unpacklo_epi8(G, R);
      const __m128i xb1 = _mm_unpackhi_epi8(zero, B), gr1 = _mm_unpackhi_epi8(G, R);
      _mm_storeu_si128(reinterpret_cast<__m128i *>(o + x), _mm_unpacklo_epi16(xb0, gr0));
      _mm_storeu_si128(reinterpret_cast<__m128i *>(o + x + 4), _mm_unpackhi_epi16(xb0, gr0));
      _mm_storeu_si128(reinterpret_cast<__m128i *>(o + x + 8), _mm_unpacklo_epi16(xb1, gr1));
      _mm_storeu_si128(reinterpret_cast<__m128i *>(o + x + 12), _mm_unpackhi_epi16(xb1, gr1));
    }
    for (; x + 1 < width; x += 2) {
      const int u = U[x >> 1], v = V[x >> 1];
      const int b = t.ub[u], g = t.ug[u] + t.vg[v], r = t.vr[v];
      o[x] = pixel(t, t.y[Y[x]], b, g, r);
      o[x + 1] = pixel(t, t.y[Y[x + 1]], b, g, r);
    }
    if (x < width) {
      const int u = U[x >> 1], v = V[x >> 1];
      o[x] = pixel(t, t.y[Y[x]], t.ub[u], t.ug[u] + t.vg[v], t.vr[v]);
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
    if (broken_) {
      // Pictures of another size were decoded: none of what follows is
      // safe to convert until the stream starts over.
      *error = "MPEG-1 pictures of another size in the stream";
      return -1;
    }
    if (pending_ >= 0 && target_ == pending_) {
      // The picture found by a positioning pass at level 0, still held.
      if (skip_ == 0) {
        done_ = 1;
        return 0;
      }
      if (destination)
        to_rgbx(pending_pic_, g.width, g.height, g.orientation != 0, static_cast<unsigned char *>(destination));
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
      case STATE_SEQUENCE:
      case STATE_SEQUENCE_MODIFIED: {
        const mpeg2_info_t *info = mpeg2_info(dec_);
        const int w = static_cast<int>(info->sequence->picture_width);
        const int h = static_cast<int>(info->sequence->picture_height);
        if (w != g.width || h != g.height) {
          char text[128];
          std::snprintf(text, sizeof text, "MPEG-1 pictures are %dx%d, the decoder was set up for %dx%d", w, h,
                        g.width, g.height);
          *error = text;
          broken_ = true;
          return -1;
        }
        sized_ = true;
        mpeg2_custom_fbuf(dec_, 1);
        seq_ = *info->sequence;
        // The two reference pictures the decoder starts from.
        for (int i = 0; i < 2; ++i) {
          Picture *p = free_picture();
          if (!p) {
            *error = "MPEG-1 pictures too large";
            broken_ = true;
            return -1;
          }
          unsigned char *bufs[3] = {p->plane[0].data(), p->plane[1].data(), p->plane[2].data()};
          mpeg2_set_buf(dec_, bufs, p);
          p->used = true;
        }
        break;
      }
      case STATE_PICTURE: {
        Picture *p = free_picture();
        if (!p) {
          *error = "MPEG-1 stream holds too many pictures at once";
          broken_ = true;
          return -1;
        }
        unsigned char *bufs[3] = {p->plane[0].data(), p->plane[1].data(), p->plane[2].data()};
        mpeg2_set_buf(dec_, bufs, p);
        p->used = true;
        break;
      }
      case STATE_SLICE:
      case STATE_END:
      case STATE_INVALID_END: {
        const mpeg2_info_t *info = mpeg2_info(dec_);
        if (info->discard_fbuf && info->discard_fbuf->id)
          static_cast<Picture *>(info->discard_fbuf->id)->used = false;
        if (!info->display_fbuf || !info->sequence)
          break;
        // Only pictures in buffers of the set size are converted.
        const auto *pic = static_cast<const Picture *>(info->display_fbuf->id);
        if (!pic || !sized_ || pic->pictureWidth != g.width || pic->pictureHeight != g.height) {
          *error = "MPEG-1 picture without a sequence header of the set size";
          return -1;
        }
        const int n = shown_++;
        last_ = n;
        if (n != target_)
          break;
        if (skip_ == 0) {
          // Positioned: the picture stays held for the pass that follows
          // (the frame after the last one produced is this one).
          pending_ = n;
          pending_pic_ = pic;
          last_ = n - 1;
          done_ = 1;
          return 0;
        }
        if (destination)
          to_rgbx(pic, g.width, g.height, g.orientation != 0, static_cast<unsigned char *>(destination));
        done_ = 1;
        return 0;
      }
      default:
        break;
      }
    }
  }

private:
  // An unused buffer of the current sequence's size, made when none is.
  Picture *free_picture() {
    if (!sized_)
      return nullptr;
    const int w = static_cast<int>(seq_.width), h = static_cast<int>(seq_.height);
    const int cw = static_cast<int>(seq_.chroma_width), ch = static_cast<int>(seq_.chroma_height);
    for (auto &p : pictures_)
      if (!p->used && p->width == w && p->chromaWidth == cw &&
          p->plane[0].size() == static_cast<size_t>(w) * h && p->plane[1].size() == static_cast<size_t>(cw) * ch &&
          p->pictureWidth == static_cast<int>(seq_.picture_width) &&
          p->pictureHeight == static_cast<int>(seq_.picture_height))
        return p.get();
    if (pictures_.size() >= 16 || w <= 0 || h <= 0 || static_cast<int64_t>(w) * h > (1 << 24))
      return nullptr;
    auto p = std::make_unique<Picture>();
    p->plane[0].assign(static_cast<size_t>(w) * h, 0);
    p->plane[1].assign(static_cast<size_t>(cw) * ch, 128);
    p->plane[2].assign(static_cast<size_t>(cw) * ch, 128);
    p->width = w;
    p->chromaWidth = cw;
    p->pictureWidth = static_cast<int>(seq_.picture_width);
    p->pictureHeight = static_cast<int>(seq_.picture_height);
    pictures_.push_back(std::move(p));
    return pictures_.back().get();
  }

  void open() {
    pictures_.clear();
    dec_ = mpeg2_init();
    shown_ = 0;
    sized_ = false;
    broken_ = false;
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
  bool sized_ = false;  // a sequence header of the set size was read
  mpeg2_sequence_t seq_{};
  bool broken_ = false; // one of another size was
  int pending_ = -1;  // a picture found at level 0 and not handed over yet
  const Picture *pending_pic_ = nullptr;
  std::vector<std::unique_ptr<Picture>> pictures_;  // all made since the start
  int target_ = 0;
};

}  // namespace

Decoder *make_video() { return new Video(); }

}  // namespace cl_mpeg1
