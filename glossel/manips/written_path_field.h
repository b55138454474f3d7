/* glossel_manips::WrittenPathField: the path fields of SoShadow and
 * SoShadowDragger (type "SFPath" in scene files).  Coin's SoSFPath writes
 * only the head node of its path, which its own reader then refuses as a
 * path; this field writes (and counts for DEF/USE) the value as a whole
 * "Path { head indices }", the form SoSFPath reads.  Otherwise it is an
 * SoSFPath; it is not a type of its own and has nothing to export. */
#ifndef GLOSSEL_MANIPS_WRITTEN_PATH_FIELD_H
#define GLOSSEL_MANIPS_WRITTEN_PATH_FIELD_H

#include <Inventor/fields/SoSFPath.h>

namespace glossel_manips {

class WrittenPathField : public SoSFPath {
public:
  WrittenPathField() = default;

private:
  void countWriteRefs(SoOutput *out) const override;
  void writeValue(SoOutput *out) const override;
};

}  // namespace glossel_manips

#endif
