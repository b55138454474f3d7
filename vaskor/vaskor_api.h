/* Marks what libvaskor exports.  The library is built with hidden
 * visibility and a version script generated from the declarations that
 * carry VASKOR_API in its public headers: C++ classes (class VASKOR_API
 * Name: members, vtable, typeinfo), C++ functions and data. */
#ifndef VASKOR_VASKOR_API_H
#define VASKOR_VASKOR_API_H
#if defined(__GNUC__)
#define VASKOR_API __attribute__((visibility("default")))
#else
#define VASKOR_API
#endif
#endif
