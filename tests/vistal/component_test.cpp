// Vistal: the whole road from a file name to the plug-in's "view" and the
// title, the data forms, the error text, merging the resource file, the
// interface map and the ending of the plug-ins.
#include "tests/vistal/vistal_fixture.hpp"

#include <Xm/Frame.h>
#include <Xm/Label.h>
#include <Xm/Xm.h>
#include <sys/stat.h>

#include <cstring>

#include "vistal/Vistal.h"

using vistal_test::callsOf;
using vistal_test::VistalTest;

namespace {

class ComponentTest : public VistalTest {
protected:
  void SetUp() override {
    VistalTest::SetUp();
    lib = plugin(FAKE_COMPLETE, "libviewer.so");
    put("ImageGif.targetType", "image/gif");
    unset("default.targetType");
    put("default.viewer", lib);
    rc = file("meddockrc", "");
  }
  void TearDown() override {
    delete v;
    unset("default.viewer");
    VistalTest::TearDown();
  }
  Vistal *make() {
    v = new Vistal("viewer", shell, rc.c_str());
    return v;
  }
  vistal_test::Call lastView() {
    auto views = callsOf("", "view");
    return views.empty() ? vistal_test::Call{} : views.back();
  }
  std::string titleText() {
    auto *frame = XtNameToWidget(shell, "*viewerFrame");
    if (!frame) return "<no frame>";
    Widget label = XtNameToWidget(frame, "title");
    if (!label) return "<no label>";
    XmString s = nullptr;
    XtVaGetValues(label, XmNlabelString, &s, nullptr);
    char *text = nullptr;
    std::string out;
    if (s && XmStringGetLtoR(s, const_cast<char *>(XmFONTLIST_DEFAULT_TAG), &text)) out = text;
    XtFree(text);
    XmStringFree(s);
    return out;
  }
  Vistal *v = nullptr;
  std::string lib, rc;
};

TEST_F(ComponentTest, TypedImageFileReachesThePluginWithItsBytesAndTitle) {
  std::string path = file("picture.gif", "GIF89a-bytes");
  make()->viewFile(path.c_str());
  vistal_test::Call c = lastView();
  EXPECT_EQ(c.library, lib);
  EXPECT_EQ(c.target, "image/gif");
  EXPECT_FALSE(c.null_data);
  EXPECT_EQ(c.data, "GIF89a-bytes");
  EXPECT_EQ(c.length, 12u);
  EXPECT_EQ(titleText(), "picture.gif");
  EXPECT_STREQ(v->getFtrTypeName(), "ImageGif");
  EXPECT_STREQ(v->getFtrDescription(), "GIF image");
  EXPECT_STREQ(v->getTargetName(), "image/gif");
  EXPECT_STREQ(v->className(), "Vistal");
  // The component's frame bears its name, without a shadow, unmanaged
  // until shown; the manager's form inside it is managed.
  Widget frame = v->baseWidget();
  EXPECT_STREQ(XtName(frame), "viewer");
  EXPECT_FALSE(XtIsManaged(frame));
  Dimension d = 9;
  XtVaGetValues(frame, XmNshadowThickness, &d, nullptr);
  EXPECT_EQ(d, 0);
  v->show();
  EXPECT_TRUE(XtIsManaged(frame));
}

TEST_F(ComponentTest, ErrorTextForAnUntypableFile) {
  make()->viewFile(file("nothing.none", "x").c_str());
  vistal_test::Call c = lastView();
  EXPECT_EQ(c.target, "STRING");
  EXPECT_EQ(c.length, 17u);
  EXPECT_EQ(c.data, "invalid file type");
  EXPECT_EQ(titleText(), "error");
}

TEST_F(ComponentTest, ViewAsFileAndCopyFilePassThePath) {
  put("Plain_FILE.viewAsFile", "true");
  put("Mapped_TARGET.copyFile", "on");
  put("MAPPED_TARGET.copyFile", "on");
  make();
  std::string txt = file("notes.txt", "words");
  v->viewFile(txt.c_str());
  vistal_test::Call c = lastView();
  EXPECT_EQ(c.target, "Plain_FILE");
  EXPECT_EQ(c.length, txt.size() + 1);
  EXPECT_EQ(c.data, txt + std::string(1, '\0'));
  std::string map = file("m.map", "mapped");
  v->viewFile(map.c_str());
  c = lastView();
  EXPECT_EQ(c.target, "MAPPED_TARGET");
  EXPECT_EQ(c.data, map + std::string(1, '\0'));
  unset("Plain_FILE.viewAsFile");
  unset("MAPPED_TARGET.copyFile");
}

TEST_F(ComponentTest, UnreadableFileGivesNullData) {
  std::string path = file("locked.gif", "secret");
  chmod(path.c_str(), 0);
  if (access(path.c_str(), R_OK) == 0) GTEST_SKIP() << "running with rights that read any file";
  make()->viewFile(path.c_str());
  vistal_test::Call c = lastView();
  EXPECT_EQ(c.target, "image/gif");
  EXPECT_TRUE(c.null_data);
  EXPECT_EQ(c.length, 0u);
}

TEST_F(ComponentTest, FileThatIsNotRegularGivesNullData) {
  std::string path = tmp.path() + "/pipe.gif";
  ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
  make()->viewFile(path.c_str());
  vistal_test::Call c = lastView();
  EXPECT_EQ(c.target, "DirType");  // typed as a special file, not a regular one
  EXPECT_TRUE(c.null_data);
  EXPECT_EQ(c.length, 0u);
  EXPECT_EQ(titleText(), "pipe.gif");
}

TEST_F(ComponentTest, FileShownWithoutAnyViewerIsDropped) {
  unset("default.viewer");
  make()->viewFile(file("lost.gif", "bytes").c_str());  // freed, not leaked
  EXPECT_TRUE(callsOf("", "view").empty());
}

TEST_F(ComponentTest, DirectoryGetsThePlainTypeNameAndLastComponentTitle) {
  std::string dir = tmp.path() + "/album";
  mkdir(dir.c_str(), 0755);
  make()->viewFile((dir + "/").c_str());
  vistal_test::Call c = lastView();
  EXPECT_EQ(c.target, "DirType");
  EXPECT_TRUE(c.null_data);
  EXPECT_EQ(c.length, 0u);
  EXPECT_EQ(titleText(), "album");
}

TEST_F(ComponentTest, ViewDataDirectlyAndTheInterfaceMap) {
  make();
  char bytes[] = "raw";
  v->viewData("direct", XInternAtom(dpy, "VT_DIRECT", False), bytes, 4);  // the NUL counted: the fake keeps it as a name
  EXPECT_EQ(lastView().target, "VT_DIRECT");
  EXPECT_EQ(titleText(), "direct");
  const VistalInterfaceEntry *map = Vistal::RegisterVistalInterface();
  EXPECT_STREQ(map[0].resource, "file");
  EXPECT_STREQ(map[0].function, "viewFile");
  EXPECT_STREQ(map[0].type, "Filename");
  EXPECT_TRUE(map[0].member == &Vistal::viewFile);
  EXPECT_EQ(map[1].resource, nullptr);
  EXPECT_EQ(map[1].function, nullptr);
  EXPECT_EQ(map[1].type, nullptr);
}

TEST_F(ComponentTest, FrameOffThroughTheComponent) {
  make()->showViewerFrame(0);
  v->viewError();
  EXPECT_EQ(titleText(), "<no label>");
}

TEST_F(ComponentTest, TwoComponentsMergeTheResourceFileOnce) {
  rc = file("meddockrc", "vt_merged.viewer: " + lib + "\nvt_merged.viewAsFile: true\n");
  make();
  Vistal *second = new Vistal("second", shell, rc.c_str());
  char name[] = "n";
  second->viewData("t", "vt/merged", name, 2);
  EXPECT_EQ(lastView().target, "vt/merged");
  EXPECT_EQ(lastView().library, lib);
  delete second;
}

TEST_F(ComponentTest, DestroyingTheComponentEndsEachPluginOnce) {
  std::string other = plugin(FAKE_NOHIDE, "libsecond.so");
  put("vt_two.viewer", other);
  make()->viewError();
  char a[] = "a";
  v->viewData("t", "vt/two", a, 2);
  delete v;
  v = nullptr;
  EXPECT_EQ(callsOf(lib, "destroy").size(), 1u);
  EXPECT_EQ(callsOf(lib, "unload").size(), 1u);
  EXPECT_EQ(callsOf(other, "destroy").size(), 1u);
  EXPECT_EQ(callsOf(other, "unload").size(), 1u);
  EXPECT_EQ(XtNameToWidget(shell, "viewer"), nullptr);
}

}  // namespace
