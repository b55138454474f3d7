// glossel_manips::matrixTranslation (hidden): the translation of a motion
// matrix, as the draggers write it into their translation fields.
//
// Coin's SoDragger::getTransformFast leaves its translation result unset
// (whatever the caller's variable held before), so the draggers take the
// translation from the matrix itself: for the row-vector matrices of the
// toolkit it is the fourth row, whatever the rotation and scale.
#ifndef GLOSSEL_MANIPS_MATRIX_TRANSLATION_HPP
#define GLOSSEL_MANIPS_MATRIX_TRANSLATION_HPP

#include <Inventor/SbMatrix.h>
#include <Inventor/SbVec3f.h>

namespace glossel_manips {

inline SbVec3f matrixTranslation(const SbMatrix &m) { return SbVec3f(m[3][0], m[3][1], m[3][2]); }

}  // namespace glossel_manips

#endif
