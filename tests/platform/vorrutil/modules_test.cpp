// The module table: which lines count, case-insensitive lookup, modules
// that do not load, and VorrEnd while protocol objects live.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

#include "platform/vorrutil/vorr_modules.h"
#include "platform/vorrutil/vorr_protocol.h"

namespace {

class ModuleTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/vorrutil_test_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override {
    EXPECT_EQ(VorrEnd(), 0);
    unsetenv("VORRUTIL_MODULES");
    std::remove((dir_ + "/modules").c_str());
    rmdir(dir_.c_str());
  }
  void Table(const std::string &text) {
    VorrEnd();
    std::ofstream(dir_ + "/modules") << text;
    setenv("VORRUTIL_MODULES", (dir_ + "/modules").c_str(), 1);
  }
  static std::string Schemes() {
    char *s = VorrGetSupportedProtocols();
    std::string r = s ? s : "(null)";
    std::free(s);
    return r;
  }
  std::string dir_;
};

TEST_F(ModuleTableTest, NoTableNoSchemes) {
  unsetenv("VORRUTIL_MODULES");
  EXPECT_EQ(Schemes(), "");
  setenv("VORRUTIL_MODULES", "/nonexistent/modules", 1);
  VorrEnd();
  EXPECT_EQ(Schemes(), "");
  EXPECT_EQ(VorrFetchSymbolFromDSO("http://h/", "constructor"), nullptr);
}

TEST_F(ModuleTableTest, OnlyWellFormedLinesCount) {
  Table("# comment\n"
        "  fake   /lib/fake.so  \r\n"
        "\n"
        "Web+S.x-1 /lib/w.so\n"
        "../up /lib/up.so\n"
        "fa/ke /lib/s.so\n"
        "1st /lib/d.so\n"
        "rel relative/path.so\n"
        "three /a /b\n"
        "lonely\n"
        "ctl\x01 /lib/c.so\n"
        "last /lib/last.so");
  EXPECT_EQ(Schemes(), "fake Web+S.x-1 last");
}

TEST_F(ModuleTableTest, TableIsReadAgainOnlyAfterVorrEnd) {
  Table("a /x.so\n");
  EXPECT_EQ(Schemes(), "a");
  std::ofstream(dir_ + "/modules") << "b /y.so\n";
  EXPECT_EQ(Schemes(), "a");
  EXPECT_EQ(VorrEnd(), 0);
  EXPECT_EQ(Schemes(), "b");
}

TEST_F(ModuleTableTest, ModulesThatDoNotLoadGiveNull) {
  std::ofstream(dir_ + "/notelf.so") << "not a shared object\n";
  Table("missing " + dir_ + "/missing.so\nnotelf " + dir_ + "/notelf.so\n");
  EXPECT_EQ(VorrFetchSymbolFromDSO("missing://h/", "constructor"), nullptr);
  EXPECT_EQ(VorrFetchSymbolFromDSO("NOTELF://h/", "constructor"), nullptr);
  EXPECT_EQ(VorrFetchSymbolFromDSO("notelf", "constructor"), nullptr);
  EXPECT_EQ(VorrFetchSymbolFromDSO(nullptr, "constructor"), nullptr);
  std::remove((dir_ + "/notelf.so").c_str());
}

// A protocol object of the test itself: its code is not in a module, but
// it counts as alive all the same.
class LocalProtocol : public VorrProtocol {
 public:
  int Open(const char *, VorrAttrs *, const char *, int) override { return 0; }
  int ReadHeaders(VorrAttrs *) override { return 0; }
  int ReadData(char *, int) override { return 0; }
  int WriteData(const char *, int) override { return 0; }
  int SetSeparator(const char *) override { return 0; }
  int ReadHeadersMulti(VorrAttrs *) override { return 0; }
  int ReadDataMulti(char *, int) override { return 0; }
  int WriteHeadersMulti(VorrAttrs *) override { return 0; }
  int WriteDataMulti(const char *, int, int) override { return 0; }
  int Abort(int) override { return 0; }
  const char *getScheme() override { return "local"; }
};

TEST_F(ModuleTableTest, EndWaitsForLiveProtocolObjects) {
  Table("a /x.so\n");
  EXPECT_EQ(Schemes(), "a");
  auto *p = new LocalProtocol;
  EXPECT_EQ(p->error, 0);
  EXPECT_EQ(p->fds, nullptr);
  EXPECT_EQ(p->Reserved(), -1);
  EXPECT_EQ(VorrEnd(), -1);
  EXPECT_EQ(Schemes(), "a");  // nothing was forgotten
  delete p;
  EXPECT_EQ(VorrEnd(), 0);
}

}  // namespace
