// Scene files in memory for the tests: a node (and what is under it)
// written through SoWriteAction into a string, ASCII or binary, and a scene
// read back from such a string.
#ifndef TESTS_SUPPORT_SCENE_TEXT_HPP
#define TESTS_SUPPORT_SCENE_TEXT_HPP

#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/SoOutput.h>
#include <Inventor/actions/SoWriteAction.h>
#include <Inventor/nodes/SoNode.h>
#include <Inventor/nodes/SoSeparator.h>

#include <cstddef>
#include <cstdlib>
#include <cstdint>
#include <string>

namespace suite_test {

// What SoWriteAction writes for node, header line included.
inline std::string writtenScene(SoNode *node, bool binary = false) {
  SoOutput out;
  out.setBinary(binary);
  out.setBuffer(std::malloc(1024), 1024, std::realloc);
  SoWriteAction write(&out);
  write.apply(node);
  void *buffer = nullptr;
  std::size_t size = 0;
  out.getBuffer(buffer, size);
  std::string text(static_cast<const char *>(buffer), size);
  std::free(buffer);
  return text;
}

// Everything in text under one new separator (SoDB::readAll); NULL when
// the text does not read.
inline SoSeparator *readSceneText(const std::string &text) {
  SoInput in;
  in.setBuffer(text.data(), text.size());
  return SoDB::readAll(&in);
}

// Coin's binary encoding written by hand, for files a test builds: a
// big-endian 32-bit word, and a string as its length in a word and its
// characters padded with zero bytes to a multiple of 4.
inline std::string binaryWord(uint32_t v) {
  const char b[4] = {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                     static_cast<char>(v)};
  return std::string(b, 4);
}

inline std::string binaryString(const std::string &t) {
  std::string s = binaryWord(static_cast<uint32_t>(t.size())) + t;
  while (s.size() % 4 != 0) s += '\0';
  return s;
}

}  // namespace suite_test

#endif
