// LwComponent: the Loomwork component base (a widget tree under one base
// widget, a name, show and hide, fallback resources, subresources) over Xt
// and Motif.  Only the operations the media viewer calls are here.
//
// This declaration is also what libvistal's public header shows of the base
// of Vistal: its members are hidden inside libvistal, so code outside the
// library can use the inline accessors and the virtual operations of a
// Vistal object, but cannot derive classes of its own from LwComponent or
// Vistal.
#ifndef PLATFORM_LOOMWORK_LWCOMPONENT_HPP
#define PLATFORM_LOOMWORK_LWCOMPONENT_HPP

#include <X11/Intrinsic.h>

class LwComponent {
public:
  // A component named name (the component keeps its own copy; null gives
  // the empty name).
  explicit LwComponent(const char *name);
  // Destroys the base widget when it still exists.
  virtual ~LwComponent();
  LwComponent(const LwComponent &) = delete;
  LwComponent &operator=(const LwComponent &) = delete;

  // The class name used for subresources.
  virtual const char *className();
  // Manages / unmanages the base widget (nothing without one).
  virtual void show();
  virtual void hide();
  // Realizes the base widget.
  virtual void realize();
  // Whether the application may quit now: always true here.
  virtual Boolean okToQuit();
  // The base widget.
  virtual operator Widget() const;
  // Named attributes for interface builders: the base knows none
  // (setAttribute ignores the value, the others give null).
  virtual void setAttribute(const char *name, const char *value);
  virtual const char *const *attributeList();
  virtual const char *getAttribute(const char *name);
  // Called when the base widget is destroyed elsewhere: forgets it.
  virtual void widgetDestroyed();
  // Called after the base widget was realized through realize().
  virtual void afterRealizeHook();

  // The widget the derived class stored as its base widget, or null.
  Widget baseWidget() const { return base_; }
  // The component's name.
  const char *name() const { return name_; }

protected:
  // From now on the component notices when its base widget is destroyed.
  void installDestroyHandler();
  // Adds the null-terminated fallback resource lines for widgets under
  // parent to parent's display database; entries already there win.
  void setDefaultResources(Widget parent, const char **lines);
  // Fills fields of this component (offsets relative to this object) from
  // the resources found under the component's name below its base widget's
  // parent.
  void getResources(const XtResource *list, int count);

  Widget base_ = nullptr;

private:
  static void destroyCallback(Widget, XtPointer client, XtPointer);
  char *name_;
};

#endif
