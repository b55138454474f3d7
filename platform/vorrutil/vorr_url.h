// URL, media type, HTTP time and authentication helpers: VorrParsedUrl,
// defScheme, VorrCanonicalizeUrl, VorrResolveUrl, VorrGetUrlPath,
// VorrGetServerAndPortFromUrl, VorrUrlEncode, VorrUrlDecode, VorrIsReserved,
// VorrHTTPTime2Int, VorrInt2HTTPTime, VorrBasicAuth, VorrGetMimeType,
// VorrIsMultipart, VorrGetContentTypeMulti.
//
// URLs follow RFC 3986.  Every text these functions return is new and is
// released with free; a null result means bad input or no memory.
#ifndef PLATFORM_VORRUTIL_VORR_URL_H
#define PLATFORM_VORRUTIL_VORR_URL_H

#include "platform/vorrutil/vorr_types.h"
#include "platform/vorrutil/vorrutil_api.h"

// The default scheme: put in front of a URL that names none ("http").
VORRUTIL_API extern const char defScheme[];

// A URL split into its RFC 3986 components.  Every component is a new
// text, or null when the URL lacks it; the first member is the scheme, so
// a non-zero first word after Parse means the URL names a scheme.
class VORRUTIL_API VorrParsedUrl {
 public:
  // All components null, port -1.
  VorrParsedUrl();
  ~VorrParsedUrl();
  VorrParsedUrl(const VorrParsedUrl &) = delete;
  VorrParsedUrl &operator=(const VorrParsedUrl &) = delete;
  // Splits url, replacing what an earlier Parse left.  A text before the
  // first ':' that is no valid scheme ([A-Za-z][A-Za-z0-9+.-]*) leaves the
  // scheme null.  0, or -1 (null url, a control character, a bad port, no
  // memory), with every component null.
  int Parse(const char *url);

  char *scheme;    // as written, without ':'
  char *userinfo;  // before '@' in the authority
  char *host;      // the authority's host, brackets of IPv6 kept
  int port;        // the authority's port, -1 when none is written
  char *path;      // possibly empty (never null after a successful Parse)
  char *query;     // after '?'
  char *fragment;  // after '#'
  int hasAuthority;  // non-zero when "//" follows the scheme
};

// The canonical form of url: scheme and host in lower case, dot segments
// removed, "/" for an empty path after an authority, percent escapes in
// upper case, spaces and bytes outside ASCII percent-encoded.  Null for a
// null url, a control character, a bad percent escape or port, or a URL
// without a valid scheme.
VORRUTIL_API char *VorrCanonicalizeUrl(const char *url);
// relative resolved against base (RFC 3986 section 5), canonical.
VORRUTIL_API char *VorrResolveUrl(const char *base, const char *relative);
// The path of url ("/" for an empty path after an authority).
VORRUTIL_API char *VorrGetUrlPath(const char *url);
// The host of url's authority into *server (a new text) and its port into
// *port (the scheme's usual port for http, https and ftp when none is
// written, else -1).  0, or -1 (no host) with *server untouched.
VORRUTIL_API int VorrGetServerAndPortFromUrl(const char *url, char **server, int *port);

// text with every byte outside ALPHA DIGIT "-._~" written as %XX.
VORRUTIL_API char *VorrUrlEncode(const char *text);
// text with every %XX replaced by its byte; a '%' not followed by two hex
// digits stays.  Null when the text would hold a NUL byte (%00).
VORRUTIL_API char *VorrUrlDecode(const char *text);
// Non-zero for the reserved characters of RFC 3986 (":/?#[]@!$&'()*+,;=").
VORRUTIL_API int VorrIsReserved(char c);

// Seconds since 1970 of an RFC 1123 date ("Sun, 06 Nov 1994 08:49:37 GMT");
// -1 for any other text.
VORRUTIL_API long VorrHTTPTime2Int(const char *text);
// The RFC 1123 date of seconds since 1970; null for years past 9999 or
// before 1.
VORRUTIL_API char *VorrInt2HTTPTime(long seconds);

// The Authorization value "Basic <base64 of user:password>".  The
// credentials are never logged and every copy of them is cleared before
// it is freed.  Null for a null argument or a user with ':'.
VORRUTIL_API char *VorrBasicAuth(const char *user, const char *password);
// The same for credentials already joined as "user:password".
VORRUTIL_API char *VorrBasicAuth(const char *text);

// One field of a media type text ("text/html; charset=utf-8"); null when
// the text has no such field.
VORRUTIL_API char *VorrGetMimeType(const char *type, VorrMediaField field);
// Non-zero when type is a multipart type ("multipart/..."): out is then the
// value of its boundary parameter (a new text) or null.  Zero otherwise,
// out null.
VORRUTIL_API int VorrIsMultipart(const char *type, char *&out);
// The part-th (from 0) media type of a comma-separated list of them,
// without blanks around it; null when there is no such part.
VORRUTIL_API char *VorrGetContentTypeMulti(const char *type, int part);

#endif
