/* SoHideableTransformManip: a transform manipulator that acts as a plain
 * SoTransform while SoHideManipElement is nonzero: its transform still
 * applies, but its dragger is not drawn, not bounded, not picked and gets
 * no events ("HideableTransformManip").  Otherwise it is an
 * SoTransformManip.  SoHideManip::initClass must have been called; until
 * then the manipulator is never hidden. */
#ifndef GLOSSEL_MANIPS_SOHIDEABLETRANSFORMMANIP_H
#define GLOSSEL_MANIPS_SOHIDEABLETRANSFORMMANIP_H

#include <Inventor/manips/SoTransformManip.h>
#include <Inventor/nodes/SoSubNode.h>

#include "glossel/glossel_api.h"

class GLOSSEL_API SoHideableTransformManip : public SoTransformManip {
  typedef SoTransformManip inherited;
  SO_NODE_HEADER(SoHideableTransformManip);

public:
  /* Registers "HideableTransformManip" (parent SoTransformManip); does
   * nothing when it is registered already. */
  static void initClass(void);

  /* An SoTransformManip with its default dragger. */
  SoHideableTransformManip(void);

  /* Hidden: SoTransform's behaviour (SoNode's for events); otherwise
   * SoTransformManip's. */
  virtual void GLRender(SoGLRenderAction *action);
  virtual void callback(SoCallbackAction *action);
  virtual void getBoundingBox(SoGetBoundingBoxAction *action);
  virtual void handleEvent(SoHandleEventAction *action);
  virtual void pick(SoPickAction *action);

protected:
  virtual ~SoHideableTransformManip(void);
};

#endif
