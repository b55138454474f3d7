// Tests of file typing: files, descriptors, directories, links, ELF and
// script tags, type lookup by name through the cache, the default type and
// the enumeration of types.
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "pictor/fileicon_records.hpp"
#include "pictor/interpreter.hpp"
#include "pictor/typing_internal.hpp"
#include "tests/pictor/pictor_test_tools.hpp"
#include "tests/pictor/typing_fixtures.hpp"

using namespace pictor_test;

namespace {

int open_fds() {
  int n = 0;
  if (DIR *d = opendir("/proc/self/fd")) {
    while (readdir(d)) ++n;
    closedir(d);
  }
  return n;
}

// What the match programs saw: the probe state at each run.
struct Seen {
  int fds;
  int fdOpen;
  int headOk;
  int headLen;
  int notRegular;
};
std::vector<Seen> g_seen;

int recording_interpret(fiFileIconDB *db, unsigned char *code, void *data, char *strings) {
  g_seen.push_back({open_fds(), db->fdOpen, db->headOk, db->headLen, db->notRegular});
  return pictor_interp::noDrawInterpret(db, code, data, strings);
}

// The no-drawing switch with a recording interpreter.
RenderSwitch g_recording = {recording_interpret, noneRenderSwitch.drawIcon,
                            noneRenderSwitch.useIconCache, noneRenderSwitch.clearIconCache};

std::string type_of(IconInstance *i) {
  std::string s = i ? (fiTypeName(i) ? fiTypeName(i) : "(unnamed)") : "(null)";
  fiFreeIconType(i);
  return s;
}

class TypingTest : public ::testing::Test {
protected:
  void SetUp() override {
    db = fiLoadDB(dir.write("typing.otr", typing_database()).c_str());
    ASSERT_NE(db, nullptr);
    fiRenderNone();
    g_seen.clear();
  }
  void TearDown() override {
    fiRenderNone();
    fiFreeDB(db);
  }
  std::string by_path(const std::string &p) { return type_of(fiIconTypeFromFileName(db, p.c_str())); }
  TempDir dir;
  fiFileIconDB *db = nullptr;
};

TEST_F(TypingTest, FilesTypeByNameAndContent) {
  EXPECT_EQ(by_path(dir.write("main.c", "int main;\n")), "CSource");
  EXPECT_EQ(by_path(dir.write("picture", std::string("\x89PNG\r\n\x1a\n", 8) + "rest")), "MagicPNG");
  EXPECT_EQ(by_path(dir.write("notes.txt", "hello")), "DotName");
  EXPECT_EQ(by_path(dir.write("plain", "nothing to see")), "Unknown");
  EXPECT_EQ(by_path(dir.path() + "/missing"), "Unknown");
}

TEST_F(TypingTest, DirectoryIsMatchedOnlyBySpecialTypesWithoutADescriptor) {
  std::string d = dir.path() + "/dir.d";  // "*.*" would match a regular file
  ASSERT_EQ(mkdir(d.c_str(), 0755), 0);
  EXPECT_EQ(by_path(d), "Directory");
  dir.write("dir.d/marker", "");
  int before = open_fds();
  _fiRenderSwitch = &g_recording;
  EXPECT_EQ(by_path(d), "MarkedDir");
  ASSERT_FALSE(g_seen.empty());
  for (const Seen &s : g_seen) {
    EXPECT_EQ(s.fds, before);
    EXPECT_EQ(s.fdOpen, 0);
    EXPECT_EQ(s.notRegular, 1);
  }
  EXPECT_EQ(open_fds(), before);
}

TEST_F(TypingTest, EmptyFileIsReadAndWalked) {
  _fiRenderSwitch = &g_recording;
  EXPECT_EQ(by_path(dir.write("empty", "")), "EmptyFile");
  ASSERT_FALSE(g_seen.empty());
  EXPECT_EQ(g_seen[0].headLen, 0);
  EXPECT_EQ(g_seen[0].headOk, 1);
  EXPECT_EQ(g_seen[0].fdOpen, 1);
  EXPECT_EQ(db->isElf, 0);
  EXPECT_EQ(db->fdOpen, 0);  // reset afterwards
  EXPECT_EQ(db->probePath, nullptr);
}

TEST_F(TypingTest, DanglingLinkTypesAsDanglingLink) {
  std::string link = dir.path() + "/link";
  ASSERT_EQ(symlink((dir.path() + "/nowhere").c_str(), link.c_str()), 0);
  EXPECT_EQ(by_path(link), "DanglingLink");
  // A database without that type gives no instance, not the default type.
  fiFileIconDB *other = fiLoadDB(dir.write("other.otr", small_database()).c_str());
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(fiIconTypeFromFileName(other, link.c_str()), nullptr);
  EXPECT_EQ(type_of(fiIconTypeFromFileName(other, (dir.path() + "/absent").c_str())), "Unknown");
  fiFreeDB(other);
}

TEST_F(TypingTest, UnreadableFileGetsTheDefaultTypeByPath) {
  ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
  std::string p = dir.write("secret.c", "int x;\n");
  ASSERT_EQ(chmod(p.c_str(), 0), 0);
  IconInstance *c = fiIconTypeFromTypeName(db, "CSource");
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(fiTypeMatches(c, p.c_str()), geteuid() == 0 ? 1 : 0);  // root reads it
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    if (geteuid() == 0 && setuid(65534) != 0) _exit(10);
    IconInstance *i = fiIconTypeFromFileName(db, p.c_str());
    if (!i || std::string(fiTypeName(i)) != "Unknown") _exit(11);
    if (fiTypeMatches(c, p.c_str()) != 0) _exit(12);
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  fiFreeIconType(c);
}

TEST_F(TypingTest, DescriptorsTypeByContent) {
  std::string png = dir.write("p", std::string("\x89PNG\r\n\x1a\n", 8));
  int fd = open(png.c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(lseek(fd, 3, SEEK_SET), 3);
  int before = open_fds();
  EXPECT_EQ(type_of(fiIconTypeFromFileDescriptor(db, fd)), "MagicPNG");
  EXPECT_EQ(open_fds(), before);
  EXPECT_NE(lseek(fd, 0, SEEK_CUR), 3);  // the shared offset moved
  close(fd);
  fd = open(dir.write("q", "no magic here").c_str(), O_RDONLY);
  EXPECT_EQ(fiIconTypeFromFileDescriptor(db, fd), nullptr);
  close(fd);
  // A pipe is no regular file: the special types are tried.
  int p[2];
  ASSERT_EQ(pipe(p), 0);
  EXPECT_EQ(type_of(fiIconTypeFromFileDescriptor(db, p[0])), "Directory");
  close(p[0]);
  close(p[1]);
  // fstat fails: the walk runs (a non-regular file) and no type is tried.
  EXPECT_EQ(fiIconTypeFromFileDescriptor(db, 12345), nullptr);
}

TEST_F(TypingTest, FortyBytesWithElfMagicAreNoElfFile) {
  std::string bytes = elf32_file(0x1234, false);
  bytes.resize(40);
  EXPECT_EQ(isElf32Executable(reinterpret_cast<const unsigned char *>(bytes.data()), 40), 0);
  EXPECT_EQ(isElf32Executable(reinterpret_cast<const unsigned char *>(bytes.data()), 52), 1);
  by_path(dir.write("short.elf", bytes));
  EXPECT_EQ(db->isElf, 0);
}

struct TagCase {
  const char *name;
  std::string bytes;
  mode_t mode;
  const char *type;
};

class TagTest : public TypingTest, public ::testing::WithParamInterface<TagCase> {};

TEST_P(TagTest, ExecutableTagsReachTheMatchProgram) {
  std::string p = dir.write("x", GetParam().bytes);
  ASSERT_EQ(chmod(p.c_str(), GetParam().mode), 0);
  EXPECT_EQ(by_path(p), GetParam().type);
}

INSTANTIATE_TEST_SUITE_P(
    Files, TagTest,
    ::testing::Values(TagCase{"Elf32Big", elf32_file(0x1234, false), 0755, "TaggedElf"},
                      TagCase{"Elf32Little", elf32_file(0x1234, true), 0755, "TaggedElf"},
                      TagCase{"Elf32NoCoprocessorMask", elf32_file(0x1234, false, false), 0755, "Unknown"},
                      TagCase{"Elf32CoreWithoutSections", elf32_core(), 0755, "Unknown"},
                      TagCase{"Elf64", elf64_file(0x5678), 0755, "TaggedElf64"},
                      TagCase{"Elf64FlagClear", elf64_file(0x5678, 0), 0755, "Unknown"},
                      TagCase{"Script", script_file(0x42), 0755, "TaggedScript"},
                      TagCase{"ScriptNotExecutable", script_file(0x42), 0644, "Unknown"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(TypingTest, TypeMatchesTestsOneType) {
  IconInstance *c = fiIconTypeFromTypeName(db, "CSource");
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(fiTypeMatches(c, dir.write("a.c", "x").c_str()), 1);
  EXPECT_EQ(fiTypeMatches(c, dir.write("a.h", "x").c_str()), 0);
  EXPECT_EQ(fiTypeMatches(c, dir.path().c_str()), 0);  // not special
  errno = 0;
  EXPECT_EQ(fiTypeMatches(reinterpret_cast<IconInstance *>(db), "a.c"), 0);
  EXPECT_EQ(errno, 138);
  fiFreeIconType(c);
}

TEST_F(TypingTest, AliasesCountOnlyWithTheirChecksum) {
  EXPECT_EQ(type_of(fiIconTypeFromTypeName(db, "Tiff")), "AliasType");
  // The TOC word holds the alias's checksum, so the own name differs.
  EXPECT_EQ(fiIconTypeFromTypeName(db, "AliasType"), nullptr);
  IconInstance *a = fiIconTypeFromTypeName(db, "Tiff");
  EXPECT_STREQ(fiTypeNameAlias(a), "Tiff");
  fiFreeIconType(a);
  // The map entry's checksum differs from the TOC word: no alias.
  EXPECT_EQ(type_of(fiIconTypeFromTypeName(db, "BadAlias")), "BadAlias");
  EXPECT_EQ(fiIconTypeFromTypeName(db, "Other"), nullptr);
  IconInstance *b = fiIconTypeFromTypeName(db, "BadAlias");
  EXPECT_STREQ(fiTypeNameAlias(b), "BadAlias");
  fiFreeIconType(b);
  // Across all loaded databases.
  EXPECT_EQ(type_of(fiIconTypeFromTypeName(nullptr, "Tiff")), "AliasType");
}

TEST_F(TypingTest, BadNamesAndHandles) {
  errno = 0;
  EXPECT_EQ(fiIconTypeFromTypeName(db, ""), nullptr);
  EXPECT_EQ(errno, 22);
  errno = 0;
  EXPECT_EQ(fiIconTypeFromTypeName(nullptr, nullptr), nullptr);
  EXPECT_EQ(errno, 22);
  errno = 0;
  EXPECT_EQ(fiIconTypeFromTypeName(db, "NoSuchType"), nullptr);
  EXPECT_EQ(errno, 0);
  int junk = 0;
  auto *notdb = reinterpret_cast<fiFileIconDB *>(&junk);
  for (auto call : {+[](fiFileIconDB *d) { return fiIconTypeFromFileName(d, "/"); },
                    +[](fiFileIconDB *d) { return fiIconTypeFromFileDescriptor(d, 0); },
                    +[](fiFileIconDB *d) { return fiIconTypeFromTypeName(d, "Unknown"); },
                    +[](fiFileIconDB *d) { return fiGetDefaultUnknownType(d); },
                    +[](fiFileIconDB *d) { return fiGetFirstIconType(d); }}) {
    errno = 0;
    EXPECT_EQ(call(notdb), nullptr);
    EXPECT_EQ(errno, 135);
  }
  EXPECT_EQ(fiGetFirstIconType(nullptr), nullptr);
  errno = 0;
  EXPECT_EQ(fiSetDefaultUnknownType(notdb, "Unknown"), 0);
  EXPECT_EQ(errno, 135);
}

TEST_F(TypingTest, DefaultTypeIsSetOnlyToTypesWithIconPrograms) {
  EXPECT_EQ(type_of(fiGetDefaultUnknownType(db)), "Unknown");
  EXPECT_EQ(fiSetDefaultUnknownType(db, "Unknown"), -1);
  EXPECT_EQ(fiSetDefaultUnknownType(db, nullptr), -1);
  EXPECT_EQ(fiSetDefaultUnknownType(db, "NoIcon"), 0);
  EXPECT_EQ(fiSetDefaultUnknownType(db, "NoSuchType"), 0);
  EXPECT_EQ(type_of(fiGetDefaultUnknownType(db)), "Unknown");
  EXPECT_EQ(fiSetDefaultUnknownType(db, "Other2"), 1);
  EXPECT_EQ(by_path(dir.write("plain", "x")), "Other2");
}

TEST_F(TypingTest, EnumerationVisitsEveryTypeInOrder) {
  std::vector<std::string> names;
  for (IconInstance *i = fiGetFirstIconType(db); i;) {
    names.push_back(fiTypeName(i));
    IconInstance *next = fiGetNextIconType(i);
    fiFreeIconType(i);
    i = next;
  }
  EXPECT_EQ(names, typing_type_names());
}

class NameCacheTest : public ::testing::Test {
protected:
  void SetUp() override {
    std::vector<TypeSpec> types;
    for (int i = 0; i < 12; ++i) {
      TypeSpec t;
      t.area1 = {str(1, "N" + std::to_string(i))};
      types.push_back(t);
    }
    db = fiLoadDB(dir.write("names.otr", build_db(types, {})).c_str());
    ASSERT_NE(db, nullptr);
  }
  void TearDown() override { fiFreeDB(db); }
  std::vector<std::string> cached() {
    std::vector<std::string> v;
    for (fiType *t : pictor_typing::typeNameCache)
      if (t) v.push_back(t->name);
    return v;
  }
  TempDir dir;
  fiFileIconDB *db = nullptr;
};

TEST_F(NameCacheTest, LeastRecentlyUsedDropsOutAndHitsMoveToTheFront) {
  for (int i = 0; i < 11; ++i) fiFreeIconType(fiIconTypeFromTypeName(db, ("N" + std::to_string(i)).c_str()));
  std::vector<std::string> want;
  for (int i = 10; i >= 1; --i) want.push_back("N" + std::to_string(i));
  EXPECT_EQ(cached(), want);  // N0 dropped out
  fiFreeIconType(fiIconTypeFromTypeName(db, "N5"));
  EXPECT_EQ(cached()[0], "N5");
  EXPECT_EQ(cached()[1], "N10");
  EXPECT_EQ(cached().size(), 10u);
  fiFreeDB(db);
  EXPECT_TRUE(cached().empty());  // freeing the database drops its entries
  db = fiLoadDB((dir.path() + "/names.otr").c_str());
}

}  // namespace
