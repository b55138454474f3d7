// The desk manager state, followed through a fake desk manager on its own
// connection; the hooks are logged by a derived class.
#include "tests/mirelle/desk_fixture.hpp"  // GoogleTest before the X headers

#include <cstdlib>
#include <map>

#include "mirelle/desks/DeskManager.h"
#include "mirelle/desks/desk_sleep.hpp"

using desk_fixture::FakeDeskManager;

namespace {

// Names desk windows d1, d2, ... in the log.
std::map<unsigned long, std::string> &labels() {
  static std::map<unsigned long, std::string> l;
  return l;
}
std::string label(unsigned long id) {
  auto it = labels().find(id);
  return it == labels().end() ? std::to_string(id) : it->second;
}

class LoggingDeskManager : public DeskManager {
public:
  LoggingDeskManager(Display *d, Screen *s) : DeskManager(d, s) {}

  std::vector<std::string> log;
  bool running() const { return running_; }
  int deskCount() const { return deskCount_; }
  Window managerWindow() const { return managerWindow_; }
  int currentIndex() const { return currentIndex_; }

  std::string with(const char *what, unsigned long desk, void *data) {
    return std::string(what) + " " + label(desk) + (data ? " " + std::string(static_cast<char *>(data)) : "");
  }
  void handleNewDesk(unsigned long desk) override {
    unsigned long *ids;
    int n;
    getDesks(&ids, &n);
    free(ids);
    log.push_back("new " + label(desk) + " seeing " + std::to_string(n));
    DeskManager::handleNewDesk(desk);
  }
  void handleDeleteDesk(unsigned long desk, void *data) override {
    log.push_back(with("delete", desk, data));
  }
  void handleDeskNameChange(unsigned long desk, void *data) override {
    log.push_back(with("name", desk, data));
  }
  void handleSwitchDesk(unsigned long desk, void *data) override {
    log.push_back(with("switch", desk, data));
  }
  void handleHomeDeskChange(unsigned long desk, void *data) override {
    log.push_back(with("home", desk, data));
  }
  int handleDeskProperty(unsigned long desk, void *data, unsigned long atom,
                         XEvent *event) override {
    char *n = XGetAtomName(display_, atom);
    log.push_back(with("property", desk, data) + " " + n);
    XFree(n);
    return DeskManager::handleDeskProperty(desk, data, atom, event);
  }
  void handleDeskManagerQuit() override {
    log.push_back("quit");
    DeskManager::handleDeskManagerQuit();
  }
};

std::vector<std::string> desks_of(DeskManager &m) {
  unsigned long *ids = nullptr;
  int n = -1;
  m.getDesks(&ids, &n);
  std::vector<std::string> out;
  for (int i = 0; i < n; ++i) out.push_back(label(ids[i]));
  free(ids);
  return out;
}

class ManagerTest : public desk_fixture::LibraryConnection {
protected:
  void SetUp() override {
    LibraryConnection::SetUp();
    labels().clear();
    for (int i = 1; i <= 9; ++i) {
      d[i] = fake.make_desk();
      labels()[d[i]] = "d" + std::to_string(i);
    }
  }
  void TearDown() override {
    delete manager;
    fake.peer.remove(fake.peer.root(), "_QEL_DESKS_MANAGER");
    LibraryConnection::TearDown();
  }
  LoggingDeskManager &make() {
    manager = new LoggingDeskManager(dpy, DefaultScreenOfDisplay(dpy));
    return *manager;
  }
  // Hands every event that reached the library side to the manager; the
  // results are kept in order.
  std::vector<int> pump() {
    std::vector<int> results;
    XSync(fake.dpy(), False);
    XSync(dpy, False);
    while (XPending(dpy)) {
      XEvent ev;
      XNextEvent(dpy, &ev);
      if (ev.type == PropertyNotify || ev.type == DestroyNotify)
        results.push_back(manager->handleDeskEvent(&ev));
    }
    return results;
  }
  std::vector<Window> ids(std::initializer_list<int> which) {
    std::vector<Window> out;
    for (int i : which) out.push_back(d[i]);
    return out;
  }

