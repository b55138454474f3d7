// Protocol data units: the header of every message (quibPDU) and the
// response base with its per-item errors (quibRespPDU).
//
// A PDU holds each of its lists by pointer: a list given to a constructor
// is held itself (not copied, not taken over); destructors never touch the
// held lists; clear() destroys every element of each held list and deletes
// the list, and is the last operation before the PDU is deleted.
#ifndef VASKOR_QUIBPDU_H
#define VASKOR_QUIBPDU_H

#include <netinet/in.h>

#include "vaskor/list.h"
#include "vaskor/quibAttr.h"
#include "vaskor/timelist.h"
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

// ---- Datagram transport ----
// A message (one encoded PDU) travels in UDP datagrams of at most 1472
// bytes: a 16-byte header (all fields big-endian) and at most 1456 data
// bytes.  The protocol carries no authentication: any host that can reach
// a socket can send it datagrams, and answers are taken from any sender.

// The header in front of every fragment, as it is on the wire.
struct quibDatagramHeader {
  // Always 1.
  uint16_t version;
  // Number of the message at its sender, the same in all its fragments.
  uint16_t messageNumber;
  // Fragments of the message: its length / 1456, rounded up.
  uint16_t fragmentCount;
  // 0 for the first fragment, then 1, 2, ...
  uint16_t fragmentIndex;
  // Length of the whole message.
  uint32_t totalLength;
  // Offset of this fragment's data in the message (index x 1456).
  uint32_t fragmentOffset;
};

// One message being assembled from several fragments.
class VASKOR_API quibDatagramReassemblyEntry {
public:
  unsigned short fragmentCount;
  unsigned short messageNumber;
  // The sender, compared bytewise over all 16 bytes.
  struct sockaddr_in source;
  // Size of buffer.
  unsigned int totalLength;
  // Seconds since the epoch: the first fragment's time plus 60.
  long deadline;
  // fragmentCount flags, 1 for each fragment that has arrived (null when
  // memory ran out).
  unsigned char *received;
  // The message; not freed by the entry.
  char *buffer;

  quibDatagramReassemblyEntry(unsigned short fragmentCount, unsigned short messageNumber,
                              struct sockaddr_in *source, char *buffer, unsigned int totalLength,
                              long deadline);
  // Frees `received` only.
  ~quibDatagramReassemblyEntry();
};

// A UDP socket that moves byte messages of any length, cut into fragments
// and reassembled per sender and message number with a 60 s deadline.
// At most 64 messages are kept in reassembly (the oldest is dropped for a
// new one) and messages above 16 MiB are refused, so forged fragments cannot
// make the handler hold unbounded memory.
class VASKOR_API quibDatagramHandler {
public:
  // The socket; -1 while closed.
  int fd;
  // Number for the next message sent; wraps after 65535.
  unsigned short nextMessageNumber;
  // quibDatagramReassemblyEntry pointers, newest first; owned.
  genericList reassembly;

  quibDatagramHandler();
  // close, then releases unfinished entries and their buffers.
  ~quibDatagramHandler();

  // An IPv4 UDP socket bound to `port` on every local address (0: any free
  // port) with 64 KiB send and receive buffers.  The descriptor, or -1.
  int open(unsigned short port);
  // Closes the socket once: 1 when the close succeeded, 0 when it failed or
  // the handler was closed already.
  int close();
  // Sends one message: 1 when every fragment was handed to the system
  // (also for length 0, which sends nothing), 0 when a send failed (errno
  // as the system left it).  Pauses 10 ticks after every 20th fragment and
  // before each retry on ENOBUFS.
  int send(const struct sockaddr_in *to, void *data, unsigned int length);
  // Takes exactly one datagram.  The length of a message now complete, with
  // *out a heap buffer the caller frees; or 0 with errno: ENODATA (fragment
  // stored, message incomplete, *out null), EMSGSIZE (datagram too short,
  // without data, or a message above 16 MiB), EPROTONOSUPPORT (version not
  // 1), EBADMSG (a fragment inconsistent with its header or its message),
  // ENOMEM, or that of a failed receive.  Every datagram looked at is
  // consumed.  `from` (optional) receives the sender.
  int recv(struct sockaddr_in *from, void **out);
  // Drops every entry whose deadline has passed.
  void tick();
};

// Moves PDUs over a datagram handler through a reusable encode buffer.
class VASKOR_API quibMessageHandler : public quibDatagramHandler {
public:
  // Allocated at the first send and kept.
  char *encodeBuffer;
  // 1024 at first; doubled whenever an encoding does not fit.
  unsigned int encodeBufferSize;

  quibMessageHandler();
  // Frees the encode buffer, then closes as the base.
  ~quibMessageHandler();

