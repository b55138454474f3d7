// Pieces of the fuzz targets that read scene files from bytes: the
// toolkit's read and debug errors silenced (bad input is expected), a look
// at the header line and at words in the input (for inputs a target passes
// over), and the scene read from the bytes.  Writing the scene again is
// suite_test::writtenScene (scene_text.hpp).
#ifndef TESTS_SUPPORT_FUZZ_SCENE_HPP
#define TESTS_SUPPORT_FUZZ_SCENE_HPP

#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/errors/SoDebugError.h>
#include <Inventor/errors/SoReadError.h>
#include <Inventor/nodes/SoSeparator.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace suite_test {

inline void ignoreSceneError(const SoError *, void *) {}

// Call after SoDB::init.
inline void silenceSceneErrors() {
  SoReadError::setHandlerCallback(ignoreSceneError, nullptr);
  SoDebugError::setHandlerCallback(ignoreSceneError, nullptr);
}

// True when word stands anywhere in the bytes.
inline bool mentions(const uint8_t *data, size_t size, const char *word) {
  const size_t n = std::strlen(word);
  for (size_t i = 0; i + n <= size; ++i)
    if (std::memcmp(data + i, word, n) == 0) return true;
  return false;
}

// True when the header line (the first line) names the binary format.
inline bool binaryHeader(const uint8_t *data, size_t size) {
  const void *end = std::memchr(data, '\n', size);
  const size_t line = end ? static_cast<size_t>(static_cast<const uint8_t *>(end) - data) : size;
  return mentions(data, line, "binary");
}

// True for the inputs Coin's own reader crashes on, in Coin alone, which
// the targets that read node kits pass over: the binary format (its reader
// crashes on field descriptions of built-in nodes), field descriptions in
// ASCII too ("fields": those of a built-in node, a Material say, stay in
// the built-in class's shared field list, and a later read of that class
// crashes), paths ("Path": the path reader crashes on an index outside its
// node's children) and references ("USE": a USE of a node kit whose read
// failed, in a file cut short after it, crashes in the kit reader) and a
// kit's two root parts ("topSeparator", "geomSeparator": any kit, a
// built-in dragger too, whose root part is read as a node of another type,
// a cube say, crashes when the kit connects its fields).  The readers of
// our own classes are covered on those forms by their file tests (our
// classes keep their own field lists over a read).
inline bool coinReaderCrashes(const uint8_t *data, size_t size) {
  return binaryHeader(data, size) || mentions(data, size, "fields") || mentions(data, size, "Path") ||
         mentions(data, size, "USE") || mentions(data, size, "topSeparator") ||
         mentions(data, size, "geomSeparator");
}

// Everything the bytes hold under one new separator (unreferenced), or
// NULL when they do not read.
inline SoSeparator *readSceneBytes(const uint8_t *data, size_t size) {
  SoInput in;
  in.setBuffer(data, size);
  return SoDB::readAll(&in);
}

}  // namespace suite_test

#endif
