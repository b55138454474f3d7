// Fuzz target of the delayed-data field's reader: the input, after its
// first byte (bit 0: delayed reading), is a scene file holding nodes with
// an MFUInt32-typed delayed-data field, read from a scratch file so that
// both delayed reading and caching run.  Cache files go with their fields.
#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/errors/SoReadError.h>
#include <Inventor/fields/SoSFInt32.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoSubNode.h>
#include <dirent.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "glossel/notes/SoSFDelayedData.h"

namespace delayed_data_fuzz {

class FuzzMediaNode : public SoNode {
  SO_NODE_HEADER(FuzzMediaNode);

public:
  static void initClass() { SO_NODE_INIT_CLASS(FuzzMediaNode, SoNode, "Node"); }
  FuzzMediaNode() {
    SO_NODE_CONSTRUCTOR(FuzzMediaNode);
    SO_NODE_ADD_FIELD(mediaData, (0));
    SO_NODE_ADD_FIELD(tag, (0));
  }
  SoSFDelayedData mediaData;
  SoSFInt32 tag;

protected:
  ~FuzzMediaNode() override = default;
};

SO_NODE_SOURCE(FuzzMediaNode);

void quiet(const SoError *, void *) {}

std::string g_dir;

// Cache files of nodes the toolkit leaks on some read errors outlive the
// runs: removed with the directory.
void removeDir() {
  if (DIR *d = opendir(g_dir.c_str())) {
    while (dirent *e = readdir(d))
      if (e->d_name[0] != '.') unlink((g_dir + "/" + e->d_name).c_str());
    closedir(d);
  }
  rmdir(g_dir.c_str());
}

}  // namespace delayed_data_fuzz

using namespace delayed_data_fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (g_dir.empty()) {
    SoDB::init();
    SoSFDelayedData::initClass();
    FuzzMediaNode::initClass();
    SoReadError::setHandlerCallback(quiet, nullptr);
    char tmpl[] = "/tmp/delayed_fuzz_XXXXXX";
    if (mkdtemp(tmpl) == nullptr) return 0;
    g_dir = tmpl;
    atexit(removeDir);
    setenv("TMPDIR", g_dir.c_str(), 1);
  }
  if (size < 1) return 0;
  SoSFDelayedData::supportDelayedReading = data[0] & 1;
  const std::string path = g_dir + "/scene.iv";
  FILE *f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return 0;
  std::fwrite(data + 1, 1, size - 1, f);
  std::fclose(f);
  SoInput in;
  if (in.openFile(path.c_str(), TRUE)) {
    SoSeparator *root = SoDB::readAll(&in);
    if (root != nullptr) {
      root->ref();
      root->unref();
    }
  }
  in.closeFile();
  unlink(path.c_str());
  return 0;
}
