/* Marks what libcvorr exports.  The library is built with hidden
 * visibility and a version script generated from the declarations that
 * carry CVORR_API in its public headers. */
#ifndef CVORR_CVORR_API_H
#define CVORR_CVORR_API_H
#if defined(__GNUC__)
#define CVORR_API __attribute__((visibility("default")))
#else
#define CVORR_API
#endif
#endif