  int open(unsigned short port);
  int close();
  // Encodes and sends one PDU (the caller keeps it): 0; 11 when the encode
  // buffer cannot be allocated or the encoding exceeds 16 MiB; 10 when the
  // datagram send fails.
  int send(const struct sockaddr_in *to, quibPDU *pdu);
  // Takes one datagram: 0 with *pdu a new PDU the caller owns; 0 with *pdu
  // untouched for a fragment of an incomplete message (set it to null
  // first); 10 when the receive failed; 11 when the message is not a
  // decodable PDU.
  int recv(struct sockaddr_in *from, quibPDU **pdu);
};

// ---- Transactions ----

// One request waiting for its answer (a plain record).
class quibPendingRequest {
public:
  // Where the request went.
  struct sockaddr_in destination;
  // The caller's request; not owned.
  quibPDU *request;
  // Seconds of the current wait; doubled at each resend.
  long timeout;
  // Resends left before the request fails.
  int retriesLeft;
  // 1 when the destination is a multicast address.
  int multicast;
};

// Numbers requests, resends them on schedule and matches answers.  An
// answer matches a pending request only when it carries the request's
// transaction id and is of the request's response class; any other PDU is
// destroyed unseen.
class VASKOR_API quibTransactionHandler {
public:
  // The socket; owned.
  quibMessageHandler *messages;
  // Transaction id of the next request; starts at 0, wraps.
  unsigned int nextTransactionId;
  // quibPendingRequest pointers; owned.
  timeoutList pending;
  // Seconds until the first resend (3).
  long initialTimeout;
  // Resends before a request fails (2).
  int retries;

  quibTransactionHandler();
  // Closes and destroys messages, frees the pending records.
  ~quibTransactionHandler();

  // Opens messages on any free port: its descriptor, or -1.
  int open();
  int close();
  // Stamps the next transaction id on the request, sends it and records it
  // as pending: 0, or the error of the message handler (10, 11).
  int send(const struct sockaddr_in *to, quibPDU *request);
  // Takes one datagram: the message handler's result; *answer (set to null
  // first) holds an answer only when it matched a pending request.
  int recv(struct sockaddr_in *from, quibPDU **answer);
  // Resends or fails the requests whose time has come.  1 when a request
  // failed: *failed is that request and *status its code (10 with errno
  // ETIMEDOUT after the last resend, or the failed resend's code).
  // Otherwise 0, *status 0 and *failed null.  *remaining receives the
  // seconds until the next expiry.
  int tick(long *remaining, int *status, quibPDU **failed);
  // Takes out the first pending record of that transaction id: 1, or 0
  // when there is none.  The request stays the caller's.
  int flush(unsigned int transactionId);
};

// The directory-service multicast group, "224.0.1.2".
VASKOR_API extern const char *quibDSMulticastAddress;
// The multicast hop limit given to query handler sockets; 4 at load.  The
// directory probe leaves it at the value of its last ring.
VASKOR_API extern unsigned char quibDSMulticastTTL;

// One exchange with the object server at `server` (IPv4), UDP port 5135.
// The caller sets *answer to null first.  0: *answer is the answer (caller
// owns it; a Remove or Verify answer is a header-only quibPDU, so read it
// as quibPDU unless its tag says otherwise).  12: not IPv4, nothing sent.
// 10 or 11 with *answer untouched: not sent.  10 with *answer null: the
// wait failed (also when a signal interrupted it).  10 with errno
// ETIMEDOUT, or a resend's code, with *answer the caller's own request: no
// answer.  An exchange ends 21 s after the first send with the defaults.
VASKOR_API int OSrequest(quibTransactionHandler *th, int fd, quibAddress *server,
                         quibPDU *request, quibRespPDU **answer);
// One exchange with the directory service, UDP port 5136: at `server`
// (firstAnswerEnds is then 1), or at the multicast group when `server` is
// null.  `responder` receives the sender of the last datagram read.  With
// firstAnswerEnds 0 the first answer of status 0 is kept and returned at
// the time-out; an answer of another status ends the exchange at once with
// that status.  Other results as for OSrequest (a send failure gives 10).
VASKOR_API int DSrequest(quibTransactionHandler *th, int fd, quibAddress *server,
                         quibPDU *request, quibRespPDU **answer, quibAddress *responder,
                         int firstAnswerEnds);

// ---- Queries and identity ----

// One entry of the principal cache.
class VASKOR_API idMap {
public:
  // The user's principal object; unset when the user has none.
  quibOid principal;
  // The effective user id.
  long uid;

  idMap();
  idMap(idMap &other);
};

// The request interface: get, set, create, clone, remove, verify and
// search objects on an object server, and search the directory service.
// Results are quibErrorStat codes: 0, -1 (see the per-item errors), 10
// network failure or time-out, 11 encode failure, 12 address not IPv4, or
// the server's status.  Each request carries the principal of the
// process's effective user id, found by asking the object server on
// 127.0.0.1.  Requests and answers are not authenticated.
class VASKOR_API quibQueryHandler {
public:
  // The owned transaction handler.
  quibTransactionHandler *transactions;
  // Its descriptor; negative while there is no open socket.
  int fd;
  // idMap pointers, one per effective user id looked up.
  genericList principalCache;
  // The principal in use.
  idMap current;

