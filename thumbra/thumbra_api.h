/* Marks the functions, variables and classes that libthumbra exports.  The
 * library is built with hidden visibility and a version script made from
 * the declarations that carry THUMBRA_API. */
#ifndef THUMBRA_THUMBRA_API_H
#define THUMBRA_THUMBRA_API_H
#if defined(__GNUC__)
#define THUMBRA_API __attribute__((visibility("default")))
#else
#define THUMBRA_API
#endif
#endif
