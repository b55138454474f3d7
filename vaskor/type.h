// Typed values of the object system: the value base quibType with its tag
// table and factory, the scalar classes (characters, integers, floating
// point, booleans, times, gauges, counters), strings, byte strings, object
// and attribute identifiers and network addresses.
//
// Every value encodes as one tag byte and a body; multi-byte quantities are
// big-endian.  encode and decode return the bytes written or used, 0 for
// failure (too little room, or malformed input).  Texts from getString and
// copies from dup belong to the caller (free the text, delete the copy).
#ifndef VASKOR_TYPE_H
#define VASKOR_TYPE_H

#include <stdint.h>
#include <netinet/in.h>

#include "vaskor/vaskor_api.h"

// The tag byte of every value class that travels on the wire.
enum quibTypeTag {
  quibTagType = 0x00,
  quibTagChar = 0x01,
  quibTagShort = 0x02,
  quibTagInt = 0x03,
  quibTagLong = 0x04,
  quibTagFloat = 0x05,
  quibTagDouble = 0x06,
  quibTagBool = 0x07,
  quibTagOpaque = 0x08,
  quibTagString = 0x09,
  quibTagOid = 0x0a,
  quibTagAid = 0x0b,
  quibTagTime = 0x0c,
  quibTagAddress = 0x0f,
  quibTagArgumentDesc = 0x10,
  quibTagAttributeDesc = 0x11,
  quibTagActionDesc = 0x12,
  quibTagEventDesc = 0x13,
  quibTagObjectDesc = 0x14,
  quibTagAttribute = 0x17,
  quibTagAttributeValueOp = 0x18,
  quibTagObject = 0x19,
  quibTagError = 0x1a,
  quibTagPDU = 0x1b,
  quibTagCreatePDU = 0x1c,
  quibTagClonePDU = 0x1d,
  quibTagRemovePDU = 0x1e,
  quibTagGetPDU = 0x1f,
  quibTagSetPDU = 0x20,
  quibTagSearchPDU = 0x21,
  quibTagEventPDU = 0x22,
  quibTagActionPDU = 0x23,
  quibTagRespPDU = 0x24,
  quibTagCreateRespPDU = 0x25,
  quibTagCloneRespPDU = 0x26,
  quibTagGetRespPDU = 0x27,
  quibTagSetRespPDU = 0x28,
  quibTagSearchRespPDU = 0x29,
  quibTagActionRespPDU = 0x2a,
  quibTagRemoveRespPDU = 0x2b,
  quibTagVerifyPDU = 0x2c,
  quibTagVerifyRespPDU = 0x2d,
  quibTagDSsearchPDU = 0x2e,
  quibTagDSsearchRespPDU = 0x2f,
  quibTagUnsignedChar = 0x41,
  quibTagUnsignedShort = 0x42,
  quibTagUnsignedInt = 0x43,
  quibTagUnsignedLong = 0x44,
  quibTagGauge = 0x4d,
  quibTagCounter = 0x4e,
  quibTagList = 0x80
};

// Base of every value; a value of this class itself (tag 0) is the empty
// value, encoded as the single byte 0x00 with the empty text.
class VASKOR_API quibType {
public:
  // The tag byte: set by the constructors, overwritten by decode with the
  // first byte it reads.
  unsigned char tag;

  // The empty value (tag 0).
  quibType();
  // A value with the given tag (only its low 8 bits count).
  quibType(const unsigned int tag);
  virtual ~quibType();

  // 0 for the same tag and equal values, 1 for different tags (either way
  // round), else negative when this value is less, positive when greater.
  // The base looks only at the tags.
  virtual int compare(quibType &other);
  // compare gives 0, and (in the classes with content) the values are
  // equal by the class's own rule.
  virtual int operator==(quibType &other);
  // compare gives a negative number.
  virtual int operator<(quibType &other);
  // compare gives a positive number.
  virtual int operator>(quibType &other);
  // Writes the whole encoding (tag first) into buf; the bytes written, or
  // 0 when len is less than the room the class asks for.
  virtual unsigned int encode(char *buf, unsigned int len);
  // Reads one encoding from buf (at most len bytes) into this value, tag
  // byte included; the bytes used, or 0 for short or malformed input.
  virtual unsigned int decode(char *buf, unsigned int len);
  // A new heap text of the value (free it).
  virtual char *getString();
  // A new heap copy of the value with the class's own tag (delete it).
  virtual quibType *dup();

