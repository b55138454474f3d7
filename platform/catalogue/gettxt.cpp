// gettxt: message lookup that answers with the default text.
#include "platform/catalogue/gettxt.hpp"

extern "C" const char *gettxt(const char *msgid, const char *defaultText) {
  (void)msgid;
  return defaultText ? defaultText : "";
}
