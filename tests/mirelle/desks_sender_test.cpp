// The desk-manager request sender, the property functions and the growable
// lists, checked against a fake desk manager on its own connection, xprop
// and a peer's reads.
#include "tests/mirelle/desk_fixture.hpp"  // GoogleTest before the X headers

#include <functional>
#include <algorithm>
#include <cctype>

#include "mirelle/desks/ClientList.h"
#include "mirelle/desks/DeskList.h"
#include "mirelle/desks/DeskProperties.h"
#include "mirelle/desks/DeskSender.h"
#include "mirelle/desks/EventList.h"

using desk_fixture::FakeDeskManager;
using desk_fixture::Message;

namespace {

class SenderTest : public desk_fixture::LibraryConnection {
protected:
  void SetUp() override {
    LibraryConnection::SetUp();
    own = XCreateSimpleWindow(dpy, root, 0, 0, 10, 10, 0, 0, 0);
    XSelectInput(dpy, own, PropertyChangeMask);
    XSync(dpy, False);
    sender = new DeskSender(dpy, manager.window, own);
  }
  void TearDown() override {
    delete sender;
    LibraryConnection::TearDown();
  }
  // Lets both sides see what the other did: the manager handles its
  // messages, the library side its own window's events.
  void exchange(bool pass_events = true) {
    for (int round = 0; round < 4; ++round) {
      XSync(dpy, False);
      manager.pump();
      XSync(dpy, False);
      while (XPending(dpy)) {
        XEvent ev;
        XNextEvent(dpy, &ev);
        if (pass_events) sender->handleRawEvent(&ev);
      }
    }
  }
  long A(const char *name) { return static_cast<long>(manager.atom(name)); }
  std::string message_name() {
    char *n = XGetAtomName(dpy, DeskSender::_QEL_DESKS_MESSAGE);
    std::string s = n;
    XFree(n);
    return s;
  }

