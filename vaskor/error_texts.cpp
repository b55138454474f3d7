// The outcome code texts: quibErrorStrings, quibErrorStringArgList,
// quibErrorStringUnknown, quibGetErrorString, quibPrintErrorString.
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>

#include "vaskor/quibError.h"
#include "vaskor/text_buffer.hpp"

const char *quibErrorStrings[43] = {
    "No Error",           "No Such Name",      "Bad Value",
    "Oid Format",         "Aid Format",        "Permission Denied",
    "Bad Access",         "Required Attribute", "No Object Manager",
    "Database Error",     "Network Error",     "Encode/decode Error",
    "Address Error",      "SysAdmin Error",    "SysOwner Error",
    "SysLocation Error",  "Vaskor Error 16",   "Vaskor Error 17",
    "Vaskor Error 18",    "Vaskor Error 19",   "Vaskor Error 20",
    "Vaskor Error 21",    "Vaskor Error 22",   "Vaskor Error 23",
    "Vaskor Error 24",    "Vaskor Error 25",   "Vaskor Error 26",
    "Sys Admin/Owner Error", "Sys Admin/Location Error", "Sys Owner/Location Error",
    "Vaskor Error 30",    "Vaskor Error 31",   "Vaskor Error 32",
    "Vaskor Error 33",    "Vaskor Error 34",   "Vaskor Error 35",
    "Vaskor Error 36",    "Vaskor Error 37",   "Vaskor Error 38",
    "Vaskor Error 39",    "Vaskor Error 40",   "Vaskor Error 41",
    "Sys Admin/Owner/Location Error",
};

const char *quibErrorStringArgList = "Vaskor Arg List Error";
const char *quibErrorStringUnknown = "Vaskor Internal Error";

namespace {

bool in_table(int code) { return code >= 0 && code <= 42; }

// Only code 10 gets the time-out suffix, and only when the transaction
// layer left ETIMEDOUT.
bool timed_out(int code, int err) { return code == quibNetworkError && err == ETIMEDOUT; }

}  // namespace

char *quibGetErrorString(int code, quibList *errors) {
  int err = errno;
  vaskor_text::TextBuffer t;
  if (code == quibArgListError) {
    t.appendf("%d(%s)", code, quibErrorStringArgList);
    if (errors) {
      t.append(" ");
      t.take(static_cast<quibType *>(errors)->getString());
    }
  } else if (code == quibInternalError) {
    t.appendf("%d(%s)", code, quibErrorStringUnknown);
  } else if (in_table(code)) {
    t.appendf("%d(%s)", code, quibErrorStrings[code]);
    if (timed_out(code, err)) t.append(": timed out\n");
  } else {
    t.appendf("illegal return code: %d", code);
  }
  return t.release();
}

void quibPrintErrorString(int code, quibList *errors) {
  int err = errno;
  if (code == quibArgListError) {
    printf("Error is %d(%s)\n", code, quibErrorStringArgList);
    if (errors) {
      char *s = static_cast<quibType *>(errors)->getString();
      printf("Errors are:\n\t%s\n", s ? s : "");
      free(s);
    }
  } else if (code == quibInternalError) {
    printf("Error is %d(%s)\n", code, quibErrorStringUnknown);
  } else if (in_table(code)) {
    printf("Error is %d(%s)%s", code, quibErrorStrings[code],
           timed_out(code, err) ? ": timed out\n" : "\n");
  } else {
    printf("vaskorPrintErrorString: bad return code: %d\n", code);
  }
}
