// glossel_manips::makeUnknownNode (hidden): a new Coin SoUnknownNode that
// carries a class name.  Coin exports the class but installs no header
// for it, so it is made through its registered type and named through its
// exported member SoUnknownNode::setNodeClassName(const SbName &), which
// is reached here by its symbol.
#ifndef GLOSSEL_MANIPS_COIN_UNKNOWN_NODE_HPP
#define GLOSSEL_MANIPS_COIN_UNKNOWN_NODE_HPP

#include <Inventor/SbName.h>
#include <Inventor/SoType.h>
#include <Inventor/nodes/SoNode.h>

namespace glossel_manips {

// SoUnknownNode::setNodeClassName with the node as its first argument.
void coinSetNodeClassName(SoNode *node, const SbName &name) __asm__(
    "_ZN13SoUnknownNode16setNodeClassNameERK6SbName");

inline SoNode *makeUnknownNode(const SbName &className) {
  const SoType type = SoType::fromName("UnknownNode");
  if (type.isBad() || !type.canCreateInstance()) return NULL;
  SoNode *node = static_cast<SoNode *>(type.createInstance());
  if (node) coinSetNodeClassName(node, className);
  return node;
}

}  // namespace glossel_manips

#endif
