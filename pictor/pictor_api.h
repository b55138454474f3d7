/* Marks the functions and variables that libpictor exports.  The library is
 * built with hidden visibility and a version script made from the
 * declarations that carry PICTOR_API. */
#ifndef PICTOR_PICTOR_API_H
#define PICTOR_PICTOR_API_H
#if defined(__GNUC__)
#define PICTOR_API __attribute__((visibility("default")))
#else
#define PICTOR_API
#endif
#endif