  // Empty cache, current unset, then comminit.
  quibQueryHandler();
  ~quibQueryHandler();

  // Makes and opens the transaction handler and sets the socket's multicast
  // hop limit to quibDSMulticastTTL: 0, or 10.
  int comminit();
  // Fills each attribute of `attributes` with the value of the answer's
  // attribute at the same position (attributes past the answer's keep
  // theirs).
  int get(quibAddress *server, quibOid &oid, quibList &attributes, quibList *errors);
  // Writes the listed attribute values.
  int set(quibAddress *server, quibOid &oid, quibList &attributes, quibList *errors);
  // Finds the objects of class `oid` meeting `filter`
  // (quibAttributeValueOp items); a non-empty answer replaces the contents
  // of `result` (ids).  `flag` is not consulted.
  int search(quibAddress *server, quibOid &oid, quibList &filter, quibList &result, int flag,
             quibList *errors);
  // Creates an object of class `oid`; newOid receives its id when there
  // are no per-item errors.
  int create(quibAddress *server, quibOid &oid, quibList &attributes, quibOid &newOid,
             quibList *errors);
  // As create, with a clone request.
  int clone(quibAddress *server, quibOid &oid, quibList &attributes, quibOid &newOid,
            quibList *errors);
  int remove(quibAddress *server, quibOid &oid);
  int verify(quibAddress *server, quibOid &oid);
  // One directory search; with `server` null a directory server is first
  // found by multicast rings of hop limit 1, 2, 4 and 8.  `responder` (not
  // null) receives the server's address.
  int DSsearch(quibAddress *server, quibOid &oid, quibList &firstRequest, quibList &result,
               quibList &secondRequest, quibAddress *responder, quibList *secondAnswer,
               quibList *errors);
  // Makes current the principal of the effective user id (cached per id).
  int setAccess();
  // Compares two attribute lists by id, position by position; prints each
  // difference on standard error and returns 255, else 0.
  int checkAttrLists(quibList *expected, quibList *got);
  // Accepts every pair: 0.
  int checkPDUs(quibPDU *request, quibPDU *answer);
};

// The principal of `uid` by localPrincipalSearch; with `th` null a handler
// is opened for this lookup alone (10 when it cannot be).  `flags` is not
// consulted.
VASKOR_API int getPrincipalOid(long uid, quibOid *oid, unsigned int flags,
                               quibTransactionHandler *th, int fd);
// Asks the object server on 127.0.0.1 for the principal object of class
// "59.110.0.0" whose "59.110.2" is `uid`, then for that object: 0 with
// *oid the principal (untouched when there is none), or the exchange's
// code or the server's status.
VASKOR_API int localPrincipalSearch(quibTransactionHandler *th, int fd, long uid, quibOid *oid);

// ---- Events ----

// Registers for events of objects, owns the socket where notices arrive
// and renews registrations when the server announces their expiry.  The
// caller polls eventFd and calls receive when it is readable.
class VASKOR_API quibEventHandler {
public:
  // 1: diagnostics on standard error.
  int debug;
  // The event socket; -1 until open.
  int eventFd;
  // The request socket; -1 until comminit succeeds.
  int transactionFd;
  // Port of the event socket, learnt by open.
  quibUnsignedShort port;
  // This host's address (first address of its name); unset when unknown.
  quibAddress hostAddress;
  // The event socket; owned.
  quibMessageHandler *messages;
  // Requests; owned.
  quibTransactionHandler *transactions;
  // Principal cache and the principal in use, as in quibQueryHandler.
  genericList principalCache;
  idMap current;
  // quibObject items: each registration's id and its attributes.
  quibList registrations;

  quibEventHandler();
  ~quibEventHandler();

  // Opens the request socket: 0, or 10.
  int comminit();
  // Opens the event socket on a free port: its descriptor (never 10), a
  // negative value when it cannot be made, or 10 when its port cannot be
  // learnt.
  int open();
  // Closes the event socket.
  int close();
  void setEventDebugOn();
  void setEventDebugOff();
  // Prints the registrations on standard output.
  void printEventList();
  // As quibQueryHandler::setAccess.
  int setAccess();
  // The registration with that id (*index its position), or null and -1.
  quibObject *findEvent(quibOid &regOid, int *index);
  // Registers for event `aid` of `oid` with `server` (null: this host);
  // *regOid receives the registration's id.  10 before open.
  int reg(quibOid &oid, quibAid &aid, quibOid *regOid, quibList *errors, quibAddress *server);
  // Removes a registration (dropped from the list whatever the status).
  int unreg(quibOid &regOid, quibAddress *server);
  // Takes one datagram: 0, with `aid` set only when an event was
  // delivered; 10 when the receive or decode failed.  Expiry notices of
  // this handler's registrations are answered here by renewing the lease
  // with the server recorded in the registration.
  int receive(quibAddress *from, quibOid *oid, quibAid *aid, quibList *arguments);
};

#endif
