/* Marks what libvorrutil exports.  The library is built with hidden
 * visibility and a version script generated from the declarations that
 * carry VORRUTIL_API in the headers of this folder. */
#ifndef PLATFORM_VORRUTIL_VORRUTIL_API_H
#define PLATFORM_VORRUTIL_VORRUTIL_API_H
#if defined(__GNUC__)
#define VORRUTIL_API __attribute__((visibility("default")))
#else
#define VORRUTIL_API
#endif
#endif
