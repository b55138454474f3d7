// Internal: the C handles as the objects they stand for.
#ifndef CVORR_HANDLES_HPP
#define CVORR_HANDLES_HPP

#include "cvorr/cvorr.h"
#include "platform/vorrutil/vorr_attrs.h"
#include "vorr/Vorr.h"

namespace cvorr_handles {

inline Vorr *object(cVorrHandle h) { return reinterpret_cast<Vorr *>(h); }
inline VorrAttrs *store(cVorrAttrsHandle h) { return reinterpret_cast<VorrAttrs *>(h); }

}  // namespace cvorr_handles

#endif
