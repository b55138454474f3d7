/* SoHideManip: a node that hides every SoHideableTransformManip traversed
 * after it up to the end of the enclosing separator ("HideManip").  It
 * sets SoHideManipElement to 1 in the render, callback, bounding-box,
 * event and pick actions; other actions treat it as a plain node. */
#ifndef GLOSSEL_MANIPS_SOHIDEMANIP_H
#define GLOSSEL_MANIPS_SOHIDEMANIP_H

#include <Inventor/nodes/SoNode.h>
#include <Inventor/nodes/SoSubNode.h>

#include "glossel/glossel_api.h"

class GLOSSEL_API SoHideManip : public SoNode {
  typedef SoNode inherited;
  SO_NODE_HEADER(SoHideManip);

public:
  /* Registers "HideManip" and SoHideManipElement, and enables the element
   * in SoCallbackAction, SoGLRenderAction, SoGetBoundingBoxAction,
   * SoHandleEventAction and SoPickAction; does nothing when the node type
   * is registered already. */
  static void initClass(void);

  /* A node without fields. */
  SoHideManip(void);

  /* Each sets SoHideManipElement to 1 in the action's state. */
  virtual void GLRender(SoGLRenderAction *action);
  virtual void callback(SoCallbackAction *action);
  virtual void getBoundingBox(SoGetBoundingBoxAction *action);
  virtual void handleEvent(SoHandleEventAction *action);
  virtual void pick(SoPickAction *action);

protected:
  virtual ~SoHideManip(void);
};

#endif
