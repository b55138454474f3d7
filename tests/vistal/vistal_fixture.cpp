// The libvistal test fixture: the recorder the fake plug-ins call, the
// fixture database and the Xt application context.
#include "tests/vistal/vistal_fixture.hpp"

#include <X11/Shell.h>
#include <X11/StringDefs.h>

#include <cstdio>
#include <filesystem>

#include "platform/paths/paths.hpp"
#include "vistal/vistal_paths.hpp"

using namespace pictor_test;

extern "C" __attribute__((visibility("default"))) void vistal_test_record(
    const char *library, const char *entry, long handle, const char *target, const void *data,
    unsigned long length) {
  vistal_test::Call c;
  c.library = library ? library : "";
  c.entry = entry ? entry : "";
  c.handle = handle;
  c.target = target ? target : "";
  c.null_data = data == nullptr;
  if (data) c.data.assign(static_cast<const char *>(data), length);
  c.length = length;
  vistal_test::calls().push_back(c);
}

namespace vistal_test {

std::vector<Call> &calls() {
  static std::vector<Call> all;
  return all;
}

std::vector<Call> callsOf(const std::string &library, const std::string &entry) {
  std::vector<Call> out;
  for (auto &c : calls())
    if ((library.empty() || c.library == library) && (entry.empty() || c.entry == entry))
      out.push_back(c);
  return out;
}

namespace {

TypeSpec globType(const std::string &name, const std::string &pattern) {
  TypeSpec t;
  t.area1.push_back(str(1, name));
  t.area1.push_back(raw(37, pattern + std::string(1, '\0')));
  Asm a;
  a.with(71, 0).op(33).op(22);  // push string 0, glob, return
  t.area1.push_back(raw(35, a.bytes()));
  return t;
}

}  // namespace

std::string fixtureDatabase() {
  std::vector<TypeSpec> t;
  TypeSpec gif = globType("ImageGif", "*.gif");
  gif.area2.push_back(str(4, "GIF image"));
  t.push_back(gif);
  TypeSpec sub = globType("SubImage", "*.sub");
  sub.area2.push_back(list(45, {"NoTarget", "ImageGif"}));
  t.push_back(sub);
  TypeSpec mapped = globType("Mapped", "*.map");
  mapped.area1.push_back(list(49, {"Other", "x", "SelectionTarget", "MAPPED_TARGET"}));
  t.push_back(mapped);
  t.push_back(globType("Plain", "*.txt"));
  t.push_back(globType("Odd-Name", "*.odd"));
  TypeSpec dir;
  dir.area1.push_back(str(1, "DirType"));
  Asm a;
  a.pushi(1).op(22);
  dir.area1.push_back(raw(35, a.bytes()));
  dir.area1.push_back(raw(46, ""));
  t.push_back(dir);
  return build_db(t, {});
}

XtAppContext VistalTest::app = nullptr;
Display *VistalTest::dpy = nullptr;
TempDir *VistalTest::dbDir = nullptr;

void VistalTest::SetUpTestSuite() {
  if (!dbDir) {
    dbDir = new TempDir;
    std::string db = dbDir->write("desktop.otr", fixtureDatabase());
    platform_paths::set_prefix(vistal_paths::kFileTypeDB, db.c_str());
  }
  if (!app) {
    // One application context and display for the whole program (Motif
    // keeps per-display data that a second context would not free).
    XtToolkitInitialize();
    app = XtCreateApplicationContext();
    static char program[] = "vistaltest";
    static char *argv[] = {program, nullptr};
    int argc = 1;
    dpy = XtOpenDisplay(app, nullptr, "vistaltest", "VistalTest", nullptr, 0, &argc, argv);
  }
}

void VistalTest::TearDownTestSuite() {}

void VistalTest::SetUp() {
  ASSERT_NE(dpy, nullptr);
  calls().clear();
  shell = XtVaAppCreateShell("vistaltest", "VistalTest", applicationShellWidgetClass, dpy,
                             XtNwidth, 200, XtNheight, 200, nullptr);
}

void VistalTest::TearDown() {
  if (shell) XtDestroyWidget(shell);
  pump();
}

void VistalTest::put(const std::string &name, const std::string &value) {
  XrmDatabase db = XrmGetDatabase(dpy);
  XrmPutStringResource(&db, name.c_str(), value.c_str());
  XrmSetDatabase(dpy, db);
}

void VistalTest::unset(const std::string &name) {
  XrmDatabase db = XrmGetDatabase(dpy);
  XrmValue v;
  v.addr = const_cast<char *>("unset");
  v.size = 6;
  XrmPutResource(&db, name.c_str(), "Cleared", &v);
  XrmSetDatabase(dpy, db);
}

std::string VistalTest::plugin(const char *built, const std::string &as) {
  std::string to = tmp.path() + "/" + as;
  std::filesystem::copy_file(built, to, std::filesystem::copy_options::overwrite_existing);
  return to;
}

void VistalTest::pump() {
  for (int round = 0; round < 3; ++round) {
    XSync(dpy, False);
    while (XtAppPending(app)) XtAppProcessEvent(app, XtIMAll);
  }
}

}  // namespace vistal_test