  FakeDeskManager manager;
  Window own = None;
  DeskSender *sender = nullptr;
};

// One request: the call, and what the manager must see.
struct RequestCase {
  const char *name;
  std::function<void(DeskSender &)> call;
  const char *type;
  // The expected words; "own" and "msg" stand for the own window and the
  // message atom, names beginning with '_' for those atoms, numbers as they
  // are, "" for 0.
  std::vector<std::string> words;
  const char *text_type;  // nullptr: no text
  const char *text;
};
void PrintTo(const RequestCase &c, std::ostream *os) { *os << c.name; }

char geometry[] = "300x200+10-20";
char work[] = "Work";
char placement[] = "0x2a Normal 10x10+0+0 Local";

const RequestCase kRequests[] = {
    {"switchDesk", [](DeskSender &s) { s.switchDesk(0x1001); }, "_QEL_DESKS_SWITCH",
     {"4097"}, nullptr, nullptr},
    {"deleteDesk", [](DeskSender &s) { s.deleteDesk(0x1001); }, "_QEL_DESKS_DELETE",
     {"4097"}, nullptr, nullptr},
    {"setHome", [](DeskSender &s) { s.setHome(0x1001); }, "_QEL_DESKS_HOME", {"4097"}, nullptr,
     nullptr},
    {"save", [](DeskSender &s) { s.save(); }, "_QEL_DESKS_SAVE", {}, nullptr, nullptr},
    {"raiseClient", [](DeskSender &s) { s.raiseClient(0x1001, 0x2002); }, "_QEL_DESKS_STACKING",
     {"4097", "8194", "_QEL_DESKS_RAISE", "_QEL_DESKS_WINDOW"}, nullptr, nullptr},
    {"lowerClient", [](DeskSender &s) { s.lowerClient(0x1001, 0x2002); }, "_QEL_DESKS_STACKING",
     {"4097", "8194", "_QEL_DESKS_LOWER", "_QEL_DESKS_WINDOW"}, nullptr, nullptr},
    {"restoreClient", [](DeskSender &s) { s.restoreClient(0x1001, 0x2002); },
     "_QEL_DESKS_STATE", {"4097", "8194", "_QEL_DESKS_NORMAL", "_QEL_DESKS_WINDOW"}, nullptr,
     nullptr},
    {"iconifyClient", [](DeskSender &s) { s.iconifyClient(0x1001, 0x2002); },
     "_QEL_DESKS_STATE", {"4097", "8194", "_QEL_DESKS_ICONIC", "_QEL_DESKS_WINDOW"}, nullptr,
     nullptr},
    {"removeClient", [](DeskSender &s) { s.removeClient(0x1001, 0x2002); }, "_QEL_DESKS_STATE",
     {"4097", "8194", "_QEL_DESKS_HIDDEN", "_QEL_DESKS_WINDOW"}, nullptr, nullptr},
    {"copyWindow", [](DeskSender &s) { s.copyWindow(0x1001, 0x2002, 0x3003); },
     "_QEL_DESKS_COPY", {"4097", "8194", "12291", "_QEL_DESKS_WINDOW"}, nullptr, nullptr},
    {"switchLocal", [](DeskSender &s) { s.switchLocal(0x1001); }, "_QEL_DESKS_PLACEMENT",
     {"4097", "_QEL_DESKS_LOCAL"}, nullptr, nullptr},
    {"switchGlobalNormal",
     [](DeskSender &s) { s.switchGlobal(0x1001, DeskSender::StateNormal, placement); },
     "_QEL_DESKS_PLACEMENT", {"4097", "_QEL_DESKS_GLOBAL", "own", "msg", "_QEL_DESKS_NORMAL"},
     "STRING", placement},
    {"switchGlobalIconic",
     [](DeskSender &s) { s.switchGlobal(0x1001, DeskSender::StateIconic, placement); },
     "_QEL_DESKS_PLACEMENT", {"4097", "_QEL_DESKS_GLOBAL", "own", "msg", "_QEL_DESKS_ICONIC"},
     "STRING", placement},
    {"switchGlobalState2",
     [](DeskSender &s) { s.switchGlobal(0x1001, static_cast<DeskSender::State>(2), placement); },
     "_QEL_DESKS_PLACEMENT", {"4097", "_QEL_DESKS_GLOBAL", "own", "msg", ""}, "STRING",
     placement},
    {"addWindowIconic",
     [](DeskSender &s) { s.addWindow(0x1001, 0x2002, DeskSender::StateIconic, placement); },
     "_QEL_DESKS_ADD", {"4097", "8194", "_QEL_DESKS_ICONIC", "own", "msg"}, "STRING", placement},
    {"addWindowNormal",
     [](DeskSender &s) { s.addWindow(0x1001, 0x2002, DeskSender::StateNormal, placement); },
     "_QEL_DESKS_ADD", {"4097", "8194", "_QEL_DESKS_NORMAL", "own", "msg"}, "STRING", placement},
    {"addWindowState2",
     [](DeskSender &s) {
       s.addWindow(0x1001, 0x2002, static_cast<DeskSender::State>(2), placement);
     },
     "_QEL_DESKS_ADD", {"4097", "8194", "", "own", "msg"}, "STRING", placement},
    {"changeGeometry", [](DeskSender &s) { s.changeGeometry(0x1001, 0x2002, geometry); },
     "_QEL_DESKS_GEOMETRY", {"4097", "8194", "own", "msg"}, "STRING", geometry},
    {"createDesk", [](DeskSender &s) { s.createDesk(work); }, "_QEL_DESKS_CREATE",
     {"own", "msg", ""}, "COMPOUND_TEXT", work},
    {"copyDesk", [](DeskSender &s) { s.copyDesk(0x3003, work); }, "_QEL_DESKS_CREATE",
     {"own", "msg", "12291"}, "COMPOUND_TEXT", work},
    {"renameDesk", [](DeskSender &s) { s.renameDesk(0x1001, work); }, "_QEL_DESKS_RENAME",
     {"4097", "own", "msg"}, "COMPOUND_TEXT", work},
};

class RequestTest : public SenderTest, public ::testing::WithParamInterface<RequestCase> {};

TEST_P(RequestTest, ManagerReceivesTheTableWords) {
  const RequestCase &c = GetParam();
  c.call(*sender);
  exchange();
  ASSERT_EQ(manager.messages.size(), 1u);
  const Message &m = manager.messages[0];
  EXPECT_EQ(m.type, c.type);
  for (int i = 0; i < 5; ++i) {
    std::string w = i < static_cast<int>(c.words.size()) ? c.words[i] : "";
    long want = 0;
    if (w == "own")
      want = static_cast<long>(own);
    else if (w == "msg")
      want = A(message_name().c_str());
    else if (!w.empty() && w[0] == '_')
      want = A(w.c_str());
    else if (!w.empty())
      want = std::stol(w);
    EXPECT_EQ(m.l[i], want) << "l[" << i << "] should be " << (w.empty() ? "0" : w);
  }
  if (c.text_type) {
    ASSERT_TRUE(m.has_text);
    EXPECT_TRUE(m.text.exists);
    EXPECT_EQ(m.text.type, c.text_type);
    EXPECT_EQ(m.text.format, 8);
    EXPECT_EQ(m.text.bytes, c.text);
    // The manager's read deleted it: nothing is left on the own window.
    EXPECT_FALSE(manager.peer.read(own, message_name()).exists);
  }
  EXPECT_TRUE(errors().empty());
}

INSTANTIATE_TEST_SUITE_P(AllRequests, RequestTest, ::testing::ValuesIn(kRequests),
                         [](const ::testing::TestParamInfo<RequestCase> &i) {
                           return std::string(i.param.name);
                         });

TEST_F(SenderTest, MessageAtomIsPrefixHostAndProcessNumber) {
  char host[1014];
  ASSERT_EQ(gethostname(host, sizeof host), 0);
  host[sizeof host - 1] = '\0';
  std::string name = message_name();
  std::string prefix = std::string("_QEL_DESK_") + host;
  ASSERT_EQ(name.compare(0, prefix.size(), prefix), 0) << name;
  std::string number = name.substr(prefix.size());
  ASSERT_FALSE(number.empty()) << name;
  ASSERT_TRUE(std::all_of(number.begin(), number.end(),
                          [](unsigned char ch) { return std::isdigit(ch) != 0; }))
      << name;
  EXPECT_EQ(std::stol(number), static_cast<long>(getpid()));
  // Every request atom exists under its own name.
  for (int i = 0; i < DeskSender::NumDeskSenderAtomStrings; ++i)
    EXPECT_TRUE(manager.peer.atom_exists(DeskSender::DeskSenderAtomStrings[i]));
  EXPECT_EQ(static_cast<long>(DeskSender::_QEL_DESKS_STACKING), A("_QEL_DESKS_STACKING"));
}

TEST_F(SenderTest, SecondTextRequestWaitsForTheDeletionOfTheFirst) {
  manager.acknowledge = false;
  char first[] = "First", second[] = "Second";
  sender->renameDesk(0x1001, first);
  sender->renameDesk(0x1002, second);
  exchange();
  ASSERT_EQ(manager.messages.size(), 1u);
  EXPECT_EQ(manager.messages[0].l[0], 0x1001);
  // The first text is still there, unread and not replaced; xprop agrees.
  std::string shown = x_fixture::run_capture(
      {"xprop", "-id", std::to_string(own), "-f", message_name(), "8t", message_name()});
  EXPECT_NE(shown.find("(COMPOUND_TEXT) = \"First\""), std::string::npos) << shown;

  manager.acknowledge_all();
  exchange();
  ASSERT_EQ(manager.messages.size(), 2u);
  EXPECT_EQ(manager.messages[0].text.bytes, "First");
  EXPECT_EQ(manager.messages[1].l[0], 0x1002);
  manager.acknowledge_all();
  EXPECT_EQ(manager.messages[1].text.bytes, "Second");
}

TEST_F(SenderTest, MissedDeletionIsCaughtByTheNextTextRequest) {
  manager.acknowledge = false;
  char first[] = "First", second[] = "Second";
  sender->renameDesk(0x1001, first);
  exchange();
  manager.acknowledge_all();
  exchange(false);  // the deletion notice never reaches the sender
  sender->renameDesk(0x1002, second);
  exchange(false);
  ASSERT_EQ(manager.messages.size(), 2u);
  manager.acknowledge_all();
  EXPECT_EQ(manager.messages[1].text.bytes, "Second");
}

TEST_F(SenderTest, SetDeskManagerDropsQueuedRequests) {
  manager.acknowledge = false;
  char a[] = "A", b[] = "B", c[] = "C";
  sender->renameDesk(1, a);
  sender->renameDesk(2, b);
  exchange();
  ASSERT_EQ(manager.messages.size(), 1u);
  sender->setDeskManager(manager.window, own);
  sender->renameDesk(3, c);  // goes at once, although A was never read
  exchange();
  ASSERT_EQ(manager.messages.size(), 2u);
  EXPECT_EQ(manager.messages[1].l[0], 3);
  EXPECT_EQ(manager.peer.read(own, message_name()).bytes, "C");  // C replaced the unread A
  manager.acknowledge_all();
  exchange();
  EXPECT_EQ(manager.messages.size(), 2u);  // B is never sent
}

TEST_F(SenderTest, PropertyNoticesOfTheMessageAtomOnly) {
  manager.acknowledge = false;
  char a[] = "A", b[] = "B";
  sender->renameDesk(1, a);
  sender->renameDesk(2, b);
  exchange();
  ASSERT_EQ(manager.messages.size(), 1u);
  XEvent ev{};
  ev.xproperty.type = PropertyNotify;
  ev.xproperty.window = own;
  ev.xproperty.atom = DeskSender::_QEL_DESKS_MESSAGE;
  ev.xproperty.state = PropertyNewValue;
  EXPECT_TRUE(sender->handleRawEvent(&ev));
  ev.xproperty.atom = XA_WM_NAME;
  ev.xproperty.state = PropertyDelete;
  EXPECT_FALSE(sender->handleRawEvent(&ev));
  ev.type = ClientMessage;
  EXPECT_FALSE(sender->handleRawEvent(&ev));
  XSync(dpy, False);
  manager.pump();
  EXPECT_EQ(manager.messages.size(), 1u);  // nothing more was sent
}

TEST_F(SenderTest, NoManagerWindowSendsNothing) {
  DeskSender idle(dpy, 0, own);
  char a[] = "A";
  idle.switchDesk(1);
  idle.save();
  idle.renameDesk(1, a);
  XSync(dpy, False);
  EXPECT_TRUE(errors().empty());  // nothing addressed to window 0
  EXPECT_FALSE(manager.peer.read(own, message_name()).exists);
  idle.setDeskManager(manager.window, own);
  XSync(dpy, False);
  manager.pump();
  EXPECT_TRUE(manager.messages.empty());  // the dropped request stays dropped
  idle.save();
  XSync(dpy, False);
  manager.pump();
  ASSERT_EQ(manager.messages.size(), 1u);
  EXPECT_EQ(manager.messages[0].type, "_QEL_DESKS_SAVE");
}

TEST_F(SenderTest, ManagerWindowGetsStructureAndPropertySelection) {
  XWindowAttributes a;
  ASSERT_TRUE(XGetWindowAttributes(dpy, manager.window, &a));
  EXPECT_EQ(a.your_event_mask & (StructureNotifyMask | PropertyChangeMask),
            StructureNotifyMask | PropertyChangeMask);
}

// ---- unPickleProperty ----

struct UnpickleCase {
  const char *name;
  std::vector<const char *> strings;
  bool ok;
  Window window;
  int state;
  int local;
  int x, y;
  unsigned width, height;
};
void PrintTo(const UnpickleCase &c, std::ostream *os) { *os << c.name; }

class UnpickleTest : public ::testing::TestWithParam<UnpickleCase> {};

TEST_P(UnpickleTest, Decodes) {
  const UnpickleCase &c = GetParam();
  std::vector<char *> strings;
  for (const char *s : c.strings) strings.push_back(const_cast<char *>(s));
  _wininfo info;
  info.window = 7;
  info.x = 1;
  info.y = 2;
  info.spare1 = 11;
  info.spare2 = 12;
  info.width = 3;
  info.height = 4;
  info.state = 9;
  info.local = 9;
  EXPECT_EQ(unPickleProperty(strings.data(), static_cast<int>(strings.size()), &info), c.ok);
  EXPECT_EQ(info.window, c.window);
  EXPECT_EQ(info.state, c.state);
  EXPECT_EQ(info.local, c.local);
  EXPECT_EQ(info.x, c.x);
  EXPECT_EQ(info.y, c.y);
  EXPECT_EQ(info.width, c.width);
  EXPECT_EQ(info.height, c.height);
  EXPECT_EQ(info.spare1, 11);
  EXPECT_EQ(info.spare2, 12);
}

INSTANTIATE_TEST_SUITE_P(
    Descriptions, UnpickleTest,
    ::testing::Values(
        UnpickleCase{"ThreeStrings", {"0x2a", "Normal", "5x6+7+8"}, false, 7, 9, 9, 1, 2, 3, 4},
        UnpickleCase{"Hex", {"0x2a", "Normal", "5x6+7+8", "Local"}, true, 42, 1, 1, 7, 8, 5, 6},
        UnpickleCase{"Octal", {"052", "Iconic", "5x6-7-8", "Global"}, true, 42, 3, 0, -7, -8, 5,
                     6},
        UnpickleCase{"Decimal", {"42", "Hidden", "+9+10", "local"}, true, 42, 5, 0, 9, 10, 3, 4},
        UnpickleCase{"Lowercase", {"42", "hidden", "20x30", "Local"}, true, 42, 4, 1, 1, 2, 20,
                     30}),
    [](const ::testing::TestParamInfo<UnpickleCase> &i) { return std::string(i.param.name); });

// ---- the growable lists ----

EventInfo *make_info() {
  EventInfo *info = new EventInfo;
  info->event = new XEvent{};
  info->text = new XTextProperty{};
  info->text->value = static_cast<unsigned char *>(malloc(4));
  return info;
}

TEST(EventListTest, CapacityZeroRejectsEveryAppend) {
  EventList list(0);
  EventInfo *info = make_info();
  EXPECT_FALSE(list.append(info));
  EXPECT_FALSE(list.append(info));
  EXPECT_FALSE(list.growCells());
  EXPECT_FALSE(list.replace(0, info));
  EXPECT_EQ(list.count, 0u);
  delete info;
}

TEST(EventListTest, DoublesWhenFullAndOwnsItsElements) {
  EventList list(10);
  for (int i = 0; i < 10; ++i) ASSERT_TRUE(list.append(make_info()));
  EXPECT_EQ(list.capacity, 10u);
  for (int i = 0; i < 10; ++i) ASSERT_TRUE(list.append(make_info()));
  EXPECT_EQ(list.capacity, 20u);
  EXPECT_EQ(list.count, 20u);
  ASSERT_TRUE(list.append(make_info()));
  EXPECT_EQ(list.capacity, 40u);
  EventInfo *second = list.cells[1];
  EXPECT_TRUE(list.remove(0));  // deleted; the sanitizer build sees leaks and double frees
  EXPECT_EQ(list.cells[0], second);
  EXPECT_FALSE(list.remove(-1));
  EXPECT_FALSE(list.remove(20));
  EXPECT_TRUE(list.replace(19, make_info()));
  EventInfo *extra = make_info();
  EXPECT_FALSE(list.replace(20, extra));  // not taken
  delete extra;
  EXPECT_TRUE(list.removeAll());
  EXPECT_EQ(list.count, 0u);
  list.append(make_info());  // the destructor deletes it
}

TEST(DeskListTest, RemoveHandsBackAndSearchFindsTheFirst) {
  DeskList list(1);
  DeskInfoClass *a = new DeskInfoClass(5), *b = new DeskInfoClass(6), *c = new DeskInfoClass(5);
  ASSERT_TRUE(list.add(a));
  ASSERT_TRUE(list.add(b));
  ASSERT_TRUE(list.add(c));
  EXPECT_EQ(list.capacity, 4u);
  EXPECT_EQ(list.search(5), 0);
  EXPECT_EQ(list.search(6), 1);
  EXPECT_EQ(list.search(7), -1);
  EXPECT_EQ(list.remove(-1), nullptr);
  EXPECT_EQ(list.remove(0), a);  // not deleted
  EXPECT_EQ(list.search(5), 1);
  delete a;
  EXPECT_TRUE(list.removeAll());  // deletes b and c
  EXPECT_EQ(list.count, 0u);
  DeskList none(0);
  DeskInfoClass d;
  EXPECT_FALSE(none.add(&d));
  EXPECT_EQ(d.deskID(), 0u);
  EXPECT_EQ(d.data(), nullptr);
}

TEST(ClientListTest, NeverDeletesItsElements) {
  // The elements are never touched: addresses of plain bytes will do.
  static char storage[5];
  ClientList list(2);
  for (char &s : storage) ASSERT_TRUE(list.add(reinterpret_cast<DeskClient *>(&s)));
  EXPECT_EQ(list.capacity, 8u);
  EXPECT_TRUE(list.remove(0));
  EXPECT_EQ(list.cells[0], reinterpret_cast<DeskClient *>(&storage[1]));
  EXPECT_FALSE(list.remove(4));
  EXPECT_TRUE(list.removeAll());
  EXPECT_EQ(list.count, 0u);
  ClientList none(0);
  EXPECT_FALSE(none.add(reinterpret_cast<DeskClient *>(&storage[0])));
}

// ---- property functions ----

class PropertyTest : public desk_fixture::LibraryConnection {
protected:
  x_fixture::Peer peer;
};

struct WMStateCase {
  const char *name;
  const char *type;
  int format;
  std::vector<long> items;
  bool found;
};
void PrintTo(const WMStateCase &c, std::ostream *os) { *os << c.name; }

class WMStateTest : public PropertyTest, public ::testing::WithParamInterface<WMStateCase> {};

TEST_P(WMStateTest, OnlyTwoItemsOfTypeWMState) {
  const WMStateCase &c = GetParam();
  Window w = peer.make_window();
  std::vector<short> shorts(c.items.begin(), c.items.end());
  XChangeProperty(peer.dpy(), w, peer.atom("WM_STATE"), peer.atom(c.type), c.format,
                  PropModeReplace,
                  c.format == 16 ? reinterpret_cast<unsigned char *>(shorts.data())
                                 : reinterpret_cast<const unsigned char *>(c.items.data()),
                  static_cast<int>(c.items.size()));
  XSync(peer.dpy(), False);
  unsigned long *state = GetWMState(dpy, w);
  if (!c.found) {
    EXPECT_EQ(state, nullptr);
  } else {
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state[0], static_cast<unsigned long>(c.items[0]));
    EXPECT_EQ(state[1], static_cast<unsigned long>(c.items[1]));
    XFree(state);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Forms, WMStateTest,
    ::testing::Values(WMStateCase{"TwoItems", "WM_STATE", 32, {3, 0x123}, true},
                      WMStateCase{"OneItem", "WM_STATE", 32, {1}, false},
                      WMStateCase{"OtherType", "CARDINAL", 32, {1, 0}, false},
                      WMStateCase{"OtherFormat", "WM_STATE", 16, {1, 0}, false}),
    [](const ::testing::TestParamInfo<WMStateCase> &i) { return std::string(i.param.name); });

TEST_F(PropertyTest, WindowAndAtomReadsCheckTypeAndFormat) {
  Window w = peer.make_window();
  Atom prop = peer.atom("_DESK_TEST_LIST");
  unsigned long *data = nullptr, count = 0;
  EXPECT_FALSE(GetWindowProperty(prop, dpy, w, &data, &count));  // missing
  long items[2] = {static_cast<long>(w), 77};
  XChangeProperty(peer.dpy(), w, prop, XA_WINDOW, 32, PropModeReplace,
                  reinterpret_cast<unsigned char *>(items), 2);
  XSync(peer.dpy(), False);
  ASSERT_TRUE(GetWindowProperty(prop, dpy, w, &data, &count));
  ASSERT_EQ(count, 2u);
  EXPECT_EQ(data[0], w);
  EXPECT_EQ(data[1], 77u);
  XFree(data);
  EXPECT_FALSE(GetAtomProperty(prop, dpy, w, &data, &count));  // WINDOW, not ATOM
  XChangeProperty(peer.dpy(), w, prop, XA_WINDOW, 32, PropModeReplace, nullptr, 0);
  XSync(peer.dpy(), False);
  EXPECT_FALSE(GetWindowProperty(prop, dpy, w, &data, &count));  // no items
  XChangeProperty(peer.dpy(), w, prop, XA_ATOM, 32, PropModeReplace, nullptr, 0);
  XSync(peer.dpy(), False);
  EXPECT_TRUE(GetAtomProperty(prop, dpy, w, &data, &count));  // ATOM, even empty
  EXPECT_EQ(count, 0u);
  if (data) XFree(data);
  short shorts[1] = {5};
  XChangeProperty(peer.dpy(), w, prop, XA_WINDOW, 16, PropModeReplace,
                  reinterpret_cast<unsigned char *>(shorts), 1);
  XSync(peer.dpy(), False);
  EXPECT_FALSE(GetWindowProperty(prop, dpy, w, &data, &count));  // format 16
  Atom type;
  int format;
  unsigned char *bytes;
  ASSERT_TRUE(GetDeskProperty(dpy, w, prop, &type, &format, &bytes, &count));
  EXPECT_EQ(type, XA_WINDOW);
  EXPECT_EQ(format, 16);
  EXPECT_EQ(count, 1u);
  XFree(bytes);
}

TEST_F(PropertyTest, TextPropertiesAreStringOnly) {
  Window w = XCreateSimpleWindow(dpy, root, 0, 0, 5, 5, 0, 0, 0);
  Atom prop = XInternAtom(dpy, "_DESK_TEST_TEXT", False);
  char one[] = "one", two[] = "two";
  char *list[2] = {one, two};
  ASSERT_TRUE(SetDeskTextProperty(dpy, w, prop, list, 2));
  XSync(dpy, False);
  x_fixture::Property p = peer.read(w, "_DESK_TEST_TEXT");
  EXPECT_EQ(p.type, "STRING");
  EXPECT_EQ(p.bytes, std::string("one\0two", 7));
  char **got = nullptr;
  int count = 0;
  ASSERT_TRUE(GetAppProperty(dpy, w, prop, &got, &count));
  ASSERT_EQ(count, 2);
  EXPECT_STREQ(got[1], "two");
  XFreeStringList(got);
  XChangeProperty(peer.dpy(), w, peer.atom("_DESK_TEST_TEXT"), peer.atom("UTF8_STRING"), 8,
                  PropModeReplace, reinterpret_cast<const unsigned char *>("x"), 1);
  XSync(peer.dpy(), False);
  EXPECT_FALSE(GetTextProperty(prop, dpy, w, &got, &count));
  DeleteDeskProperty(dpy, w, prop);
  XSync(dpy, False);
  EXPECT_FALSE(peer.read(w, "_DESK_TEST_TEXT").exists);
  EXPECT_FALSE(GetDeskTextProperty(dpy, w, prop, &got, &count));
}

TEST_F(PropertyTest, SetAlwaysGlobalAsXpropShowsIt) {
  Window w = XCreateSimpleWindow(dpy, root, 0, 0, 5, 5, 0, 0, 0);
  SetAlwaysGlobal(dpy, w);
  XSync(dpy, False);
  std::string shown =
      x_fixture::run_capture({"xprop", "-id", std::to_string(w), "_QEL_DESKS_HINTS"});
  EXPECT_NE(shown.find("_QEL_DESKS_HINTS(ATOM) = _QEL_DESKS_ALWAYS_GLOBAL"), std::string::npos)
      << shown;
  long v = 5;
  EXPECT_NE(SetDeskProperty(dpy, w, XInternAtom(dpy, "_DESK_TEST_N", False), XA_CARDINAL, 32,
                            PropModeAppend, reinterpret_cast<unsigned char *>(&v), 1),
            0);
  XSync(dpy, False);
  EXPECT_EQ(peer.read(w, "_DESK_TEST_N").items, std::vector<long>{5});
}

}  // namespace
