/* NkCommon: what the annotation classes share in one process: the click
 * mode, the scene camera's path, the files removed when the process ends,
 * and the error dialog every annotation error goes through.  Defines (in
 * NkCommon.cpp) the class's statics, constructor, destructor, addFile and
 * cleanUpAllFiles, and the global TarselCommonInfo; (in display_error.cpp)
 * displayError; (in camera_path.cpp) updateCameraPath.
 *
 * Texts of displayError are X resources of program "Glossel" (an
 * application's resource file names them "Glossel.<name>"), looked up by
 * name on the display of the Xt component's top-level widget.  Only a
 * message text's first "%s" is replaced by its argument; nothing else of a
 * resource text is interpreted. */
#ifndef GLOSSEL_NOTES_NKCOMMON_H
#define GLOSSEL_NOTES_NKCOMMON_H

#include <Inventor/SoPath.h>
#include <Inventor/fields/SoMFString.h>
#include <Inventor/nodes/SoNode.h>

#include "glossel/glossel_api.h"

class GLOSSEL_API NkCommon {
public:
  /* The first instance of the process records the process id. */
  NkCommon(void);
  /* In the process that built the first instance: removes the registered
   * files.  Then drops the camera path. */
  ~NkCommon(void);

  /* Registers a file to remove when the instance is destroyed. */
  void addFile(const char *fileName);
  /* Removes every registered file (in order, ignoring failures) and
   * empties the list. */
  void cleanUpAllFiles(void);

  /* Shows a modal error dialog: the message and detail resources named
   * (either may be null), their first "%s" replaced by the argument. */
  static void displayError(const char *messageName, const char *detailName,
                           const char *messageArg, const char *detailArg);
  /* Keeps the path to the first camera under root (or completes a kept
   * parent-only path when root is null): 1, or 0 after reporting
   * cannotRestoreMsg / cameraMissingMsg. */
  static int updateCameraPath(SoNode *root);

  /* 1: a single click shows notes and plays or stops one; 2: a double
   * click plays, other events go to the parts. */
  static int editMode;
  /* The scene camera's parent and the camera (referenced), or null. */
  static SoPath *cameraPath;
  static SoMFString filesToCleanUp;
  static int instanceExists;
  static int originalProcessId;
};

/* The process's one instance, built when the library loads. */
GLOSSEL_API extern NkCommon TarselCommonInfo;

#endif
