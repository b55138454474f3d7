// A scene holding one note with a 64 MiB inline medium, saved and read
// back (binary and ASCII; delayed reading and caching), beside the
// toolkit's SoMFUInt32 field holding the same 16 Mi words in the same
// format.  Files go to a scratch directory under TMPDIR (or /tmp).
#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/SoOutput.h>
#include <Inventor/actions/SoWriteAction.h>
#include <Inventor/fields/SoMFUInt32.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoSubNode.h>
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "glossel/notes/NkNote.h"
#include "glossel/notes/SoSFDelayedData.h"

namespace bench_notes {

const int kBytes = 64 << 20;

class NkBenchNote : public NkNote {
  SO_NODE_HEADER(NkBenchNote);

public:
  static void initClass() { SO_NODE_INIT_CLASS(NkBenchNote, NkNote, "NkNote"); }
  NkBenchNote() { SO_NODE_CONSTRUCTOR(NkBenchNote); }
  int gatherPendingData(int) override { return 0; }
  int getUndoWeight(void) override { return 1; }
  int usingMediaData(void) override { return 1; }

protected:
  ~NkBenchNote() override = default;
};

SO_NODE_SOURCE(NkBenchNote);

// The toolkit's own field on a node of the same shape.
class WordsNode : public SoNode {
  SO_NODE_HEADER(WordsNode);

public:
  static void initClass() { SO_NODE_INIT_CLASS(WordsNode, SoNode, "Node"); }
  WordsNode() {
    SO_NODE_CONSTRUCTOR(WordsNode);
    SO_NODE_ADD_FIELD(words, (0));
  }
  SoMFUInt32 words;

protected:
  ~WordsNode() override = default;
};

SO_NODE_SOURCE(WordsNode);

std::string g_dir;
std::string g_media;

void setUp() {
  if (!g_dir.empty()) return;
  SoDB::init();
  SoSFDelayedData::initClass();
  NkNote::initClass();
  NkBenchNote::initClass();
  WordsNode::initClass();
  const char *t = getenv("TMPDIR");
  std::string tmpl = std::string(t != nullptr && *t ? t : "/tmp") + "/bench_notes_XXXXXX";
  if (mkdtemp(&tmpl[0]) == nullptr) abort();
  g_dir = tmpl;
  setenv("TMPDIR", g_dir.c_str(), 1);
  g_media = g_dir + "/medium";
  FILE *f = std::fopen(g_media.c_str(), "wb");
  std::string chunk(1 << 20, '\0');
  for (size_t i = 0; i < chunk.size(); ++i) chunk[i] = static_cast<char>(i * 7);
  for (int i = 0; i < kBytes / (1 << 20); ++i) std::fwrite(chunk.data(), 1, chunk.size(), f);
  std::fclose(f);
  atexit([] {
    std::string cmd = "rm -rf '" + g_dir + "'";
    if (std::system(cmd.c_str()) != 0) std::fprintf(stderr, "could not remove %s\n", g_dir.c_str());
  });
}

void save(SoNode *node, const std::string &path, bool binary) {
  SoOutput out;
  if (!out.openFile(path.c_str())) abort();
  out.setBinary(binary);
  SoWriteAction wa(&out);
  wa.apply(node);
  out.closeFile();
}

SoSeparator *load(const std::string &path) {
  SoInput in;
  if (!in.openFile(path.c_str())) abort();
  SoSeparator *root = SoDB::readAll(&in);
  if (root == nullptr) abort();
  root->ref();
  return root;
}

NkBenchNote *makeNote() {
  auto *n = new NkBenchNote;
  n->ref();
  // A copy of the medium the note owns, so that nothing else is removed.
  const std::string own = g_dir + "/own";
  std::string cmd = "cp '" + g_media + "' '" + own + "'";
  if (std::system(cmd.c_str()) != 0) abort();
  n->setDataFilename(own.c_str(), 1);
  n->dataInTempDir = 1;
  return n;
}

WordsNode *makeWords() {
  auto *w = new WordsNode;
  w->ref();
  w->words.setNum(kBytes / 4);
  uint32_t *v = w->words.startEditing();
  for (int i = 0; i < kBytes / 4; ++i) v[i] = static_cast<uint32_t>(i) * 2654435761u;
  w->words.finishEditing();
  return w;
}

void BM_note_save(benchmark::State &state) {
  setUp();
  const bool binary = state.range(0) != 0;
  NkBenchNote *n = makeNote();
  for (auto _ : state) save(n, g_dir + "/note.iv", binary);
  n->unref();
  state.SetBytesProcessed(state.iterations() * int64_t(kBytes));
}

void BM_words_save(benchmark::State &state) {
  setUp();
  const bool binary = state.range(0) != 0;
  WordsNode *w = makeWords();
  for (auto _ : state) save(w, g_dir + "/words.iv", binary);
  w->unref();
  state.SetBytesProcessed(state.iterations() * int64_t(kBytes));
}

void BM_note_read(benchmark::State &state) {
  setUp();
  const bool binary = state.range(0) != 0;
  SoSFDelayedData::supportDelayedReading = static_cast<int>(state.range(1));
  const std::string path = g_dir + (binary ? "/note_b.iv" : "/note_a.iv");
  if (access(path.c_str(), F_OK) != 0) {
    NkBenchNote *n = makeNote();
    save(n, path, binary);
    n->unref();
  }
  for (auto _ : state) {
    SoSeparator *root = load(path);
    root->unref();
  }
  SoSFDelayedData::supportDelayedReading = 0;
  state.SetBytesProcessed(state.iterations() * int64_t(kBytes));
}

void BM_words_read(benchmark::State &state) {
  setUp();
  const bool binary = state.range(0) != 0;
  const std::string path = g_dir + (binary ? "/words_b.iv" : "/words_a.iv");
  if (access(path.c_str(), F_OK) != 0) {
    WordsNode *w = makeWords();
    save(w, path, binary);
    w->unref();
  }
  for (auto _ : state) {
    SoSeparator *root = load(path);
    root->unref();
  }
  state.SetBytesProcessed(state.iterations() * int64_t(kBytes));
}

BENCHMARK(BM_note_save)->ArgName("binary")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_words_save)->ArgName("binary")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_note_read)
    ->ArgNames({"binary", "delayed"})
    ->Args({1, 1})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({0, 0})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_words_read)->ArgName("binary")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace bench_notes

BENCHMARK_MAIN();
