// Tests of the icon program interpreter: arithmetic, stack, jumps and
// bounds, strings, file probes, the no-drawing build and fatal opcodes.
// Programs are assembled, stored in a database written by the test tools
// and run on that database, so runs are bounded by their records.
#include <cmath>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "pictor/fileicon_records.hpp"
#include "pictor/interpreter.hpp"
#include "tests/pictor/pictor_test_tools.hpp"

using namespace pictor_test;

namespace {

struct Program {
  std::string code;
  std::vector<uint32_t> data;
  std::string pool;
};

class Runner {
public:
  explicit Runner(const Program &p) {
    TypeSpec t;
    t.area1 = {str(1, "T"), raw(35, p.code)};
    if (!p.data.empty()) t.area1.push_back(cells(2, p.data));
    if (!p.pool.empty()) t.area1.push_back(raw(37, p.pool));
    db_ = fiLoadDB(dir_.write("p.otr", build_db({t}, {})).c_str());
    if (db_) _myLoadTypeInfo(db_, db_->firstType, 1);
  }
  ~Runner() {
    if (db_ && db_->fdOpen) close(db_->probeFd);
    if (db_) fiFreeDB(db_);
  }
  fiFileIconDB *db() { return db_; }
  // Runs the drawing build (no display: figures only change state).
  int run(std::string *out = nullptr, bool drawing = true) {
    fiType *t = db_->firstType;
    ::testing::internal::CaptureStdout();
    int r = drawing ? pictor_interp::drawingInterpret(db_, t->matchCode, t->matchData, t->matchStrings)
                    : pictor_interp::noDrawInterpret(db_, t->matchCode, t->matchData, t->matchStrings);
    std::fflush(stdout);
    std::string s = ::testing::internal::GetCapturedStdout();
    if (out) *out = s;
    return r;
  }
  const TempDir &dir() const { return dir_; }

private:
  TempDir dir_;
  fiFileIconDB *db_ = nullptr;
};

struct Case {
  const char *name;
  std::function<Program()> program;
  int result;
  const char *out;
};

class InterpretTest : public ::testing::TestWithParam<Case> {};

TEST_P(InterpretTest, Runs) {
  Runner r(GetParam().program());
  ASSERT_NE(r.db(), nullptr);
  std::string out;
  EXPECT_EQ(r.run(&out), GetParam().result);
  EXPECT_EQ(out, GetParam().out);
}

Program prog(const Asm &a, std::vector<uint32_t> data = {}, std::string pool = {}) {
  return Program{a.bytes(), std::move(data), std::move(pool)};
}

Asm vertices(int n) {
  Asm a;
  for (int i = 0; i < n; ++i) a.pushf((float)i).pushf((float)-i).op(62);
  return a;
}

Asm pushes(int n) {
  Asm a;
  for (int i = 0; i < n; ++i) a.pushi(i);
  return a;
}

const Case kCases[] = {
    {"BitAndFloat", [] { return prog(Asm().pushf(6).pushf(3).op(2).printf().pushf(3e9f).pushf(1).op(2).printf().ret_true()); }, 1, "2.000000\n0.000000\n"},
    {"BitOrXorFloat", [] { return prog(Asm().pushf(6).pushf(3).op(58).printf().pushf(6).pushf(3).op(95).printf().ret_true()); }, 1, "7.000000\n5.000000\n"},
    {"FloatModByZero", [] { return prog(Asm().pushf(7.5f).pushf(0.5f).op(51).printf().pushf(-7).pushf(2).op(51).printf().ret_true()); }, 1, "0.000000\n-1.000000\n"},
    {"IntegerWrap", [] { return prog(Asm().pushi(INT32_MAX).pushi(1).op(64).printi().pushi(INT32_MIN).pushi(1).op(49).printi().pushi(65536).pushi(65536).op(89).printi().ret_true()); }, 1, "-2147483648\n2147483647\n0\n"},
    {"IntegerDivision", [] { return prog(Asm().pushi(-7).pushi(2).op(77).printi().pushi(-7).pushi(2).op(52).printi().pushi(5).pushi(0).op(77).printi().pushi(5).pushi(0).op(52).printi().pushi(INT32_MIN).pushi(-1).op(77).printi().pushi(INT32_MIN).pushi(-1).op(52).printi().ret_true()); }, 1, "-3\n-1\n0\n0\n-2147483648\n0\n"},
    {"FloatDivisionIsIeee", [] { return prog(Asm().pushf(1).pushf(0).op(76).pushf(INFINITY).op(27).printf().ret_true()); }, 1, "1.000000\n"},
    {"NanComparesUnequal", [] { return prog(Asm().pushf(NAN).pushf(NAN).op(27).printf().pushf(NAN).pushf(NAN).op(54).printf().pushf(NAN).op(16).printf().ret_true()); }, 1, "0.000000\n1.000000\n0.000000\n"},
    {"Logic", [] { return prog(Asm().pushi(2).pushi(0).op(1).printi().pushi(2).pushi(0).op(57).printi().pushi(0).op(17).printi().pushf(2).pushf(3).op(46).printf().pushi(3).pushi(3).op(32).printi().ret_true()); }, 1, "0\n1\n1\n1.000000\n1\n"},
    {"StoreLeavesTheValue", [] { return prog(Asm().pushi(7).with(84, 4).printi().with(44, 4).printi().with(43, 0).printi().ret_true(), {0x01020304, 0}); }, 1, "7\n7\n16909060\n"},
    {"ConditionalJumpsKeepTheValue", [] { return prog(Asm().pushi(0).jump(9, "L").pushi(5).printi().label("L").printi().pushf(1).jump(11, "M").pushi(9).printi().label("M").printf().ret_true()); }, 1, "0\n1.000000\n"},
    {"ReturnReadsAnInteger", [] { return prog(Asm().pushi(3).op(22)); }, 1, ""},
    {"ReturnZero", [] { return prog(Asm().pushi(0).op(22)); }, 0, ""},
    {"IgnoredOpcodes", [] { return prog(Asm().op(29).op(30).op(37).op(72).op(94).pushi(1).op(66).pushi(4).printi().ret_true()); }, 1, "4\n"},
    {"VertexListHolds255", [] { return prog(vertices(255).pushf(1).pushf(2).op(62).printf().printf().op(10).pushf(1).pushf(2).op(62).ret_true()); }, 1, "2.000000\n1.000000\n"},
    {"FillArcGoesOn", [] { return prog(Asm().pushf(50).pushf(50).pushf(10).pushf(0).pushf(3600).op(5).pushi(8).printi().pushf(1).pushf(2).pushf(3).pushf(4).pushf(5).op(4).pushi(9).printi().ret_true()); }, 1, "8\n9\n"},
    {"OutlinePolyPopsItsColour", [] { return prog(Asm().pushi(42).op(10).pushf(3).op(7).printi().ret_true()); }, 1, "42\n"},
    {"PoolStrings", [] { return prog(Asm().with(71, 3).op(70).with(71, 0).with(71, 0).op(85).printi().ret_true(), {}, std::string("hi\0there\0", 9)); }, 1, "there\n1\n"},
    {"PoolStringWithoutNulStopsAtTheRecordEnd", [] { return prog(Asm().with(71, 1).op(70).ret_true(), {}, "abc"); }, 1, "bc\n"},
    {"NumberReadAsAStringIsAbsent", [] { return prog(Asm().pushi(12345).op(70).pushi(1).pushi(2).op(85).printi().ret_true()); }, 1, "\n0\n"},
    {"PoppedStringsStayOwnedByTheRun", [] { return prog(Asm().with(71, 0).op(66).pushi(1).op(70).ret_true(), {}, std::string("x\0", 2)); }, 1, "x\n"},
    {"LeftoverStringsAreFreed", [] { return prog(Asm().with(71, 0).with(71, 0).with(71, 0).ret_true(), {}, std::string("leak\0", 5)); }, 1, ""},
    {"StateBits", [] { return prog(Asm().op(81).printf().op(79).printf().ret_true()); }, 1, "0.000000\n0.000000\n"},
    {"StackOverflow", [] { return prog(pushes(1001).ret_true()); }, 0, ""},
    {"FullStackIsFine", [] { return prog(pushes(1000).ret_true()); }, 1, ""},
    {"StackUnderflow", [] { return prog(Asm().op(66).ret_true()); }, 0, ""},
    {"BinaryUnderflow", [] { return prog(Asm().pushi(1).op(64).ret_true()); }, 0, ""},
    {"WildJump", [] { return prog(Asm().with(13, 100000).ret_true()); }, 0, ""},
    {"RunOffTheEnd", [] { return prog(Asm().pushi(1)); }, 0, ""},
    {"TruncatedOperand", [] { return Program{std::string("\x2a\x00\x00", 3), {}, {}}; }, 0, ""},
    {"DataOffsetOutside", [] { return prog(Asm().with(44, 4).ret_true(), {1}); }, 0, ""},
    {"StoreOutside", [] { return prog(Asm().pushi(1).with(84, 0xFFFFFFFC).ret_true(), {1}); }, 0, ""},
    {"NoDataArea", [] { return prog(Asm().with(43, 0).ret_true()); }, 0, ""},
    {"PoolOffsetOutside", [] { return prog(Asm().with(71, 9).ret_true(), {}, "abc"); }, 0, ""},
    {"NoPool", [] { return prog(Asm().with(71, 0).ret_true()); }, 0, ""},
    {"EndlessLoopEnds", [] { return prog(Asm().label("L").jump(13, "L")); }, 0, ""},
};

INSTANTIATE_TEST_SUITE_P(Programs, InterpretTest, ::testing::ValuesIn(kCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(Interpret, NullProgramGivesZero) {
  Runner r(prog(Asm().ret_true()));
  EXPECT_EQ(pictor_interp::drawingInterpret(r.db(), nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(pictor_interp::noDrawInterpret(r.db(), nullptr, nullptr, nullptr), 0);
}

TEST(Interpret, StoresPersistBetweenRuns) {
  Runner r(prog(Asm().with(44, 0).pushi(1).op(64).with(84, 0).printi().ret_true(), {41}));
  std::string out;
  r.run(&out);
  r.run(&out);
  EXPECT_EQ(out, "43\n");
}

TEST(BytesHelpers, Values) {
  using pictor_interp::bitpat;
  EXPECT_EQ(bitpat(3.9f), 3);
  EXPECT_EQ(bitpat(-3.9f), -3);
  EXPECT_EQ(bitpat(1e10f), 0);
  EXPECT_EQ(bitpat(-2147483648.0f), INT32_MIN);
  EXPECT_EQ(bitpat(2147483648.0f), 0);
  EXPECT_EQ(bitpat(NAN), 0);
  const unsigned char b[] = {0xFF, 0xFE, 0x01, 0x02};
  EXPECT_EQ(pictor_interp::getshort(b), -2);
  EXPECT_EQ(pictor_interp::getlong(b), (int32_t)0xFFFE0102);
  TempDir dir;
  std::string p = dir.write("f", "abcdef");
  int fd = open(p.c_str(), O_RDONLY);
  unsigned char buf[4];
  EXPECT_EQ(pictor_interp::getnum(fd, 2, buf, 4), 0);
  EXPECT_EQ(std::string((char *)buf, 4), "cdef");
  EXPECT_EQ(pictor_interp::getnum(fd, 4, buf, 4), 1);
  EXPECT_EQ(pictor_interp::getnum(fd, 100, buf, 4), 1);
  close(fd);
  EXPECT_EQ(pictor_interp::getnum(-1, 0, buf, 1), -1);
}

// ---- file probes ----

class ProbeTest : public ::testing::Test {
protected:
  // The probe state of a file with these bytes (head as typing reads it).
  void probe(Runner &r, const std::string &bytes, mode_t mode = 0644) {
    path_ = r.dir().write("probed", bytes);
    chmod(path_.c_str(), mode);
    fiFileIconDB *db = r.db();
    db->probeFd = open(path_.c_str(), O_RDONLY);
    db->fdOpen = 1;
    db->headLen = (int)pread(db->probeFd, db->headBuf, 512, 0);
    db->headOk = db->headLen >= 0;
    db->statOk = stat(path_.c_str(), &db->probeStat) == 0;
    db->probePath = const_cast<char *>(path_.c_str());
    db->probeBaseName = db->probePath + path_.rfind('/') + 1;
  }
  int value_of(const Asm &a, const std::string &bytes, mode_t mode = 0644) {
    Runner r(prog(Asm(a).printi().ret_true()));
    probe(r, bytes, mode);
    std::string out;
    r.run(&out);
    return std::stoi(out);
  }
  std::string path_;
};

TEST_F(ProbeTest, ByteShortLongReads) {
  std::string head("\xFF\x80\x01\x02\x03", 5);
  EXPECT_EQ(value_of(Asm().pushi(0).op(14), head), 255);
  EXPECT_EQ(value_of(Asm().pushi(0).op(90), head), 255);
  EXPECT_EQ(value_of(Asm().pushi(0).op(74), head), (int16_t)0xFF80);
  EXPECT_EQ(value_of(Asm().pushi(0).op(92), head), 0xFF80);
  EXPECT_EQ(value_of(Asm().pushi(1).op(45), head), (int32_t)0x80010203);
  EXPECT_EQ(value_of(Asm().pushi(1).op(91), head), (int32_t)0x80010203);
  EXPECT_EQ(value_of(Asm().pushi(-1).op(14), head), -1);
  EXPECT_EQ(value_of(Asm().pushi(99).op(74), std::string(100, 'x')), -1);
  std::string big(2000, '\0');
  big[600] = 0x12;
  big[601] = 0x34;
  EXPECT_EQ(value_of(Asm().pushi(600).op(92), big), 0x1234);  // through the descriptor
  EXPECT_EQ(value_of(Asm().pushi(1999).op(92), big), -1);     // short read
}

TEST_F(ProbeTest, FailedDescriptorReadClosesIt) {
  Runner r(prog(Asm().pushi(600).op(14).printi().pushi(0).op(14).printi().ret_true()));
  probe(r, std::string(512, 'x'));
  close(r.db()->probeFd);
  r.db()->probeFd = open(r.dir().path().c_str(), O_RDONLY);  // reads fail on a folder
  std::string out;
  r.run(&out);
  EXPECT_EQ(out, "-1\n-1\n");
  EXPECT_EQ(r.db()->fdOpen, 0);
}

TEST_F(ProbeTest, FileStrings) {
  Runner r(prog(Asm().pushi(2).pushi(3).op(86).op(70).pushi(0).pushi(0).op(86).op(70)
                    .pushi(600).pushi(0x7FFFFFFF).op(86).op(70).pushi(-1).pushi(2).op(86).op(70)
                    .pushi(0).pushi(0).op(86).pushi(5).pushi(0).op(86).op(85).printi().ret_true()));
  std::string bytes(1000, 'a');
  bytes.replace(0, 6, "abcdef");
  bytes.replace(995, 5, "tail!");
  probe(r, bytes);
  std::string out;
  r.run(&out);
  EXPECT_EQ(out, "cde\n\n" + std::string(395, 'a') + "tail!\n\n1\n");
}

TEST_F(ProbeTest, TextTest) {
  EXPECT_EQ(value_of(Asm().op(6), "hello, world\n\t\b"), 1);
  EXPECT_EQ(value_of(Asm().op(6), std::string("a\0b", 3)), 0);
  EXPECT_EQ(value_of(Asm().op(6), "a\x85"), 0);
  EXPECT_EQ(value_of(Asm().op(6), "a\x7f"), 0);
  EXPECT_EQ(value_of(Asm().op(6), "caf\xe9 \xa0"), 1);
  EXPECT_EQ(value_of(Asm().op(6), ""), 0);
}

TEST_F(ProbeTest, TagTest) {
  EXPECT_EQ(value_of(Asm().op(87), "#!/bin/sh\n#Tag 0x1234\necho hi\n", 0755), 4660);
  EXPECT_EQ(value_of(Asm().op(87), "#!/bin/sh\n#Tag 0x1234\necho hi\n", 0644), -1);
  EXPECT_EQ(value_of(Asm().op(87), "#!\n#Tag 0x1234\necho hi\n", 0755), -1);
  EXPECT_EQ(value_of(Asm().op(87), "#!/bin/sh\n#Tag 010\n", 0755), 8);
  EXPECT_EQ(value_of(Asm().op(87), "#!/bin/sh\n#Tag 12x\n", 0755), -1);
  EXPECT_EQ(value_of(Asm().op(87), "#!/bin/sh\n#Tag 12", 0755), -1);
  std::string coff(100, '\0');
  coff[0] = 0x01;
  coff[1] = 0x60;
  coff[18] = (char)0x80;
  coff[20] = 0x01;
  coff[21] = 0x0b;
  coff[68] = 0x00;
  coff[69] = 0x00;
  coff[70] = 0x12;
  coff[71] = 0x34;
  EXPECT_EQ(value_of(Asm().op(87), coff, 0755), 0x1234);
  coff[21] = 0x07;
  EXPECT_EQ(value_of(Asm().op(87), coff, 0755), -1);
}

TEST_F(ProbeTest, DirectoryAndNameTests) {
  Runner r(prog(Asm().with(71, 0).op(18).printi().with(71, 5).op(33).printi().ret_true(), {},
                std::string("**.c\0prob*\0", 11)));
  r.dir().write("x.c", "");
  probe(r, "x");
  r.db()->probePath = const_cast<char *>(r.dir().path().c_str());
  r.db()->probeBaseName = const_cast<char *>("probed");
  stat(r.dir().path().c_str(), &r.db()->probeStat);
  std::string out;
  r.run(&out);
  EXPECT_EQ(out, "1\n1\n");
  // A 250-character path leaves no room for a 4-character name.
  std::string longPath(250, 'p');
  r.db()->probePath = const_cast<char *>(longPath.c_str());
  r.db()->statOk = 0;
  r.run(&out);
  EXPECT_EQ(out, "0\n1\n");
}

TEST_F(ProbeTest, MacTypeWithoutAPathIsUnknown) {
  Runner r(prog(Asm().op(98).op(70).op(99).op(70).ret_true()));
  std::string out;
  r.run(&out);
  EXPECT_EQ(out, "????\n????\n");
  EXPECT_EQ(r.db()->macTypeCached, 1);
}

TEST(NoDrawing, StateOpcodesKeepTheirStackEffects) {
  Runner r(prog(Asm().pushi(77).pushf(3).op(15).pushf(1).pushf(2).op(53).op(10).pushf(1).pushf(2)
                    .op(65).pushf(1).pushf(2).op(62).pushf(1).pushf(2).op(93).printi().ret_true()));
  std::string out;
  EXPECT_EQ(r.run(&out, false), 1);
  EXPECT_EQ(out, "77\n");
}

struct DrawOp {
  const char *name;
  int op;
  int args;
};

class NoDrawingDeathTest : public ::testing::TestWithParam<DrawOp> {};

TEST_P(NoDrawingDeathTest, DrawingOpcodeExits) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  Asm a;
  for (int i = 0; i < GetParam().args; ++i) a.pushf(1);
  Runner r(prog(a.op(GetParam().op).ret_true()));
  EXPECT_EXIT(r.run(nullptr, false), ::testing::ExitedWithCode(1),
              "^Icon Library:  Attempt to render in non render mode\n$");
}

INSTANTIATE_TEST_SUITE_P(Ops, NoDrawingDeathTest,
                         ::testing::Values(DrawOp{"Arc", 4, 5}, DrawOp{"FillArc", 5, 5},
                                           DrawOp{"FillOutline", 7, 1}, DrawOp{"Draw", 19, 2},
                                           DrawOp{"Closed", 20, 0}, DrawOp{"Open", 21, 0},
                                           DrawOp{"FillOutline2", 23, 1}, DrawOp{"Points", 24, 0},
                                           DrawOp{"Fill", 25, 0}, DrawOp{"Fill2", 61, 0},
                                           DrawOp{"Pixmap", 97, 6}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(InterpretDeathTest, UndefinedOpcodeExitsWithMinusOne) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  Runner r(prog(Asm().pushi(1).op(101)));
  EXPECT_EXIT(r.run(), ::testing::ExitedWithCode(255), "^pictor: undefined op code\n$");
}

TEST(InterpretDeathTest, NoDrawingDrawIconExits) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  Runner r(prog(Asm().ret_true()));
  fiRenderNone();
  IconInstance *i = allocateIcon(r.db()->firstType);
  EXPECT_EXIT(fiDrawIcon(i), ::testing::ExitedWithCode(1),
              "^icon library: attempt to draw icon in no-render mode\n$");
  fiFreeIconType(i);
}

TEST(Interpret, ExportedEntryUsesTheSwitch) {
  Runner r(prog(Asm().op(26)));
  fiRenderNone();
  fiType *t = r.db()->firstType;
  EXPECT_EQ(interpret(r.db(), t->matchCode, t->matchData, t->matchStrings), 1);
  int local = 0;
  errno = 0;
  EXPECT_EQ(interpret(reinterpret_cast<fiFileIconDB *>(&local), t->matchCode, nullptr, nullptr), 0);
  EXPECT_EQ(errno, 135);
}

}  // namespace
