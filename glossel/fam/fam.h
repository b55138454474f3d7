/* The file alteration monitor client of libglossel: a connection to the
 * monitor daemon on the local host, watch requests for files, directories
 * and collections, and the events the daemon sends back.  C and C++.
 *
 * Defines: FAMOpen, FAMOpen2, FAMClose, FAMPending, FAMNextEvent,
 * FAMDebugLevel (connection.cpp); FAMMonitorFile, FAMMonitorDirectory,
 * FAMMonitorFile2, FAMMonitorDirectory2, FAMMonitorCollection,
 * FAMSuspendMonitor, FAMResumeMonitor, FAMCancelMonitor and the C++
 * function FAMMonitor (monitor_requests.cpp); getword, putword, FAMErrno,
 * FamErrlist (wire_words.cpp); class Client (Client.cpp).
 *
 * Calling order: FAMOpen or FAMOpen2; watch requests; FAMPending and
 * FAMNextEvent, typically from an input handler on the connection's
 * descriptor, until no event is left; FAMClose last.  FAMClose closes the
 * socket and forgets the connection: later calls on it send nothing,
 * FAMPending answers 0 and FAMNextEvent -1. */
#ifndef GLOSSEL_FAM_FAM_H
#define GLOSSEL_FAM_FAM_H

#include "glossel/glossel_api.h"

#ifdef __cplusplus
class Client;
#else
typedef struct Client Client;
#endif

/* The longest path a watch request takes, and the size of an event's
 * name. */
#define FAM_PATH_MAX 1024

/* One connection; the caller owns it. */
typedef struct FAMConnection {
  int fd;         /* the connected socket; after a failed open the negative
                     code of Client::AddServer; -1 once closed */
  Client *client; /* the connection's client, null once closed */
} FAMConnection;

/* A request handle: the request number. */
typedef struct FAMRequest {
  int reqnum;
} FAMRequest;

/* Event codes of FAMNotification.code. */
enum FAMCodes {
  FAMChanged = 1,
  FAMDeleted = 2,
  FAMStartExecuting = 3,
  FAMStopExecuting = 4,
  FAMCreated = 5,
  FAMMoved = 6, /* never produced */
  FAMAcknowledge = 7,
  FAMExists = 8,
  FAMEndExist = 9
};

/* One event, filled by FAMNextEvent; the caller owns it. */
typedef struct FAMNotification {
  void *callerWord;        /* left as the caller set it */
  FAMRequest request;      /* the request the event is for */
  void *callerWord2;       /* left as the caller set it */
  char name[FAM_PATH_MAX]; /* NUL-terminated path or entry name */
  void *userData;          /* the request's user data, null when unknown */
  int code;                /* one of FAMCodes */
} FAMNotification;

#ifdef __cplusplus
extern "C" {
#endif

/* Open a connection (FAMOpen2 also names the application to the daemon):
 * 0, or -1 with the connection's fd holding the failure (-1 no port from
 * the portmapper, -2 no socket, -3 no connection). */
GLOSSEL_API int FAMOpen(FAMConnection *connection);
GLOSSEL_API int FAMOpen2(FAMConnection *connection, const char *appName);
/* Closes the socket and releases the client: 0. */
GLOSSEL_API int FAMClose(FAMConnection *connection);

/* Watch requests: the request number is taken from the process's counter
 * and written into *request.  0, or -1 with errno ENAMETOOLONG for a path
 * of more than FAM_PATH_MAX bytes, EINVAL for a null path. */
GLOSSEL_API int FAMMonitorFile(FAMConnection *connection, const char *path, FAMRequest *request,
                               void *userData);
GLOSSEL_API int FAMMonitorDirectory(FAMConnection *connection, const char *path,
                                    FAMRequest *request, void *userData);
GLOSSEL_API int FAMMonitorCollection(FAMConnection *connection, const char *path,
                                     FAMRequest *request, void *userData, int depth,
                                     const char *mask);
/* The same with the number the caller put in *request, which is also the
 * user data: 0. */
GLOSSEL_API int FAMMonitorFile2(FAMConnection *connection, const char *path, FAMRequest *request);
GLOSSEL_API int FAMMonitorDirectory2(FAMConnection *connection, const char *path,
                                     FAMRequest *request);
/* Suspend, resume or cancel a request: 0. */
GLOSSEL_API int FAMSuspendMonitor(FAMConnection *connection, const FAMRequest *request);
GLOSSEL_API int FAMResumeMonitor(FAMConnection *connection, const FAMRequest *request);
GLOSSEL_API int FAMCancelMonitor(FAMConnection *connection, const FAMRequest *request);

/* 1 when an event can be read without waiting (the socket is readable or
 * a whole message is buffered), else 0. */
GLOSSEL_API int FAMPending(FAMConnection *connection);
/* Reads at most once from the socket: 1 with *event filled, 0 when no
 * whole message is there yet, -1 on a read error, at end of stream or on a
 * closed connection. */
GLOSSEL_API int FAMNextEvent(FAMConnection *connection, FAMNotification *event);
/* Level 0, 1 or 2: sends the debug request, 1; any other level -1. */
GLOSSEL_API int FAMDebugLevel(FAMConnection *connection, int level);

/* A length word between memory and its big-endian wire form. */
GLOSSEL_API void getword(const char *bytes, unsigned int *word);
GLOSSEL_API void putword(char *bytes, unsigned int word);

/* Exported for callers that read them; the client never sets them. */
GLOSSEL_API extern int FAMErrno;
GLOSSEL_API extern const char **FamErrlist;

#ifdef __cplusplus
}

/* Stores the request (number from *request) with its user data and sends
 * the watch request with letter 'W' (file) or 'M' (directory): 0. */
GLOSSEL_API int FAMMonitor(FAMConnection *connection, const char *path, FAMRequest *request,
                           void *userData, char letter);

/* One connected daemon and its input. */
struct ServerEntry {
  int fd;
  ServerEntry *next;
  int messageReady;  /* the buffer holds at least one whole message */
  int inputFull;     /* the buffer holds kInputSize bytes */
  char *readPos;
  char *writePos;
  char input[3000];
  int endOfStream;   /* a read returned 0 */
};

/* The socket side of a connection: its server entries, newest first. */
class GLOSSEL_API Client {
public:
  Client(void);
  /* Connects to program/version on host address (host order) through the
   * portmapper: the descriptor, or -1 (no port), -2 (no socket), -3 (no
   * connection). */
  int AddServer(long address, int program, int version);
  /* One read into the entry's input buffer: 0, or -1 when it fails. */
  int DoClientIn(ServerEntry *entry);
  /* Takes one whole message of descriptor fd into buffer (at most size
   * bytes of its text): the message's length, or -1 (errno ENOENT: no
   * such descriptor, ENOLINK: no whole message). */
  int ReadFromServer(int fd, char *buffer, int size);
  /* Sends one message (length word, then the text): -1 when the length
   * word is not written whole, else the result of writing the text. */
  int WriteToServer(int fd, const char *text, int length);

  ServerEntry *servers;
};
#endif

#endif
