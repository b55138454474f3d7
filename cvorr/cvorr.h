/* The C binding of the URL object: cVorr functions over opaque handles.
 *
 * A handle (cVorrHandle) is the address of a Vorr.  Its life: cVorrNew,
 * any number of cVorrOpen and transfers, cVorrClose, cVorrDestroy.
 * cVorrDestroy releases only the handle's memory: a handle that was not
 * closed leaves its protocol object behind.  After each transfer the
 * protocol object's error code is copied into the handle, so that
 * cVorrGetVorrErrno reports the outcome of the last operation.  Failures
 * are -1 results.  Texts returned are new and released with free, except
 * where a comment says otherwise.
 *
 * A header store handle (cVorrAttrsHandle) is the address of a VorrAttrs
 * with the built-in header names. */
#ifndef CVORR_CVORR_H
#define CVORR_CVORR_H

#include "cvorr/cvorr_api.h"
#include "platform/vorrutil/vorr_types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* A URL object. */
typedef struct cVorrObject *cVorrHandle;
/* A header store. */
typedef struct cVorrAttrsObject *cVorrAttrsHandle;

/* ---- the URL object ---- */

/* A new URL object (error code 0); null when out of memory. */
CVORR_API cVorrHandle cVorrNew(void);
/* Library-wide shutdown (unloads the protocol modules): VorrEnd's result. */
CVORR_API int cVorrEnd(void);
/* Releases the handle's memory; runs no destructor (close it first). */
CVORR_API void cVorrDestroy(cVorrHandle handle);
/* The descriptors to wait on, ended by {VORR_FD_END, 0}: a new list
 * (release it with free), or null without protocol object. */
CVORR_API VorrFdSelect *cVorrGetFdSelectOn(cVorrHandle handle);
/* Opens url with the request headers attrs (may be null); extra goes
 * unchanged to the protocol object; flags bit 4: no proxy. */
CVORR_API int cVorrOpen(cVorrHandle handle, const char *url, const cVorrAttrsHandle attrs,
                        const char *extra, int flags);
/* Deletes the protocol object and releases the URL; 0.  Harmless on a
 * closed handle. */
CVORR_API int cVorrClose(cVorrHandle handle);
/* The handle's error code: the outcome of its last operation. */
CVORR_API int cVorrGetVorrErrno(cVorrHandle handle);

/* ---- transfers: -1 with the error code unchanged without protocol
 * object; otherwise the protocol object's result, its error code copied
 * into the handle ---- */

/* The response headers into attrs; a null attrs gives -1 and error 1023. */
CVORR_API int cVorrReadHeaders(cVorrHandle handle, cVorrAttrsHandle attrs);
/* Reads up to length bytes into buffer. */
CVORR_API int cVorrReadData(cVorrHandle handle, char *buffer, int length);
/* Writes length bytes of data. */
CVORR_API int cVorrWriteData(cVorrHandle handle, const char *data, int length);
/* The separator of the parts of a multipart transfer. */
CVORR_API int cVorrSetSeparator(cVorrHandle handle, const char *separator);
/* The headers of the next part into attrs. */
CVORR_API int cVorrReadHeadersMulti(cVorrHandle handle, cVorrAttrsHandle attrs);
/* Reads up to length bytes of the current part into buffer. */
CVORR_API int cVorrReadDataMulti(cVorrHandle handle, char *buffer, int length);
/* Writes the headers of a new part. */
CVORR_API int cVorrWriteHeadersMulti(cVorrHandle handle, cVorrAttrsHandle attrs);
/* Writes length bytes of the current part; last non-zero ends it. */
CVORR_API int cVorrWriteDataMulti(cVorrHandle handle, const char *data, int length, int last);
/* Stops the transfer (how: the protocol module's own). */
CVORR_API int cVorrAbort(cVorrHandle handle, int how);

/* ---- header stores ---- */

/* A new empty store; null when out of memory. */
CVORR_API cVorrAttrsHandle cVorrAttrsNew(void);
/* Deletes the store; null: nothing. */
CVORR_API void cVorrAttrsDestroy(cVorrAttrsHandle attrs);
/* Removes every header. */
CVORR_API void cVorrClear(cVorrAttrsHandle attrs);
/* All headers as "Name: value\r\n" lines: *text a new text, *length its
 * length.  0 or -1. */
CVORR_API int cVorrOutputHeaders(cVorrAttrsHandle attrs, int *length, char **text);
/* Stores tag's header with a decimal value.  0 or -1. */
CVORR_API int cVorrStoreHeaderLong(cVorrAttrsHandle attrs, VorrAttrTags tag, long value);
/* Stores tag's header.  0 or -1 (a value with CR, LF or other controls). */
CVORR_API int cVorrStoreHeaderStr(cVorrAttrsHandle attrs, VorrAttrTags tag, const char *value);
/* Stores a raw "Name: value" line.  0 or -1. */
CVORR_API int cVorrStoreHeaderRaw(cVorrAttrsHandle attrs, const char *line);
/* tag's header as a number into *value.  0 or -1. */
CVORR_API int cVorrFindHeaderLong(cVorrAttrsHandle attrs, VorrAttrTags tag, long *value);
/* tag's header into *value (the store's own text, valid until the store
 * changes).  0 or -1. */
CVORR_API int cVorrFindHeaderStr(cVorrAttrsHandle attrs, VorrAttrTags tag, char **value);
/* The header called name (any case) into *value, as cVorrFindHeaderStr. */
CVORR_API int cVorrFindHeaderStrStr(cVorrAttrsHandle attrs, const char *name, char **value);
/* The number of headers. */
CVORR_API int cVorrCountHeaders(cVorrAttrsHandle attrs);

/* ---- URL helpers (see platform/vorrutil/vorr_url.h) ---- */

/* "Basic <base64 of user:password>". */
CVORR_API char *cVorrBasicAuth(const char *user, const char *password);
/* "Basic <base64 of text>", text being "user:password". */
CVORR_API char *cVorrBasicAuthPass(const char *text);
/* The canonical form of url, or null. */
CVORR_API char *cVorrCanonicalizeUrl(const char *url);
/* The path of url. */
CVORR_API char *cVorrGetUrlPath(const char *url);
/* relative resolved against base, canonical. */
CVORR_API char *cVorrResolveUrl(const char *base, const char *relative);
/* url's host into *server (new text) and port into *port.  0 or -1. */
CVORR_API int cVorrGetServerAndPortFromUrl(const char *url, char **server, int *port);
/* Seconds since 1970 of an RFC 1123 date; -1 for other texts. */
CVORR_API long cVorrHTTPTime2Int(const char *text);
/* The RFC 1123 date of seconds since 1970. */
CVORR_API char *cVorrInt2HTTPTime(long seconds);
/* Non-zero for a reserved URL character; only the low 8 bits of c count. */
CVORR_API int cVorrIsReserved(int c);
/* text percent-encoded. */
CVORR_API char *cVorrUrlEncode(const char *text);
/* text percent-decoded. */
CVORR_API char *cVorrUrlDecode(const char *text);
/* One field of a media type text. */
CVORR_API char *cVorrGetMimeType(const char *type, VorrMediaField field);
/* Non-zero for a multipart type, *out its boundary (new text) or null. */
CVORR_API int cVorrIsMultipart(const char *type, char **out);
/* The part-th media type of a comma-separated list. */
CVORR_API char *cVorrGetContentTypeMulti(const char *type, int part);
/* The schemes of the protocol modules, separated by spaces. */
CVORR_API char *cVorrGetSupportedProtocols(void);

#ifdef __cplusplus
}
#endif

#endif
