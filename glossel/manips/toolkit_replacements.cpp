// The toolkit functions that libglossel defines under the toolkit's own
// names, so that they take the toolkit's place in the whole process when
// libglossel precedes libCoin in the lookup order (the pkg-config file,
// the CMake package and the tests link that way).  Defines, by symbol
// (listed in toolkit_replacements.exports):
//   SoBase::PImpl::createInstance(SoInput*, const SbName&)  the function
//       Coin's scene reader calls, through its PLT, for every class name;
//   SoBase::createInstance(SoInput*, SbName, unsigned short)  the same
//       work under the name callers of the older toolkit use;
//   SoGLLazyElement::registerGetDependence(SoState*, uint32_t).
// None of them is declared in the toolkit's headers, so each is a plain
// function here carrying the member's symbol (the object or class comes
// first in the arguments, as the member calling convention has it).
#include <Inventor/SbName.h>
#include <Inventor/SbString.h>
#include <Inventor/SoInput.h>
#include <Inventor/SoType.h>
#include <Inventor/elements/SoCacheElement.h>
#include <Inventor/elements/SoGLLazyElement.h>
#include <Inventor/errors/SoReadError.h>
#include <Inventor/fields/SoFieldContainer.h>
#include <Inventor/misc/SoBase.h>
#include <Inventor/misc/SoProto.h>
#include <Inventor/misc/SoProtoInstance.h>
#include <Inventor/misc/SoState.h>

#include "glossel/manips/SoUnknownEngine.h"
#include "glossel/manips/coin_unknown_node.hpp"
#include "glossel/manips/lazy_dependence.hpp"

#define GLOSSEL_REPLACEMENT __attribute__((visibility("default")))

GLOSSEL_REPLACEMENT SoBase *replacementCreateInstance(SoInput *in, const SbName &className) __asm__(
    "_ZN6SoBase5PImpl14createInstanceEP7SoInputRK6SbName");
GLOSSEL_REPLACEMENT SoBase *olderCreateInstance(SoInput *in, SbName className,
                                                unsigned short ioFlags) __asm__(
    "_ZN6SoBase14createInstanceEP7SoInput6SbNamet");
GLOSSEL_REPLACEMENT void registerGetDependence(SoGLLazyElement *element, SoState *state,
                                               uint32_t bitmask) __asm__(
    "_ZN15SoGLLazyElement21registerGetDependenceEP7SoStatej");

namespace {

const SbName kFields("fields");
const SbName kInputs("inputs");

// How an unknown class reads: not at all (NULL after the error), as a
// node or as an engine.
enum class Unknown { REFUSED, NODE, ENGINE };

// Text files (and binary files older than 2.1): the word after the class
// name tells a node ("fields") from an engine ("inputs"); anything else is
// an unknown class.  putBack leaves the word for the instance's own
// reading.
Unknown unknownByWord(SoInput *in, const SbName &className, bool putBack) {
  SbName word;
  if (!in->read(word, TRUE) || (word != kFields && word != kInputs)) {
    SoReadError::post(in, "Unknown class \"%s\"", className.getString());
    return Unknown::REFUSED;
  }
  if (putBack) in->putBack(word.getString());
  return word == kInputs ? Unknown::ENGINE : Unknown::NODE;
}

SoBase *makeUnknown(Unknown kind, const SbName &className) {
  if (kind == Unknown::ENGINE) {
    SoUnknownEngine::initClass();
    SoUnknownEngine *engine = new SoUnknownEngine;
    engine->setClassName(className.getString());
    return engine;
  }
  if (kind == Unknown::NODE) return glossel_manips::makeUnknownNode(className);
  return NULL;
}

// A known type: refused when it is no SoBase or cannot be made.
SoBase *makeKnown(SoInput *in, const SoType &type, const SbName &className) {
  if (!type.isDerivedFrom(SoBase::getClassTypeId())) {
    SoReadError::post(in, "\"%s\" is not an SoBase", className.getString());
    return NULL;
  }
  SoBase *instance = type.canCreateInstance() ? static_cast<SoBase *>(type.createInstance()) : NULL;
  if (instance == NULL)
    SoReadError::post(in, "class \"%s\" is an abstract class", className.getString());
  return instance;
}

// The steps of Coin's own function that come before the class name is
// looked up: a VRML 2 file names "Transform" for the type
// "VRMLTransform", and a PROTO of the input or a global one gives an
// instance of itself.  Returns the type (possibly the bad type) and sets
// proto when a PROTO instance was made.
SoType coinTypeOf(SoInput *in, const SbName &className, SoBase *&proto) {
  proto = NULL;
  SoType type = SoType::badType();
  if (in->isFileVRML2()) {
    SbString vrml("VRML");
    vrml += className.getString();
    type = SoType::fromName(SbName(vrml.getString()));
  }
  if (type.isBad()) {
    SoProto *p = in->findProto(className);
    if (p == NULL) p = SoProto::findProto(className);
    if (p != NULL) {
      proto = p->createProtoInstance();
      return type;
    }
    type = SoType::fromName(className);
  }
  return type;
}

}  // namespace

