// Under a private Xvfb: the Xt component layer (start-up, the sensor
// queues in the Xt loop, show and hide, mainLoop) and NkCommon's error
// dialog, its texts read back through Motif and its window seen by
// xwininfo as a second client.  The program's resources are put on the
// server's RESOURCE_MANAGER before SoXt::init opens the display.
// gtest first: X11 headers define None.
#include <gtest/gtest.h>

#include <Inventor/SoDB.h>
#include <Inventor/sensors/SoAlarmSensor.h>
#include <Inventor/sensors/SoIdleSensor.h>
#include <Inventor/sensors/SoOneShotSensor.h>
#include <Inventor/sensors/SoTimerSensor.h>
#include <X11/Intrinsic.h>
#include <X11/Shell.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xresource.h>
#include <Xm/Form.h>
#include <Xm/MessageB.h>
#include <Xm/PushB.h>
#include <Xm/Xm.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "glossel/notes/NkCommon.h"
#include "platform/inventor-xt/SoXt.hpp"
#include "tests/glossel/notes/support/xt_test_support.hpp"

namespace {

const char kResources[] =
    "Glossel.plainMsg: A plain message\n"
    "Glossel.argMsg: Cannot open %s now\n"
    "Glossel.twoMsg: first %s then %s\n"
    "Glossel.percentMsg: 100% of %d and %s done\n"
    "Glossel.detailMsg: Detail about %s\n";

using notes_test_support::pump;
using notes_test_support::stringResource;

struct Dialog {
  Widget box = nullptr;
  std::string title, text;
};

// Every error dialog now under the top-level shell.
std::vector<Dialog> dialogs() {
  std::vector<Dialog> found;
  Widget top = SoXt::getTopLevelWidget();
  // XtNameToWidget finds the first; destroyDialogs() keeps one at a time
  // unless a test makes several, which it then counts by name lookups.
  Widget box = XtNameToWidget(top, "*errorDialog");
  if (box != nullptr) {
    Dialog d;
    d.box = box;
    d.text = stringResource(box, XmNmessageString);
    char *title = nullptr;
    XtVaGetValues(XtParent(box), XmNtitle, &title, nullptr);
    d.title = title != nullptr ? title : "";
    found.push_back(d);
  }
  return found;
}

void destroyDialogs() {
  for (int i = 0; i < 20; ++i) {
    Widget box = XtNameToWidget(SoXt::getTopLevelWidget(), "*errorDialog");
    if (box == nullptr) break;
    XtDestroyWidget(XtParent(box));
    pump(10);
  }
}

std::string run(const std::string &command) {
  std::string out;
  FILE *p = popen(command.c_str(), "r");
  if (p == nullptr) return out;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  pclose(p);
  return out;
}

class XComponent : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(notes_test_support::putServerResources(kResources, sizeof kResources - 1))
        << "no X server";
    ASSERT_NE(SoXt::init("notesTest", "NotesTest"), nullptr);
  }
  void TearDown() override { destroyDialogs(); }

  Dialog show(const char *message, const char *detail, const char *messageArg, const char *detailArg) {
    NkCommon::displayError(message, detail, messageArg, detailArg);
    pump(30);
    std::vector<Dialog> d = dialogs();
    EXPECT_EQ(d.size(), 1u);
    return d.empty() ? Dialog() : d[0];
  }
};

TEST_F(XComponent, InitKeepsTheShellDisplayAndContext) {
  Widget top = SoXt::getTopLevelWidget();
  ASSERT_NE(top, nullptr);
  EXPECT_TRUE(XtIsShell(top));
  EXPECT_EQ(SoXt::getDisplay(), XtDisplay(top));
  EXPECT_EQ(SoXt::getAppContext(), XtWidgetToApplicationContext(top));
  EXPECT_EQ(SoXt::init("again", "Again"), top);  // later calls change nothing
  EXPECT_FALSE(SoDB::getSensorManager() == nullptr);
}

struct TextCase {
  const char *name;
  const char *message, *detail, *messageArg, *detailArg;
  const char *expect;  // the dialog's text (message, newline, detail)
};

class ErrorTexts : public XComponent, public ::testing::WithParamInterface<TextCase> {};

