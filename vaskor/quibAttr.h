// Attributes and objects: quibAttribute (an identifier with an optional
// value it owns), quibAttributeValueOp (with a comparison operator, the
// element of search filters), their non-owning forms quibOmAttribute and
// quibOmAttributeValueOp, quibObject (an object id with the attribute list
// it owns), and the attribute list builders.
#ifndef VASKOR_QUIBATTR_H
#define VASKOR_QUIBATTR_H

#include "vaskor/list.h"
#include "vaskor/type.h"
#include "vaskor/vaskor_api.h"

// An attribute (tag 0x17): tag, the whole quibAid, a presence byte (1 when
// a value follows), the value.  The attribute owns its value.
class VASKOR_API quibAttribute : public quibType {
public:
  // The attribute identifier.
  quibAid aid;
  // The value, or null; a list value's elements are destroyed with it.
  quibType *value;

  // Unset identifier, no value.
  quibAttribute();
  // A copy of aid, no value.
  quibAttribute(quibAid *aid);
  // A copy of aid and a duplicate of value (none for null); the caller
  // keeps value.
  quibAttribute(quibAid *aid, quibType *value);
  // A copy of the other's identifier and a duplicate of its value.
  quibAttribute(quibAttribute *other);
  // Destroys the value (a list with its elements).
  ~quibAttribute();

  unsigned int encode(char *buf, unsigned int len);
  // A non-zero presence byte announces a value, read through decodeCreate.
  unsigned int decode(char *buf, unsigned int len);
  // "aid = value", cut to 1023 characters.
  char *getString();
  // A new quibAttribute with a duplicate of the value.
  quibType *dup();
};

// An attribute with a comparison operator (tag 0x18): the attribute's
// form, then the operator as a whole quibChar.  Owns its value.
class VASKOR_API quibAttributeValueOp : public quibAttribute {
public:
  // The operator (1, equality, unless given; an int keeps its low 8 bits).
  quibChar op;

  quibAttributeValueOp();
  quibAttributeValueOp(quibAid *aid);
  quibAttributeValueOp(quibAid *aid, quibType *value);
  quibAttributeValueOp(quibAid *aid, quibType *value, int op);
  // The other's identifier and a duplicate of its value; operator 1.
  quibAttributeValueOp(quibAttribute *other);
  quibAttributeValueOp(quibAttribute *other, int op);
  // The other's identifier, a duplicate of its value and its operator.
  quibAttributeValueOp(quibAttributeValueOp *other);
  ~quibAttributeValueOp();

  unsigned int encode(char *buf, unsigned int len);
  unsigned int decode(char *buf, unsigned int len);
  // The attribute text, " op = " and the operator (0 to 255).
  char *getString();
  quibType *dup();
};

// An attribute whose value is the caller's (tag 0x17): never destroyed by
// the attribute.  Its copy (dup) is an owning quibAttribute with a
// duplicate of the value.
class VASKOR_API quibOmAttribute : public quibAttribute {
public:
  quibOmAttribute();
  quibOmAttribute(quibAid *aid);
  // A copy of aid; value is the very pointer given.
  quibOmAttribute(quibAid *aid, quibType *value);
  // A copy of the other's identifier and the same value pointer.
  quibOmAttribute(quibOmAttribute *other);
  // Leaves the value alone.
  ~quibOmAttribute();
};

// An operator attribute whose value is the caller's (tag 0x18).  Its copy
// (dup) is an owning quibAttributeValueOp with a duplicate of the value.
class VASKOR_API quibOmAttributeValueOp : public quibOmAttribute {
public:
  // The operator (1 unless given; an int keeps its low 8 bits).
  quibChar op;

  quibOmAttributeValueOp();
  quibOmAttributeValueOp(quibAid *aid);
  quibOmAttributeValueOp(quibAid *aid, quibType *value);
  quibOmAttributeValueOp(quibAid *aid, quibType *value, int op);
  quibOmAttributeValueOp(quibOmAttribute *other);
  quibOmAttributeValueOp(quibOmAttribute *other, int op);
  quibOmAttributeValueOp(quibOmAttributeValueOp *other);
  // Leaves the value alone.
  ~quibOmAttributeValueOp();

  unsigned int encode(char *buf, unsigned int len);
  unsigned int decode(char *buf, unsigned int len);
  char *getString();
  quibType *dup();
};

// An object (tag 0x19): the whole quibOid, then the attribute list, which
// the object owns with its elements.
class VASKOR_API quibObject : public quibType {
public:
  // The object identifier.
  quibOid oid;
  // The attributes; never null.
  quibList *attributes;

  // Unset identifier, a new empty list.
  quibObject();
  // A copy of oid, a new empty list.
  quibObject(quibOid *oid);
  // A copy of oid; takes attributes itself (not null), with its elements.
  quibObject(quibOid *oid, quibList *attributes);
  // A copy of the other's identifier and a deep copy of its list.
  quibObject(quibObject *other);
  // Destroys the list's elements and the list.
  ~quibObject();

  unsigned int encode(char *buf, unsigned int len);
  // Appends the decoded attributes to the list.
  unsigned int decode(char *buf, unsigned int len);
  // "oid : attributes", cut to 8249 characters.
  char *getString();
  quibType *dup();
};

// Appends a new quibAttribute with the identifier parsed from aidText (an
// unreadable text gives an unset identifier) and a duplicate of value (no
// value for null); the caller keeps value.
VASKOR_API void quibAppendAttr(quibList *list, char *aidText, quibType *value);
// The same, but the new attribute takes value itself.
VASKOR_API void quibAtAppendAttr(quibList *list, char *aidText, quibType *value);
// quibAppendAttr(list, text, null) for each text of the null-terminated
// array: attributes without values, as a get request names them.
VASKOR_API void quibMakeAttrList(char **aidTexts, quibList *list);
// Appends a new quibOmAttribute holding value (not owned).
VASKOR_API void quibAppendOmAttr(char *aidText, quibType *value, quibList *list);
// quibAppendOmAttr(text, null, list) for each text of the array.
VASKOR_API void quibMakeOmAttrList(char **aidTexts, quibList *list);

#endif
