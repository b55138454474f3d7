// main() for fuzz targets in builds without libFuzzer: runs the target over
// every seed in the given folders, then over fixed variations of each seed
// (every truncation of its first 512 bytes, and byte changes from a fixed
// pseudo-random sequence), so the ordinary and sanitizer builds exercise
// the reader's error paths on every test run.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);
extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) __attribute__((weak));

namespace {

std::vector<std::string> seed_files(const std::string &path) {
  std::vector<std::string> out;
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return out;
  if (!S_ISDIR(st.st_mode)) {
    out.push_back(path);
    return out;
  }
  DIR *d = opendir(path.c_str());
  if (!d) return out;
  while (dirent *e = readdir(d)) {
    std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    std::string full = path + "/" + name;
    if (stat(full.c_str(), &st) == 0 && S_ISREG(st.st_mode)) out.push_back(full);
  }
  closedir(d);
  std::sort(out.begin(), out.end());
  return out;
}

void run(const std::vector<uint8_t> &bytes) {
  // A copy of exactly the input's size, so the sanitizers see any read past it.
  uint8_t *copy = static_cast<uint8_t *>(std::malloc(bytes.empty() ? 1 : bytes.size()));
  std::copy(bytes.begin(), bytes.end(), copy);
  LLVMFuzzerTestOneInput(copy, bytes.size());
  std::free(copy);
}

}  // namespace

int main(int argc, char **argv) {
  if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);
  size_t seeds = 0, runs = 0;
  uint32_t state = 12345;
  auto next = [&state]() {
    state = state * 1103515245u + 12345u;
    return state >> 8;
  };
  for (int i = 1; i < argc; ++i) {
    for (const std::string &f : seed_files(argv[i])) {
      std::ifstream in(f, std::ios::binary);
      std::vector<uint8_t> seed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      ++seeds;
      run(seed), ++runs;
      size_t cut = std::min<size_t>(seed.size(), 512);
      for (size_t n = 0; n < cut; ++n) {
        run(std::vector<uint8_t>(seed.begin(), seed.begin() + n)), ++runs;
      }
      if (seed.empty()) continue;
      for (int k = 0; k < 300; ++k) {
        std::vector<uint8_t> v = seed;
        int changes = 1 + next() % 4;
        for (int c = 0; c < changes; ++c) {
          size_t at = next() % v.size();
          switch (next() % 4) {
            case 0: v[at] = static_cast<uint8_t>(next()); break;
            case 1: v[at] = 0xff; break;
            case 2: v[at] = 0; break;
            default: v[at] ^= static_cast<uint8_t>(1u << (next() % 8)); break;
          }
        }
        run(v), ++runs;
      }
    }
  }
  if (seeds == 0) {
    std::fprintf(stderr, "no seed inputs found\n");
    return 1;
  }
  std::printf("replayed %zu seeds, %zu inputs\n", seeds, runs);
  return 0;
}