TEST_P(ErrorTexts, ReadBackThroughMotif) {
  const TextCase &c = GetParam();
  Dialog d = show(c.message, c.detail, c.messageArg, c.detailArg);
  EXPECT_EQ(d.text, c.expect);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ErrorTexts,
    ::testing::Values(
        TextCase{"Plain", "plainMsg", nullptr, "ignored", nullptr, "A plain message"},
        TextCase{"ArgumentTaken", "argMsg", nullptr, "notes.iv", nullptr, "Cannot open notes.iv now"},
        TextCase{"NoArgument", "argMsg", nullptr, nullptr, nullptr, "Cannot open  now"},
        TextCase{"OnlyTheFirstPercentS", "twoMsg", nullptr, "A", nullptr, "first A then %s"},
        TextCase{"OtherPercentSignsStay", "percentMsg", nullptr, "x", nullptr, "100% of %d and x done"},
        TextCase{"ArgumentIsNoFormat", "argMsg", nullptr, "%s%n%x", nullptr, "Cannot open %s%n%x now"},
        TextCase{"MissingMessage", "noSuchMsg", nullptr, "x", nullptr, "Unknown error occurred"},
        TextCase{"WithDetail", "plainMsg", "detailMsg", "m", "d", "A plain message\nDetail about d"},
        TextCase{"MissingDetail", "plainMsg", "noSuchDetail", nullptr, "d", "A plain message"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(XComponent, LongArgumentIsNotCut) {
  const std::string arg(3000, 'L');
  Dialog d = show("argMsg", nullptr, arg.c_str(), nullptr);
  EXPECT_EQ(d.text, "Cannot open " + arg + " now");
}

TEST_F(XComponent, DialogIsModalWithOkOnlyAndGoesWhenAnswered) {
  Dialog d = show("plainMsg", nullptr, nullptr, nullptr);
  ASSERT_NE(d.box, nullptr);
  unsigned char style = 0;
  XtVaGetValues(d.box, XmNdialogStyle, &style, nullptr);
  EXPECT_EQ(style, XmDIALOG_APPLICATION_MODAL);
  EXPECT_TRUE(XtIsManaged(XmMessageBoxGetChild(d.box, XmDIALOG_OK_BUTTON)));
  EXPECT_FALSE(XtIsManaged(XmMessageBoxGetChild(d.box, XmDIALOG_CANCEL_BUTTON)));
  EXPECT_FALSE(XtIsManaged(XmMessageBoxGetChild(d.box, XmDIALOG_HELP_BUTTON)));
  XmPushButtonCallbackStruct press = {};
  press.reason = XmCR_ACTIVATE;
  XtCallCallbacks(XmMessageBoxGetChild(d.box, XmDIALOG_OK_BUTTON), XmNactivateCallback, &press);
  pump(30);
  EXPECT_EQ(XtNameToWidget(SoXt::getTopLevelWidget(), "*errorDialog"), nullptr);
}

TEST_F(XComponent, TitleResourceAndASecondClientSeeingTheWindow) {
  Dialog d = show("plainMsg", nullptr, nullptr, nullptr);
  EXPECT_EQ(d.title, "Glossel : Error Dialog");
  pump(100);
  EXPECT_NE(run("xwininfo -root -tree 2>&1").find("\"Glossel : Error Dialog\""), std::string::npos);
  destroyDialogs();
  // The title from the resource database the lookup reads.
  XrmDatabase db = XrmGetDatabase(SoXt::getDisplay());
  ASSERT_NE(db, nullptr);
  XrmPutStringResource(&db, "Glossel.title_display_error", "Notes trouble");
  d = show("plainMsg", nullptr, nullptr, nullptr);
  EXPECT_EQ(d.title, "Notes trouble");
  pump(100);
  EXPECT_NE(run("xwininfo -root -tree 2>&1").find("\"Notes trouble\""), std::string::npos);
}

int g_alarms = 0, g_timers = 0, g_idles = 0, g_oneShots = 0;
void countAlarm(void *, SoSensor *) { ++g_alarms; }
void countTimer(void *, SoSensor *) { ++g_timers; }
void countIdle(void *, SoSensor *) { ++g_idles; }
void countOneShot(void *, SoSensor *) { ++g_oneShots; }

TEST_F(XComponent, SensorsFireFromTheXtLoop) {
  g_alarms = g_timers = g_idles = g_oneShots = 0;
  SoAlarmSensor alarm(countAlarm, nullptr);
  alarm.setTimeFromNow(SbTime(0.05));
  alarm.schedule();
  SoIdleSensor idle(countIdle, nullptr);
  idle.schedule();
  SoOneShotSensor oneShot(countOneShot, nullptr);
  oneShot.schedule();
  pump(20);
  EXPECT_EQ(g_alarms, 0);
  EXPECT_EQ(g_idles, 1);
  EXPECT_EQ(g_oneShots, 1);
  pump(200);
  EXPECT_EQ(g_alarms, 1);

  SoTimerSensor timer(countTimer, nullptr);
  timer.setInterval(SbTime(1.0 / 60.0));
  timer.schedule();
  pump(200);
  timer.unschedule();
  // About 12 in 200 ms; wide bounds, the machine is loaded.
  EXPECT_GE(g_timers, 3);
  EXPECT_LE(g_timers, 14);
  const int fired = g_timers;
  pump(50);
  EXPECT_EQ(g_timers, fired);  // unscheduled: no more
}

Boolean staysBusy(XtPointer calls) {
  ++*static_cast<int *>(calls);
  return False;  // never done: the loop is never idle
}

// With the loop never idle (a work procedure that stays, called before
// the layer's own), delay sensors still run, from the delay-sensor
// timeout; idle-only sensors wait for an idle loop.
TEST_F(XComponent, DelaySensorsRunWhenTheLoopIsBusy) {
  g_idles = g_oneShots = 0;
  SoOneShotSensor oneShot(countOneShot, nullptr);
  oneShot.schedule();
  SoIdleSensor idle(countIdle, nullptr);
  idle.schedule();
  int busyCalls = 0;
  XtWorkProcId busy = XtAppAddWorkProc(SoXt::getAppContext(), staysBusy, &busyCalls);
  pump(400);
  EXPECT_GT(busyCalls, 0);
  EXPECT_EQ(g_oneShots, 1);
  EXPECT_EQ(g_idles, 0);
  XtRemoveWorkProc(busy);
  pump(30);
  EXPECT_EQ(g_idles, 1);
}

TEST_F(XComponent, ShowAndHide) {
  Widget shell = XtVaAppCreateShell("notesWindow", "NotesWindow", topLevelShellWidgetClass,
                                    SoXt::getDisplay(), XmNwidth, 100, XmNheight, 80, nullptr);
  Widget form = XtVaCreateWidget("form", xmFormWidgetClass, shell, XmNwidth, 100, XmNheight, 80, nullptr);
  SoXt::show(form);
  pump(50);
  EXPECT_TRUE(XtIsManaged(form));
  ASSERT_TRUE(XtIsRealized(shell));
  XWindowAttributes attrs;
  XGetWindowAttributes(SoXt::getDisplay(), XtWindow(shell), &attrs);
  EXPECT_EQ(attrs.map_state, IsViewable);
  SoXt::hide(form);
  EXPECT_FALSE(XtIsManaged(form));
  SoXt::hide(shell);
  pump(50);
  XGetWindowAttributes(SoXt::getDisplay(), XtWindow(shell), &attrs);
  EXPECT_EQ(attrs.map_state, IsUnmapped);
  SoXt::show(shell);
  pump(50);
  XGetWindowAttributes(SoXt::getDisplay(), XtWindow(shell), &attrs);
  EXPECT_EQ(attrs.map_state, IsViewable);
  SoXt::show(nullptr);
  SoXt::hide(nullptr);
  XtDestroyWidget(shell);
  pump(10);
}

void leave(XtPointer, XtIntervalId *) { XtAppSetExitFlag(SoXt::getAppContext()); }

// Last: the exit flag cannot be cleared again.
TEST_F(XComponent, ZMainLoopEndsOnTheExitFlag) {
  g_alarms = 0;
  SoAlarmSensor alarm(countAlarm, nullptr);
  alarm.setTimeFromNow(SbTime(0.02));
  alarm.schedule();
  XtAppAddTimeOut(SoXt::getAppContext(), 100, leave, nullptr);
  SoXt::mainLoop();
  EXPECT_EQ(g_alarms, 1);
}

}  // namespace
