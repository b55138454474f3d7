// Type registration of the extension node and node-kit classes under their
// scene-file names ("GestureDragger", not "SoGestureDragger").
//
// Coin's SO_NODE_INIT_CLASS and SO_KIT_INIT_CLASS register a class under
// its C++ name; the scene files of these classes name them without the
// "So" prefix, so the initClass bodies use these helpers instead.  Both
// fill in exactly the statics that SO_NODE_HEADER / SO_KIT_HEADER declare.
// The caller checks for an earlier registration first: Coin makes a
// second type of the same name when a class is registered twice.
#ifndef GLOSSEL_MANIPS_TYPE_REGISTRATION_HPP
#define GLOSSEL_MANIPS_TYPE_REGISTRATION_HPP

#include <Inventor/C/tidbits.h>
#include <Inventor/SoType.h>
#include <Inventor/nodes/SoNode.h>

// Registers node class _class_ (parent _parent_) as _name_.
#define GLOSSEL_MANIPS_REGISTER_NODE(_class_, _parent_, _name_)                  \
  do {                                                                           \
    _class_::classTypeId = SoType::createType(                                   \
        _parent_::getClassTypeId(), SbName(_name_), &_class_::createInstance,    \
        static_cast<uint16_t>(SoNode::getNextActionMethodIndex()));              \
    SoNode::incNextActionMethodIndex();                                          \
    _class_::parentFieldData = _parent_::getFieldDataPtr();                      \
    cc_coin_atexit_static_internal(_class_::atexit_cleanup);                     \
  } while (0)

// Registers node-kit class _class_ (parent _parent_) as _name_; its
// catalogue is copied from the parent's by the first instance.
#define GLOSSEL_MANIPS_REGISTER_KIT(_class_, _parent_, _name_)                   \
  do {                                                                           \
    GLOSSEL_MANIPS_REGISTER_NODE(_class_, _parent_, _name_);                     \
    _class_::parentcatalogptr = _parent_::getClassNodekitCatalogPtr();           \
  } while (0)

#endif
