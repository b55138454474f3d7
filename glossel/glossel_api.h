/* Marks what libglossel exports.  The library is built with hidden
 * visibility and a version script generated from the declarations that
 * carry GLOSSEL_API in its public headers: C functions and variables, C++
 * classes (class GLOSSEL_API Name: members, vtable, typeinfo) and C++
 * functions. */
#ifndef GLOSSEL_GLOSSEL_API_H
#define GLOSSEL_GLOSSEL_API_H
#if defined(__GNUC__)
#define GLOSSEL_API __attribute__((visibility("default")))
#else
#define GLOSSEL_API
#endif
#endif
