// Tests of the line-file managers, the file tests, the desktop directory
// and the session file manager.
#include <gtest/gtest.h>

#include "mirelle/files/BaseManager.h"
#include "mirelle/files/SessionManager.h"
#include "mirelle/files/desktop_directory.h"
#include "tests/mirelle/x_fixture.hpp"

#include <atomic>
#include <csignal>
#include <sys/resource.h>
#include <thread>

namespace {

using x_fixture::read_file;
using x_fixture::TempDir;
using x_fixture::write_file;

std::vector<std::string> linesOf(const BaseManager &m) {
  std::vector<std::string> out;
  for (unsigned i = 0; i < m.lines->count; ++i) out.push_back(m.lines->cells[i]);
  return out;
}

void load(BaseManager &m, const std::vector<std::string> &lines) {
  m.lines->removeAll();
  for (const std::string &l : lines) ASSERT_TRUE(m.lines->append(const_cast<char *>(l.c_str())));
}

// Runs body in a child process (optionally as an unprivileged user) and
// returns its exit status; body returns the status to exit with.
template <class Body>
int inChild(bool dropRoot, Body body) {
  pid_t pid = fork();
  if (pid == 0) {
    if (dropRoot && geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(99);
    _exit(body());
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 100;
}

// A keyed edit on a loaded list: the result and the lines afterwards.
struct KeyedCase {
  const char *title;
  std::vector<std::string> before;
  bool remove;
  const char *name;
  const char *value;
  int result;
  std::vector<std::string> after;
};

class KeyedEdit : public ::testing::TestWithParam<KeyedCase> {};

TEST_P(KeyedEdit, ChangesOnlyTheMatchingLine) {
  const KeyedCase &c = GetParam();
  BaseManager m;
  load(m, c.before);
  int result = c.remove ? m.searchAndRemove(c.name) : m.searchAndReplace(c.name, c.value);
  EXPECT_EQ(result, c.result);
  EXPECT_EQ(linesOf(m), c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, KeyedEdit,
    ::testing::Values(
        KeyedCase{"FirstOfTwoReplaced", {"foo:\t1\n", "foo:\t2\n"}, false, "foo", "3", 1,
                  {"foo:\t3\n", "foo:\t2\n"}},
        KeyedCase{"FirstOfTwoRemoved", {"foo:\t1\n", "x\n", "foo:\t2\n"}, true, "foo", nullptr, 1,
                  {"x\n", "foo:\t2\n"}},
        KeyedCase{"LongerNameSkipped", {"foobar:\tx\n", "foo : 1\n"}, false, "foo", "9", 1,
                  {"foobar:\tx\n", "foo:\t9\n"}},
        KeyedCase{"MissingAppended", {"! comment\n", "a:\t1\n"}, false, "b", "2", 1,
                  {"! comment\n", "a:\t1\n", "b:\t2\n"}},
        KeyedCase{"NameOnlyLineStopsReplace", {"foo:\n", "foo:\t1\n"}, false, "foo", "2", 0,
                  {"foo:\n", "foo:\t1\n"}},
        KeyedCase{"NameOnlyLineStopsRemove", {"foo:\t\n", "foo:\t1\n"}, true, "foo", nullptr, 0,
                  {"foo:\t\n", "foo:\t1\n"}},
        KeyedCase{"RemoveMissing", {"a:\t1\n"}, true, "b", nullptr, 0, {"a:\t1\n"}},
        KeyedCase{"NullValue", {"a:\t1\n"}, false, "a", nullptr, 0, {"a:\t1\n"}}),
    [](const ::testing::TestParamInfo<KeyedCase> &i) { return i.param.title; });

TEST(ParseResourceLine, LooseFormKeepsValueAndNewline) {
  BaseManager m;
  char *name = nullptr, *value = nullptr;
  ASSERT_TRUE(m.parseResourceLine("foo : 1\n", &name, &value));
  EXPECT_STREQ(name, "foo");
  EXPECT_STREQ(value, "1\n");
  free(name);
  free(value);
  EXPECT_FALSE(m.parseResourceLine("no colon\n", &name, &value));
  EXPECT_FALSE(m.parseResourceLine("foo: \t\n", &name, &value));
}

TEST(StringList, GrowsRemovesAndChecksIndices) {
  StringList list(300);
  char text[] = "x\n";
  for (int i = 0; i < 300; ++i) ASSERT_TRUE(list.append(text));
  EXPECT_EQ(list.capacity, 300u);
  ASSERT_TRUE(list.append(text));
  EXPECT_EQ(list.capacity, 600u);
  EXPECT_EQ(list.count, 301u);
  EXPECT_FALSE(list.remove(301));
  EXPECT_FALSE(list.remove(-1));
  list.removeAll();
  EXPECT_EQ(list.count, 0u);
  char a[] = "a", b[] = "b", c[] = "c";
  list.append(a);
  list.append(b);
  list.append(c);
  ASSERT_TRUE(list.remove(0));
  EXPECT_STREQ(list.cells[0], "b");
  EXPECT_STREQ(list.cells[1], "c");
  ASSERT_TRUE(list.replace(1, a));
  EXPECT_STREQ(list.cells[1], "a");
  StringList empty(0);
  EXPECT_FALSE(empty.append(a));
  EXPECT_FALSE(empty.growCells());
}

TEST(LineFiles, LongLineReadsInPiecesAndWritesBackIdentical) {
  TempDir dir;
  std::string text = "a:\t1\n" + std::string(5000, 'x') + "\nlast";
  write_file(dir / "f", text);
  BaseManager m;
  ASSERT_TRUE(m.readFile((dir / "f").c_str()));
  ASSERT_EQ(m.lines->count, 4u);
  EXPECT_EQ(std::strlen(m.lines->cells[1]), 4095u);
  EXPECT_EQ(std::string(m.lines->cells[2]), std::string(905, 'x') + "\n");
  EXPECT_STREQ(m.lines->cells[3], "last");
  ASSERT_TRUE(m.writeFile((dir / "g").c_str()));
  EXPECT_EQ(read_file(dir / "g"), text);

  std::string big = text;
  errno = 0;
  EXPECT_FALSE(m.readString(&big[0]));
  EXPECT_EQ(errno, ERANGE);
  EXPECT_EQ(m.lines->count, 1u);  // the line before stays
  char two[] = "one\ntwo";
  ASSERT_TRUE(m.readString(two));
  EXPECT_EQ(linesOf(m), std::vector<std::string>{"one\n"});
  errno = 0;
  EXPECT_FALSE(m.readFile(nullptr));
  EXPECT_EQ(errno, EINVAL);
  EXPECT_FALSE(m.readFile((dir / "missing").c_str()));
}

TEST(LineFiles, EmptyFileAndEmptyList) {
  TempDir dir;
  write_file(dir / "e", "");
  BaseManager m;
  ASSERT_TRUE(m.readFile((dir / "e").c_str()));
  EXPECT_EQ(m.lines->count, 0u);
  ASSERT_TRUE(m.writeFile((dir / "out").c_str()));
  struct stat st;
  ASSERT_EQ(stat((dir / "out").c_str(), &st), 0);
  EXPECT_EQ(st.st_size, 0);
  char *all = nullptr;
  ASSERT_TRUE(m.createString(&all));
  EXPECT_STREQ(all, "");
  free(all);
}

TEST(LineFiles, NewFileGetsDefaultMode) {
  TempDir dir;
  write_file(dir / "f", "old\n", 0600);
  BaseManager m;
  load(m, {"new\n"});
  mode_t old = umask(022);
  ASSERT_TRUE(m.writeFile((dir / "f").c_str()));
  umask(old);
  struct stat st;
  ASSERT_EQ(stat((dir / "f").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);
  EXPECT_EQ(read_file(dir / "f"), "new\n");
}

TEST(LineFiles, ReaderSeesOldOrNewFileNeverAPart) {
  TempDir dir;
  const std::string path = dir / "f";
  std::string a, b;
  for (int i = 0; i < 200; ++i) a += "a" + std::to_string(i) + ":\tvalue\n";
  for (int i = 0; i < 400; ++i) b += "b" + std::to_string(i) + ":\tother value\n";
  write_file(path, a);
  std::atomic<bool> done{false};
  std::thread writer([&] {
    BaseManager m;
    for (int i = 0; i < 200; ++i) {
      std::string text = (i % 2) ? a : b;
      m.readString(&text[0]);
      m.writeFile(path.c_str());
    }
    done = true;
  });
  int reads = 0, bad = 0;
  while (!done) {
    std::string seen = read_file(path);
    ++reads;
    if (seen != a && seen != b) ++bad;
  }
  writer.join();
  EXPECT_GT(reads, 0);
  EXPECT_EQ(bad, 0);
}

TEST(LineFiles, FailedWriteKeepsTheOldFile) {
  TempDir dir;
  const std::string path = dir / "f";
  write_file(path, "old:\t1\n");
  int status = inChild(false, [&] {
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit{1024, 1024};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 2;
    BaseManager m;
    std::string line = std::string(1023, 'z') + "\n";
    for (int i = 0; i < 4; ++i) m.lines->append(&line[0]);
    return m.writeFile(path.c_str()) == 0 ? 0 : 1;
  });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(read_file(path), "old:\t1\n");
}

TEST(FileTests, CreatingAndExisting) {
  TempDir dir;
  std::string missing = dir / "missing";
  std::string folder = dir.path();
  char bare[] = "bare-name";
  EXPECT_EQ(TestCreatingFile(&missing[0]), 1);
  EXPECT_EQ(TestCreatingFile(&folder[0]), 0);
  EXPECT_EQ(TestCreatingFile(bare), 0);
  std::string file = dir / "file";
  write_file(file, "x");
  EXPECT_EQ(TestExistingFile(&file[0]), 1);
  EXPECT_EQ(TestExistingFile(&folder[0]), 0);
  EXPECT_EQ(TestExistingFile(&missing[0]), 0);
}

TEST(FileTests, PermissionsOfAnUnprivilegedUser) {
  TempDir dir;
  chmod(dir.path().c_str(), 0755);
  x_fixture::make_dirs(dir / "closed");
  chmod((dir / "closed").c_str(), 0555);
  write_file(dir / "readonly", "x", 0444);
  write_file(dir / "open", "x", 0666);
  chmod((dir / "open").c_str(), 0666);
  x_fixture::make_dirs(dir / "writable");
  chmod((dir / "writable").c_str(), 0777);
  int status = inChild(true, [&] {
    std::string inClosed = dir / "closed/new";
    std::string readonly = dir / "readonly";
    std::string open = dir / "open";
    std::string inWritable = dir / "writable/new";
    if (TestCreatingFile(&inClosed[0]) != 0) return 1;
    if (TestExistingFile(&readonly[0]) != 0) return 2;
    if (TestCreatingFile(&readonly[0]) != 0) return 3;  // its folder is not writable either
    if (TestExistingFile(&open[0]) != 1) return 4;
    if (TestCreatingFile(&inWritable[0]) != 1) return 5;
    return 0;
  });
  EXPECT_EQ(status, 0);
}

// HOME and _DESKTOP_DIR of one test, restored afterwards.
class DesktopEnv : public ::testing::Test {
protected:
  void SetUp() override {
    save("HOME", home_);
    save("_DESKTOP_DIR", desktop_);
    setenv("HOME", dir_.path().c_str(), 1);
    unsetenv("_DESKTOP_DIR");
    char host[65] = {};
    gethostname(host, 64);
    hostDir_ = dir_ / (std::string(".desktop-") + host);
  }
  void TearDown() override {
    restore("HOME", home_);
    restore("_DESKTOP_DIR", desktop_);
  }
  static void save(const char *name, std::pair<bool, std::string> &slot) {
    const char *v = getenv(name);
    slot = {v != nullptr, v ? v : ""};
  }
  static void restore(const char *name, const std::pair<bool, std::string> &slot) {
    if (slot.first) setenv(name, slot.second.c_str(), 1);
    else unsetenv(name);
  }
  TempDir dir_;
  std::string hostDir_;
  std::pair<bool, std::string> home_, desktop_;
};

TEST_F(DesktopEnv, DesktopDirIsReturnedUnmade) {
  std::string dd = dir_ / "not/there";
  setenv("_DESKTOP_DIR", dd.c_str(), 1);
  char buf[1024];
  ASSERT_EQ(getDotDesktopDirectory(buf, 1), buf);
  EXPECT_EQ(std::string(buf), dd);
  EXPECT_NE(access(dd.c_str(), F_OK), 0);
  setenv("_DESKTOP_DIR", std::string(2000, 'd').c_str(), 1);
  EXPECT_EQ(getDotDesktopDirectory(buf, 1), nullptr);
}

TEST_F(DesktopEnv, HostDirectoryMadeOnlyWithCreate) {
  char buf[1024];
  EXPECT_EQ(getDotDesktopDirectory(buf, 0), nullptr);
  EXPECT_NE(access(hostDir_.c_str(), F_OK), 0);
  ASSERT_EQ(getDotDesktopDirectory2(buf, 1), buf);
  EXPECT_EQ(std::string(buf), hostDir_);
  struct stat st;
  ASSERT_EQ(stat(hostDir_.c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_EQ(getDotDesktopDirectory(buf, 0), buf);
  unsetenv("HOME");
  EXPECT_EQ(getDotDesktopDirectory(buf, 1), nullptr);
}

TEST_F(DesktopEnv, SessionKeysReplaceInPlace) {
  char name[] = "session";
  SessionManager m(name);
  ASSERT_NE(m.fileName, nullptr);
  EXPECT_EQ(std::string(m.fileName), hostDir_ + "/session");
  write_file(m.fileName, "# made by hand\n");
  char k1[] = "abc", c1[] = "run abc", k2[] = "ab", c2[] = "run ab", c3[] = "run ab again";
  ASSERT_TRUE(m.saveCommand(k1, c1));
  ASSERT_TRUE(m.saveCommand(k2, c2));   // ab does not match the abc line
  ASSERT_TRUE(m.saveCommand(k2, c3));   // replaced in place
  EXPECT_EQ(read_file(m.fileName),
            "# made by hand\nrun abc\t# abc #\nrun ab again\t# ab #\n");
  char missing[] = "zz";
  EXPECT_TRUE(m.deleteCommand(missing));
  ASSERT_TRUE(m.deleteCommand(k1));
  EXPECT_EQ(read_file(m.fileName), "# made by hand\nrun ab again\t# ab #\n");
  errno = 0;
  EXPECT_FALSE(m.saveCommand(nullptr, c1));
  EXPECT_EQ(errno, EINVAL);
}

TEST_F(DesktopEnv, CommandWithItsOwnCommentHidesItsTag) {
  std::string path = dir_ / "own";
  SessionManager m(nullptr);
  EXPECT_EQ(m.fileName, nullptr);
  m.setFileName(path.c_str());
  ASSERT_NE(m.fileName, nullptr);
  char key[] = "k", c1[] = "echo x # note", c2[] = "echo y";
  ASSERT_TRUE(m.saveCommand(key, c1));
  ASSERT_TRUE(m.saveCommand(key, c2));
  EXPECT_EQ(read_file(path), "echo x # note\t# k #\necho y\t# k #\n");
  char *keys[] = {key, nullptr};
  ASSERT_TRUE(m.deleteCommands(keys));
  EXPECT_EQ(read_file(path), "echo x # note\t# k #\n");
}

TEST_F(DesktopEnv, UnmakeableDesktopDirLeavesNoFile) {
  setenv("_DESKTOP_DIR", (dir_ / "no/such/dir").c_str(), 1);
  char name[] = "session";
  SessionManager m(name);
  EXPECT_EQ(m.fileName, nullptr);
  char k[] = "k", c[] = "c";
  EXPECT_FALSE(m.saveCommand(k, c));
}

}  // namespace
