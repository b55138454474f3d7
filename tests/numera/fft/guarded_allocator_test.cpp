// Guarded allocator: layout, refusal of sizes that cannot be stored, and
// the damage reports of my_free (exact text, exit status 255).  Damage is
// done only inside the allocator's own guard memory, never past the block
// that malloc handed out.
#include <numera/fft/fft.h>

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <link.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Bytes = unsigned char *;

// my_free exits on damage without releasing the block.  Keeping the block
// in a global leaves it reachable, so a leak checker running at that exit
// (the sanitizer build) does not turn the exit status into its own.
Bytes volatile damaged_block = nullptr;

Bytes guarded_block(int size) {
  damaged_block = static_cast<Bytes>(my_malloc(size));
  return damaged_block;
}

constexpr int kFront = -96, kSize = -52, kSpare = -48, kHead = -44;

class GuardedAllocator : public ::testing::Test {
 protected:
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(GuardedAllocator, PatternObjectIsExportedWith44Bytes) {
  Dl_info info;
  void *entry = nullptr;
  ASSERT_NE(dladdr1(MY_CHECK, &info, &entry, RTLD_DL_SYMENT), 0);
  const auto *sym = static_cast<const ElfW(Sym) *>(entry);
  ASSERT_NE(sym, nullptr);
  EXPECT_STREQ(info.dli_sname, "MY_CHECK");
  EXPECT_EQ(sym->st_size, 44u);
}

TEST_F(GuardedAllocator, BlocksAreAlignedWritableAndReleaseCleanly) {
  for (int size : {0, 1, 5, 8, 9, 63, 1000}) {
    SCOPED_TRACE(size);
    auto *p = static_cast<Bytes>(my_malloc(size));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % 8, 0u);
    std::memset(p, 0xA5, static_cast<std::size_t>((size + 7) / 8 * 8));
    int stored;
    std::memcpy(&stored, p + kSize, sizeof stored);
    EXPECT_EQ(stored, (size + 7) / 8 * 8);
    EXPECT_EQ(my_free(p), 0);
  }
}

TEST_F(GuardedAllocator, RefusesSizesThatCannotBeStored) {
  for (int size : {-1, -8, INT_MIN, INT_MAX, INT_MAX - 6}) {
    SCOPED_TRACE(size);
    EXPECT_EQ(my_malloc(size), nullptr);
  }
}

// Writes inside the rounding slack and into the spare word go unnoticed.
TEST_F(GuardedAllocator, SlackAndSpareWordAreNotChecked) {
  auto *p = static_cast<Bytes>(my_malloc(5));
  ASSERT_NE(p, nullptr);
  for (int at : {5, 6, 7, kSpare, kSpare + 3}) p[at] ^= 0xFF;
  EXPECT_EQ(my_free(p), 0);
}

struct Damage {
  const char *what;
  int at;  // byte offset from the user block of my_malloc(5)
  const char *message;
};

void damage_and_free(int at, unsigned char mask) {
  Bytes p = guarded_block(5);
  p[at] ^= mask;
  my_free(p);
}

TEST_F(GuardedAllocator, ReportsTheDamagedRegion) {
  const Damage cases[] = {
      {"byte 8 of the block", 8, "Error: overwrote TAIL of freed array\n"},
      {"last TAIL byte", 8 + 43, "Error: overwrote TAIL of freed array\n"},
      {"byte before the block", -1, "Error: overwrote HEAD of freed array\n"},
      {"first HEAD byte", kHead, "Error: overwrote HEAD of freed array\n"},
      {"byte 0 of the memory", kFront, "Error: overwrote FRONT of freed array\n"},
      {"last FRONT byte", kFront + 43, "Error: overwrote FRONT of freed array\n"},
  };
  for (const Damage &d : cases) {
    SCOPED_TRACE(d.what);
    EXPECT_EXIT(damage_and_free(d.at, 0xFF), ::testing::ExitedWithCode(255),
                std::string("^") + d.message + "$");
  }
}

TEST_F(GuardedAllocator, NegativeSizeWordIsReported) {
  EXPECT_EXIT(
      {
        Bytes p = guarded_block(16);
        const int bad = -8;
        std::memcpy(p + kSize, &bad, sizeof bad);
        my_free(p);
      },
      ::testing::ExitedWithCode(255), "^Error: array size is negative\n$");
}

TEST_F(GuardedAllocator, FirstDamagedRegionIsReported) {
  EXPECT_EXIT(
      {
        Bytes p = guarded_block(5);
        p[8] ^= 1;
        p[-1] ^= 1;
        p[kFront + 20] ^= 1;
        my_free(p);
      },
      ::testing::ExitedWithCode(255), "^Error: overwrote FRONT of freed array\n$");
}

// Flipping only the sign bit of any one guard word is caught: a zero word
// in the pattern would let -0.0 == +0.0 slip through.
TEST_F(GuardedAllocator, EverySignFlippedGuardWordIsCaught) {
  const struct {
    const char *region;
    int first;
  } regions[] = {{"FRONT", kFront}, {"HEAD", kHead}, {"TAIL", 8}};
  for (const auto &r : regions) {
    for (int word = 0; word < 11; ++word) {
      SCOPED_TRACE(std::string(r.region) + " word " + std::to_string(word));
      EXPECT_EXIT(damage_and_free(r.first + 4 * word + 3, 0x80), ::testing::ExitedWithCode(255),
                  std::string("^Error: overwrote ") + r.region + " of freed array\n$");
    }
  }
}

}  // namespace
