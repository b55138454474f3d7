// DeskClient: names, transient-for hint, icon window and colour of one
// client window.
#include "mirelle/desks/DeskClient.h"

#include <X11/Xatom.h>
#include <X11/Xresource.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "mirelle/desks/DeskProperties.h"

Atom DeskClient::_WM_STATE = 0;
Atom DeskClient::_COMPOUND_TEXT = 0;

namespace {

const char kNoClass[] = "*****";

char *copy_of(const char *text) { return strdup(text ? text : ""); }

}  // namespace

DeskClient::DeskClient(Display *display_, Window window_, Window other)
    : transients(nullptr), display(display_), iconName(nullptr), windowName(nullptr),
      instanceName(nullptr), className(nullptr), iconNameProperty(nullptr),
      nameProperty(nullptr), color(0), window(window_), transientFor(0), iconWindow(0), iconX(0),
      iconY(0), iconWidth(0), iconHeight(0) {
  if (_WM_STATE == 0) _WM_STATE = XInternAtom(display, "WM_STATE", False);
  if (_COMPOUND_TEXT == 0) _COMPOUND_TEXT = XInternAtom(display, "COMPOUND_TEXT", False);

  long mask = StructureNotifyMask | PropertyChangeMask;
  XWindowAttributes attributes;
  if (other == window && XGetWindowAttributes(display, window, &attributes))
    mask |= attributes.your_event_mask;
  XSelectInput(display, window, mask);

  XClassHint hint;
  std::memset(&hint, 0, sizeof hint);
  bool has_class = XGetClassHint(display, window, &hint) != 0;
  instanceName = copy_of(has_class ? hint.res_name : kNoClass);
  className = copy_of(has_class ? hint.res_class : kNoClass);

  DeskClient::handleIconNameChange();
  DeskClient::handleWindowNameChange();

  transients = new ClientList(2);

  Window for_window = 0;
  if (XGetTransientForHint(display, window, &for_window)) transientFor = for_window;

  if (has_class) lookUpColor();
  if (hint.res_name) XFree(hint.res_name);
  if (hint.res_class) XFree(hint.res_class);
}

// The background resource of the client, from the default screen's
// database: the one the program set for the display (an Xt program's),
// else the server's resources of that screen.
void DeskClient::lookUpColor() {
  std::string name = std::string(instanceName) + ".background";
  std::string klass = std::string(className) + ".background";
  Screen *screen = DefaultScreenOfDisplay(display);
  XrmDatabase db = XrmGetDatabase(display);
  XrmDatabase own = nullptr;
  if (!db) {
    XrmInitialize();
    if (const char *server = XResourceManagerString(display))
      own = XrmGetStringDatabase(server);
    if (char *screen_resources = XScreenResourceString(screen)) {
      XrmDatabase more = XrmGetStringDatabase(screen_resources);
      XFree(screen_resources);
      if (own)
        XrmMergeDatabases(more, &own);
      else
        own = more;
    }
    db = own;
  }
  char *type = nullptr;
  XrmValue value;
  std::memset(&value, 0, sizeof value);
  if (db && XrmGetResource(db, name.c_str(), klass.c_str(), &type, &value) && value.addr) {
    std::string colour(value.addr, value.size && value.addr[value.size - 1] == '\0'
                                       ? value.size - 1
                                       : value.size);
    XColor c;
    std::memset(&c, 0, sizeof c);
    Colormap map = DefaultColormapOfScreen(screen);
    if (XParseColor(display, map, colour.c_str(), &c) && XAllocColor(display, map, &c))
      color = c.pixel;
  }
  if (own) XrmDestroyDatabase(own);
}

void DeskClient::readName(Atom property, char **name, XTextProperty **record) {
  std::free(*name);
  *name = nullptr;
  if (*record) {
    if ((*record)->value) XFree((*record)->value);
    (*record)->value = nullptr;
  } else {
    *record = new XTextProperty;
  }
  std::memset(*record, 0, sizeof **record);
  if (!XGetTextProperty(display, window, *record, property)) {
    *name = copy_of(className);
    delete *record;
    *record = nullptr;
    return;
  }
  if ((*record)->encoding != XA_STRING && (*record)->encoding != _COMPOUND_TEXT) {
    *name = copy_of(className);
    return;
  }
  char **list = nullptr;
  int count = 0;
  int status = XmbTextPropertyToTextList(display, *record, &list, &count);
  if (status > 0) {
    // Some characters had no form in the locale: the raw bytes instead.
    const char *raw = reinterpret_cast<const char *>((*record)->value);
    *name = raw ? strndup(raw, (*record)->nitems) : copy_of("");
  } else if (status < 0 || !list || count <= 0 || !list[0]) {
    *name = copy_of(className);
    if ((*record)->value) XFree((*record)->value);
    delete *record;
    *record = nullptr;
  } else {
    *name = copy_of(list[0]);
  }
  if (list) XFreeStringList(list);
}

void DeskClient::handleIconNameChange() { readName(XA_WM_ICON_NAME, &iconName, &iconNameProperty); }

void DeskClient::handleWindowNameChange() { readName(XA_WM_NAME, &windowName, &nameProperty); }

void DeskClient::handlePropertyChange(XEvent *event) {
  if (!event || event->type != PropertyNotify || event->xproperty.state == PropertyDelete) return;
  Atom atom = event->xproperty.atom;
  if (atom == XA_WM_NAME)
    handleWindowNameChange();
  else if (atom == XA_WM_ICON_NAME)
    handleIconNameChange();
  else if (atom == _WM_STATE)
    handleWMStateChange();
}

void DeskClient::handleDestroyEvent(XEvent *) {}

void DeskClient::handleWMStateChange() {
  unsigned long *state = GetWMState(display, window);
  if (!state) {
    iconWindow = 0;
    iconX = iconY = 0;
    iconWidth = iconHeight = 0;
    return;
  }
  iconWindow = state[1];
  XFree(state);
  XWindowAttributes attributes;
  if (iconWindow != 0 && XGetWindowAttributes(display, iconWindow, &attributes)) {
    iconX = attributes.x;
    iconY = attributes.y;
    iconWidth = static_cast<unsigned int>(attributes.width);
    iconHeight = static_cast<unsigned int>(attributes.height);
    XSelectInput(display, iconWindow, attributes.your_event_mask | StructureNotifyMask);
  } else {
    iconX = iconY = 0;
    iconWidth = iconHeight = 0;
  }
}

void DeskClient::handleIconGeoChange() {
  if (iconWindow == 0) return;  // no icon window: nothing to read
  XWindowAttributes attributes;
  if (XGetWindowAttributes(display, iconWindow, &attributes)) {
    iconX = attributes.x;
    iconY = attributes.y;
    iconWidth = static_cast<unsigned int>(attributes.width);
    iconHeight = static_cast<unsigned int>(attributes.height);
  }
}

void DeskClient::addTransient(DeskClient *client) { transients->add(client); }

DeskClient::~DeskClient() {
  std::free(iconName);
  std::free(windowName);
  std::free(instanceName);
  std::free(className);
  for (XTextProperty *record : {iconNameProperty, nameProperty})
    if (record) {
      if (record->value) XFree(record->value);
      delete record;
    }
  transients->removeAll();
  delete transients;
}
