// DEZUvozInit, QELAskel, DEZUvozIndexMsg: libaskel's help client.  The
// request and its posting are shared with libmirelle (platform/helpreq);
// here are the server start and the warning dialog of this library.
#include "askel/askel.h"

#include "platform/helpreq/helpreq.hpp"
#include "platform/paths/paths.hpp"

#include <X11/Xresource.h>
#include <cstring>
#include <unistd.h>

namespace {

const char *const kLine1 = "DEZUvoz server program (/usr/sbin/dezuvoz) not found.";
const char *const kLine2 = "Please install lumen.sw.dezuvoz and try again.";

std::string resource(XrmDatabase db, const char *name, const char *cls, const char *fallback) {
  char *type = nullptr;
  XrmValue value{0, nullptr};
  if (XrmGetResource(db, name, cls, &type, &value) && value.addr)
    return std::string(value.addr, strnlen(value.addr, value.size));
  return fallback;
}

// doHelpError: the warning that the help server program is missing, with
// the texts of the Pelmora resource file when it can be read.
void doHelpError() {
  std::string affirm = platform_paths::resolve(platform_paths::kAffirm);
  std::string file = helpreq::xlib_path("app-defaults/Pelmora");
  std::vector<std::string> argv;
  if (XrmDatabase db = XrmGetFileDatabase(file.c_str())) {
    argv = {affirm, "-B", "OK", "-icon", "warning",
            "-header", resource(db, "*helpErrTitle", "*HelpErrTitle", "DEZUvoz Error"),
            "-t", resource(db, "*helpErrLine1", "*HelpErrLine1", kLine1),
            "-t", resource(db, "*helpErrLine2", "*HelpErrLine2", kLine2)};
    XrmDestroyDatabase(db);
  } else {
    argv = {affirm, "-t", kLine1, "-t", kLine2, "-B", "Ok", "-header", "Help Error",
            "-icon", "warning"};
  }
  helpreq::spawn_detached(argv, true);
}

// startHelpServer: runs the help server with the pending request, or shows
// the warning when the program cannot be run.
void startHelpServer(const std::string &request) {
  std::string path = helpreq::server_path();
  if (access(path.c_str(), X_OK) != 0) {
    doHelpError();
    return;
  }
  helpreq::spawn_detached({path, "-pending", request}, false);
}

}  // namespace

extern "C" int DEZUvozInit(Display *display, const char *clientClass) {
  return helpreq::init(display, clientClass);
}

extern "C" int QELAskel(const char *key, const char *book, const char *userData) {
  return helpreq::send(key, "view", book, userData, startHelpServer);
}

extern "C" int DEZUvozIndexMsg(const char *key, const char *book) {
  return helpreq::send(key, "list", book, nullptr, startHelpServer);
}
