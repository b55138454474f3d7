// DeskManager: the desks, current desk and home desk that the desk manager
// publishes as properties, followed through the program's events.
#include "mirelle/desks/DeskManager.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <cstdlib>
#include <cstring>

#include "mirelle/desks/DeskProperties.h"
#include "mirelle/desks/desk_sleep.hpp"

const char *DeskManager::DeskManagerAtomsStrings[] = {
    "_QEL_DESKS_MANAGER", "_QEL_DESKS_NAME", "_QEL_DESKS_CURRENT", "_QEL_DESKS_ALL",
    "_QEL_DESKS_HOME"};
const int DeskManager::NumDeskManagerAtomsStrings = 5;
Atom DeskManager::_QEL_DESKS_MANAGER = 0, DeskManager::_QEL_DESKS_NAME = 0,
     DeskManager::_QEL_DESKS_CURRENT = 0, DeskManager::_QEL_DESKS_ALL = 0,
     DeskManager::_QEL_DESKS_HOME = 0;

namespace {
const long kDeskEvents = StructureNotifyMask | PropertyChangeMask;
const unsigned int kStartTries = 3;
const unsigned int kStartPause = 2;  // seconds before each try
}  // namespace

DeskManager::DeskManager(Display *display, Screen *screen)
    : display_(display), running_(false), screen_(screen), root_(RootWindowOfScreen(screen)),
      currentIndex_(-1), homeIndex_(-1), deskCount_(0), desks_(nullptr), managerWindow_(0),
      currentDesk_(0), homeDesk_(0) {
  selectOn(root_);
  if (_QEL_DESKS_MANAGER == 0) {
    Atom atoms[5];
    if (XInternAtoms(display_, const_cast<char **>(DeskManagerAtomsStrings),
                     NumDeskManagerAtomsStrings, False, atoms)) {
      _QEL_DESKS_MANAGER = atoms[0];
      _QEL_DESKS_NAME = atoms[1];
      _QEL_DESKS_CURRENT = atoms[2];
      _QEL_DESKS_ALL = atoms[3];
      _QEL_DESKS_HOME = atoms[4];
    }
  }
  desks_ = new DeskList(10);
  running_ = initializeDesks();
}

DeskManager::~DeskManager() {
  desks_->removeAll();
  delete desks_;
}

int DeskManager::IgnoreErrors(Display *, XErrorEvent *) { return 0; }

// Adds property and structure events to what this client selects there.
void DeskManager::selectOn(Window window) {
  XWindowAttributes attributes;
  if (XGetWindowAttributes(display_, window, &attributes))
    XSelectInput(display_, window, attributes.your_event_mask | kDeskEvents);
}

void *DeskManager::dataAt(int index) {
  if (index < 0 || static_cast<unsigned int>(index) >= desks_->count) return nullptr;
  return desks_->cells[index]->data();
}

void DeskManager::lookUpIndexes() {
  currentIndex_ = currentDesk_ ? desks_->search(currentDesk_) : -1;
  homeIndex_ = homeDesk_ ? desks_->search(homeDesk_) : -1;
}

bool DeskManager::initializeDesks() {
  XErrorHandler kept = XSetErrorHandler(IgnoreErrors);
  bool found = readDesks();
  // Errors of the requests above arrive by now and are ignored too.
  XSync(display_, False);
  XSetErrorHandler(kept);
  return found;
}

