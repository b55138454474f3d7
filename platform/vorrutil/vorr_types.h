/* Plain types of the URL utilities, shared by C and C++ callers:
 * VorrFdSelect, VorrAttrTags, VorrMediaField, VorrResource. */
#ifndef PLATFORM_VORRUTIL_VORR_TYPES_H
#define PLATFORM_VORRUTIL_VORR_TYPES_H

/* The fd of the pair that ends every descriptor list. */
#define VORR_FD_END (-9999)

/* One element of a descriptor list: a descriptor a protocol object waits
 * on and the events it wants there (non-zero = wanted).  A list ends with
 * the element {VORR_FD_END, 0}. */
typedef struct VorrFdSelect {
  int fd;
  int events;
} VorrFdSelect;

/* Well-known request and response headers of the header store.  The
 * store's translation table gives each tag its header name. */
typedef enum VorrAttrTags {
  VorrAttrAccept,
  VorrAttrAuthorization,
  VorrAttrConnection,
  VorrAttrContentEncoding,
  VorrAttrContentLength,
  VorrAttrContentType,
  VorrAttrCookie,
  VorrAttrDate,
  VorrAttrExpires,
  VorrAttrHost,
  VorrAttrLastModified,
  VorrAttrLocation,
  VorrAttrProxyAuthorization,
  VorrAttrSetCookie,
  VorrAttrTransferEncoding,
  VorrAttrUserAgent
} VorrAttrTags;

/* The parts of a media type text such as "text/html; charset=utf-8" that
 * VorrGetMimeType hands out. */
typedef enum VorrMediaField {
  VorrMediaFull,    /* "text/html": type and subtype, lower case */
  VorrMediaType,    /* "text" */
  VorrMediaSubtype, /* "html" */
  VorrMediaCharset  /* the charset parameter's value, as written */
} VorrMediaField;

/* Configuration queries of VorrGetInit. */
typedef enum VorrResource {
  /* Asked with the address of a server name: non-zero when the configured
   * proxy is to be used for that server (the server is not in no_proxy). */
  VorrResProxyApplies = 4
} VorrResource;

#endif
