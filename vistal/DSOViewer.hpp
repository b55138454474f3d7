// DSOViewer: one loaded viewer plug-in (vistal/vistal_plugin.h) and the
// frame it draws into.
#ifndef VISTAL_DSOVIEWER_HPP
#define VISTAL_DSOVIEWER_HPP

#include <X11/Intrinsic.h>

#include "platform/loomwork/LwComponent.hpp"
#include "vistal/KLList.hpp"
#include "vistal/vistal_plugin.h"

class DSOViewer : public LwComponent, public KLListItem {
public:
  // Makes the frame "viewerFrame" under parent (a form) and loads the
  // plug-in at path; "create" is called with the frame when it loads.  The
  // viewer shows its frame and title when showFrame is set and its resource
  // "showViewerFrame" is true.
  DSOViewer(Widget parent, const char *name, const char *path, char showFrame);
  // "destroy", then the library is closed, then the frame goes.
  ~DSOViewer() override;

  const char *className() override;
  // "hide" of the plug-in, then the frame is unmanaged.
  void hide() override;
  // "view" of the plug-in.
  virtual void viewData(Atom target, void *data, unsigned long length);
  // Sets the title label (when the viewer shows its frame).
  virtual void setTitle(const char *title);
  // Whether later setTitle calls show anything.
  virtual void showFrame(char show);

  // True when a plug-in library is loaded.
  bool getStatus() const { return library != nullptr; }
  Widget titleLabel() const { return title; }

  // Loads the plug-in library at path (null or empty: nothing).
  void openDSO(const char *path);

private:
  VistalCreateFunc createFunc = nullptr;
  VistalViewFunc viewFunc = nullptr;
  VistalHideFunc hideFunc = nullptr;
  VistalDestroyFunc destroyFunc = nullptr;
  void *library = nullptr;
  void *handle = nullptr;
  Widget title = nullptr;
  Boolean showViewerFrame = True;
};

#endif
