// ViewerManager and DSOViewer with the fake plug-ins: sharing by library,
// hide before view, the frame and title options, the default fallback,
// ending and unloading.
#include "tests/vistal/vistal_fixture.hpp"

#include <Xm/Frame.h>
#include <Xm/Label.h>
#include <Xm/Xm.h>

#include "vistal/DSOViewer.hpp"
#include "vistal/ResourceFile.hpp"
#include "vistal/ViewerManager.hpp"

#include <cctype>
#include <cstdlib>
#include <cstring>

using vistal_test::callsOf;
using vistal_test::VistalTest;

namespace {

class ViewersTest : public VistalTest {
protected:
  void SetUp() override {
    VistalTest::SetUp();
    rf = new ResourceFile(nullptr, dpy, 0);
    vm = new ViewerManager("vm", shell, rf);
    vm->show();
    lib = plugin(FAKE_COMPLETE, "libone.so");
    put("default.viewer", lib);
  }
  void TearDown() override {
    delete vm;
    delete rf;
    unset("default.viewer");
    VistalTest::TearDown();
  }
  std::vector<std::string> entries(const std::string &library) {
    std::vector<std::string> out;
    for (auto &c : callsOf(library)) out.push_back(c.entry);
    return out;
  }
  Dimension shadow(DSOViewer *v) {
    Dimension d = 99;
    XtVaGetValues(v->baseWidget(), XmNshadowThickness, &d, nullptr);
    return d;
  }
  ResourceFile *rf = nullptr;
  ViewerManager *vm = nullptr;
  std::string lib;
};

TEST_F(ViewersTest, TwoTargetsOfOneLibraryShareOneViewer) {
  put("vt_a.viewer", lib);
  put("vt_b.viewer", lib);
  char a[] = "A", b[] = "B";
  vm->viewData("vt/a", a, 2);
  vm->viewData("vt/b", b, 2);
  EXPECT_EQ(callsOf(lib, "create").size(), 1u);
  auto views = callsOf(lib, "view");
  ASSERT_EQ(views.size(), 2u);
  EXPECT_EQ(views[0].target, "vt/a");
  EXPECT_EQ(views[1].target, "vt/b");
  EXPECT_EQ(views[0].handle, views[1].handle);
  EXPECT_EQ(vm->viewerCount(), 1);
  // The frame of the shared viewer is managed, named "viewerFrame".
  ASSERT_NE(vm->getCurrentViewer(), nullptr);
  EXPECT_STREQ(XtName(vm->getCurrentViewer()->baseWidget()), "viewerFrame");
  EXPECT_TRUE(XtIsManaged(vm->getCurrentViewer()->baseWidget()));
}

TEST_F(ViewersTest, ShowingTheCurrentTargetAgainHidesFirst) {
  char a[] = "A";
  vm->viewData("STRING", a, 2);
  vm->viewData("STRING", a, 2);
  EXPECT_EQ(entries(lib), (std::vector<std::string>{"create", "view", "hide", "view"}));
}

TEST_F(ViewersTest, SwitchingLibrariesHidesTheEarlierViewer) {
  std::string other = plugin(FAKE_NOHIDE, "libnohide.so");
  put("vt_other.viewer", other);
  char a[] = "A";
  vm->viewData("vt/first", a, 2);
  DSOViewer *first = vm->getCurrentViewer();
  vm->viewData("vt/other", a, 2);
  EXPECT_EQ(entries(lib), (std::vector<std::string>{"create", "view", "hide"}));
  EXPECT_EQ(entries(other), (std::vector<std::string>{"create", "view"}));
  EXPECT_FALSE(XtIsManaged(first->baseWidget()));
  vm->viewData("vt/first", a, 2);  // the no-hide viewer is only unmanaged
  EXPECT_EQ(entries(other), (std::vector<std::string>{"create", "view"}));
  EXPECT_EQ(vm->viewerCount(), 2);
}

TEST_F(ViewersTest, FrameOffForLaterViewersOnly) {
  std::string other = plugin(FAKE_COMPLETE, "libtwo.so");
  put("vt_late.viewer", other);
  char a[] = "A";
  vm->viewData("vt/early", a, 2);
  DSOViewer *early = vm->getCurrentViewer();
  vm->showViewerFrame(0);
  vm->viewData("vt/late", a, 2);
  DSOViewer *late = vm->getCurrentViewer();
  ASSERT_NE(late, early);
  EXPECT_EQ(shadow(late), 0);
  EXPECT_EQ(late->titleLabel(), nullptr);
  late->setTitle("ignored");  // nothing to set
  ASSERT_NE(early->titleLabel(), nullptr);
  EXPECT_STREQ(XtName(early->titleLabel()), "title");
  EXPECT_NE(shadow(early), 0);
  early->setTitle("one\ntwo");
  XmString s = nullptr;
  XtVaGetValues(early->titleLabel(), XmNlabelString, &s, nullptr);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(XmStringLineCount(s), 2);  // the newline starts a second line
  XmStringFree(s);
}

TEST_F(ViewersTest, ResourceTurnsTheFrameOffForOneViewer) {
  std::string quiet = plugin(FAKE_COMPLETE, "libquiet.so");
  put("vt_quiet.viewer", quiet);
  char *name = strdup(quiet.c_str());
  for (char *p = name; *p; ++p)
    if (!isalnum((unsigned char)*p)) *p = '_';
  put(std::string("*") + name + ".showViewerFrame", "false");
  free(name);
  char a[] = "A";
  vm->viewData("vt/quiet", a, 2);
  DSOViewer *v = vm->getCurrentViewer();
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(shadow(v), 0);
  EXPECT_EQ(v->titleLabel(), nullptr);
  vm->viewData("vt/loud", a, 2);  // the default library: its frame shown
  EXPECT_NE(vm->getCurrentViewer()->titleLabel(), nullptr);
}

TEST_F(ViewersTest, LibraryWithoutDestroyIsReplacedByTheDefaultViewer) {
  std::string broken = plugin(FAKE_NODESTROY, "libbroken.so");
  put("vt_broken.viewer", broken);
  put("vt_missing.viewer", tmp.path() + "/libmissing.so");
  char a[] = "A";
  vm->viewData("vt/broken", a, 2);
  vm->viewData("vt/missing", a, 2);
  EXPECT_EQ(entries(broken), (std::vector<std::string>{"unload"}));
  auto views = callsOf(lib, "view");
  ASSERT_EQ(views.size(), 2u);
  EXPECT_EQ(views[0].target, "vt/broken");
  EXPECT_EQ(views[1].target, "vt/missing");
  EXPECT_EQ(callsOf(lib, "create").size(), 1u);  // the fallback is kept and reused
  EXPECT_EQ(vm->viewerCount(), 1);
}

TEST_F(ViewersTest, NoViewerAtAllDropsTheData) {
  unset("default.viewer");
  char a[] = "A";
  vm->viewData("vt/none", a, 2);
  EXPECT_EQ(vm->getCurrentViewer(), nullptr);
  vm->setTitle("nothing");
  EXPECT_TRUE(vistal_test::calls().empty());
}

TEST_F(ViewersTest, DestroyingTheManagerEndsAndUnloadsEachLibraryOnce) {
  std::string other = plugin(FAKE_NOHIDE, "libend.so");
  put("vt_end.viewer", other);
  char a[] = "A";
  vm->viewData("vt/start", a, 2);
  vm->viewData("vt/end", a, 2);
  vm->viewData("vt/start", a, 2);
  delete vm;
  vm = nullptr;
  EXPECT_EQ(callsOf(lib, "destroy").size(), 1u);
  EXPECT_EQ(callsOf(lib, "unload").size(), 1u);
  EXPECT_EQ(callsOf(other, "destroy").size(), 1u);
  EXPECT_EQ(callsOf(other, "unload").size(), 1u);
  EXPECT_EQ(entries(lib).back(), "unload");
}

}  // namespace
