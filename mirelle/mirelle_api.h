/* Marks what libmirelle exports.  The library is built with hidden
 * visibility and a version script generated from the declarations that
 * carry MIRELLE_API in its public headers: C functions, C++ classes
 * (class MIRELLE_API Name: members, statics, vtable, typeinfo) and C++
 * functions. */
#ifndef MIRELLE_MIRELLE_API_H
#define MIRELLE_MIRELLE_API_H
#if defined(__GNUC__)
#define MIRELLE_API __attribute__((visibility("default")))
#else
#define MIRELLE_API
#endif
#endif
