/* gallery_types.h: the gallery parameters record shared by libpictor's
 * gallery stubs and libthumbra (defines the type fiGalleryParameters). */
#ifndef PICTOR_GALLERY_GALLERY_TYPES_H
#define PICTOR_GALLERY_GALLERY_TYPES_H

#ifdef __cplusplus
extern "C" {
#endif

/* The six gallery parameters, in the order of their mask bits 0x1, 0x2,
 * 0x4, 0x8, 0x20, 0x40 (0x10 selects nothing). */
typedef struct fiGalleryParameters {
  int maxWidth;            /* largest thumbnail width (200) */
  int maxHeight;           /* largest thumbnail height (200) */
  int cropToFit;           /* 1: fill the box and cut the excess (0) */
  int ditherMode;          /* 0 automatic, 1 none, 2 ordered, 3 error diffusion */
  int borderWidth;         /* border of a thumbnail (1) */
  int selectedBorderWidth; /* border of a selected thumbnail (2) */
} fiGalleryParameters;

#ifdef __cplusplus
}
#endif

#endif
