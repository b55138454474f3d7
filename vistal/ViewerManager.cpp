// ViewerManager: finding, making, sharing and showing the viewers.
#include "vistal/ViewerManager.hpp"

#include <Xm/Form.h>
#include <Xm/Xm.h>

#include <cstdlib>
#include <cstring>

#include "vistal/DSOViewer.hpp"
#include "vistal/ResourceFile.hpp"
#include "vistal/vs_utilities.hpp"

ViewerManager::ViewerManager(const char *name, Widget parent, ResourceFile *r)
    : LwComponent(name), resources(r) {
  base_ = XtCreateWidget(name, xmFormWidgetClass, parent, nullptr, 0);
  installDestroyHandler();
}

ViewerManager::~ViewerManager() {
  currentViewer = nullptr;
  viewers.deleteAllItems();
}

const char *ViewerManager::className() { return "ViewerManager"; }

DSOViewer *ViewerManager::findViewer(const char *name) {
  if (!name) return nullptr;
  KLListIterator it(&viewers);
  while (KLListItem *item = it.getNext()) {
    auto *v = static_cast<DSOViewer *>(item);
    if (strcmp(v->name(), name) == 0) return v;
  }
  return nullptr;
}

// A viewer of the library at path, kept in the list when it loaded; null
// (and nothing kept) when it did not.
DSOViewer *ViewerManager::makeViewer(const char *path) {
  char *name = VSmakeValidNameCopy(path);
  if (!name) return nullptr;
  DSOViewer *v = findViewer(name);
  if (!v) {
    v = new DSOViewer(baseWidget(), name, path, flagShowViewerFrame);
    if (v->getStatus()) {
      viewers.append(v);
    } else {
      delete v;
      v = nullptr;
    }
  }
  free(name);
  return v;
}

DSOViewer *ViewerManager::createViewer(const char *target) {
  if (!baseWidget()) return nullptr;
  const char *path = resources->getValue(target, "viewer");
  if (!path) path = resources->getValue("default", "viewer");
  if (DSOViewer *v = makeViewer(path)) return v;
  // The target's library did not load: the default viewer, kept and
  // reused like the others.
  const char *fallback = resources->getValue("default", "viewer");
  if (!fallback || (path && strcmp(fallback, path) == 0)) return nullptr;
  return makeViewer(fallback);
}

void ViewerManager::showViewer(const char *target) {
  if (!target) target = "default";
  DSOViewer *v = createViewer(target);
  if (currentViewer) currentViewer->hide();
  currentViewer = v;
  if (v) v->show();
}

void ViewerManager::showViewer(Atom target) {
  char *name = target && baseWidget() ? XGetAtomName(XtDisplay(baseWidget()), target) : nullptr;
  showViewer(static_cast<const char *>(name));
  if (name) XFree(name);
}

void ViewerManager::viewData(const char *target, void *data, unsigned long length) {
  if (!baseWidget()) return;
  // A null target is atom 0, shown by the "default" viewer.
  viewData(target ? XInternAtom(XtDisplay(baseWidget()), target, False) : None, data, length);
}

void ViewerManager::viewData(Atom target, void *data, unsigned long length) {
  showViewer(target);
  if (currentViewer) currentViewer->viewData(target, data, length);
}

void ViewerManager::setTitle(const char *title) {
  if (currentViewer) currentViewer->setTitle(title);
}

void ViewerManager::showViewerFrame(char show) { flagShowViewerFrame = show; }
