// Protocol data units: the header of every message (quibPDU) and the
// response base with its per-item errors (quibRespPDU).
//
// A PDU holds each of its lists by pointer: a list given to a constructor
// is held itself (not copied, not taken over); destructors never touch the
// held lists; clear() destroys every element of each held list and deletes
// the list, and is the last operation before the PDU is deleted.
#ifndef VASKOR_QUIBPDU_H
#define VASKOR_QUIBPDU_H

#include "vaskor/list.h"
#include "vaskor/quibAttr.h"
#include "vaskor/type.h"
#include "vaskor/vaskor_api.h"

// The header: tag, status, transaction id and principal.  Comparisons are
// the value base's (by tag alone).
class VASKOR_API quibPDU : public quibType {
public:
  // 0 in requests; in responses the request-layer outcome (quibErrorStat).
  quibInt status;
  // Pairs a response with its request.
  quibUnsignedInt transactionId;
  // The acting user's object id; unset until filled in.
  quibOid principal;

  // The given tag, status 0, transaction id 0, principal unset.
  quibPDU(unsigned int tag);
  // The same with a copy of the given principal.
  quibPDU(unsigned int tag, quibOid &principal);
  // The given tag; status, transaction id and principal from the source.
  quibPDU(quibPDU *source, unsigned int tag);
  // Leaves every held list alone.
  ~quibPDU();

  // Tag, status, transaction id, principal, each told the room left.
  unsigned int encode(char *buf, unsigned int len);
  // The same parts in the same order; the tag byte is taken over as it is.
  unsigned int decode(char *buf, unsigned int len);
  // "transaction id : status : principal".
  char *getString();
  // A plain header copy with tag 0x1b.
  quibType *dup();
  // Frees the held lists; the plain header holds none and does nothing.
  virtual void clear();
};

// Header plus the list of quibError items (never absent).
class VASKOR_API quibRespPDU : public quibPDU {
public:
  // The per-item errors.
  quibList *errors;

  // The given tag; errors is the given list, or a new empty list.
  quibRespPDU(unsigned int tag, quibList *errors = 0);
  // The given tag; status and transaction id copied, the source's error
  // list shared, principal unset.
  quibRespPDU(quibRespPDU *source, unsigned int tag);
  ~quibRespPDU();

  // The header, then the error list.
  unsigned int encode(char *buf, unsigned int len);
  unsigned int decode(char *buf, unsigned int len);
  // The header text, " : ", the error list's text.
  char *getString();
  // A plain response copy with tag 0x24 sharing the error list.
  quibType *dup();
  // Destroys the error items and deletes the list.
  void clear();
};

// ---- Requests (client to server) and the event notice ----

// Create request (tag 0x1c): after the header the class to create (oid) and
// the new object's attributes.
class VASKOR_API quibCreatePDU : public quibPDU {
public:
  // The class of the object to create.
  quibOid oid;
  // quibAttribute items; held, not owned (freed only by clear).
  quibList *attributes;

  // Unset oid, a new empty list.
  quibCreatePDU();
  // A copy of oid; holds the given list.
  quibCreatePDU(quibOid &oid, quibList *attributes);
  // The same, with the given principal.
  quibCreatePDU(quibOid &oid, quibList *attributes, quibOid &principal);
  // The object's id and a deep copy of its list (freed by clear).
  quibCreatePDU(quibObject &object);
  quibCreatePDU(quibObject &object, quibOid &principal);
  // The source's header, oid and list (shared).
  quibCreatePDU(quibCreatePDU *source);
  ~quibCreatePDU();

  unsigned int encode(char *buf, unsigned int len);
  unsigned int decode(char *buf, unsigned int len);
  // Header text, " : " oid, " : " attributes.
  char *getString();
  // A copy sharing the list.
  quibType *dup();
  // Destroys the attributes and the list.
  void clear();
};

// Clone request (tag 0x1d): the Create request's fields under its own tag.
class VASKOR_API quibClonePDU : public quibCreatePDU {
public:
  quibClonePDU();
  quibClonePDU(quibOid &oid, quibList *attributes);
  quibClonePDU(quibOid &oid, quibList *attributes, quibOid &principal);
  quibClonePDU(quibObject &object);
  quibClonePDU(quibObject &object, quibOid &principal);
  quibClonePDU(quibClonePDU *source);
  ~quibClonePDU();
  quibType *dup();
};

// Remove request (tag 0x1e): the object to remove.
class VASKOR_API quibRemovePDU : public quibPDU {
public:
  quibOid oid;

  quibRemovePDU();
  quibRemovePDU(quibOid &oid);
  quibRemovePDU(quibOid &oid, quibOid &principal);
  quibRemovePDU(quibRemovePDU *source);
  ~quibRemovePDU();

  unsigned int encode(char *buf, unsigned int len);
  unsigned int decode(char *buf, unsigned int len);
  char *getString();
  quibType *dup();
};

// Get request (tag 0x1f): the object and one attribute per wanted value.
class VASKOR_API quibGetPDU : public quibPDU {
public:
  quibOid oid;
  // quibAttribute items; held, not owned (freed only by clear).
  quibList *attributes;

