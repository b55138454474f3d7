// Guarded allocator, a debugging aid for callers: each block is wrapped in
// copies of the pattern MY_CHECK, and my_free ends the process with a
// message when a guard or the recorded size was overwritten.
//
// Layout of the memory obtained from malloc, with r the requested size
// rounded up to a multiple of 8:
//   bytes  0 .. 43        FRONT guard (copy of MY_CHECK)
//   bytes 44 .. 47        r, a 32-bit signed int
//   bytes 48 .. 51        spare, never written or read
//   bytes 52 .. 95        HEAD guard
//   bytes 96 .. 96+r-1    the caller's block (8-byte aligned)
//   bytes 96+r .. +43     TAIL guard
#include <numera/fft/fft.h>

#include <climits>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kWords = 11;
constexpr std::size_t kGuardBytes = kWords * sizeof(float);  // 44
constexpr std::size_t kSizeAt = 44;
constexpr std::size_t kHeadAt = 52;
constexpr std::size_t kUserAt = 96;
constexpr std::size_t kOverhead = kUserAt + kGuardBytes;  // 140

static_assert(kHeadAt + kGuardBytes == kUserAt, "HEAD guard must end where the block starts");

void put_guard(unsigned char *at) { std::memcpy(at, MY_CHECK, kGuardBytes); }

// The guards are compared word by word as floats.  Every pattern word is a
// normal number, neither zero nor NaN, so the only bit pattern equal to it
// is its own: any changed word compares unequal.
bool guard_intact(const unsigned char *at) {
  for (int i = 0; i < kWords; ++i) {
    float word;
    std::memcpy(&word, at + i * sizeof(float), sizeof word);
    if (!(word == MY_CHECK[i])) return false;
  }
  return true;
}

[[noreturn]] void damaged(const char *message) {
  std::fputs(message, stderr);
  std::exit(-1);
}

}  // namespace

extern "C" {

// Eleven normal single-precision values, no byte 0x00 or 0xff among them,
// so that neither zero fill nor all-ones fill passes unnoticed.
float MY_CHECK[11] = {
    -0x1.fbd00ap+16f, -0x1.532ea6p-5f, 0x1.dff470p-4f,  -0x1.643980p+15f,
    0x1.a0668cp-8f,   0x1.6b5e38p+15f, -0x1.6605f8p-21f, 0x1.0b994ep+3f,
    -0x1.174584p+5f,  0x1.96c4ccp-10f, 0x1.fd0b60p+20f,
};

void *my_malloc(int size) {
  // The rounded size is stored as a 32-bit int: refuse what does not fit.
  if (size < 0) return nullptr;
  const std::size_t rounded = (static_cast<std::size_t>(size) + 7) / 8 * 8;
  if (rounded > static_cast<std::size_t>(INT_MAX)) return nullptr;
  auto *base = static_cast<unsigned char *>(std::malloc(rounded + kOverhead));
  if (!base) return nullptr;
  const int r = static_cast<int>(rounded);
  put_guard(base);
  std::memcpy(base + kSizeAt, &r, sizeof r);
  put_guard(base + kHeadAt);
  put_guard(base + kUserAt + rounded);
  return base + kUserAt;
}

int my_free(void *block) {
  unsigned char *base = static_cast<unsigned char *>(block) - kUserAt;
  if (!guard_intact(base)) damaged("Error: overwrote FRONT of freed array\n");
  int r;
  std::memcpy(&r, base + kSizeAt, sizeof r);
  if (r < 0) damaged("Error: array size is negative\n");
  if (!guard_intact(base + kHeadAt)) damaged("Error: overwrote HEAD of freed array\n");
  if (!guard_intact(base + kUserAt + static_cast<std::size_t>(r))) damaged("Error: overwrote TAIL of freed array\n");
  std::free(base);
  return 0;
}

}  // extern "C"
