// Parameter lists: dmParamsCreate, dmParamsDestroy, dmParamsIsPresent, the
// getters and setters, dmParamsGetNumElems, dmParamsGetElem,
// dmParamsGetElemType, dmParamsCopyElem, dmParamsCopyAllElems.
#include "platform/dmedia/param_list.hpp"

#include <cstring>
#include <new>

using platform_dmedia::Element;

namespace {

const Element *find(const dmParamList *list, const char *name) {
  if (!list || !name)
    return nullptr;
  for (const Element &e : list->elems)
    if (e.name == name)
      return &e;
  return nullptr;
}

// Sets the named element to e's type and value, in its place or at the end.
int store(dmParamList *list, const char *name, const Element &value) {
  if (!list || !name)
    return DM_FAILURE;
  try {
    for (Element &e : list->elems) {
      if (e.name == name) {
        e.type = value.type;
        e.ivalue = value.ivalue;
        e.fvalue = value.fvalue;
        e.svalue = value.svalue;
        return DM_SUCCESS;
      }
    }
    Element added = value;
    added.name = name;
    list->elems.push_back(std::move(added));
    return DM_SUCCESS;
  } catch (const std::bad_alloc &) {
    return DM_FAILURE;
  }
}

}  // namespace

extern "C" int dmParamsCreate(dmParamList **list) {
  if (!list)
    return DM_FAILURE;
  *list = new (std::nothrow) dmParamList;
  return *list ? DM_SUCCESS : DM_FAILURE;
}

extern "C" void dmParamsDestroy(dmParamList *list) { delete list; }

extern "C" int dmParamsIsPresent(const dmParamList *list, const char *name) {
  return find(list, name) != nullptr;
}

extern "C" int dmParamsGetInt(const dmParamList *list, const char *name) {
  const Element *e = find(list, name);
  return e && (e->type == DM_TYPE_INT || e->type == DM_TYPE_ENUM) ? e->ivalue : 0;
}

extern "C" int dmParamsGetEnum(const dmParamList *list, const char *name) {
  return dmParamsGetInt(list, name);
}

extern "C" const char *dmParamsGetString(const dmParamList *list, const char *name) {
  const Element *e = find(list, name);
  return e && e->type == DM_TYPE_STRING ? e->svalue.c_str() : nullptr;
}

extern "C" double dmParamsGetFloat(const dmParamList *list, const char *name) {
  const Element *e = find(list, name);
  return e && e->type == DM_TYPE_FLOAT ? e->fvalue : 0.0;
}

extern "C" int dmParamsSetInt(dmParamList *list, const char *name, int value) {
  Element e;
  e.type = DM_TYPE_INT;
  e.ivalue = value;
  return store(list, name, e);
}

extern "C" int dmParamsSetEnum(dmParamList *list, const char *name, int value) {
  Element e;
  e.type = DM_TYPE_ENUM;
  e.ivalue = value;
  return store(list, name, e);
}

extern "C" int dmParamsSetString(dmParamList *list, const char *name, const char *value) {
  if (!value)
    return DM_FAILURE;
  try {
    Element e;
    e.type = DM_TYPE_STRING;
    e.svalue = value;
    return store(list, name, e);
  } catch (const std::bad_alloc &) {
    return DM_FAILURE;
  }
}

extern "C" int dmParamsSetFloat(dmParamList *list, const char *name, double value) {
  Element e;
  e.type = DM_TYPE_FLOAT;
  e.fvalue = value;
  return store(list, name, e);
}

extern "C" int dmParamsGetNumElems(const dmParamList *list) {
  return list ? static_cast<int>(list->elems.size()) : 0;
}

extern "C" const char *dmParamsGetElem(const dmParamList *list, int i) {
  if (!list || i < 0 || static_cast<size_t>(i) >= list->elems.size())
    return nullptr;
  return list->elems[i].name.c_str();
}

extern "C" int dmParamsGetElemType(const dmParamList *list, int i) {
  if (!list || i < 0 || static_cast<size_t>(i) >= list->elems.size())
    return 0;
  return list->elems[i].type;
}

extern "C" int dmParamsCopyElem(const dmParamList *from, const char *name, dmParamList *to) {
  const Element *e = find(from, name);
  if (!e || !to)
    return DM_FAILURE;
  if (from == to)
    return DM_SUCCESS;
  return store(to, name, *e);
}

extern "C" int dmParamsCopyAllElems(const dmParamList *from, dmParamList *to) {
  if (!from || !to)
    return DM_FAILURE;
  if (from == to)
    return DM_SUCCESS;
  for (const Element &e : from->elems)
    if (store(to, e.name.c_str(), e) != DM_SUCCESS)
      return DM_FAILURE;
  return DM_SUCCESS;
}
