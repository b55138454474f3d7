// DSOViewer: loading a viewer plug-in and driving its four entry points.
#include "vistal/DSOViewer.hpp"

#include <Xm/Form.h>
#include <Xm/Frame.h>
#include <Xm/Label.h>
#include <Xm/Xm.h>
#include <dlfcn.h>

namespace {

const char *kFallbacks[] = {"*genericViewerLabel.fontList: QEL_DYNAMIC PlainLabelFont", nullptr};

}  // namespace

DSOViewer::DSOViewer(Widget parent, const char *name, const char *path, char showFrame)
    : LwComponent(name) {
  setDefaultResources(parent, kFallbacks);
  Arg args[8];
  int n = 0;
  XtSetArg(args[n], XmNleftAttachment, XmATTACH_FORM); ++n;
  XtSetArg(args[n], XmNrightAttachment, XmATTACH_FORM); ++n;
  XtSetArg(args[n], XmNtopAttachment, XmATTACH_FORM); ++n;
  XtSetArg(args[n], XmNbottomAttachment, XmATTACH_FORM); ++n;
  XtSetArg(args[n], XmNresizable, False); ++n;
  base_ = XtCreateWidget("viewerFrame", xmFrameWidgetClass, parent, args, (Cardinal)n);
  installDestroyHandler();

  // The resource table is made here: its offset is the flag's place
  // within this component.
  XtResource resources[] = {{const_cast<char *>("showViewerFrame"),
                             const_cast<char *>("ShowViewerFrame"), const_cast<char *>(XmRBoolean),
                             sizeof(Boolean),
                             (Cardinal)((char *)&showViewerFrame -
                                        (char *)static_cast<LwComponent *>(this)),
                             const_cast<char *>(XmRString), (XtPointer) "TRUE"}};
  getResources(resources, 1);
  if (!showFrame) showViewerFrame = False;
  if (!showViewerFrame) XtVaSetValues(base_, XmNshadowThickness, 0, nullptr);
  if (XtIsRealized(parent)) XtRealizeWidget(base_);
  if (showViewerFrame) {
    title = XtVaCreateManagedWidget("title", xmLabelWidgetClass, base_, XmNchildType,
                                    XmFRAME_TITLE_CHILD, nullptr);
  }
  openDSO(path);
  if (library) handle = createFunc(base_);
}

DSOViewer::~DSOViewer() {
  if (destroyFunc) destroyFunc(handle);
  if (library) dlclose(library);
  library = nullptr;
}

const char *DSOViewer::className() { return "DSOViewer"; }

void DSOViewer::openDSO(const char *path) {
  if (!path || !*path) return;
  // The path from the resources is opened as given; the entry points are
  // found by their fixed names only.
  void *lib = dlopen(path, RTLD_LAZY | RTLD_LOCAL);
  if (!lib) return;
  auto c = reinterpret_cast<VistalCreateFunc>(dlsym(lib, "create"));
  auto v = reinterpret_cast<VistalViewFunc>(dlsym(lib, "view"));
  auto h = reinterpret_cast<VistalHideFunc>(dlsym(lib, "hide"));
  auto d = reinterpret_cast<VistalDestroyFunc>(dlsym(lib, "destroy"));
  if (!c || !v || !d) {
    dlclose(lib);
    return;
  }
  library = lib;
  createFunc = c;
  viewFunc = v;
  hideFunc = h;
  destroyFunc = d;
}

void DSOViewer::viewData(Atom target, void *data, unsigned long length) {
  if (viewFunc) viewFunc(handle, target, data, length);
}

void DSOViewer::setTitle(const char *text) {
  if (!showViewerFrame || !title) return;
  XmString s = XmStringCreateLtoR(const_cast<char *>(text ? text : ""),
                                  const_cast<char *>(XmFONTLIST_DEFAULT_TAG));
  XtVaSetValues(title, XmNlabelString, s, nullptr);
  XmStringFree(s);
}

void DSOViewer::showFrame(char show) { showViewerFrame = show ? True : False; }

void DSOViewer::hide() {
  if (hideFunc) hideFunc(handle);
  LwComponent::hide();
}
