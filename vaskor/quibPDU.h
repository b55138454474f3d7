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

#endif
