// quibError: one failed item of a response (index, code).
#include <new>

#include "vaskor/pdu.hpp"
#include "vaskor/quibError.h"

using namespace vaskor_pdu;

quibError::quibError() : quibType(quibTagError), index(0u), code(0) {}
quibError::quibError(unsigned int i, int c) : quibType(quibTagError), index(i), code(c) {}
quibError::~quibError() {}

unsigned int quibError::encode(char *buf, unsigned int len) {
  unsigned used = quibType::encode(buf, len);
  if (!used || !put_part(index, buf, len, used) || !put_part(code, buf, len, used)) return 0;
  return used;
}

unsigned int quibError::decode(char *buf, unsigned int len) {
  unsigned used = quibType::decode(buf, len);
  if (!used || !get_part(index, buf, len, used) || !get_part(code, buf, len, used)) return 0;
  return used;
}

char *quibError::getString() {
  // The code comes from the server: only codes with a text of their own
  // index the tables.
  int c = code.value;
  const char *what = "illegal return code";
  if (c >= 0 && c <= 42)
    what = quibErrorStrings[c];
  else if (c == quibArgListError)
    what = quibErrorStringArgList;
  else if (c == quibInternalError)
    what = quibErrorStringUnknown;
  vaskor_text::TextBuffer t;
  t.appendf("index %u : %d(%s)", index.value, c, what);
  return t.release();
}

quibType *quibError::dup() { return new (std::nothrow) quibError(index.value, code.value); }
