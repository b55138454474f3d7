// The attribute list builders: quibAppendAttr, quibAtAppendAttr,
// quibMakeAttrList, quibAppendOmAttr, quibMakeOmAttrList.
#include <new>

#include "vaskor/quibAttr.h"

void quibAppendAttr(quibList *list, char *aidText, quibType *value) {
  if (!list) return;
  quibAid aid(aidText);
  quibAttribute *a = new (std::nothrow) quibAttribute(&aid, value);
  if (a) list->append(static_cast<quibType *>(a));
}

void quibAtAppendAttr(quibList *list, char *aidText, quibType *value) {
  if (!list) return;
  quibAid aid(aidText);
  quibAttribute *a = new (std::nothrow) quibAttribute(&aid);
  if (!a) return;
  a->value = value;
  list->append(static_cast<quibType *>(a));
}

void quibMakeAttrList(char **aidTexts, quibList *list) {
  if (!aidTexts) return;
  for (char **t = aidTexts; *t; ++t) quibAppendAttr(list, *t, nullptr);
}

void quibAppendOmAttr(char *aidText, quibType *value, quibList *list) {
  if (!list) return;
  quibAid aid(aidText);
  quibOmAttribute *a = new (std::nothrow) quibOmAttribute(&aid, value);
  if (a) list->append(static_cast<quibType *>(a));
}

void quibMakeOmAttrList(char **aidTexts, quibList *list) {
  if (!aidTexts) return;
  for (char **t = aidTexts; *t; ++t) quibAppendOmAttr(*t, nullptr, list);
}