  // 0: the base class holds no content.
  int get();
  // Does nothing: the base class holds no content.
  void set();
  // Copies the tag and nothing else.
  quibType &operator=(quibType &other);
  // Makes this the empty value (tag 0), whatever pointer is given.
  quibType &operator=(const void *);
  // True when the tag is 0 (the empty value), whatever pointer is given.
  int operator==(const void *);

  // Reads one value of any class from buf: creates the class of its tag
  // byte and lets it decode.  Returns the bytes used.  len 0: 0, *result
  // untouched.  A tag that names no class, or nesting deeper than 64
  // values: 0 with *result null.  A failed decode: 0 with *result holding
  // the new value, which the caller destroys.
  static unsigned int decodeCreate(char *buf, unsigned int len, quibType **result);
};

// Signed 8-bit character; text: the character itself.
class VASKOR_API quibChar : public quibType {
public:
  signed char value;
  quibChar();
  quibChar(const signed char value);
  ~quibChar();
  int compare(quibType &other);
  int operator==(quibType &other);
  unsigned int encode(char *buf, unsigned int len);
  unsigned int decode(char *buf, unsigned int len);
  char *getString();
  quibType *dup();
};

// Unsigned 8-bit character; text: the character itself.
class VASKOR_API quibUnsignedChar : public quibType {
public:
  unsigned char value;
  quibUnsignedChar();
  quibUnsignedChar(const unsigned char value);
  ~quibUnsignedChar();
  int compare(quibType &other);
  int operator==(quibType &other);
  unsigned int encode(char *buf, unsigned int len);
  unsigned int decode(char *buf, unsigned int len);
  char *getString();
  quibType *dup();
};

// Signed 16-bit integer, two bytes big-endian; text "%d".
class VASKOR_API quibShort : public quibType {
public:
  short value;
  quibShort();
  quibShort(const short value);
  ~quibShort();
  int compare(quibType &other);
  int operator==(quibType &other);
  unsigned int encode(char *buf, unsigned int len);
  unsigned int decode(char *buf, unsigned int len);
  char *getString();
  quibType *dup();
};

// Unsigned 16-bit integer, two bytes big-endian; text "%u".
class VASKOR_API quibUnsignedShort : public quibType {
public:
  unsigned short value;
  quibUnsignedShort();
  quibUnsignedShort(const unsigned short value);
  ~quibUnsignedShort();
  int compare(quibType &other);
  int operator==(quibType &other);
  unsigned int encode(char *buf, unsigned int len);
  unsigned int decode(char *buf, unsigned int len);
  char *getString();
  quibType *dup();
};

// Signed 32-bit integer: a length byte and the significant bytes; encode
// asks for 6 bytes of room; text "%d".
class VASKOR_API quibInt : public quibType {
public:
  int32_t value;
  quibInt();
  quibInt(const int value);
  ~quibInt();
  int compare(quibType &other);
  int operator==(quibType &other);
  unsigned int encode(char *buf, unsigned int len);
  unsigned int decode(char *buf, unsigned int len);
  char *getString();
  quibType *dup();
};

// Signed 32-bit integer under its own tag (32 bits in memory too: the long
// constructor keeps the low 32 bits); text "%d".
class VASKOR_API quibLong : public quibType {
public:
  int32_t value;
  quibLong();
  quibLong(const long value);
  ~quibLong();
  int compare(quibType &other);
  int operator==(quibType &other);
  unsigned int encode(char *buf, unsigned int len);
  unsigned int decode(char *buf, unsigned int len);
  char *getString();
  quibType *dup();
};

// Unsigned 32-bit integer; encode asks for 6 bytes of room; text "%u".
class VASKOR_API quibUnsignedInt : public quibType {
public:
  uint32_t value;
  quibUnsignedInt();
  quibUnsignedInt(const unsigned int value);
  ~quibUnsignedInt();
  int compare(quibType &other);
  int operator==(quibType &other);
  unsigned int encode(char *buf, unsigned int len);
  unsigned int decode(char *buf, unsigned int len);
  char *getString();
  quibType *dup();
};

// Unsigned 32-bit integer under its own tag (the unsigned long constructor
// keeps the low 32 bits); text "%u".
class VASKOR_API quibUnsignedLong : public quibType {
public:
  uint32_t value;
  quibUnsignedLong();
  quibUnsignedLong(const unsigned long value);
  ~quibUnsignedLong();
  int compare(quibType &other);
  int operator==(quibType &other);
  unsigned int encode(char *buf, unsigned int len);
  unsigned int decode(char *buf, unsigned int len);
  char *getString();
  quibType *dup();
};

