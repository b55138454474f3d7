// quibType: the value base (the empty value, tag comparisons, tag copies).
#include <new>

#include "vaskor/codec.hpp"
#include "vaskor/type.h"

quibType::quibType() : tag(quibTagType) {}
quibType::quibType(const unsigned int t) : tag(static_cast<unsigned char>(t & 0xff)) {}
quibType::~quibType() {}

int quibType::compare(quibType &other) { return tag == other.tag ? 0 : 1; }
int quibType::operator==(quibType &other) { return compare(other) == 0; }
int quibType::operator<(quibType &other) { return compare(other) < 0; }
int quibType::operator>(quibType &other) { return compare(other) > 0; }

unsigned int quibType::encode(char *buf, unsigned int len) {
  if (len < 1) return 0;
  buf[0] = static_cast<char>(tag);
  return 1;
}

unsigned int quibType::decode(char *buf, unsigned int len) {
  if (len < 1) return 0;
  tag = static_cast<unsigned char>(buf[0]);
  return 1;
}

char *quibType::getString() { return vaskor_codec::copy_text("", 0); }
quibType *quibType::dup() { return new (std::nothrow) quibType(); }

int quibType::get() { return 0; }
void quibType::set() {}

quibType &quibType::operator=(quibType &other) {
  tag = other.tag;
  return *this;
}

quibType &quibType::operator=(const void *) {
  tag = quibTagType;
  return *this;
}

int quibType::operator==(const void *) { return tag == quibTagType; }
