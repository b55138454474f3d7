// Bulk loading of directory lists for the file readers (hidden; defined in
// dir_list.cpp): entries of one frame whose parameter list holds only the
// key-frame flag, made when first asked for, and room reserved ahead.
#ifndef GLOSSEL_MOVIE_DIR_LIST_LOADING_HPP
#define GLOSSEL_MOVIE_DIR_LIST_LOADING_HPP

#include "glossel/movie/movie_storage.h"

extern "C" {

/* Appends an entry of one frame already stored at offset, as
 * __mvDL_InitEntry does, whose parameter list (MV_KEY_FRAME = key alone) is
 * made when first asked for. */
int __mvDL_InitKeyEntry(mvDirList *list, int offset, int size, int key);
/* Prepares room for n more loaded entries and their blocks (a hint: 0
 * whatever the outcome). */
int __mvDL_Reserve(mvDirList *list, int n);

}  // extern "C"

#endif
