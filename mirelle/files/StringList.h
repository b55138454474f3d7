/* libmirelle: StringList, a growable list of owned line texts.
 *
 * Every text in the list is a private heap copy.  A list whose storage
 * could not be had has capacity 0, and every operation on it fails.
 * Operations return 1 for success and 0 for failure; a failure leaves the
 * list exactly as it was. */
#ifndef MIRELLE_FILES_STRINGLIST_H
#define MIRELLE_FILES_STRINGLIST_H

#include <X11/Intrinsic.h>

#include "mirelle/mirelle_api.h"

class MIRELLE_API StringList {
public:
  /* A list with room for capacity texts (count 0); capacity 0 when the
   * cells cannot be allocated. */
  explicit StringList(unsigned capacity);
  /* Frees every text and the cells (not virtual). */
  ~StringList();

  /* Appends a copy of text, doubling the capacity when the list is full. */
  virtual Boolean append(char *text);
  /* Replaces the text at index (below count) by a copy of text; the old
   * text stays when the copy cannot be made. */
  virtual Boolean replace(int index, char *text);
  /* Frees every text; count becomes 0, the cells are kept.  Always 1. */
  virtual Boolean removeAll();
  /* Frees the text at index and moves the later ones down one place; 0
   * when index (taken as unsigned) is not below count. */
  virtual Boolean remove(int index);

  /* Doubles the capacity (300, 600, 1200, ...); 0, list unchanged, when
   * the larger array cannot be had or capacity is 0. */
  Boolean growCells();

  char **cells;       /* the texts, indices 0 .. count-1 */
  unsigned count;     /* texts in use */
  unsigned capacity;  /* cells allocated; 0 = no storage */

  StringList(const StringList &) = delete;
  StringList &operator=(const StringList &) = delete;
};

#endif
