// desk_fixture: the desk manager played by a second X client, and the
// library side's connection, for the tests of the desk code.
#ifndef TESTS_MIRELLE_DESK_FIXTURE_HPP
#define TESTS_MIRELLE_DESK_FIXTURE_HPP

#include <gtest/gtest.h>  // before the X headers

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <string>
#include <vector>

#include "tests/mirelle/x_fixture.hpp"

namespace desk_fixture {

// X errors reported to "the program's" handler on the library connection.
struct ErrorLog {
  static std::vector<int> &codes() {
    static std::vector<int> c;
    return c;
  }
  static int handler(Display *, XErrorEvent *e) {
    codes().push_back(e->error_code);
    return 0;
  }
};

// One client message as the fake manager received it, with the text
// property it read (and deleted) when the message named one.
struct Message {
  std::string type;
  long l[5] = {0, 0, 0, 0, 0};
  bool has_text = false;
  Window text_window = 0;
  Atom text_atom = None;
  x_fixture::Property text;
};

// The desk manager: owns its window (so it receives the client messages
// sent there), keeps the desk properties, records every message and, when
// acknowledging, reads and deletes the text property a message names.
class FakeDeskManager {
public:
  FakeDeskManager() : window(peer.make_window()) {}

  x_fixture::Peer peer;
  Window window;
  bool acknowledge = true;
  std::vector<Message> messages;
  std::vector<size_t> unacknowledged;  // indexes into messages

  Display *dpy() const { return peer.dpy(); }
  Atom atom(const std::string &name) const { return peer.atom(name); }

  void set_windows(Window w, const std::string &property, const std::vector<Window> &ids,
                   Atom type = XA_WINDOW, int format = 32) {
    std::vector<long> longs(ids.begin(), ids.end());
    std::vector<short> shorts(ids.begin(), ids.end());
    unsigned char *data = format == 16 ? reinterpret_cast<unsigned char *>(shorts.data())
                                       : reinterpret_cast<unsigned char *>(longs.data());
    XChangeProperty(dpy(), w, atom(property), type, format, PropModeReplace, data,
                    static_cast<int>(ids.size()));
    XSync(dpy(), False);
  }
  // "_QEL_DESKS_MANAGER" on its own window, then on the root.
  void announce() {
    set_windows(window, "_QEL_DESKS_MANAGER", {window});
    set_windows(peer.root(), "_QEL_DESKS_MANAGER", {window});
  }
  void set_desks(const std::vector<Window> &ids) { set_windows(window, "_QEL_DESKS_ALL", ids); }
  void set_current(Window d) { set_windows(window, "_QEL_DESKS_CURRENT", {d}); }
  void set_home(Window d) { set_windows(window, "_QEL_DESKS_HOME", {d}); }
  Window make_desk() { return peer.make_window(); }
  void set_name(Window desk, const char *name) {
    char *list[1] = {const_cast<char *>(name)};
    XTextProperty text;
    if (XmbTextListToTextProperty(dpy(), list, 1, XCompoundTextStyle, &text) >= 0) {
      XSetTextProperty(dpy(), desk, &text, atom("_QEL_DESKS_NAME"));
      XFree(text.value);
    }
    XSync(dpy(), False);
  }
  void quit_everything() {
    peer.remove(peer.root(), "_QEL_DESKS_MANAGER");
  }

  // Where a text request names its window and property: (own, message)
  // word indexes, or (-1, -1) for requests without text.
  std::pair<int, int> text_words(const XClientMessageEvent &m) const {
    std::string t = peer.atom_name(m.message_type);
    if (t == "_QEL_DESKS_CREATE") return {0, 1};
    if (t == "_QEL_DESKS_RENAME") return {1, 2};
    if (t == "_QEL_DESKS_GEOMETRY") return {2, 3};
    if (t == "_QEL_DESKS_ADD") return {3, 4};
    if (t == "_QEL_DESKS_PLACEMENT" &&
        static_cast<Atom>(m.data.l[1]) == XInternAtom(dpy(), "_QEL_DESKS_GLOBAL", False))
      return {2, 3};
    return {-1, -1};
  }

  // Handles what reached the manager so far.
  void pump() {
    XSync(dpy(), False);
    while (XPending(dpy())) {
      XEvent ev;
      XNextEvent(dpy(), &ev);
      if (ev.type != ClientMessage || ev.xclient.window != window) continue;
      Message m;
      m.type = peer.atom_name(ev.xclient.message_type);
      for (int i = 0; i < 5; ++i) m.l[i] = ev.xclient.data.l[i];
      std::pair<int, int> words = text_words(ev.xclient);
      if (words.first >= 0) {
        m.has_text = true;
        m.text_window = static_cast<Window>(m.l[words.first]);
        m.text_atom = static_cast<Atom>(m.l[words.second]);
        if (acknowledge)
          m.text = read_text(m.text_window, m.text_atom, true);
        else
          unacknowledged.push_back(messages.size());
      }
      messages.push_back(m);
    }
  }
  // Reads and deletes the text of every message not yet acknowledged, the
  // newest first (a property replaced meanwhile belongs to the newest).
  void acknowledge_all() {
    for (auto i = unacknowledged.rbegin(); i != unacknowledged.rend(); ++i) {
      Message &m = messages[*i];
      m.text = read_text(m.text_window, m.text_atom, true);
    }
    unacknowledged.clear();
  }
  x_fixture::Property read_text(Window w, Atom a, bool remove) {
    x_fixture::Property p = peer.read(w, peer.atom_name(a), remove);
    XSync(dpy(), False);
    return p;
  }
};

// The library's connection, with a recording error handler installed.
class LibraryConnection : public ::testing::Test {
protected:
  void SetUp() override {
    ErrorLog::codes().clear();
    previous_ = XSetErrorHandler(ErrorLog::handler);
    dpy = XOpenDisplay(nullptr);
    ASSERT_NE(dpy, nullptr);
    root = DefaultRootWindow(dpy);
  }
  void TearDown() override {
    if (dpy) XCloseDisplay(dpy);
    XSetErrorHandler(previous_);
  }
  const std::vector<int> &errors() {
    XSync(dpy, False);
    return ErrorLog::codes();
  }

  Display *dpy = nullptr;
  Window root = None;

private:
  XErrorHandler previous_ = nullptr;
};

}  // namespace desk_fixture

#endif
