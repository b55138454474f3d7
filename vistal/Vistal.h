// Vistal.h: the media viewer component of libvistal (class Vistal).
//
// A Vistal types a file with the file-typing library, turns the type into a
// selection target, picks the viewer plug-in configured for that target
// (X resources, see below) and hands the plug-in the file's name or bytes.
// Data with a target can also be shown directly.  Everything runs in the
// application's X toolkit thread.
//
// Resources (merged from the resource file into the display's database;
// entries the application or user set win).  Names are the type or target
// name with every character other than a letter or digit made '_', looked
// up as "<name>.<key>" and then as "default.<key>":
//   <type>.targetType     the selection target of a file type
//   <target>.viewer       the path of the viewer plug-in library
//   <target>.viewAsFile   boolean ("true", "on", "1"): hand over the file's
//   <target>.copyFile     name instead of its bytes
// and, for each viewer, the toolkit resource "showViewerFrame" (Boolean,
// default true) under the viewer's name.  The plug-in interface is in
// vistal/vistal_plugin.h.
//
// The base class LwComponent is the toolkit's component base; its members
// stay inside libvistal.  Use Vistal objects through the operations below;
// classes deriving from Vistal (or from LwComponent) are not supported.
#ifndef VISTAL_VISTAL_H
#define VISTAL_VISTAL_H

#include <X11/Intrinsic.h>

#include "platform/loomwork/LwComponent.hpp"
#include "vistal/vistal_api.h"

class ResourceFile;
class FtrTargets;
class ViewerManager;
class Vistal;

// One entry of the interface map of Vistal::RegisterVistalInterface: the
// resource an interface builder offers, the name of the member function it
// drives (and that function), and the resource type.  The table ends with
// an entry of null pointers.
struct VistalInterfaceEntry {
  const char *resource;
  const char *function;
  const char *type;
  void (Vistal::*member)(const char *);
};

class VISTAL_API Vistal : public LwComponent {
public:
  // The component named name under parent, with its resources from the
  // resource file at resourceFile (merged into parent's display database
  // once; entries already there win).  Loads the file-type database and
  // selects X drawing for icons.  The frame stays unmanaged until show().
  Vistal(const char *name, Widget parent, const char *resourceFile);
  // A new component on the resource file "/usr/lib/meddock/meddockrc".
  static Vistal *CreateVistal(const char *name, Widget parent);
  // The interface map: one entry ("file", "viewFile", "Filename") and the
  // ending entry of null pointers.
  static const VistalInterfaceEntry *RegisterVistalInterface();
  // Ends every viewer plug-in ("destroy" once, library closed once), then
  // releases the resources and the typing, then the frame and its widgets.
  ~Vistal() override;

  // "Vistal".
  const char *className() override;
  // Types the file at path and shows it in the viewer of its target; a
  // file that cannot be typed shows the error text (viewError).
  virtual void viewFile(const char *path);
  // Shows data of the target (an atom, or its name) with the title.  The
  // component never frees data.
  virtual void viewData(const char *title, Atom target, void *data, unsigned long length);
  virtual void viewData(const char *title, const char *target, void *data,
                        unsigned long length);
  // The type name of the last typing, or null.
  virtual const char *getFtrTypeName();
  // The description of the last type, or null.
  virtual const char *getFtrDescription();
  // The target of the last type (computed anew on each call), or null.
  virtual const char *getTargetName();
  // Hands the typed file at path to the viewer of target: its name when the
  // target's "viewAsFile" or "copyFile" is set, otherwise its bytes (null
  // and 0 when it cannot be read); the title is its last path component.
  virtual void viewFileI(const char *target, const char *path);
  // Shows "invalid file type" (17 bytes) as target STRING, title "error".
  virtual void viewError();

  // Whether viewers made from now on show their frame and title label.
  void showViewerFrame(char show);

private:
  ResourceFile *rf = nullptr;
  FtrTargets *ftr = nullptr;
  ViewerManager *vm = nullptr;
};

#endif
