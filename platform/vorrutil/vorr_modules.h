// Protocol modules and configuration: VorrFetchSymbolFromDSO,
// VorrGetSupportedProtocols, VorrGetProxyUrl, VorrGetInit, VorrEnd.
//
// The module table is the file named by the environment variable
// VORRUTIL_MODULES (none when unset), read on first need after start or
// after VorrEnd.  Each line is "scheme absolute-path"; blank lines and
// lines starting with '#' are skipped, and so is any line whose scheme is
// not [A-Za-z][A-Za-z0-9+.-]* or whose path is not absolute.  Schemes are
// looked up without regard to case; the first line of a scheme counts.
// A module's path comes only from the table, never from URL text.  Each
// module is loaded once, when a symbol of it is first asked for.
#ifndef PLATFORM_VORRUTIL_VORR_MODULES_H
#define PLATFORM_VORRUTIL_VORR_MODULES_H

#include "platform/vorrutil/vorr_types.h"
#include "platform/vorrutil/vorrutil_api.h"

// The address of symbol in the module that serves url's scheme (the text
// before url's first ':'), loading the module when needed; null when the
// scheme is invalid or unlisted, the module does not load or lacks symbol.
VORRUTIL_API void *VorrFetchSymbolFromDSO(const char *url, const char *symbol);
// The schemes of the module table, in table order, separated by single
// spaces (a new text, "" for none); null when out of memory.
VORRUTIL_API char *VorrGetSupportedProtocols();
// The proxy URL prefix for url: the value of the environment variable
// "<scheme>_proxy" (scheme in lower case), a new text; null when unset or
// empty.
VORRUTIL_API char *VorrGetProxyUrl(const char *url);
// A configuration query.  VorrResProxyApplies with the address of a
// server name: non-zero unless the server matches an entry of the
// comma-separated no_proxy ("*" for all, "example.com" or ".example.com"
// for the domain and its hosts, a port after ':' ignored).  The text at
// value is left as it is.  Other resources: 0.
VORRUTIL_API int VorrGetInit(VorrResource resource, char **value);
// Unloads every module and forgets the module table.  0; -1 (and nothing
// unloaded) while protocol objects made by the modules are still alive,
// since their code lives in the modules.
VORRUTIL_API int VorrEnd();

#endif
