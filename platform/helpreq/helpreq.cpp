// helpreq::state, init, set_separator, request_text, send, find_help_server,
// xlib_path, server_path: the help request client's state, selection name,
// class resources, request text and posting.
#include "platform/helpreq/helpreq.hpp"

#include "platform/paths/paths.hpp"

#include <X11/Xatom.h>
#include <clocale>
#include <cstring>

namespace helpreq {
namespace {

constexpr size_t kTitleMax = 127;
constexpr size_t kNameMax = 79;

std::string cut(const char *text, size_t max) {
  std::string s = text ? text : "";
  if (s.size() > max) s.resize(max);
  return s;
}

// Every X error while posting is ignored: the server window may have gone.
int helpErrorHandler(Display *, XErrorEvent *) { return 0; }

// One help resource: the display's defaults first, then the class's
// app-defaults file (read the first time it is needed and kept).
std::string lookup(State &st, const char *clientClass, const char *name,
                   const char *dbName, const char *dbClass) {
  if (const char *v = XGetDefault(st.dpy, clientClass, name)) return cut(v, kTitleMax);
  if (!st.appDBRead) {
    st.appDBRead = true;
    st.appDB = XrmGetFileDatabase(xlib_path(std::string("app-defaults/") + clientClass).c_str());
  }
  if (!st.appDB) return "";
  char *type = nullptr;
  XrmValue value{0, nullptr};
  if (!XrmGetResource(st.appDB, dbName, dbClass, &type, &value) || !value.addr) return "";
  // The value's size counts its terminating NUL; take no more than it holds.
  std::string v(value.addr, strnlen(value.addr, value.size));
  if (v.size() > kTitleMax) v.resize(kTitleMax);
  return v;
}

void getResources(State &st, const char *clientClass) {
  st.subsys = lookup(st, clientClass, "helpSubSys", "*helpSubSys", "*HelpSubSys");
  st.title = lookup(st, clientClass, "helpTitle", "*helpTitle", "*HelpTitle");
  if (st.title.empty()) st.title = cut(clientClass, kTitleMax);
}

void field(std::string &out, const char *name, const std::string &value) {
  if (!out.empty()) out += ' ';
  out += name;
  out += "=\"";
  out += value;
  out += '"';
}

}  // namespace

State &state() {
  static State st;
  return st;
}

int init(Display *display, const char *clientClass) {
  State &st = state();
  st.dpy = display;
  XrmInitialize();
  if (st.dezuvozBuf.empty()) {
    st.dezuvozBuf = "QEL_HELP_SERVER";
    const char *loc = setlocale(LC_CTYPE, nullptr);
    if (loc && *loc && std::strcmp(loc, "C") != 0) {
      st.localeBuf = cut(loc, kNameMax);
      st.dezuvozBuf += "_" + st.localeBuf;
      if (st.dezuvozBuf.size() > kNameMax) st.dezuvozBuf.resize(kNameMax);
    } else {
      st.localeBuf.clear();
    }
  }
  if (display) {
    if (st.helpReq == None) st.helpReq = XInternAtom(display, "QEL_HELP_REQUEST", False);
    if (st.helpSrvr == None) st.helpSrvr = XInternAtom(display, st.dezuvozBuf.c_str(), False);
  }
  // A NULL class clears the previous one: requests then carry an empty
  // client and no title or subsystem.
  st.client = clientClass ? clientClass : "";
  st.title.clear();
  st.subsys.clear();
  if (clientClass && display) getResources(st, clientClass);
  return 1;
}

void set_separator(const char *separator) {
  state().separator = (separator && *separator) ? separator : ".";
}

std::string request_text(const char *key, const char *command, const char *book,
                         const char *userData) {
  const State &st = state();
  std::string out;
  field(out, "client", st.client);
  field(out, "command", command ? command : "view");
  field(out, "separator", st.separator);
  if (book && *book) field(out, "book", book);
  if (key && *key) field(out, "keyvalue", key);
  if (userData && *userData) field(out, "user_data", userData);
  if (!st.title.empty()) field(out, "title", st.title);
  if (!st.subsys.empty()) field(out, "subsys", st.subsys);
  return out;
}

Window find_help_server() {
  State &st = state();
  if (!st.dpy) return None;
  if (st.helpSrvr == None) {
    st.helpSrvr = XInternAtom(st.dpy, st.dezuvozBuf.c_str(), False);
    if (st.helpSrvr == None) return None;
  }
  return XGetSelectionOwner(st.dpy, st.helpSrvr);
}

namespace {

// postAskel: writes the request on the server's window, ignoring X errors.
void postAskel(State &st) {
  Window owner = find_help_server();
  if (owner != None && st.haveMsg && !st.msg.empty()) {
    if (st.helpReq == None) st.helpReq = XInternAtom(st.dpy, "QEL_HELP_REQUEST", False);
    XErrorHandler previous = XSetErrorHandler(helpErrorHandler);
    XChangeProperty(st.dpy, owner, st.helpReq, st.helpReq, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char *>(st.msg.c_str()),
                    static_cast<int>(st.msg.size() + 1));
    XSync(st.dpy, False);
    XSetErrorHandler(previous);
  }
  st.msg.clear();
  st.haveMsg = false;
}

}  // namespace

int send(const char *key, const char *command, const char *book, const char *userData,
         StartServer start) {
  State &st = state();
  if (!st.dpy) return 0;
  st.msg = request_text(key, command, book, userData);
  st.haveMsg = true;
  if (find_help_server() != None)
    postAskel(st);
  else
    start(st.msg);
  return 1;
}

std::string xlib_path(const std::string &tail) {
  const State &st = state();
  std::string path = platform_paths::kXLibDir;
  if (!st.localeBuf.empty()) path += st.localeBuf + "/";
  path += tail;
  return platform_paths::resolve(path);
}

std::string server_path() {
  return platform_paths::resolve(std::string(platform_paths::kSbinDir) + "dezuvoz");
}

}  // namespace helpreq
