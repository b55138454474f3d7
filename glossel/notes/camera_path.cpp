// The scene camera's path: NkCommon::updateCameraPath.
#include "glossel/notes/NkCommon.h"

#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/nodes/SoCamera.h>

namespace {

// The path to the first camera under node (derived types included), or
// null; the path belongs to the action.
SoPath *firstCamera(SoSearchAction &search, SoNode *node) {
  search.setType(SoCamera::getClassTypeId(), TRUE);
  search.setInterest(SoSearchAction::FIRST);
  search.setSearchingAll(FALSE);
  search.apply(node);
  return search.getPath();
}

// Keeps the last two nodes of found (the camera's parent and the camera).
void keepTail(SoPath *found) {
  const int length = found->getLength();
  SoPath *kept = found->copy(length > 2 ? length - 2 : 0, length > 2 ? 2 : 0);
  kept->ref();
  if (NkCommon::cameraPath != nullptr) NkCommon::cameraPath->unref();
  NkCommon::cameraPath = kept;
}

int cannotRestore() {
  NkCommon::displayError("cannotRestoreMsg", "cameraMissingMsg", nullptr, nullptr);
  return 0;
}

}  // namespace

int NkCommon::updateCameraPath(SoNode *root) {
  SoSearchAction search;
  if (root != nullptr) {
    SoPath *found = firstCamera(search, root);
    if (found == nullptr) return cannotRestore();
    keepTail(found);
    return 1;
  }
  if (cameraPath == nullptr || cameraPath->getLength() != 1) return cannotRestore();
  SoPath *found = firstCamera(search, cameraPath->getTail());
  if (found == nullptr) return cannotRestore();
  if (found->getLength() == 2) {
    cameraPath->append(found->getIndexFromTail(0));
    return 1;
  }
  keepTail(found);
  return 1;
}
