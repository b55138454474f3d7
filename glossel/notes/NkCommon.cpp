// The common state of the annotation classes: NkCommon's statics,
// NkCommon::NkCommon, ~NkCommon, addFile, cleanUpAllFiles, and the global
// TarselCommonInfo.  The file list is defined before TarselCommonInfo in
// this one file, so it is built first at load and destroyed after it.
#include "glossel/notes/NkCommon.h"

#include <unistd.h>

#include <cstdio>

int NkCommon::editMode = 1;
SoPath *NkCommon::cameraPath = nullptr;
int NkCommon::instanceExists = 0;
int NkCommon::originalProcessId = -1;
SoMFString NkCommon::filesToCleanUp;

NkCommon TarselCommonInfo;

NkCommon::NkCommon(void) {
  if (instanceExists) return;
  instanceExists = 1;
  originalProcessId = static_cast<int>(getpid());
}

NkCommon::~NkCommon(void) {
  // A forked child that ends through exit() runs this too: only the
  // process that made the files removes them.
  if (static_cast<int>(getpid()) == originalProcessId) cleanUpAllFiles();
  if (cameraPath != nullptr) {
    cameraPath->unref();
    cameraPath = nullptr;
  }
}

void NkCommon::addFile(const char *fileName) {
  if (fileName == nullptr) return;
  filesToCleanUp.set1Value(filesToCleanUp.getNum(), SbString(fileName));
}

void NkCommon::cleanUpAllFiles(void) {
  const int n = filesToCleanUp.getNum();
  for (int i = 0; i < n; ++i) unlink(filesToCleanUp[i].getString());
  filesToCleanUp.setNum(0);
}
