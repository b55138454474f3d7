/* Marks the routines that libnumera exports.  The library is built with
 * hidden visibility and a version script; a routine is exported when its
 * public declaration carries NUMERA_API and its name is on an export list. */
#ifndef NUMERA_NUMERA_API_H
#define NUMERA_NUMERA_API_H
#if defined(__GNUC__)
#define NUMERA_API __attribute__((visibility("default")))
#else
#define NUMERA_API
#endif
#endif