// IEEE single, four bytes big-endian; text "%f".
class VASKOR_API quibFloat : public quibType {
public:
  float value;
  quibFloat();
  quibFloat(const float value);
  ~quibFloat();
  int compare(quibType &other);
  int operator==(quibType &other);
  unsigned int encode(char *buf, unsigned int len);
  unsigned int decode(char *buf, unsigned int len);
  char *getString();
  quibType *dup();
};

// IEEE double, eight bytes big-endian; text "%f".
class VASKOR_API quibDouble : public quibType {
public:
  double value;
  quibDouble();
  quibDouble(const double value);
  ~quibDouble();
  int compare(quibType &other);
  int operator==(quibType &other);
  unsigned int encode(char *buf, unsigned int len);
  unsigned int decode(char *buf, unsigned int len);
  char *getString();
  quibType *dup();
};

// Boolean holding the whole 32-bit number: reads "True" when not 0, but two
// booleans are equal only when their numbers are.
class VASKOR_API quibBool : public quibUnsignedInt {
public:
  quibBool();
  quibBool(const unsigned int value);
  ~quibBool();
  int compare(quibType &other);
  int operator==(quibType &other);
  char *getString();
  quibType *dup();
};

// A time as an unsigned 32-bit count.
class VASKOR_API quibTime : public quibUnsignedInt {
public:
  quibTime();
  quibTime(const unsigned int value);
  ~quibTime();
  int compare(quibType &other);
  int operator==(quibType &other);
  quibType *dup();
};

// A gauge reading, unsigned 32-bit.
class VASKOR_API quibGauge : public quibUnsignedInt {
public:
  quibGauge();
  quibGauge(const unsigned int value);
  ~quibGauge();
  int compare(quibType &other);
  int operator==(quibType &other);
  quibType *dup();
};

// A counter reading, unsigned 32-bit.
class VASKOR_API quibCounter : public quibUnsignedInt {
public:
  quibCounter();
  quibCounter(const unsigned int value);
  ~quibCounter();
  int compare(quibType &other);
  int operator==(quibType &other);
  quibType *dup();
};

// Counted character string (tag 0x09): the length as a whole unsigned
// integer encoding, then the characters (no NUL).  encode asks for 7 bytes
// of room plus the characters.
class VASKOR_API quibString : public quibType {
public:
  // The number of characters.
  quibUnsignedInt length;
  // The size of the character buffer.
  uint32_t capacity;
  // The characters (not NUL-terminated), or null before any content.
  char *characters;

  // The empty string.
  quibString();
  // The empty string, then set(text, count).
  quibString(const char *text, unsigned int count = 0);
  ~quibString();

  // Copies count bytes of text (count 0: strlen(text)); a null text
  // empties the string and keeps the buffer.
  void set(const char *text, unsigned int count = 0);
  // set(text, 0).
  quibString &operator=(const char *text);
  // Copies the other's characters (not the tag).
  quibString &operator=(quibString &other);
  // The characters (not NUL-terminated; null when no buffer was ever
  // made); the length through count when count is not null.
  char *get(unsigned int *count = 0);
  // strlen(text) equals the length and the bytes are equal.
  int operator==(const char *text);
  // Equal lengths and bytes.
  int operator==(quibString &other);
  int operator==(quibType &other);
  // Common part as by strncmp, then the shorter string is less.
  int compare(quibType &other);
  unsigned int encode(char *buf, unsigned int len);
  unsigned int decode(char *buf, unsigned int len);
  // The characters and a NUL.
  char *getString();
  quibType *dup();
};

// Counted byte string (tag 0x08); text: each byte as "%02x ".
class VASKOR_API quibOpaque : public quibType {
public:
  // The number of bytes.
  quibUnsignedInt length;
  // The bytes, or null before any content.
  unsigned char *bytes;

  // The empty byte string.
  quibOpaque();
  // The empty byte string, then set(data, count).
  quibOpaque(const void *data, unsigned int count);
  ~quibOpaque();

  // Copies count bytes from data.
  void set(const void *data, unsigned int count);
  // Copies the other's bytes (not the tag).
  quibOpaque &operator=(quibOpaque &other);
  // The bytes (null when none were ever held); the length through count
  // when count is not null.
  unsigned char *get(unsigned int *count = 0);
  // Equal lengths and bytes.
  int operator==(quibOpaque &other);
  int operator==(quibType &other);
  // Common part as raw bytes, then the shorter string is less.
  int compare(quibType &other);
  unsigned int encode(char *buf, unsigned int len);
  unsigned int decode(char *buf, unsigned int len);
  char *getString();
  quibType *dup();
};