  quibGetPDU();
  quibGetPDU(quibOid &oid, quibList *attributes);
  quibGetPDU(quibOid &oid, quibList *attributes, quibOid &principal);
  quibGetPDU(quibObject &object);
  quibGetPDU(quibObject &object, quibOid &principal);
  quibGetPDU(quibGetPDU *source);
  ~quibGetPDU();

  unsigned int encode(char *buf, unsigned int len);
  unsigned int decode(char *buf, unsigned int len);
  char *getString();
  quibType *dup();
  void clear();
};

// Set request (tag 0x20): the Get request's fields, the attributes with
// their new values.
class VASKOR_API quibSetPDU : public quibGetPDU {
public:
  quibSetPDU();
  quibSetPDU(quibOid &oid, quibList *attributes);
  quibSetPDU(quibOid &oid, quibList *attributes, quibOid &principal);
  quibSetPDU(quibObject &object);
  quibSetPDU(quibObject &object, quibOid &principal);
  quibSetPDU(quibSetPDU *source);
  ~quibSetPDU();
  quibType *dup();
};

// Search request (tag 0x21): the class, the filter (quibAttributeValueOp
// items) and the flag (True unless given).
class VASKOR_API quibSearchPDU : public quibPDU {
public:
  quibOid oid;
  quibList *filter;
  quibBool flag;

  quibSearchPDU();
  quibSearchPDU(quibOid &oid, quibList *filter, unsigned int flag);
  quibSearchPDU(quibOid &oid, quibList *filter, unsigned int flag, quibOid &principal);
  quibSearchPDU(quibSearchPDU *source);
  ~quibSearchPDU();

  unsigned int encode(char *buf, unsigned int len);
  unsigned int decode(char *buf, unsigned int len);
  char *getString();
  // A copy sharing the filter.
  quibType *dup();
  void clear();
};

// Event notice (tag 0x22, server to client): the object, the event and its
// argument values.
class VASKOR_API quibEventPDU : public quibPDU {
public:
  quibOid oid;
  quibAid aid;
  quibList *arguments;

  quibEventPDU();
  quibEventPDU(quibOid &oid, quibAid &aid, quibList *arguments);
  // The source's status, transaction id, oid, aid and list (shared); the
  // principal stays unset.
  quibEventPDU(quibEventPDU *source);
  ~quibEventPDU();

  unsigned int encode(char *buf, unsigned int len);
  unsigned int decode(char *buf, unsigned int len);
  char *getString();
  quibType *dup();
  void clear();
};

// Action request (tag 0x23): the object, the action and its arguments.
class VASKOR_API quibActionPDU : public quibPDU {
public:
  quibOid oid;
  quibAid aid;
  quibList *arguments;

  quibActionPDU();
  quibActionPDU(quibOid &oid, quibAid &aid, quibList *arguments);
  quibActionPDU(quibOid &oid, quibAid &aid, quibList *arguments, quibOid &principal);
  quibActionPDU(quibActionPDU *source);
  ~quibActionPDU();

  unsigned int encode(char *buf, unsigned int len);
  unsigned int decode(char *buf, unsigned int len);
  char *getString();
  quibType *dup();
  void clear();
};

// Verify request (tag 0x2c): the object to verify.
class VASKOR_API quibVerifyPDU : public quibPDU {
public:
  quibOid oid;

  quibVerifyPDU();
  quibVerifyPDU(quibOid &oid);
  quibVerifyPDU(quibOid &oid, quibOid &principal);
  quibVerifyPDU(quibVerifyPDU *source);
  ~quibVerifyPDU();

  unsigned int encode(char *buf, unsigned int len);
  unsigned int decode(char *buf, unsigned int len);
  char *getString();
  quibType *dup();
};

// Directory search request (tag 0x2e): the class and two request lists.
class VASKOR_API quibDSsearchPDU : public quibPDU {
public:
  quibOid oid;
  quibList *firstList;
  quibList *secondList;

  quibDSsearchPDU();
  quibDSsearchPDU(quibOid &oid, quibList *firstList, quibList *secondList);
  quibDSsearchPDU(quibOid &oid, quibList *firstList, quibList *secondList, quibOid &principal);
  quibDSsearchPDU(quibDSsearchPDU *source);
  ~quibDSsearchPDU();

  unsigned int encode(char *buf, unsigned int len);
  unsigned int decode(char *buf, unsigned int len);
  char *getString();
  quibType *dup();
  // Frees firstList, then secondList.
  void clear();
};

// ---- Responses (server to client) ----
// Each constructor gives the class's tag, transaction id 0 and an unset
// principal; a status not given is 0; a missing error list is replaced by
// a new empty one.  Copies never carry the principal.

// Create response (tag 0x25): errors, then the new object's id.
class VASKOR_API quibCreateRespPDU : public quibRespPDU {
public:
  quibOid newOid;

