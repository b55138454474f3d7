/* Marks what libvistal exports.  The library is built with hidden
 * visibility and a version script; a class or routine is exported when its
 * public declaration carries VISTAL_API. */
#ifndef VISTAL_VISTAL_API_H
#define VISTAL_VISTAL_API_H
#if defined(__GNUC__)
#define VISTAL_API __attribute__((visibility("default")))
#else
#define VISTAL_API
#endif
#endif