// Object or class identifier c0.c1.c2.c3 (tag 0x0a), set or unset; a class
// has c2 = c3 = 0.  encode asks for 22 bytes of room; text "%u.%u.%u.%u"
// or "Invalid" when unset.
class VASKOR_API quibOid : public quibType {
public:
  // 1 when set, 0 when unset.
  uint32_t isSet;
  // The four components.
  uint32_t c[4];

  // Unset, components 0.
  quibOid();
  // Parsed from a dotted text (two to four numbers, strtoul base 0).
  quibOid(const char *text);
  // set(cls, a, b).
  quibOid(quibOid &cls, unsigned int a, unsigned int b);
  ~quibOid();

  // Copies the flag and components (not the tag).
  void set(quibOid &other);
  // Parses a dotted text; unreadable text makes the identifier unset.
  void set(const char *text);
  // cls.a.b from a set class identifier (c2 = c3 = 0); else unset.
  void set(quibOid &cls, unsigned int a, unsigned int b);
  quibOid &operator=(quibOid &other);
  quibOid &operator=(const char *text);
  // Null when unset, else a new set class identifier c0.c1.0.0 (delete it).
  quibOid *getClassOid();
  // Equal flags and all four components.
  int operator==(quibOid &other);
  // Compared with the identifier parsed from text.
  int operator==(const char *text);
  int operator==(quibType &other);
  // Unset is less than set, then the first differing component.
  int compare(quibType &other);
  unsigned int encode(char *buf, unsigned int len);
  unsigned int decode(char *buf, unsigned int len);
  char *getString();
  quibType *dup();
};

// Attribute, action or event identifier c0.c1.c2 (tag 0x0b): the class's
// c0 and c1 and the number within the class.  encode asks for 17 bytes of
// room; text "%u.%u.%u" or "Invalid" when unset.
class VASKOR_API quibAid : public quibType {
public:
  // 1 when set, 0 when unset.
  uint32_t isSet;
  // The three components.
  uint32_t c[3];

  // Unset, components 0.
  quibAid();
  // Parsed from a dotted text (two or three numbers).
  quibAid(const char *text);
  // set(cls, n).
  quibAid(quibOid &cls, unsigned int n);
  ~quibAid();

  void set(quibAid &other);
  void set(const char *text);
  // The flag from the class identifier; when set, its c0, c1 and n.
  void set(quibOid &cls, unsigned int n);
  quibAid &operator=(quibAid &other);
  quibAid &operator=(const char *text);
  // Null when unset, else a new set class identifier c0.c1.0.0 (delete it).
  quibOid *getClassOid();
  int operator==(quibAid &other);
  int operator==(const char *text);
  int operator==(quibType &other);
  int compare(quibType &other);
  unsigned int encode(char *buf, unsigned int len);
  unsigned int decode(char *buf, unsigned int len);
  char *getString();
  quibType *dup();
};

// Network address of a server (tag 0x0f): unset (family 0) or IPv4
// (family 2, four bytes in network order).  Text: the dotted quad, or the
// empty text when unset.  Texts are never looked up as host names.
class VASKOR_API quibAddress : public quibType {
public:
  // 0 unset, 2 IPv4.
  unsigned char family;
  // The four address bytes in network order, null when unset.
  unsigned char *address;

  // Unset.
  quibAddress();
  // Unset, then assigned from a dotted-quad text.
  quibAddress(const char *text);
  // Unset, then assigned from an IPv4 address.
  quibAddress(const in_addr &addr);
  ~quibAddress();

  // A dotted-quad text sets the address; any other text (null, empty, a
  // host name) makes it unset.
  quibAddress &operator=(const char *text);
  // Sets the IPv4 address.
  quibAddress &operator=(const in_addr &addr);
  // Copies the family and address.
  quibAddress &operator=(quibAddress &other);
  void set(quibAddress &other);
  void set(const char *text);
  void set(const in_addr &addr);
  // The four address bytes (null when unset); the family through family
  // when it is not null.
  unsigned char *get(unsigned int *family = 0);
  // Equal families and, for IPv4, equal bytes.
  int operator==(quibAddress &other);
  int operator==(const char *text);
  int operator==(quibType &other);
  // Unset is less than IPv4; IPv4 addresses as big-endian 32-bit numbers.
  int compare(quibType &other);
  unsigned int encode(char *buf, unsigned int len);
  unsigned int decode(char *buf, unsigned int len);
  char *getString();
  quibType *dup();
};

#endif
