// The VS utility functions and the KL list, as one table of cases.
#include "tests/vistal/vistal_fixture.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <fstream>
#include <sstream>

#include "vistal/KLList.hpp"
#include "vistal/vs_utilities.hpp"

using vistal_test::VistalTest;

namespace {

struct Case {
  const char *name;
  std::function<void(VistalTest &, Display *, const pictor_test::TempDir &)> check;
};

std::string slurp(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Sets HOME for one case and puts the old value back.
struct HomeGuard {
  explicit HomeGuard(const char *value) {
    if (const char *h = getenv("HOME")) old = h, had = true;
    if (value)
      setenv("HOME", value, 1);
    else
      unsetenv("HOME");
  }
  ~HomeGuard() {
    if (had)
      setenv("HOME", old.c_str(), 1);
    else
      unsetenv("HOME");
  }
  std::string old;
  bool had = false;
};

const Case kCases[] = {
    {"BasenameForms",
     [](VistalTest &, Display *, const pictor_test::TempDir &) {
       EXPECT_EQ(VSmyBasename(nullptr), nullptr);
       const char *plain = "name";
       EXPECT_EQ(VSmyBasename(plain), plain);
       EXPECT_STREQ(VSmyBasename("x/y/z"), "z");
       EXPECT_STREQ(VSmyBasename("a/b/"), "b");
       EXPECT_STREQ(VSmyBasename("a/b//"), "b");
       EXPECT_STREQ(VSmyBasename("/"), "");
       // The trailing-slash result stays valid after the call.
       const char *kept = VSmyBasename("/tmp/folder/");
       EXPECT_STREQ(kept, "folder");
     }},
    {"ValidNames",
     [](VistalTest &, Display *, const pictor_test::TempDir &) {
       char *c = VSmakeValidNameCopy("1-a");
       EXPECT_STREQ(c, "_1_a");
       free(c);
       c = VSmakeValidNameCopy("image/gif.x");
       EXPECT_STREQ(c, "image_gif_x");
       free(c);
       EXPECT_EQ(VSmakeValidNameCopy(""), nullptr);
       EXPECT_EQ(VSmakeValidNameCopy(nullptr), nullptr);
       char s[] = "9 a-b";
       VSmakeValidName(s);
       EXPECT_STREQ(s, "9_a_b");
       VSmakeValidName(nullptr);
     }},
    {"AtomLists",
     [](VistalTest &, Display *dpy, const pictor_test::TempDir &) {
       Atom *none = VSstringToAtomList(dpy, " ,\t, ");
       ASSERT_NE(none, nullptr);
       EXPECT_EQ(none[0], 0u);
       delete[] none;
       EXPECT_EQ(VSstringToAtomList(dpy, nullptr), nullptr);
       std::string longName(600, 'L');
       Atom *atoms = VSstringToAtomList(dpy, ("VT_A, VT_B " + longName).c_str());
       ASSERT_NE(atoms, nullptr);
       EXPECT_EQ(atoms[0], XInternAtom(dpy, "VT_A", False));
       EXPECT_EQ(atoms[1], XInternAtom(dpy, "VT_B", False));
       EXPECT_EQ(atoms[2], XInternAtom(dpy, longName.c_str(), False));
       EXPECT_EQ(atoms[3], 0u);
       delete[] atoms;
       Atom ab[] = {XInternAtom(dpy, "VT_A", False), XInternAtom(dpy, "VT_B", False), 0};
       char *text = VSatomListToString(dpy, ab);
       EXPECT_STREQ(text, "VT_A VT_B ");
       delete[] text;
       Atom empty[] = {0};
       EXPECT_EQ(VSatomListToString(dpy, empty), nullptr);
       EXPECT_EQ(VSatomListToString(dpy, nullptr), nullptr);
     }},
    {"ReadFile",
     [](VistalTest &, Display *, const pictor_test::TempDir &tmp) {
       void *data = reinterpret_cast<void *>(1);
       unsigned long length = 7;
       ASSERT_EQ(VSreadFile(tmp.write("empty", "").c_str(), &data, &length), 1);
       ASSERT_NE(data, nullptr);
       EXPECT_EQ(length, 0u);
       EXPECT_EQ(static_cast<char *>(data)[0], '\0');
       XtFree(static_cast<char *>(data));
       ASSERT_EQ(VSreadFile(tmp.write("some", "abc").c_str(), &data, &length), 1);
       EXPECT_EQ(length, 3u);
       EXPECT_EQ(std::string(static_cast<char *>(data), 4), std::string("abc\0", 4));
       XtFree(static_cast<char *>(data));
       void *untouched = reinterpret_cast<void *>(2);
       unsigned long len2 = 9;
       EXPECT_EQ(VSreadFile(tmp.path().c_str(), &untouched, &len2), 0);
       EXPECT_EQ(VSreadFile((tmp.path() + "/missing").c_str(), &untouched, &len2), 0);
       EXPECT_EQ(untouched, reinterpret_cast<void *>(2));
       EXPECT_EQ(len2, 9u);
     }},
    {"FileKinds",
     [](VistalTest &, Display *, const pictor_test::TempDir &tmp) {
       std::string f = tmp.write("f", "x");
       EXPECT_EQ(VSisFile(f.c_str()), 1);
       EXPECT_EQ(VSisFile(tmp.path().c_str()), 0);
       EXPECT_EQ(VSisFile(""), 0);
       EXPECT_EQ(VSisFile(nullptr), 0);
       EXPECT_EQ(VSisDirectory(tmp.path().c_str()), 1);
       EXPECT_EQ(VSisDirectory(f.c_str()), 0);
     }},
    {"CopyFileNamedLikeAnOption",
     [](VistalTest &, Display *, const pictor_test::TempDir &tmp) {
       tmp.write("-r", "payload");
       ASSERT_EQ(chdir(tmp.path().c_str()), 0);
       EXPECT_EQ(VScopyFile("-r", "-copy"), 1);
       EXPECT_EQ(slurp(tmp.path() + "/-copy"), "payload");
       ASSERT_EQ(chdir("/"), 0);
       EXPECT_EQ(VScopyFile(tmp.path().c_str(), (tmp.path() + "/d").c_str()), 0);
       EXPECT_EQ(VScopyFile((tmp.path() + "/-r").c_str(), ""), 0);
       EXPECT_EQ(VScopyFile((tmp.path() + "/-r").c_str(), "/nonexistent-dir/x"), 0);
     }},
    {"MakePath",
     [](VistalTest &, Display *, const pictor_test::TempDir &tmp) {
       {
         HomeGuard home("/home/someone");
         char *p = VSmakepath("~/docs");
         EXPECT_STREQ(p, "/home/someone/docs");
         delete[] p;
       }
       {
         HomeGuard home(std::string(2000, 'h').c_str());
         EXPECT_EQ(VSmakepath("~/docs"), nullptr);
       }
       {
         HomeGuard home(nullptr);
         EXPECT_EQ(VSmakepath("~/docs"), nullptr);
       }
       ASSERT_EQ(chdir(tmp.path().c_str()), 0);
       char real[1024];
       ASSERT_NE(realpath(".", real), nullptr);
       char *p = VSmakepath("name");
       EXPECT_EQ(std::string(p), std::string(real) + "/name");
       delete[] p;
       p = VSmakepath(".");
       EXPECT_STREQ(p, real);
       delete[] p;
       p = VSmakepath("/abs/x");
       EXPECT_STREQ(p, "/abs/x");
       delete[] p;
       EXPECT_EQ(VSmakepath(std::string(1100, 'n').c_str()), nullptr);
       EXPECT_EQ(VSmakepath(""), nullptr);
       ASSERT_EQ(chdir("/"), 0);
     }},
    {"ListMembership",
     [](VistalTest &, Display *, const pictor_test::TempDir &) {
       struct Item : KLListItem {
         explicit Item(int *d) : deaths(d) {}
         ~Item() override { ++*deaths; }
         int *deaths;
       };
       int deaths = 0;
       KLList list, other;
       Item *a = new Item(&deaths), *b = new Item(&deaths), *c = new Item(&deaths);
       EXPECT_EQ(list.append(a), a);
       EXPECT_EQ(list.append(b), b);
       EXPECT_EQ(list.append(a), nullptr);
       EXPECT_EQ(list.append(nullptr), nullptr);
       EXPECT_EQ(list.getCount(), 2);
       EXPECT_EQ(list.getHead(), a);
       EXPECT_EQ(list.getTail(), b);
       EXPECT_EQ(other.remove(a), nullptr);
       EXPECT_EQ(list.append(c), c);
       KLListIterator it(&list);
       EXPECT_EQ(it.getNext(), a);
       EXPECT_EQ(it.getNext(), b);
       EXPECT_EQ(it.getPrev(), a);
       it.reset();
       EXPECT_EQ(it.getNext(), a);
       delete b;  // leaves the list
       EXPECT_EQ(list.getCount(), 2);
       EXPECT_EQ(list.getHead()->getNext(), c);
       EXPECT_EQ(list.remove(c), c);
       EXPECT_EQ(list.isMember(c), 0);
       EXPECT_EQ(other.append(c), c);
       list.deleteAllItems();
       EXPECT_EQ(list.getCount(), 0);
       EXPECT_EQ(deaths, 2);
       other.deleteAllItems();
       EXPECT_EQ(deaths, 3);
     }},
};

class UtilitiesTest : public VistalTest, public ::testing::WithParamInterface<Case> {};

TEST_P(UtilitiesTest, Behaves) { GetParam().check(*this, dpy, tmp); }

INSTANTIATE_TEST_SUITE_P(Vs, UtilitiesTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case> &i) { return i.param.name; });

}  // namespace
