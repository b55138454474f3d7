/* SoHideManipElement: the traversal-state value that hides the hideable
 * manipulators ("SoHideManipElement"): 0 by default, nonzero while a
 * SoHideManip has been traversed in the enclosing separator.  Set it with
 * SoInt32Element::set(getClassStackIndex(), state, value) and read it with
 * SoInt32Element::get(getClassStackIndex(), state). */
#ifndef GLOSSEL_MANIPS_SOHIDEMANIPELEMENT_H
#define GLOSSEL_MANIPS_SOHIDEMANIPELEMENT_H

#include <Inventor/elements/SoInt32Element.h>
#include <Inventor/elements/SoSubElement.h>

#include "glossel/glossel_api.h"

class GLOSSEL_API SoHideManipElement : public SoInt32Element {
  typedef SoInt32Element inherited;
  SO_ELEMENT_HEADER(SoHideManipElement);

public:
  /* Registers the element type (parent SoInt32Element), with the parent's
   * stack index when it has one, else a new one; does nothing when it is
   * registered already. */
  static void initClass(void);

  /* Sets the value to 0 (not hidden). */
  virtual void init(SoState *state);

protected:
  virtual ~SoHideManipElement(void);
};

#endif
