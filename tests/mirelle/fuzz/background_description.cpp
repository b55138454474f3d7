// Fuzz target: background descriptions, as other programs write them on
// the background daemon's window, through the description parser.
#include "mirelle/background/description.hpp"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  std::string text(reinterpret_cast<const char *>(data), size);
  mirelle_background::Description d;
  if (mirelle_background::parse(text, d)) {
    // What a valid description promises its user.
    if (d.modX < 1 || d.modY < 1) __builtin_trap();
    if (d.colors.size() > mirelle_background::kMaxColors) __builtin_trap();
    if (d.source == mirelle_background::Source::Execute && d.command.empty()) __builtin_trap();
  }
  return 0;
}
