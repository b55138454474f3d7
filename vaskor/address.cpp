// quibAddress: IPv4 server addresses (tag 0x0f), set only from dotted-quad
// texts, never from host names.
#include <arpa/inet.h>
#include <new>
#include <stdlib.h>
#include <string.h>

#include "platform/inet/inet.hpp"
#include "vaskor/codec.hpp"
#include "vaskor/type.h"

namespace {
constexpr unsigned char kUnset = 0;
constexpr unsigned char kIPv4 = 2;
}  // namespace

quibAddress::quibAddress() : quibType(quibTagAddress), family(kUnset), address(nullptr) {}
quibAddress::quibAddress(const char *text) : quibAddress() { *this = text; }
quibAddress::quibAddress(const in_addr &addr) : quibAddress() { *this = addr; }
quibAddress::~quibAddress() { free(address); }

quibAddress &quibAddress::operator=(const char *text) {
  struct in_addr a;
  if (text && *text && inet_isaddr(text, &a)) return *this = a;
  family = kUnset;
  free(address);
  address = nullptr;
  return *this;
}

quibAddress &quibAddress::operator=(const in_addr &addr) {
  if (!address) address = static_cast<unsigned char *>(malloc(4));
  if (!address) {
    family = kUnset;
    return *this;
  }
  family = kIPv4;
  memcpy(address, &addr.s_addr, 4);
  return *this;
}

quibAddress &quibAddress::operator=(quibAddress &other) {
  if (&other == this) return *this;
  if (other.family == kIPv4 && other.address) {
    struct in_addr a;
    memcpy(&a.s_addr, other.address, 4);
    return *this = a;
  }
  family = kUnset;
  free(address);
  address = nullptr;
  return *this;
}

void quibAddress::set(quibAddress &other) { *this = other; }
void quibAddress::set(const char *text) { *this = text; }
void quibAddress::set(const in_addr &addr) { *this = addr; }

unsigned char *quibAddress::get(unsigned int *fam) {
  if (fam) *fam = family;
  return address;
}

int quibAddress::operator==(quibAddress &other) {
  if (family != other.family) return 0;
  if (family != kIPv4) return 1;
  if (!address || !other.address) return address == other.address;
  return memcmp(address, other.address, 4) == 0;
}

int quibAddress::operator==(const char *text) {
  quibAddress t(text);
  return *this == t;
}

int quibAddress::operator==(quibType &other) {
  if (!quibType::operator==(other)) return 0;
  quibAddress *o = vaskor_codec::same_kind<quibAddress>(*this, other);
  return o && *this == *o;
}

int quibAddress::compare(quibType &other) {
  quibAddress *o = vaskor_codec::same_kind<quibAddress>(*this, other);
  if (!o) return 1;
  if (family != o->family) return family < o->family ? -1 : 1;
  if (family != kIPv4 || !address || !o->address) return 0;
  int r = memcmp(address, o->address, 4);  // network order: big-endian numbers
  return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

unsigned int quibAddress::encode(char *buf, unsigned int len) {
  if (family == kUnset) {
    if (len < 2) return 0;
    buf[0] = static_cast<char>(tag);
    buf[1] = 0;
    return 2;
  }
  if (family != kIPv4 || !address || len < 6) return 0;
  buf[0] = static_cast<char>(tag);
  buf[1] = static_cast<char>(kIPv4);
  memcpy(buf + 2, address, 4);
  return 6;
}

unsigned int quibAddress::decode(char *buf, unsigned int len) {
  if (len < 1) return 0;
  tag = static_cast<unsigned char>(buf[0]);
  if (len < 2) return 0;
  unsigned char fam = static_cast<unsigned char>(buf[1]);
  if (fam == kUnset) {
    family = kUnset;
    free(address);
    address = nullptr;
    return 2;
  }
  if (fam != kIPv4 || len < 6) return 0;
  struct in_addr a;
  memcpy(&a.s_addr, buf + 2, 4);
  *this = a;
  return family == kIPv4 ? 6 : 0;
}

char *quibAddress::getString() {
  if (family != kIPv4 || !address) return vaskor_codec::copy_text("", 0);
  char text[INET_ADDRSTRLEN];
  if (!inet_ntop(AF_INET, address, text, sizeof text)) return vaskor_codec::copy_text("", 0);
  return vaskor_codec::copy_text(text, strlen(text));
}

quibType *quibAddress::dup() {
  quibAddress *a = new (std::nothrow) quibAddress();
  if (a) *a = *this;
  return a;
}
