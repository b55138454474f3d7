// Vistal: the media viewer component (building, typing a file, handing it
// to the viewer of its target, the interface map).
#include "vistal/Vistal.h"

#include <Xm/Frame.h>
#include <Xm/Xm.h>

#include <cstring>
#include <string>

#include "platform/paths/paths.hpp"
#include "vistal/Ftr.hpp"
#include "vistal/ResourceFile.hpp"
#include "vistal/ViewerManager.hpp"
#include "vistal/vistal_paths.hpp"
#include "vistal/vs_utilities.hpp"

namespace {

// The error text handed to the STRING viewer; it lives for the whole run.
const char kInvalidFileType[] = "invalid file type";

const VistalInterfaceEntry kInterface[] = {
    {"file", "viewFile", "Filename", &Vistal::viewFile},
    {nullptr, nullptr, nullptr, nullptr},
};

}  // namespace

Vistal::Vistal(const char *name, Widget parent, const char *resourceFile) : LwComponent(name) {
  Display *display = XtDisplay(parent);
  rf = new ResourceFile(resourceFile, display, 0);
  ftr = new FtrTargets(display, rf);
  base_ = XtVaCreateWidget(this->name(), xmFrameWidgetClass, parent, XmNshadowThickness, 0,
                           nullptr);
  installDestroyHandler();
  vm = new ViewerManager(this->name(), base_, rf);
  vm->show();
}

Vistal *Vistal::CreateVistal(const char *name, Widget parent) {
  const std::string path = platform_paths::resolve(vistal_paths::kResourceFile);
  return new Vistal(name, parent, path.c_str());
}

const VistalInterfaceEntry *Vistal::RegisterVistalInterface() { return kInterface; }

Vistal::~Vistal() {
  // The viewers first, so that each plug-in is ended and its library
  // closed once while its frame still exists; then the frame.
  delete vm;
  vm = nullptr;
  delete ftr;
  ftr = nullptr;
  delete rf;
  rf = nullptr;
}

const char *Vistal::className() { return "Vistal"; }

void Vistal::viewFile(const char *path) {
  ftr->setFileName(path);
  const char *target = ftr->getTargetName();
  if (target)
    viewFileI(target, path);
  else
    viewError();
}

void Vistal::viewFileI(const char *target, const char *path) {
  if (!path) {
    viewError();
    return;
  }
  // The target text belongs to ftr and stays valid through this call.
  const int asFile = rf->getBoolean(target, "viewAsFile");
  const int copy = rf->getBoolean(target, "copyFile");
  const char *title = VSmyBasename(path);
  if (asFile || copy) {
    viewData(title, target, const_cast<char *>(path), strlen(path) + 1);
    return;
  }
  void *data = nullptr;
  unsigned long length = 0;
  if (VSreadFile(path, &data, &length)) {
    viewData(title, target, data, length);
    // No viewer took the buffer (none is configured or loads): it is
    // dropped here instead of leaking.
    if (!vm->getCurrentViewer()) XtFree(static_cast<char *>(data));
  } else
    viewData(title, target, nullptr, 0);
}

void Vistal::viewData(const char *title, Atom target, void *data, unsigned long length) {
  vm->viewData(target, data, length);
  vm->setTitle(title);
}

void Vistal::viewData(const char *title, const char *target, void *data, unsigned long length) {
  vm->viewData(target, data, length);
  vm->setTitle(title);
}

const char *Vistal::getFtrTypeName() { return ftr ? ftr->getTypeName() : nullptr; }

const char *Vistal::getFtrDescription() { return ftr ? ftr->getDescription() : nullptr; }

const char *Vistal::getTargetName() { return ftr ? ftr->getTargetName() : nullptr; }

void Vistal::viewError() {
  viewData("error", "STRING", const_cast<char *>(kInvalidFileType), sizeof kInvalidFileType - 1);
}

void Vistal::showViewerFrame(char show) { vm->showViewerFrame(show); }