bool DeskManager::readDesks() {
  unsigned long *data = nullptr, count = 0;
  if (!GetWindowProperty(_QEL_DESKS_MANAGER, display_, root_, &data, &count)) return false;
  Window manager = data[0];
  XFree(data);
  if (!GetWindowProperty(_QEL_DESKS_MANAGER, display_, manager, &data, &count)) return false;
  XFree(data);
  managerWindow_ = manager;
  selectOn(managerWindow_);

  if (!GetWindowProperty(_QEL_DESKS_ALL, display_, managerWindow_, &data, &count)) return true;
  for (unsigned long i = 0; i < count; ++i) {
    Window desk = data[i];
    XSelectInput(display_, desk, kDeskEvents);
    if (desks_->search(desk) >= 0) continue;  // already known: stays as it is
    DeskInfoClass *info = new DeskInfoClass(desk);
    if (!desks_->add(info)) {
      delete info;
      continue;
    }
    ++deskCount_;
  }
  XFree(data);

  if (GetWindowProperty(_QEL_DESKS_CURRENT, display_, managerWindow_, &data, &count)) {
    currentDesk_ = data[0];
    XFree(data);
    currentIndex_ = desks_->search(currentDesk_);
  } else {
    currentIndex_ = -1;
  }
  if (GetWindowProperty(_QEL_DESKS_HOME, display_, managerWindow_, &data, &count)) {
    homeDesk_ = data[0];
    XFree(data);
    homeIndex_ = desks_->search(homeDesk_);
  } else {
    homeIndex_ = -1;
  }
  return true;
}

unsigned long DeskManager::getCurrentDesk() { return currentDesk_; }
unsigned long DeskManager::getHomeDesk() { return homeDesk_; }

void DeskManager::getDesks(unsigned long **ids, int *count) {
  unsigned int n = desks_->count;
  if (deskCount_ >= 0 && static_cast<unsigned int>(deskCount_) < n)
    n = static_cast<unsigned int>(deskCount_);
  *ids = static_cast<unsigned long *>(std::malloc((n ? n : 1) * sizeof(unsigned long)));
  if (!*ids) {
    *count = 0;
    return;
  }
  for (unsigned int i = 0; i < n; ++i) (*ids)[i] = desks_->cells[i]->deskID();
  *count = static_cast<int>(n);
}

void DeskManager::clientData(unsigned long desk, void *data) {
  int i = desks_->search(desk);
  if (i >= 0) desks_->cells[i]->data(data);
}

void *DeskManager::clientData(unsigned long desk) { return dataAt(desks_->search(desk)); }

int DeskManager::handleDeskEvent(XEvent *event) {
  if (!event) return 0;
  if (event->type == PropertyNotify) {
    const XPropertyEvent &p = event->xproperty;
    if (p.window == root_ && p.atom == _QEL_DESKS_MANAGER && p.state == PropertyNewValue) {
      handleDeskManagerStart();
      return 1;
    }
    if (!running_) return 0;
    if (p.window == managerWindow_) return handleDeskManagerPropertyChange(event);
    if (desks_->search(p.window) >= 0) return handleDeskPropertyChange(event);
    return 0;
  }
  if (event->type == DestroyNotify) {
    if (managerWindow_ != 0 && event->xdestroywindow.window == managerWindow_) {
      handleDeskManagerQuit();
      return 1;
    }
    return handleDeskDestroyNotify(event);
  }
  return 0;
}

int DeskManager::handleDeskManagerPropertyChange(XEvent *event) {
  const XPropertyEvent &p = event->xproperty;
  if (p.state == PropertyDelete) return 0;
  unsigned long *data = nullptr, count = 0;
  if (p.atom == _QEL_DESKS_HOME || p.atom == _QEL_DESKS_CURRENT) {
    if (!GetWindowProperty(p.atom, display_, managerWindow_, &data, &count)) return 0;
    Window desk = data[0];
    XFree(data);
    int index = desks_->search(desk);
    if (p.atom == _QEL_DESKS_HOME) {
      homeDesk_ = desk;
      homeIndex_ = index;
      handleHomeDeskChange(desk, dataAt(index));
    } else {
      currentDesk_ = desk;
      currentIndex_ = index;
      handleSwitchDesk(desk, dataAt(index));
    }
    return 1;
  }
  if (p.atom != _QEL_DESKS_ALL) return 0;
  if (!GetWindowProperty(_QEL_DESKS_ALL, display_, managerWindow_, &data, &count)) return 0;
  auto listed = [&](unsigned long id) {
    for (unsigned long i = 0; i < count; ++i)
      if (data[i] == id) return true;
    return false;
  };
  // Desks no longer listed, in list order.  Each leaves the list before its
  // hook runs, so the hook sees the remaining desks.
  for (unsigned int i = 0; i < desks_->count;) {
    DeskInfoClass *desk = desks_->cells[i];
    if (listed(desk->deskID())) {
      ++i;
      continue;
    }
    desks_->remove(static_cast<int>(i));
    --deskCount_;
    lookUpIndexes();
    handleDeleteDesk(desk->deskID(), desk->data());
    delete desk;
  }
  // New ids, in property order.
  for (unsigned long i = 0; i < count; ++i) {
    Window id = data[i];
    if (desks_->search(id) >= 0) continue;
    DeskInfoClass *desk = new DeskInfoClass(id);
    if (!desks_->add(desk)) {
      delete desk;
      continue;
    }
    ++deskCount_;
    lookUpIndexes();
    handleNewDesk(id);
  }
  XFree(data);
  lookUpIndexes();
  return 1;
}