  FakeDeskManager fake;
  Window d[10] = {};
  LoggingDeskManager *manager = nullptr;
};

TEST_F(ManagerTest, NoManagerOnTheRoot) {
  LoggingDeskManager &m = make();
  EXPECT_FALSE(m.running());
  EXPECT_EQ(m.getCurrentDesk(), 0u);
  EXPECT_EQ(m.getHomeDesk(), 0u);
  EXPECT_TRUE(desks_of(m).empty());
  EXPECT_EQ(m.clientData(d[1]), nullptr);
  // Property and structure events are now selected on the root.
  XWindowAttributes a;
  ASSERT_TRUE(XGetWindowAttributes(dpy, root, &a));
  EXPECT_EQ(a.your_event_mask & (PropertyChangeMask | StructureNotifyMask),
            PropertyChangeMask | StructureNotifyMask);
}

TEST_F(ManagerTest, RootNamingAWindowWithoutTheMarkIsNoManager) {
  fake.set_windows(fake.peer.root(), "_QEL_DESKS_MANAGER", {fake.window});
  fake.set_desks(ids({1}));
  EXPECT_FALSE(make().running());
  EXPECT_TRUE(desks_of(*manager).empty());
}

TEST_F(ManagerTest, ManagerWithoutDeskListRunsWithNoDesks) {
  fake.announce();
  LoggingDeskManager &m = make();
  EXPECT_TRUE(m.running());
  EXPECT_EQ(m.managerWindow(), fake.window);
  EXPECT_TRUE(desks_of(m).empty());
}

struct BadListCase {
  const char *name;
  Atom type;
  int format;
};
void PrintTo(const BadListCase &c, std::ostream *os) { *os << c.name; }

class BadDeskListTest : public ManagerTest, public ::testing::WithParamInterface<BadListCase> {};

TEST_P(BadDeskListTest, ReadsAsMissing) {
  fake.announce();
  fake.set_windows(fake.window, "_QEL_DESKS_ALL", ids({1, 2}), GetParam().type,
                   GetParam().format);
  LoggingDeskManager &m = make();
  EXPECT_TRUE(m.running());
  EXPECT_TRUE(desks_of(m).empty());
}

INSTANTIATE_TEST_SUITE_P(Forms, BadDeskListTest,
                         ::testing::Values(BadListCase{"AtomType", XA_ATOM, 32},
                                           BadListCase{"Format16", XA_WINDOW, 16}),
                         [](const ::testing::TestParamInfo<BadListCase> &i) {
                           return std::string(i.param.name);
                         });

TEST_F(ManagerTest, ReadsDesksCurrentAndHome) {
  fake.announce();
  fake.set_desks(ids({1, 2, 3}));
  fake.set_current(d[2]);
  fake.set_home(d[1]);
  LoggingDeskManager &m = make();
  EXPECT_TRUE(m.running());
  EXPECT_EQ(desks_of(m), (std::vector<std::string>{"d1", "d2", "d3"}));
  EXPECT_EQ(m.getCurrentDesk(), d[2]);
  EXPECT_EQ(m.getHomeDesk(), d[1]);
  EXPECT_TRUE(m.log.empty());  // construction calls no hook
  char tag[] = "T";
  m.clientData(d[2], tag);
  EXPECT_EQ(m.clientData(d[2]), tag);
  m.clientData(d[9], tag);  // not a desk: nothing
  EXPECT_EQ(m.clientData(d[9]), nullptr);
  // The desk windows, and the manager's, now report property changes.
  XWindowAttributes a;
  ASSERT_TRUE(XGetWindowAttributes(dpy, d[3], &a));
  EXPECT_TRUE(a.your_event_mask & PropertyChangeMask);
  ASSERT_TRUE(XGetWindowAttributes(dpy, fake.window, &a));
  EXPECT_TRUE(a.your_event_mask & StructureNotifyMask);
  EXPECT_TRUE(errors().empty());
}

struct DiffCase {
  const char *name;
  std::vector<int> before, after;
  std::vector<std::string> log;
  std::vector<std::string> desks;
};
void PrintTo(const DiffCase &c, std::ostream *os) { *os << c.name; }

class DeskListChangeTest : public ManagerTest, public ::testing::WithParamInterface<DiffCase> {};

TEST_P(DeskListChangeTest, CallsHooksForEachChange) {
  const DiffCase &c = GetParam();
  std::vector<Window> before, after;
  for (int i : c.before) before.push_back(d[i]);
  for (int i : c.after) after.push_back(d[i]);
  fake.announce();
  fake.set_desks(before);
  LoggingDeskManager &m = make();
  char data2[] = "data2";
  m.clientData(d[2], data2);
  pump();
  fake.set_desks(after);
  std::vector<int> results = pump();
  EXPECT_EQ(results, std::vector<int>{1});
  EXPECT_EQ(m.log, c.log);
  EXPECT_EQ(desks_of(m), c.desks);
  EXPECT_EQ(m.deskCount(), static_cast<int>(c.desks.size()));
}

INSTANTIATE_TEST_SUITE_P(
    Lists, DeskListChangeTest,
    ::testing::Values(
        DiffCase{"Shrink", {1, 2, 3}, {1}, {"delete d2 data2", "delete d3"}, {"d1"}},
        DiffCase{"Grow", {1}, {1, 4, 5}, {"new d4 seeing 2", "new d5 seeing 3"}, {"d1", "d4", "d5"}},
        DiffCase{"ReplaceAtEqualLength", {1, 2}, {1, 6}, {"delete d2 data2", "new d6 seeing 2"},
                 {"d1", "d6"}},
        DiffCase{"ReplaceAndAdd", {1, 2}, {7, 1, 8}, {"delete d2 data2", "new d7 seeing 2", "new d8 seeing 3"},
                 {"d1", "d7", "d8"}},
        DiffCase{"Unchanged", {1, 2}, {1, 2}, {}, {"d1", "d2"}},
        DiffCase{"Reordered", {1, 2}, {2, 1}, {}, {"d1", "d2"}}),
    [](const ::testing::TestParamInfo<DiffCase> &i) { return std::string(i.param.name); });

TEST_F(ManagerTest, CurrentAndHomeChanges) {
  fake.announce();
  fake.set_desks(ids({1, 2}));
  fake.set_current(d[1]);
  LoggingDeskManager &m = make();
  char data2[] = "data2";
  m.clientData(d[2], data2);
  pump();
  fake.set_current(d[2]);
  fake.set_home(d[2]);
  EXPECT_EQ(pump(), (std::vector<int>{1, 1}));
  EXPECT_EQ(m.log, (std::vector<std::string>{"switch d2 data2", "home d2 data2"}));
  EXPECT_EQ(m.getCurrentDesk(), d[2]);
  EXPECT_EQ(m.getHomeDesk(), d[2]);

  // A desk the list does not hold yet: its id and no data.
  m.log.clear();
  fake.set_current(d[9]);
  pump();
  EXPECT_EQ(m.log, std::vector<std::string>{"switch d9"});
  EXPECT_EQ(m.getCurrentDesk(), d[9]);

  // A deleted "_QEL_DESKS_CURRENT" is not consumed and changes nothing.
  m.log.clear();
  fake.peer.remove(fake.window, "_QEL_DESKS_CURRENT");
  EXPECT_EQ(pump(), std::vector<int>{0});
  EXPECT_EQ(m.getCurrentDesk(), d[9]);
  EXPECT_TRUE(m.log.empty());

  // Once listed, the current desk is found in the list again.
  fake.set_desks(ids({1, 2, 9}));
  pump();
  EXPECT_EQ(m.currentIndex(), 2);
}

TEST_F(ManagerTest, DeskPropertiesReachTheirHooks) {
  fake.announce();
  fake.set_desks(ids({1, 2}));
  LoggingDeskManager &m = make();
  char data1[] = "data1";
  m.clientData(d[1], data1);
  fake.set_name(d[1], "Work");
  EXPECT_EQ(pump(), std::vector<int>{1});
  EXPECT_EQ(m.log, std::vector<std::string>{"name d1 data1"});
  char *name = m.getDeskName(d[1]);
  ASSERT_NE(name, nullptr);
  EXPECT_STREQ(name, "Work");
  free(name);
  EXPECT_EQ(m.getDeskName(d[2]), nullptr);

  m.log.clear();
  fake.peer.set_string(d[2], "_DESK_TEST_OTHER", "x");
  EXPECT_EQ(pump(), std::vector<int>{0});  // the default hook's 0
  EXPECT_EQ(m.log, std::vector<std::string>{"property d2 _DESK_TEST_OTHER"});

  // A property of a window that is no desk is not consumed.
  m.log.clear();
  Window other = fake.peer.make_window();
  XSelectInput(dpy, other, PropertyChangeMask);
  XSync(dpy, False);
  fake.peer.set_string(other, "_QEL_DESKS_NAME", "x");
  EXPECT_EQ(pump(), std::vector<int>{0});
  EXPECT_TRUE(m.log.empty());
}

TEST_F(ManagerTest, DestroyedManagerWindowForgetsEveryDesk) {
  fake.announce();
  fake.set_desks(ids({1, 2, 3}));
  fake.set_current(d[2]);
  fake.set_home(d[3]);
  LoggingDeskManager &m = make();
  XDestroyWindow(fake.dpy(), fake.window);
  EXPECT_EQ(pump(), std::vector<int>{1});
  EXPECT_EQ(m.log, std::vector<std::string>{"quit"});  // no desk hooks
  EXPECT_FALSE(m.running());
  EXPECT_TRUE(desks_of(m).empty());
  EXPECT_EQ(m.getCurrentDesk(), 0u);
  EXPECT_EQ(m.getHomeDesk(), 0u);
  // While not running, desk events are not consumed.
  fake.set_name(d[1], "x");
  EXPECT_EQ(pump(), std::vector<int>{0});
  EXPECT_TRUE(m.log == std::vector<std::string>{"quit"});
}

// The pause of handleDeskManagerStart: counts, and on the chosen try makes
// the waiting manager window live.
int sleeps = 0;
int live_on = 0;
FakeDeskManager *late = nullptr;
void fake_sleep(unsigned int seconds) {
  EXPECT_EQ(seconds, 2u);
  if (++sleeps == live_on && late) late->set_windows(late->window, "_QEL_DESKS_MANAGER", {late->window});
}

class LateManagerTest : public ManagerTest {
protected:
  void SetUp() override {
    ManagerTest::SetUp();
    sleeps = 0;
    late = &fake;
    mirelle_desks::desk_sleep = fake_sleep;
  }
  void TearDown() override {
    mirelle_desks::desk_sleep = mirelle_desks::real_sleep;
    late = nullptr;
    ManagerTest::TearDown();
  }
  // The manager window gets its desks first and names itself on the root,
  // but marks itself live only later.
  void start() {
    fake.set_desks(ids({1, 2}));
    fake.set_current(d[2]);
    fake.set_home(d[1]);
    fake.set_windows(fake.peer.root(), "_QEL_DESKS_MANAGER", {fake.window});
  }
};

TEST_F(LateManagerTest, FoundOnTheThirdTryThenReplayed) {
  live_on = 3;
  LoggingDeskManager &m = make();
  ASSERT_FALSE(m.running());
  start();
  EXPECT_EQ(pump(), std::vector<int>{1});
  EXPECT_EQ(sleeps, 3);
  EXPECT_TRUE(m.running());
  EXPECT_EQ(m.log, (std::vector<std::string>{"new d1 seeing 1", "new d2 seeing 2", "switch d2",
                                             "home d1"}));
  EXPECT_EQ(desks_of(m), (std::vector<std::string>{"d1", "d2"}));
}

TEST_F(LateManagerTest, GivesUpAfterThreeTries) {
  live_on = 4;
  LoggingDeskManager &m = make();
  start();
  EXPECT_EQ(pump(), std::vector<int>{1});
  EXPECT_EQ(sleeps, 3);
  EXPECT_FALSE(m.running());
  EXPECT_TRUE(m.log.empty());
  EXPECT_TRUE(desks_of(m).empty());
}

TEST_F(LateManagerTest, RestartOnTopOfTheKnownDesksAddsNoDuplicates) {
  fake.announce();
  fake.set_desks(ids({1, 2}));
  LoggingDeskManager &m = make();
  live_on = 1;
  fake.set_desks(ids({1, 2, 3}));
  pump();
  m.log.clear();
  fake.set_windows(fake.peer.root(), "_QEL_DESKS_MANAGER", {fake.window});
  pump();
  EXPECT_EQ(sleeps, 1);
  EXPECT_EQ(desks_of(m), (std::vector<std::string>{"d1", "d2", "d3"}));
  EXPECT_EQ(m.log, (std::vector<std::string>{"new d1 seeing 1", "new d2 seeing 2",
                                             "new d3 seeing 3"}));
}

TEST_F(ManagerTest, SynthStartupOnlyWhileRunning) {
  LoggingDeskManager &idle = make();
  idle.synthStartup();
  EXPECT_TRUE(idle.log.empty());
}

TEST_F(ManagerTest, SynthStartupReplaysCurrentNotListed) {
  fake.announce();
  fake.set_desks(ids({1}));
  fake.set_current(d[5]);
  LoggingDeskManager &m = make();
  m.synthStartup();
  // The current desk has no index: it is not replayed.
  EXPECT_EQ(m.log, std::vector<std::string>{"new d1 seeing 1"});
  EXPECT_EQ(m.getCurrentDesk(), d[5]);
}

}  // namespace
