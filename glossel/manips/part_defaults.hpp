// glossel_manips::setPartAsDefaultIfDefault (hidden): installs a named
// resource as a kit part's default, only over a part that still holds its
// default.
//
// Coin's SoInteractionKit::setPartAsDefault replaces a part the
// application has set even when asked to act only over a default part
// (it returns FALSE but installs the resource all the same), so the
// part's field is checked here first.
#ifndef GLOSSEL_MANIPS_PART_DEFAULTS_HPP
#define GLOSSEL_MANIPS_PART_DEFAULTS_HPP

#include <Inventor/fields/SoField.h>
#include <Inventor/nodekits/SoInteractionKit.h>

namespace glossel_manips {

// TRUE when the resource named resourceName now is the part's default.
inline SbBool setPartAsDefaultIfDefault(SoInteractionKit *kit, const char *partName,
                                        const char *resourceName) {
  SoField *field = kit->getField(partName);
  if (field == NULL || !field->isDefault()) return FALSE;
  return kit->setPartAsDefault(partName, resourceName, TRUE);
}

}  // namespace glossel_manips

#endif
