// Vorr::getFdSelectOn: the protocol object's descriptors that are waited on.
#include <cstdlib>
#include <cstring>

#include "tests/vorr/vorr_fixture.hpp"

TEST_F(VorrTest, FdSelectKeepsPositiveDescriptorsWithEvents) {
  FakeControl &c = Control("fake");
  const VorrFdSelect script[] = {{0, 1}, {5, 0}, {6, 1}, {VORR_FD_END, 0}};
  std::memcpy(c.fds, script, sizeof script);
  Vorr v;
  ASSERT_EQ(v.Open("fake://h/", nullptr, nullptr, 0), 0);
  VorrFdSelect *got = v.getFdSelectOn();
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(got[0].fd, 6);
  EXPECT_EQ(got[0].events, 1);
  EXPECT_EQ(got[1].fd, VORR_FD_END);
  EXPECT_EQ(got[1].events, 0);
  std::free(got);
}

TEST_F(VorrTest, FdSelectOfEmptyAndMissingLists) {
  FakeControl &c = Control("fake");
  Vorr v;
  EXPECT_EQ(v.getFdSelectOn(), nullptr);  // no protocol object
  ASSERT_EQ(v.Open("fake://h/", nullptr, nullptr, 0), 0);
  VorrFdSelect *got = v.getFdSelectOn();  // the module's list is only the end
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(got[0].fd, VORR_FD_END);
  std::free(got);
  v.protocol->fds = nullptr;  // a module without list
  got = v.getFdSelectOn();
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(got[0].fd, VORR_FD_END);
  std::free(got);
  v.protocol->fds = c.fds;
}
