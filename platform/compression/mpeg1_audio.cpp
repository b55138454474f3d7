// The "MPEG1Audio" decoder: sample frames of an MPEG-1 audio stream through
// libmpg123 in feed mode, 16-bit host-order samples, numbered from the
// stream's first sample frame.
//
// Positioning: a range at or after the decoder's position is reached by
// decoding forward; an earlier one starts the stream over.
#include "platform/compression/mpeg1_decoders.hpp"

#include <cstdio>
#include <cstring>
#include <mutex>

#include <mpg123.h>

namespace cl_mpeg1 {
namespace {

std::once_flag g_init;

// The channels of the first MPEG audio frame header in es, or 0.
int header_channels(const std::vector<unsigned char> &es, int *rate) {
  static const int rates[4][3] = {{11025, 12000, 8000}, {0, 0, 0}, {22050, 24000, 16000}, {44100, 48000, 32000}};
  for (size_t i = 0; i + 4 <= es.size(); ++i) {
    const unsigned char *b = &es[i];
    if (b[0] != 0xFF || (b[1] & 0xE0) != 0xE0)
      continue;
    const int version = (b[1] >> 3) & 3, layer = (b[1] >> 1) & 3;
    const int bitrate = b[2] >> 4, sr = (b[2] >> 2) & 3;
    if (version == 1 || layer == 0 || bitrate == 15 || sr == 3)
      continue;
    *rate = rates[version][sr];
    return (b[3] >> 6) == 3 ? 1 : 2;
  }
  return 0;
}

class Audio final : public StreamDecoder {
public:
  Audio() : StreamDecoder(true) {
    std::call_once(g_init, [] { mpg123_init(); });
    open();
  }
  ~Audio() override { close(); }

  int read_header(int size, const void *header, std::string *error) override {
    Demux d(true);
    std::vector<unsigned char> es;
    if (size > 0 && header)
      d.push(static_cast<const unsigned char *>(header), static_cast<size_t>(size), &es);
    int rate = 0;
    channels_ = header_channels(es, &rate);
    if (channels_ == 0) {
      *error = "no MPEG-1 audio frame header in the stream's first bytes";
      return -1;
    }
    header_ok_ = true;
    return 0;
  }

  int get(int param, int *value, std::string *error) override {
    if (param == CL_AUDIO_CHANNELS) {
      *value = channels_;
      return 0;
    }
    return StreamDecoder::get(param, value, error);
  }

  int decompress(int count, void *destination, const Geometry &, std::string *error) override {
    done_ = end_ = 0;
    if (!header_ok_) {
      *error = "MPEG-1 audio stream without a readable header";
      return -1;
    }
    if (!mh_) {
      *error = "out of memory";
      return -1;
    }
    (void)count;  // the range set by the position parameters rules
    std::vector<unsigned char> es;
    take(&es);
    bool fed = es.empty();
    for (;;) {
      deliver(destination);
      if (remaining_ <= 0) {
        done_ = 1;
        return 0;
      }
      size_t got = 0;
      int rc;
      if (!fed) {
        rc = mpg123_decode(mh_, es.data(), es.size(), out_, sizeof out_, &got);
        fed = true;
      } else {
        rc = mpg123_decode(mh_, nullptr, 0, out_, sizeof out_, &got);
      }
      if (rc == MPG123_NEW_FORMAT) {
        long rate = 0;
        int ch = 0, enc = 0;
        mpg123_getformat(mh_, &rate, &ch, &enc);
        if (ch != channels_ || enc != MPG123_ENC_SIGNED_16) {
          char text[96];
          std::snprintf(text, sizeof text, "MPEG-1 audio changes to %d channels from %d", ch, channels_);
          *error = text;
          return -1;
        }
      }
      if (got > 0)
        keep(got);
      if (rc == MPG123_NEED_MORE && got == 0) {
        deliver(destination);
        if (remaining_ <= 0) {
          done_ = 1;
          return 0;
        }
        if (eof_) {
          end_ = 1;
          last_ = decoded() - 1;
          return 0;
        }
        return 0;  // more bytes wanted
      }
      if (rc == MPG123_ERR) {
        *error = std::string("MPEG-1 audio: ") + mpg123_strerror(mh_);
        return -1;
      }
    }
  }

private:
  void open() {
    int err = 0;
    mh_ = mpg123_new(nullptr, &err);
    if (!mh_)
      return;
    mpg123_param(mh_, MPG123_FLAGS, MPG123_QUIET, 0);
    mpg123_param(mh_, MPG123_RESYNC_LIMIT, 4096, 0);
    mpg123_format_none(mh_);
    const long *rates = nullptr;
    size_t n = 0;
    mpg123_rates(&rates, &n);
    for (size_t i = 0; i < n; ++i)
      mpg123_format(mh_, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    if (mpg123_open_feed(mh_) != MPG123_OK) {
      mpg123_delete(mh_);
      mh_ = nullptr;
    }
    pend_.clear();
    pend_start_ = 0;
  }

  void close() {
    if (mh_)
      mpg123_delete(mh_);
    mh_ = nullptr;
  }

  int64_t decoded() const { return pend_start_ + static_cast<int64_t>(pend_.size()) / (channels_ > 0 ? channels_ : 1); }

  // Decoded samples join the pending ones; frames before the cursor are
  // dropped as they come.
  void keep(size_t bytes) {
    const size_t samples = bytes / 2;
    const int16_t *s = reinterpret_cast<const int16_t *>(out_);
    pend_.insert(pend_.end(), s, s + samples);
    const int64_t drop = cursor_ - pend_start_;
    const int64_t have = static_cast<int64_t>(pend_.size()) / channels_;
    const int64_t d = drop < have ? drop : have;
    if (d > 0) {
      pend_.erase(pend_.begin(), pend_.begin() + static_cast<std::ptrdiff_t>(d * channels_));
      pend_start_ += d;
    }
  }

  // Hands the pending frames of the range over (written at level 1 and
  // above when there is a destination).
  void deliver(void *destination) {
    if (remaining_ <= 0 || cursor_ < pend_start_)
      return;
    const int64_t avail = decoded() - cursor_;
    if (avail <= 0)
      return;
    const int64_t n = avail < remaining_ ? avail : remaining_;
    if (destination && skip_ >= 1) {
      auto *out = static_cast<int16_t *>(destination) + (cursor_ - first_) * channels_;
      std::memcpy(out, pend_.data() + (cursor_ - pend_start_) * channels_,
                  static_cast<size_t>(n * channels_) * sizeof(int16_t));
    }
    cursor_ += n;
    remaining_ -= n;
    last_ = static_cast<int>(cursor_ - 1);
  }

  int set_position(int param, int value) override {
    if (param == CL_MPEG1_FRAME) {
      first_ = value < 0 ? 0 : value;
      cursor_ = first_;
      remaining_ = 0;
      if (cursor_ < pend_start_) {
        close();
        open();
        rewind();
      }
    } else {
      remaining_ = value;
    }
    return 0;
  }

  mpg123_handle *mh_ = nullptr;
  int channels_ = 0;
  std::vector<int16_t> pend_;  // decoded samples from frame pend_start_ on
  int64_t pend_start_ = 0;
  int64_t first_ = 0, cursor_ = 0, remaining_ = 0;
  unsigned char out_[16384];
};

}  // namespace

Decoder *make_audio() { return new Audio(); }

}  // namespace cl_mpeg1
