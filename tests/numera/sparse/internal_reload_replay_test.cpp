// Replays the unload reader's fuzz target over its seed corpus and over
// every truncation and a set of byte changes of each seed.
#include <gtest/gtest.h>

#include <dirent.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/reload.cpp"

namespace {

TEST(SparseReloadFuzz, CorpusTruncationsAndByteChanges) {
    std::string here = __FILE__;
    const std::string dir = here.substr(0, here.rfind('/')) + "/fuzz/reload_corpus";
    DIR *d = opendir(dir.c_str());
    ASSERT_NE(d, nullptr) << dir;
    int seeds = 0;
    while (dirent *e = readdir(d)) {
        if (e->d_name[0] == '.') continue;
        std::ifstream in(dir + "/" + e->d_name, std::ios::binary);
        std::vector<uint8_t> seed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        seeds++;
        for (size_t len = 0; len <= seed.size(); len++) LLVMFuzzerTestOneInput(seed.data(), len);
        for (size_t k = 0; k < seed.size(); k++) {
            std::vector<uint8_t> v = seed;
            v[k] ^= 0xA5;
            LLVMFuzzerTestOneInput(v.data(), v.size());
        }
        std::vector<uint8_t> longer = seed;
        longer.insert(longer.end(), 9, 0x7f);
        LLVMFuzzerTestOneInput(longer.data(), longer.size());
    }
    closedir(d);
    EXPECT_GE(seeds, 3);
}

}  // namespace
