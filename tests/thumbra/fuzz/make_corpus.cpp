// make_corpus.cpp: writes the seed corpus of thumbra_image_files: small
// PNG, JPEG, TIFF and GIF files, truncated copies, headers claiming
// dimensions up to 2^32, and JPEG files that the target's 64 by 64 cache
// decodes at a reduced scale (1/4 and 1/8) with their truncated copies.
// Usage: thumbra_make_corpus <dir>
#include <fstream>
#include <iterator>
#include <tuple>

#include "tests/thumbra/thumbra_fixtures.hpp"

using namespace thumbra_test;

static std::string slurp(const std::string &p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}
static void spit(const std::string &p, const std::string &s) {
  std::ofstream(p, std::ios::binary) << s;
}

int main(int argc, char **argv) {
  if (argc != 2) return 2;
  const std::string d = argv[1];
  Rgb im = pattern(12, 9);
  write_png(d + "/small.png", im);
  write_jpeg(d + "/small.jpg", im);
  write_tiff(d + "/pages.tif", {im, pattern(5, 7)});
  write_gif(d + "/small.gif", im);
  // The target crops for an odd input size: these two must be even to be
  // fitted into the box (a byte after the end marker is ignored).
  for (auto [n, w, h] : {std::tuple{"quarter.jpg", 256, 160}, std::tuple{"eighth.jpg", 520, 16}}) {
    write_jpeg(d + "/" + n, pattern(w, h));
    std::string s = slurp(d + "/" + n);
    if (s.size() % 2) spit(d + "/" + n, s + '\0');
  }
  for (const char *n :
       {"small.png", "small.jpg", "pages.tif", "small.gif", "quarter.jpg", "eighth.jpg"}) {
    std::string s = slurp(d + "/" + n);
    const bool even = n[0] == 'q' || n[0] == 'e';  // the reduced ones stay even
    spit(d + "/trunc_" + n, s.substr(0, even ? s.size() / 4 * 2 : s.size() / 2));
  }
  // Header dimensions 2^32 - 1 and 2^16 by 2^16.
  std::string png = slurp(d + "/small.png");
  std::string big = png;
  for (int i = 16; i < 24; ++i) big[size_t(i)] = '\xff';
  spit(d + "/huge.png", big);
  std::string gif = slurp(d + "/small.gif");
  gif[6] = gif[7] = gif[8] = gif[9] = '\xff';
  spit(d + "/huge.gif", gif);
  std::string jpg = slurp(d + "/small.jpg");
  size_t sof = jpg.find("\xff\xc0");
  if (sof != std::string::npos)
    for (size_t i = sof + 5; i < sof + 9; ++i) jpg[i] = '\xff';
  spit(d + "/huge.jpg", jpg);
  return 0;
}
