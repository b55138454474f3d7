// Length words on the wire and the exported error data: getword, putword,
// FAMErrno, FamErrlist.
#include "glossel/fam/fam.h"

extern "C" {

int FAMErrno = 0;
const char **FamErrlist = nullptr;

void getword(const char *bytes, unsigned int *word) {
  const unsigned char *b = reinterpret_cast<const unsigned char *>(bytes);
  *word = static_cast<unsigned int>(b[0]) << 24 | static_cast<unsigned int>(b[1]) << 16 |
          static_cast<unsigned int>(b[2]) << 8 | static_cast<unsigned int>(b[3]);
}

void putword(char *bytes, unsigned int word) {
  bytes[0] = static_cast<char>(word >> 24 & 0xFF);
  bytes[1] = static_cast<char>(word >> 16 & 0xFF);
  bytes[2] = static_cast<char>(word >> 8 & 0xFF);
  bytes[3] = static_cast<char>(word & 0xFF);
}

}  // extern "C"
