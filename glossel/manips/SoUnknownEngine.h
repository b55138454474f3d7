/* SoUnknownEngine: what the scene reader makes of an engine class that is
 * not registered ("UnknownEngine").  It keeps the class name of the file
 * and the inputs and outputs that the file describes
 * ("Foo { inputs [ SFFloat a ] outputs [ SFVec3f b ] a 1 }"): the inputs
 * become its fields, the outputs its engine outputs, and it writes itself
 * back under that class name with both descriptions.  It computes
 * nothing: its outputs never change. */
#ifndef GLOSSEL_MANIPS_SOUNKNOWNENGINE_H
#define GLOSSEL_MANIPS_SOUNKNOWNENGINE_H

#include <Inventor/SbName.h>
#include <Inventor/engines/SoEngine.h>

#include "glossel/glossel_api.h"

class SoEngineOutputData;
class SoFieldData;
class SoInput;
class SoOutput;

class GLOSSEL_API SoUnknownEngine : public SoEngine {
  typedef SoEngine inherited;

public:
  /* Registers "UnknownEngine" under SoEngine; does nothing when it is
   * registered already. */
  static void initClass(void);
  static SoType getClassTypeId(void);
  virtual SoType getTypeId(void) const;
  static void *createInstance(void);

  /* An engine without inputs or outputs, class name "UnknownEngine". */
  SoUnknownEngine(void);

  /* The class name it was read under and writes itself as. */
  void setClassName(const char *name);
  const char *getClassName(void) const;

  /* The inputs and outputs of this instance. */
  virtual const SoFieldData *getFieldData(void) const;
  virtual const SoEngineOutputData *getOutputData(void) const;
  virtual const char *getFileFormatName(void) const;

  /* Text: the class name, "inputs [ ... ]" and "outputs [ ... ]", then
   * the input values. */
  virtual void writeInstance(SoOutput *out);

protected:
  virtual ~SoUnknownEngine(void);
  /* Text: the optional "inputs [ type name, ... ]" and
   * "outputs [ type name, ... ]", then the input values. */
  virtual SbBool readInstance(SoInput *in, unsigned short flags);

private:
  virtual void evaluate(void);
  /* Adds an input or an output of a field type; FALSE for a name in use
   * or a type that is no field type. */
  SbBool addInput(const SbName &type, const SbName &name);
  SbBool addOutput(const SbName &type, const SbName &name);

  static SoType classTypeId;
  struct Parts;
  Parts *parts;
};

#endif
