// Schema descriptions that object servers send of their classes: argument,
// attribute, action, event and object descriptions.  Each field is the
// whole encoding of its value class, one after another.  A description
// never destroys the elements of its lists (they are shared with, or taken
// apart by, the program that handles descriptions); the default value of an
// attribute description is the only part it destroys with itself.
#ifndef VASKOR_OBJECTDESC_H
#define VASKOR_OBJECTDESC_H

#include "vaskor/list.h"
#include "vaskor/type.h"
#include "vaskor/vaskor_api.h"

// An argument of an action or event (tag 0x10): name, type code.
class VASKOR_API quibArgumentDesc : public quibType {
public:
  quibString name;
  quibUnsignedInt type;

  // Empty name, type 0.
  quibArgumentDesc();
  quibArgumentDesc(char *name, unsigned int type);
  quibArgumentDesc(quibString &name, quibUnsignedInt &type);
  ~quibArgumentDesc();

  unsigned int encode(char *buf, unsigned int len);
  unsigned int decode(char *buf, unsigned int len);
  // "\t\targument name {\n\t\t\ttype N;\n\t\t};\n".
  char *getString();
  quibType *dup();
};

// An attribute of a class (tag 0x11): name, id, type, default value (an
// empty value, the byte 0x00, when none), access, storage,
// requiredOnCreate.
class VASKOR_API quibAttributeDesc : public quibType {
public:
  quibString name;
  quibAid id;
  quibUnsignedInt type;
  // The default value, owned, never null.
  quibType *defval;
  quibUnsignedInt access;
  quibUnsignedInt storage;
  quibBool requiredOnCreate;

  // Empty name, unset id, codes 0, not required, an empty default.
  quibAttributeDesc();
  // defval is duplicated (an empty value for null); requiredOnCreate is
  // kept as given (non-zero is true).
  quibAttributeDesc(char *name, quibAid &id, unsigned int type, quibType *defval, unsigned int access,
                    unsigned int storage, unsigned int requiredOnCreate);
  quibAttributeDesc(quibString &name, quibAid &id, quibUnsignedInt &type, quibType &defval,
                    quibUnsignedInt &access, quibUnsignedInt &storage, quibBool &requiredOnCreate);
  // Destroys the default value.
  ~quibAttributeDesc();

  unsigned int encode(char *buf, unsigned int len);
  // The default is read through decodeCreate and replaces the old one.
  unsigned int decode(char *buf, unsigned int len);
  char *getString();
  quibType *dup();
};

// An action of a class (tag 0x12): name, id, argument descriptions.
class VASKOR_API quibActionDesc : public quibType {
public:
  quibString name;
  quibAid id;
  // quibArgumentDesc items, not owned.
  quibList arguments;

  quibActionDesc();
  // The list's element pointers are copied (shared with the caller).
  quibActionDesc(char *name, quibAid &id, quibList &arguments);
  quibActionDesc(quibString &name, quibAid &id, quibList &arguments);
  // Empties the list without destroying its elements.
  ~quibActionDesc();

  unsigned int encode(char *buf, unsigned int len);
  unsigned int decode(char *buf, unsigned int len);
  char *getString();
  // Same name and id, new copies of the argument descriptions.
  quibType *dup();
};

// An event of a class (tag 0x13): name, id, argument descriptions.
class VASKOR_API quibEventDesc : public quibType {
public:
  quibString name;
  quibAid id;
  // quibArgumentDesc items, not owned.
  quibList arguments;

  quibEventDesc();
  quibEventDesc(char *name, quibAid &id, quibList &arguments);
  quibEventDesc(quibString &name, quibAid &id, quibList &arguments);
  ~quibEventDesc();

  unsigned int encode(char *buf, unsigned int len);
  unsigned int decode(char *buf, unsigned int len);
  char *getString();
  quibType *dup();
};

// A class (tag 0x14): name, id, derivedFrom, attribute, action and event
// descriptions.
class VASKOR_API quibObjectDesc : public quibType {
public:
  quibString name;
  quibOid id;
  // The class this one derives from (unset when none).
  quibOid derivedFrom;
  // quibAttributeDesc, quibActionDesc and quibEventDesc items, not owned.
  quibList attributes;
  quibList actions;
  quibList events;

  quibObjectDesc();
  // Copies the name and identifiers and the lists' element pointers.
  quibObjectDesc(quibString &name, quibOid &id, quibOid &derivedFrom, quibList &attributes,
                 quibList &actions, quibList &events);
  ~quibObjectDesc();

  unsigned int encode(char *buf, unsigned int len);
  unsigned int decode(char *buf, unsigned int len);
  char *getString();
  // Same name and identifiers, new copies of the descriptions in the lists.
  quibType *dup();
};

#endif