  quibCreateRespPDU();
  quibCreateRespPDU(int status);
  quibCreateRespPDU(int status, quibList *errors);
  quibCreateRespPDU(int status, quibOid &newOid, quibList *errors);
  // Status, transaction id and newOid copied; the error list shared.
  quibCreateRespPDU(quibCreateRespPDU *source);
  ~quibCreateRespPDU();

  unsigned int encode(char *buf, unsigned int len);
  unsigned int decode(char *buf, unsigned int len);
  // Header text and the new id (the errors are not shown).
  char *getString();
  quibType *dup();
  void clear();
};

// Clone response (tag 0x26): the Create response's fields.
class VASKOR_API quibCloneRespPDU : public quibCreateRespPDU {
public:
  quibCloneRespPDU();
  quibCloneRespPDU(int status);
  quibCloneRespPDU(int status, quibList *errors);
  quibCloneRespPDU(int status, quibOid &newOid, quibList *errors);
  quibCloneRespPDU(quibCloneRespPDU *source);
  ~quibCloneRespPDU();
  quibType *dup();
};

// Get response (tag 0x27): errors, then the attributes with their values.
class VASKOR_API quibGetRespPDU : public quibRespPDU {
public:
  quibList *attributes;

  quibGetRespPDU();
  quibGetRespPDU(int status);
  quibGetRespPDU(quibList *attributes);
  quibGetRespPDU(int status, quibList *attributes, quibList *errors);
  // Status and transaction id copied; deep copies of both lists.
  quibGetRespPDU(quibGetRespPDU *source);
  ~quibGetRespPDU();

  unsigned int encode(char *buf, unsigned int len);
  unsigned int decode(char *buf, unsigned int len);
  char *getString();
  quibType *dup();
  // Frees attributes, then errors.
  void clear();
};

// Set response (tag 0x28): errors only.
class VASKOR_API quibSetRespPDU : public quibRespPDU {
public:
  quibSetRespPDU();
  quibSetRespPDU(int status);
  quibSetRespPDU(int status, quibList *errors);
  // Status and transaction id copied; a deep copy of the errors.
  quibSetRespPDU(quibSetRespPDU *source);
  ~quibSetRespPDU();

  unsigned int encode(char *buf, unsigned int len);
  unsigned int decode(char *buf, unsigned int len);
  char *getString();
  quibType *dup();
  void clear();
};

// Action response (tag 0x2a): the Set response's fields.
class VASKOR_API quibActionRespPDU : public quibSetRespPDU {
public:
  quibActionRespPDU();
  quibActionRespPDU(int status);
  quibActionRespPDU(int status, quibList *errors);
  quibActionRespPDU(quibActionRespPDU *source);
  ~quibActionRespPDU();
  quibType *dup();
};

// Search response (tag 0x29): errors, then the ids found.
class VASKOR_API quibSearchRespPDU : public quibRespPDU {
public:
  quibList *found;

  quibSearchRespPDU();
  quibSearchRespPDU(int status);
  quibSearchRespPDU(int status, quibList *errors);
  quibSearchRespPDU(int status, quibList *found, quibList *errors);
  // Deep copies of both lists.
  quibSearchRespPDU(quibSearchRespPDU *source);
  ~quibSearchRespPDU();

  unsigned int encode(char *buf, unsigned int len);
  unsigned int decode(char *buf, unsigned int len);
  char *getString();
  quibType *dup();
  // Frees found, then errors.
  void clear();
};

// Remove response (tag 0x2b): the header alone.
class VASKOR_API quibRemoveRespPDU : public quibPDU {
public:
  quibRemoveRespPDU();
  quibRemoveRespPDU(int status);
  quibRemoveRespPDU(quibRemoveRespPDU *source);
  ~quibRemoveRespPDU();
  quibType *dup();
};

// Verify response (tag 0x2d): the header alone.
class VASKOR_API quibVerifyRespPDU : public quibPDU {
public:
  quibVerifyRespPDU();
  quibVerifyRespPDU(int status);
  quibVerifyRespPDU(quibVerifyRespPDU *source);
  ~quibVerifyRespPDU();
  quibType *dup();
};

// Directory search response (tag 0x2f): errors, secondList, firstList on
// the wire (the second list goes first).
class VASKOR_API quibDSsearchRespPDU : public quibRespPDU {
public:
  // The objects found.
  quibList *firstList;
  // A further answer list.
  quibList *secondList;

  quibDSsearchRespPDU();
  quibDSsearchRespPDU(int status);
  // Status and secondList.
  quibDSsearchRespPDU(int status, quibList *secondList);
  // Status, firstList and errors.
  quibDSsearchRespPDU(int status, quibList *firstList, quibList *errors);
  // Deep copies of all three lists.
  quibDSsearchRespPDU(quibDSsearchRespPDU *source);
  ~quibDSsearchRespPDU();

  unsigned int encode(char *buf, unsigned int len);
  unsigned int decode(char *buf, unsigned int len);
  // Header, firstList, secondList, errors.
  char *getString();
  quibType *dup();
  // Frees firstList, secondList, then errors.
  void clear();
};

#endif
