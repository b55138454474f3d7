// libmirelle: one desk as the desk manager state knows it.
#ifndef MIRELLE_DESKS_DESKINFOCLASS_H
#define MIRELLE_DESKS_DESKINFOCLASS_H

#include "mirelle/mirelle_api.h"

// A desk id (the desk's window) and a data pointer of the program's own,
// which is never freed here.
class MIRELLE_API DeskInfoClass {
public:
  // Id 0, data null.
  DeskInfoClass();
  // The given id, data null.
  explicit DeskInfoClass(unsigned long id);

  // The desk id.
  unsigned long deskID();
  // Sets the desk id.
  void deskID(unsigned long id);
  // The attached data.
  void *data();
  // Attaches data (the old pointer is simply replaced).
  void data(void *data);

private:
  unsigned long id_;
  void *data_;
};

#endif
