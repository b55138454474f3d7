// Outcome codes of every object-system operation (quibErrorStat), their
// texts, and the functions that turn a code into text.
#ifndef VASKOR_QUIBERROR_H
#define VASKOR_QUIBERROR_H

#include "vaskor/list.h"
#include "vaskor/type.h"
#include "vaskor/vaskor_api.h"

// The codes: 0 success, -1 per-item errors in the error list, 10 network
// failure or time-out, 11 encode or decode failure, 12 address not IPv4,
// 255 internal error, others a server's status.  16 to 26 and 30 to 41 are
// reserved; 27, 28, 29 and 42 are sums of 13, 14 and 15.
enum quibErrorStat {
  quibArgListError = -1,
  quibNoError = 0,
  quibNoSuchName = 1,
  quibBadValue = 2,
  quibOidFormat = 3,
  quibAidFormat = 4,
  quibPermissionDenied = 5,
  quibBadAccess = 6,
  quibRequiredAttribute = 7,
  quibNoObjectManager = 8,
  quibDatabaseError = 9,
  quibNetworkError = 10,
  quibEncodeDecodeError = 11,
  quibAddressError = 12,
  quibSysAdminError = 13,
  quibSysOwnerError = 14,
  quibSysLocationError = 15,
  quibSysAdminOwnerError = 27,
  quibSysAdminLocationError = 28,
  quibSysOwnerLocationError = 29,
  quibSysAdminOwnerLocationError = 42,
  quibInternalError = 255
};

// The texts of codes 0 to 42, indexed by code.
VASKOR_API extern const char *quibErrorStrings[43];
// The text of code -1: "Vaskor Arg List Error".
VASKOR_API extern const char *quibErrorStringArgList;
// The text of code 255: "Vaskor Internal Error".
VASKOR_API extern const char *quibErrorStringUnknown;

// One failed item of a response (tag 0x1a): the item number the server
// reports and that item's code.  Wire form: tag, index as an unsigned
// integer, code as a signed integer.  Text "index N : code(text)".
class VASKOR_API quibError : public quibType {
public:
  // The failed item's number.
  quibUnsignedInt index;
  // Its code (quibErrorStat).
  quibInt code;

  // Index 0, code 0.
  quibError();
  quibError(unsigned int index, int code);
  ~quibError();

  unsigned int encode(char *buf, unsigned int len);
  unsigned int decode(char *buf, unsigned int len);
  // "index 2 : 5(Permission Denied)"; a code without a text of its own
  // reads "illegal return code".
  char *getString();
  quibType *dup();
};

// A new text for the code (free it): "code(text)"; code -1 adds a blank
// and the error list's text when a list is given; code 10 with errno
// ETIMEDOUT adds ": timed out\n"; any other code outside the table gives
// "illegal return code: code".  The list is only read.
VASKOR_API char *quibGetErrorString(int code, quibList *errors);
// Writes the code's text to standard output ("Error is ..." lines, or
// "vaskorPrintErrorString: bad return code: code" for a code outside the
// table).  The list is only read.
VASKOR_API void quibPrintErrorString(int code, quibList *errors);

#endif