int DeskManager::handleDeskPropertyChange(XEvent *event) {
  const XPropertyEvent &p = event->xproperty;
  int index = desks_->search(p.window);
  if (index < 0) return 0;
  unsigned long desk = desks_->cells[index]->deskID();
  void *data = desks_->cells[index]->data();
  if (p.state == PropertyNewValue && p.atom == _QEL_DESKS_NAME) {
    handleDeskNameChange(desk, data);
    return 1;
  }
  return handleDeskProperty(desk, data, p.atom, event);
}

int DeskManager::handleDeskDestroyNotify(XEvent *) { return 1; }

char *DeskManager::getDeskName(unsigned long desk) {
  XTextProperty text;
  std::memset(&text, 0, sizeof text);
  if (!XGetTextProperty(display_, desk, &text, _QEL_DESKS_NAME)) return nullptr;
  char **list = nullptr;
  int n = 0;
  int status = XmbTextPropertyToTextList(display_, &text, &list, &n);
  if (text.value) XFree(text.value);
  char *name = nullptr;
  if (status >= 0 && list && n > 0 && list[0]) name = strdup(list[0]);
  if (list) XFreeStringList(list);
  return name;
}

void DeskManager::synthStartup() {
  if (!running_) return;
  unsigned int n = desks_->count;
  for (unsigned int i = 0; i < n && i < desks_->count; ++i) {
    deskCount_ = static_cast<int>(i + 1);
    handleNewDesk(desks_->cells[i]->deskID());
  }
  deskCount_ = static_cast<int>(desks_->count);
  if (currentIndex_ >= 0 && static_cast<unsigned int>(currentIndex_) < desks_->count)
    handleSwitchDesk(desks_->cells[currentIndex_]->deskID(), dataAt(currentIndex_));
  if (homeIndex_ >= 0 && static_cast<unsigned int>(homeIndex_) < desks_->count)
    handleHomeDeskChange(desks_->cells[homeIndex_]->deskID(), dataAt(homeIndex_));
}

void DeskManager::handleNewDesk(unsigned long desk) { XSelectInput(display_, desk, kDeskEvents); }
void DeskManager::handleDeleteDesk(unsigned long, void *) {}
void DeskManager::handleDeskNameChange(unsigned long, void *) {}
void DeskManager::handleSwitchDesk(unsigned long, void *) {}
void DeskManager::handleHomeDeskChange(unsigned long, void *) {}

void DeskManager::handleDeskManagerStart() {
  for (unsigned int i = 0; i < kStartTries; ++i) {
    mirelle_desks::desk_sleep(kStartPause);
    running_ = initializeDesks();
    if (running_) break;
  }
  if (running_) synthStartup();
}

void DeskManager::handleDeskManagerQuit() {
  running_ = false;
  managerWindow_ = 0;
  currentIndex_ = homeIndex_ = -1;
  currentDesk_ = homeDesk_ = 0;
  desks_->removeAll();
  deskCount_ = 0;
}

int DeskManager::handleDeskProperty(unsigned long, void *, unsigned long, XEvent *) { return 0; }
