// helpreq: the help request client shared by libaskel and libmirelle's help
// variant.  Each library links its own copy of this piece (hidden), so each
// has its own process-wide state; the libraries differ only in the request
// separator, in how the help server is started and in the warning dialog,
// which they pass in as a StartServer function.
//
// Protocol: the help server owns the selection "QEL_HELP_SERVER" (followed
// by "_" and the locale name outside the default locale); a request is the
// property "QEL_HELP_REQUEST" (type of the same name, format 8, with its
// terminating NUL) written on the owner's window.
#ifndef PLATFORM_HELPREQ_HELPREQ_HPP
#define PLATFORM_HELPREQ_HELPREQ_HPP

#include <X11/Xlib.h>
#include <X11/Xresource.h>

#include <string>
#include <vector>

namespace helpreq {

// Process-wide state of one library's help client.
struct State {
  Display *dpy = nullptr;       // the display given to init; none until then
  Atom helpReq = None;          // "QEL_HELP_REQUEST": property name and type
  Atom helpSrvr = None;         // the server selection, named by dezuvozBuf
  std::string msg;              // the request text being delivered
  bool haveMsg = false;
  std::string client;           // the application class ("" when none)
  std::string title;            // at most 127 characters
  std::string subsys;           // at most 127 characters
  std::string dezuvozBuf;       // the selection name, at most 79 characters
  std::string localeBuf;        // locale name, at most 79; empty for the default
  std::string separator = ".";  // the request's separator field
  XrmDatabase appDB = nullptr;  // the class's app-defaults, read once and kept
  bool appDBRead = false;
};

State &state();

// What the library does with a request when no server owns the selection.
using StartServer = void (*)(const std::string &request);

// DEZUvozInit's common part: remembers the display, fixes the selection name
// on the first call, interns the atoms, replaces the class copy (NULL clears
// it) and reads the help resources.  Returns 1.
int init(Display *display, const char *clientClass);

// Sets the separator field; NULL or empty means ".".
void set_separator(const char *separator);

// The request text for the current state (fields in their fixed order,
// empty optional fields left out).
std::string request_text(const char *key, const char *command, const char *book,
                         const char *userData);

// SendQELAskel: 0 without a display; otherwise builds the request, posts it
// to the running server or hands it to start, and returns 1.
int send(const char *key, const char *command, const char *book, const char *userData,
         StartServer start);

// The owner of the server selection, None when there is none.
Window find_help_server();

// "/usr/lib/X11/", then the locale folder and "/" when in a named locale,
// then tail; passed through the fixed-path table.
std::string xlib_path(const std::string &tail);

// The help server program, through the fixed-path table.
std::string server_path();

// Starts argv[0] with the argument vector through a double fork: the
// intermediate child is reaped at once and nobody waits for the program.
// With quiet, the program's standard output goes to /dev/null.  Returns
// false when no process could be made.
bool spawn_detached(const std::vector<std::string> &argv, bool quiet);

// The C argument vector of argv (pointers into the strings, NULL ended).
std::vector<char *> c_argv(const std::vector<std::string> &argv);

// Closes every descriptor above standard error (used in children before
// exec, so that no connection of the caller leaks into the programs).
void close_inherited_fds();

}  // namespace helpreq

#endif
