/* Marks what libaskel exports.  The library is built with hidden
 * visibility and a version script generated from the declarations that
 * carry ASKEL_API in its public headers. */
#ifndef ASKEL_ASKEL_API_H
#define ASKEL_ASKEL_API_H
#if defined(__GNUC__)
#define ASKEL_API __attribute__((visibility("default")))
#else
#define ASKEL_API
#endif
#endif
