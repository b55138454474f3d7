// The URL helpers: cVorrBasicAuth, cVorrBasicAuthPass, cVorrCanonicalizeUrl,
// cVorrGetUrlPath, cVorrResolveUrl, cVorrGetServerAndPortFromUrl,
// cVorrHTTPTime2Int, cVorrInt2HTTPTime, cVorrIsReserved, cVorrUrlEncode,
// cVorrUrlDecode, cVorrGetMimeType, cVorrIsMultipart,
// cVorrGetContentTypeMulti, cVorrGetSupportedProtocols.
#include <cstdlib>

#include "cvorr/cvorr.h"
#include "platform/vorrutil/vorr_modules.h"
#include "platform/vorrutil/vorr_url.h"

char *cVorrBasicAuth(const char *user, const char *password) { return VorrBasicAuth(user, password); }

char *cVorrBasicAuthPass(const char *text) { return VorrBasicAuth(text); }

char *cVorrCanonicalizeUrl(const char *url) { return VorrCanonicalizeUrl(url); }

char *cVorrGetUrlPath(const char *url) { return VorrGetUrlPath(url); }

char *cVorrResolveUrl(const char *base, const char *relative) { return VorrResolveUrl(base, relative); }

int cVorrGetServerAndPortFromUrl(const char *url, char **server, int *port) {
  return VorrGetServerAndPortFromUrl(url, server, port);
}

long cVorrHTTPTime2Int(const char *text) { return VorrHTTPTime2Int(text); }

char *cVorrInt2HTTPTime(long seconds) { return VorrInt2HTTPTime(seconds); }

int cVorrIsReserved(int c) { return VorrIsReserved(static_cast<char>(c & 0xff)); }

char *cVorrUrlEncode(const char *text) { return VorrUrlEncode(text); }

char *cVorrUrlDecode(const char *text) { return VorrUrlDecode(text); }

char *cVorrGetMimeType(const char *type, VorrMediaField field) { return VorrGetMimeType(type, field); }

int cVorrIsMultipart(const char *type, char **out) {
  char *boundary = nullptr;
  int r = VorrIsMultipart(type, boundary);
  if (out)
    *out = boundary;
  else
    free(boundary);
  return r;
}

char *cVorrGetContentTypeMulti(const char *type, int part) { return VorrGetContentTypeMulti(type, part); }

char *cVorrGetSupportedProtocols(void) { return VorrGetSupportedProtocols(); }
