// The consumer's sinks: null, a WAV or AIFF file (libaudiofile), ALSA.
#include "platform/audio-device/sinks.hpp"

#include <alsa/asoundlib.h>
#include <audiofile.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>

namespace platform_audio_device {

void Sink::take(const int32_t *words, size_t count) {
  std::lock_guard<std::mutex> lock(m_);
  const size_t ch = static_cast<size_t>(channels_);
  if (!carry_.empty()) {
    while (count > 0 && carry_.size() < ch) {
      carry_.push_back(*words++);
      --count;
    }
    if (carry_.size() < ch)
      return;
    write_frames(carry_.data(), 1);
    carry_.clear();
  }
  const size_t frames = count / ch;
  if (frames)
    write_frames(words, frames);
  carry_.assign(words + frames * ch, words + count);
}

namespace {

class NullSink : public Sink {
 public:
  explicit NullSink(int channels) : Sink(channels) {}
  void write_frames(const int32_t *, size_t) override {}
};

// Paths held by a file sink now.
std::mutex files_mutex;
std::set<std::string> &files_in_use() {
  static auto *s = new std::set<std::string>;
  return *s;
}

bool ends_with_nocase(const std::string &s, const char *tail) {
  const size_t n = std::strlen(tail);
  if (s.size() < n)
    return false;
  for (size_t i = 0; i < n; ++i)
    if (std::tolower(static_cast<unsigned char>(s[s.size() - n + i])) != tail[i])
      return false;
  return true;
}

class FileSink : public Sink {
 public:
  FileSink(int channels, AFfilehandle file, std::string path)
      : Sink(channels), file_(file), path_(std::move(path)) {}
  ~FileSink() override {
    afCloseFile(file_);
    std::lock_guard<std::mutex> lock(files_mutex);
    files_in_use().erase(path_);
  }
  void write_frames(const int32_t *words, size_t frames) override {
    while (frames > 0) {
      const int chunk = static_cast<int>(std::min<size_t>(frames, 1 << 20));
      if (afWriteFrames(file_, AF_DEFAULT_TRACK, words, chunk) != chunk)
        return;  // a full disk: the rest is lost, as with a device gone away
      words += static_cast<size_t>(chunk) * channels_;
      frames -= static_cast<size_t>(chunk);
    }
  }

 private:
  AFfilehandle file_;
  std::string path_;
};

std::shared_ptr<Sink> open_file(const std::string &path, int channels, int rate) {
  {
    std::lock_guard<std::mutex> lock(files_mutex);
    if (!files_in_use().insert(path).second) {
      std::fprintf(stderr, "glossel audio: sink file %s is in use by another port; samples are discarded\n",
                   path.c_str());
      return nullptr;
    }
  }
  auto release = [&path] {
    std::lock_guard<std::mutex> lock(files_mutex);
    files_in_use().erase(path);
  };
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0666);
  if (fd < 0) {
    std::fprintf(stderr, "glossel audio: cannot open sink file %s: %s; samples are discarded\n", path.c_str(),
                 std::strerror(errno));
    release();
    return nullptr;
  }
  const bool aiff = ends_with_nocase(path, ".aif") || ends_with_nocase(path, ".aiff");
  AFfilesetup setup = afNewFileSetup();
  afInitFileFormat(setup, aiff ? AF_FILE_AIFF : AF_FILE_WAVE);
  afInitChannels(setup, AF_DEFAULT_TRACK, channels);
  afInitRate(setup, AF_DEFAULT_TRACK, rate);
  afInitSampleFormat(setup, AF_DEFAULT_TRACK, AF_SAMPFMT_TWOSCOMP, 24);
  AFfilehandle file = afOpenFD(fd, "w", setup);
  afFreeFileSetup(setup);
  if (file == AF_NULL_FILEHANDLE) {
    close(fd);
    std::fprintf(stderr, "glossel audio: cannot write sink file %s; samples are discarded\n", path.c_str());
    release();
    return nullptr;
  }
  // Device words are 24-bit samples in host-order 32-bit words.
  afSetVirtualSampleFormat(file, AF_DEFAULT_TRACK, AF_SAMPFMT_TWOSCOMP, 24);
  afSetVirtualByteOrder(file, AF_DEFAULT_TRACK,
                        __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ ? AF_BYTEORDER_LITTLEENDIAN
                                                                  : AF_BYTEORDER_BIGENDIAN);
  return std::make_shared<FileSink>(channels, file, path);
}

class AlsaSink : public Sink {
 public:
  AlsaSink(int channels, snd_pcm_t *pcm) : Sink(channels), pcm_(pcm) {}
  ~AlsaSink() override {
    snd_pcm_drain(pcm_);
    snd_pcm_close(pcm_);
  }
  void write_frames(const int32_t *words, size_t frames) override {
    while (frames > 0) {
      snd_pcm_sframes_t n = snd_pcm_writei(pcm_, words, frames);
      if (n < 0) {
        if (snd_pcm_recover(pcm_, static_cast<int>(n), 1) < 0)
          return;
        continue;
      }
      words += static_cast<size_t>(n) * channels_;
      frames -= static_cast<size_t>(n);
    }
  }

 private:
  snd_pcm_t *pcm_;
};

void quiet_alsa(const char *, int, const char *, int, const char *, ...) {}

std::shared_ptr<Sink> open_alsa(int channels, int rate, bool quiet) {
  if (quiet)
    snd_lib_error_set_handler(quiet_alsa);
  snd_pcm_t *pcm = nullptr;
  int err = snd_pcm_open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, 0);
  if (err >= 0) {
    err = snd_pcm_set_params(pcm, SND_PCM_FORMAT_S24, SND_PCM_ACCESS_RW_INTERLEAVED,
                             static_cast<unsigned>(channels), static_cast<unsigned>(rate), 1, 200000);
    if (err < 0) {
      snd_pcm_close(pcm);
      pcm = nullptr;
    }
  }
  if (quiet)
    snd_lib_error_set_handler(nullptr);
  if (err < 0) {
    if (!quiet)
      std::fprintf(stderr, "glossel audio: cannot open the ALSA default device: %s; samples are discarded\n",
                   snd_strerror(err));
    return nullptr;
  }
  return std::make_shared<AlsaSink>(channels, pcm);
}

}  // namespace

std::shared_ptr<Sink> make_sink(const char *spec, int channels, int rate) {
  std::shared_ptr<Sink> sink;
  if (!spec) {
    sink = open_alsa(channels, rate, true);
  } else if (std::strcmp(spec, "null") == 0) {
  } else if (std::strncmp(spec, "file:", 5) == 0 && spec[5]) {
    sink = open_file(spec + 5, channels, rate);
  } else if (std::strcmp(spec, "alsa") == 0) {
    sink = open_alsa(channels, rate, false);
  } else {
    std::fprintf(stderr, "glossel audio: unknown GLOSSEL_AUDIO_SINK \"%s\"; samples are discarded\n", spec);
  }
  if (!sink)
    sink = std::make_shared<NullSink>(channels);
  return sink;
}

}  // namespace platform_audio_device
