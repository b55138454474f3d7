// Internal to the parameter library: the list record.
#ifndef PLATFORM_DMEDIA_PARAM_LIST_HPP
#define PLATFORM_DMEDIA_PARAM_LIST_HPP

#include "glossel/movie/dmedia.h"

#include <string>
#include <vector>

namespace platform_dmedia {

struct Element {
  std::string name;
  int type = DM_TYPE_INT;
  int ivalue = 0;      // DM_TYPE_INT, DM_TYPE_ENUM
  double fvalue = 0;   // DM_TYPE_FLOAT
  std::string svalue;  // DM_TYPE_STRING
};

}  // namespace platform_dmedia

struct dmParamList {
  std::vector<platform_dmedia::Element> elems;  // in insertion order
};

#endif