SoBase *replacementCreateInstance(SoInput *in, const SbName &className) {
  if (in == NULL) return NULL;
  SoBase *proto = NULL;
  const SoType type = coinTypeOf(in, className, proto);
  if (proto) return proto;
  if (type.isBad()) {
    // Coin reads the flags word of a binary file only after the instance
    // is made, and a binary file's description words are read by the
    // instance: an unknown class of a binary file is a node.
    if (in->isBinary()) return makeUnknown(Unknown::NODE, className);
    return makeUnknown(unknownByWord(in, className, true), className);
  }
  return makeKnown(in, type, className);
}

SoBase *olderCreateInstance(SoInput *in, SbName className, unsigned short ioFlags) {
  if (in == NULL) return NULL;
  const bool binary = in->isBinary() != FALSE;
  const bool oldFormat = in->getIVVersion() < 2.1f;
  SoBase *proto = NULL;
  const SoType type = coinTypeOf(in, className, proto);
  if (proto) return proto;
  if (type.isBad()) {
    Unknown kind;
    if (!binary)
      kind = unknownByWord(in, className, true);
    else if (!oldFormat)
      kind = (ioFlags & 1) ? Unknown::ENGINE : Unknown::NODE;
    else
      kind = unknownByWord(in, className, false);
    return makeUnknown(kind, className);
  }
  SoBase *instance = makeKnown(in, type, className);
  if (instance && binary && oldFormat && type.isDerivedFrom(SoFieldContainer::getClassTypeId()) &&
      !static_cast<SoFieldContainer *>(instance)->getIsBuiltIn()) {
    // An old binary file puts a description word before an extension
    // class's body; it is consumed here.
    SbName word;
    if (!in->read(word, TRUE) || (word != kFields && word != kInputs)) {
      SoReadError::post(in, "Unknown class \"%s\"", className.getString());
      instance->ref();
      instance->unref();
      return NULL;
    }
  }
  return instance;
}

void registerGetDependence(SoGLLazyElement *element, SoState *state, uint32_t bitmask) {
  // Coin keeps the lazy masks of its element and render cache private and
  // never calls this: with a cache open, the cache is made to depend on
  // the element (Coin's own way to record a dependence), which is the
  // rule with nothing sent or set inside the cache yet.
  if (element == NULL || state == NULL) return;
  const int index = SoCacheElement::getClassStackIndex();
  if (index < 0 || !state->isElementEnabled(index)) return;
  if (SoCacheElement::getCurrentCache(state) == NULL) return;
  glossel_manips::LazyCacheMasks masks;
  glossel_manips::registerLazyDependence(bitmask, 0, masks, [&](uint32_t) {
    SoCacheElement::addElement(state, element);
  });
}
