// LwComponent: the Loomwork component base over Xt (name, base widget,
// destroy handler, show and hide, fallback resources, subresources).
#include "platform/loomwork/LwComponent.hpp"

#include <X11/StringDefs.h>
#include <X11/Xresource.h>

#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

LwComponent::LwComponent(const char *name) {
  name_ = strdup(name ? name : "");
  if (!name_) throw std::bad_alloc();
}

LwComponent::~LwComponent() {
  if (base_) {
    XtRemoveCallback(base_, XtNdestroyCallback, &LwComponent::destroyCallback, this);
    Widget w = base_;
    base_ = nullptr;
    XtDestroyWidget(w);
  }
  free(name_);
}

const char *LwComponent::className() { return "LwComponent"; }

void LwComponent::show() {
  if (base_) XtManageChild(base_);
}

void LwComponent::hide() {
  if (base_) XtUnmanageChild(base_);
}

void LwComponent::realize() {
  if (!base_) return;
  XtRealizeWidget(base_);
  afterRealizeHook();
}

Boolean LwComponent::okToQuit() { return True; }

LwComponent::operator Widget() const { return base_; }

void LwComponent::setAttribute(const char *, const char *) {}

const char *const *LwComponent::attributeList() { return nullptr; }

const char *LwComponent::getAttribute(const char *) { return nullptr; }

void LwComponent::widgetDestroyed() { base_ = nullptr; }

void LwComponent::afterRealizeHook() {}

void LwComponent::destroyCallback(Widget, XtPointer client, XtPointer) {
  static_cast<LwComponent *>(client)->widgetDestroyed();
}

void LwComponent::installDestroyHandler() {
  if (base_) XtAddCallback(base_, XtNdestroyCallback, &LwComponent::destroyCallback, this);
}

namespace {

// The resource name path of a widget: its ancestors' names joined by '.',
// from the application shell down.
std::string widgetPath(Widget w) {
  std::vector<const char *> names;
  for (; w; w = XtParent(w)) names.push_back(XtName(w));
  std::string path;
  for (auto it = names.rbegin(); it != names.rend(); ++it) {
    if (!path.empty()) path += '.';
    path += *it;
  }
  return path;
}

}  // namespace

void LwComponent::setDefaultResources(Widget parent, const char **lines) {
  if (!parent || !lines) return;
  Display *dpy = XtDisplay(parent);
  const std::string path = widgetPath(parent);
  XrmDatabase fallback = nullptr;
  for (const char **l = lines; *l; ++l) {
    std::string line = path;
    if (**l != '*' && **l != '.') line += '.';
    line += *l;
    XrmPutLineResource(&fallback, line.c_str());
  }
  if (!fallback) return;
  XrmDatabase db = XrmGetDatabase(dpy);
  const bool had = db != nullptr;
  // Entries the display's database already has win over the fallbacks.
  XrmCombineDatabase(fallback, &db, False);
  if (!had) XrmSetDatabase(dpy, db);
}

void LwComponent::getResources(const XtResource *list, int count) {
  if (!base_ || !list || count <= 0) return;
  Widget where = XtParent(base_) ? XtParent(base_) : base_;
  std::vector<XtResource> copy(list, list + count);
  XtGetSubresources(where, (XtPointer)this, name_, className(), copy.data(), (Cardinal)count,
                    nullptr, 0);
}
