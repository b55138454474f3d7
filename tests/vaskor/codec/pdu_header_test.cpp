// The PDU header and the plain response: copies, equality by tag, decode
// into the lists held, and clear.
#include <gtest/gtest.h>

#include "bytes.hpp"
#include "vaskor/quibPDU.h"

using namespace vaskor_test;

namespace {

TEST(PduHeader, PlainCopyCarriesTag1bAndTheFields) {
  quibOid who("1.2.3.4");
  quibPDU p(0x1fu, who);
  p.status.value = -1;
  p.transactionId.value = 77;
  Value copy(p.dup());
  quibPDU *c = dynamic_cast<quibPDU *>(copy.get());
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->tag, quibTagPDU);
  EXPECT_EQ(text(*c), "77 : -1 : 1.2.3.4");
  quibPDU moved(&p, 0x20u);
  EXPECT_EQ(moved.tag, 0x20);
  EXPECT_EQ(text(moved), "77 : -1 : 1.2.3.4");
}

TEST(PduHeader, HeadersOfOneTagAreEqualWhateverTheirFields) {
  quibPDU a(0x1fu), b(0x1fu), c(0x1eu);
  a.transactionId.value = 1;
  b.status.value = 5;
  EXPECT_EQ(a == static_cast<quibType &>(b), 1);
  EXPECT_EQ(a.compare(b), 0);
  EXPECT_EQ(a == static_cast<quibType &>(c), 0);
}

TEST(PduHeader, DecodeTakesTheTagOverAndTheFields) {
  std::vector<char> b = hex("1f 03 01 ff 43 01 07 0a 01 01 01 01 02 01 03 01 04");
  quibPDU p(0u);
  EXPECT_EQ(p.decode(b.data(), static_cast<unsigned>(b.size())), b.size());
  EXPECT_EQ(p.tag, 0x1f);
  EXPECT_EQ(p.status.value, 255);
  EXPECT_EQ(text(p), "7 : 255 : 1.2.3.4");
  // Every shorter buffer fails.
  for (unsigned n = 0; n < b.size(); ++n) {
    quibPDU q(0u);
    EXPECT_EQ(q.decode(b.data(), n), 0u) << n;
  }
}

TEST(RespPdu, ClearDestroysTheErrorItemsAndTheList) {
  quibList *errs = new quibList();
  errs->append(static_cast<quibType *>(new quibInt(1)));
  errs->append(static_cast<quibType *>(new quibString("x")));
  quibRespPDU r(0x24u, errs);
  EXPECT_EQ(r.errors, errs);
  EXPECT_EQ(text(r), "0 : 0 : Invalid : 1, x");
  r.clear();  // LeakSanitizer checks that the list and items are gone
  EXPECT_EQ(r.errors, nullptr);
  char buf[64];
  EXPECT_EQ(r.encode(buf, sizeof buf), 0u);
}

TEST(RespPdu, CopySharesTheListAndDropsThePrincipal) {
  quibRespPDU r(0x28u);
  ASSERT_NE(r.errors, nullptr);
  r.principal = "1.2.3.4";
  r.transactionId.value = 3;
  Value copy(r.dup());
  quibRespPDU *c = dynamic_cast<quibRespPDU *>(copy.get());
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->tag, quibTagRespPDU);
  EXPECT_EQ(c->errors, r.errors);
  EXPECT_EQ(text(*c), "3 : 0 : Invalid : ");
  c->errors = nullptr;  // r keeps the shared list and clears it
  r.clear();
}

TEST(RespPdu, DeleteLeavesTheList) {
  quibList errs;
  errs.append(static_cast<quibType *>(new quibInt(2)));
  {
    quibRespPDU r(0x28u, &errs);
    std::vector<char> b = hex("28 03 00 43 00 0a 00 80 43 01 01 03 01 05");
    // Decode appends to the list it holds.
    EXPECT_EQ(r.decode(b.data(), static_cast<unsigned>(b.size())), b.size());
  }
  EXPECT_EQ(text(errs), "2, 5");
  errs.clear(1);
}

}  // namespace
