/* Marks what libvorr exports.  The library is built with hidden visibility
 * and a version script generated from the declarations that carry VORR_API
 * in its public headers (class VORR_API Name: members, vtable, typeinfo). */
#ifndef VORR_VORR_API_H
#define VORR_VORR_API_H
#if defined(__GNUC__)
#define VORR_API __attribute__((visibility("default")))
#else
#define VORR_API
#endif
#endif
