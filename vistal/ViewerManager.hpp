// ViewerManager: the viewers of a media viewer component, shared by
// plug-in library, one of them shown at a time.
#ifndef VISTAL_VIEWERMANAGER_HPP
#define VISTAL_VIEWERMANAGER_HPP

#include <X11/Intrinsic.h>

#include "platform/loomwork/LwComponent.hpp"
#include "vistal/KLList.hpp"

class DSOViewer;
class ResourceFile;

class ViewerManager : public LwComponent {
public:
  // An unmanaged form named name under parent; resources is required.
  ViewerManager(const char *name, Widget parent, ResourceFile *resources);
  // Destroys every viewer (plug-in "destroy", library closed), then the form.
  ~ViewerManager() override;

  const char *className() override;
  // Shows the data in the viewer of target (interned as an atom).
  virtual void viewData(const char *target, void *data, unsigned long length);
  virtual void viewData(Atom target, void *data, unsigned long length);
  // The title of the current viewer (nothing without one).
  virtual void setTitle(const char *title);
  // Whether viewers made from now on show their frame and title.
  virtual void showViewerFrame(char show);
  // The viewer of target's "viewer" library, found or made; the default
  // viewer when that library does not load; null when none can be had.
  virtual DSOViewer *createViewer(const char *target);
  // Makes the viewer of target current (null or atom 0: "default"): the
  // current one is hidden, the new one shown.
  virtual void showViewer(Atom target);
  virtual void showViewer(const char *target);

  DSOViewer *getCurrentViewer() const { return currentViewer; }
  int viewerCount() const { return viewers.getCount(); }

private:
  DSOViewer *findViewer(const char *name);
  DSOViewer *makeViewer(const char *path);

  ResourceFile *resources;
  DSOViewer *currentViewer = nullptr;
  KLList viewers;
  char flagShowViewerFrame = 1;
};

#endif
