// The hardware inventory (emulated and injected lists), qeldladd's two
// bindings, and the process table paths.
#include <dlfcn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

#include "platform/arena/arena.hpp"

namespace {

std::vector<int> walkClasses() {
  std::vector<int> classes;
  setinvent();
  while (inventory_entry_t *e = getinvent()) classes.push_back(e->inv_class);
  return classes;
}

class InventoryLists : public ::testing::Test {
protected:
  void TearDown() override { resetinvent(); }
};

TEST_F(InventoryLists, InjectedListReplacesItAndRewindsWalks) {
  ASSERT_NE(getinvent(), nullptr);  // a walk half done
  const inventory_entry_t entries[] = {{7, 1, 0, 0, 0}, {INV_CLASS_VIDEO, 2, 0, 0, 0},
                                       {INV_CLASS_AUDIO, 3, 0, 0, 0}};
  ASSERT_EQ(setinvententries(entries, 3), 0);
  inventory_entry_t *first = getinvent();  // rewound by the new list
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->inv_class, 7);
  EXPECT_EQ(walkClasses(), (std::vector<int>{7, INV_CLASS_VIDEO, INV_CLASS_AUDIO}));
  ASSERT_EQ(setinvententries(nullptr, 0), 0);
  EXPECT_TRUE(walkClasses().empty());
  errno = 0;
  EXPECT_EQ(setinvententries(nullptr, 2), -1);
  EXPECT_EQ(errno, EINVAL);
  resetinvent();
  EXPECT_EQ(walkClasses(), std::vector<int>{INV_CLASS_AUDIO});
}

TEST_F(InventoryLists, ThreadsWalkOnTheirOwn) {
  const inventory_entry_t entries[] = {{1, 0, 0, 0, 0}, {2, 0, 0, 0, 0}};
  ASSERT_EQ(setinvententries(entries, 2), 0);
  setinvent();
  ASSERT_NE(getinvent(), nullptr);
  std::vector<int> other;
  std::thread t([&] { other = walkClasses(); });
  t.join();
  EXPECT_EQ(other, (std::vector<int>{1, 2}));
  inventory_entry_t *second = getinvent();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->inv_class, 2);
}

TEST(Qeldladd, LazyBindingLoadsAModuleWithAnUndefinedFunctionGlobally) {
  EXPECT_EQ(qeldladd(ARENA_TEST_LAZY_MODULE, 0), nullptr);  // bound at once: refused
  void *handle = qeldladd(ARENA_TEST_LAZY_MODULE, 1);
  ASSERT_NE(handle, nullptr) << dlerror();
  // Global: the module's symbols resolve through the whole process.
  auto value = reinterpret_cast<int (*)()>(dlsym(RTLD_DEFAULT, "arena_test_module_value"));
  ASSERT_NE(value, nullptr);
  EXPECT_EQ(value(), 42);
  EXPECT_EQ(qeldladd("/nonexistent/libnothing.so", 1), nullptr);
  EXPECT_EQ(qeldladd("", 1), nullptr);
  EXPECT_EQ(qeldladd(nullptr, 1), nullptr);
}

TEST(Pinfo, PathsAndEntries) {
  char buf[64];
  ASSERT_GT(pinfo_path(1234, buf, sizeof buf), 0);
  EXPECT_STREQ(buf, "/proc/1234");
  EXPECT_EQ(pinfo_path(1234, buf, 5), -1);
  EXPECT_EQ(errno, ENAMETOOLONG);
  ASSERT_GT(pinfo_map_path("/proc/pinfo/77", buf, sizeof buf), 0);
  EXPECT_STREQ(buf, "/proc/77");
  ASSERT_GT(pinfo_map_path("/proc/pinfo/7x", buf, sizeof buf), 0);
  EXPECT_STREQ(buf, "/proc/pinfo/7x");
  ASSERT_GT(pinfo_map_path("/tmp/a", buf, sizeof buf), 0);
  EXPECT_STREQ(buf, "/tmp/a");

  EXPECT_EQ(pinfo_exists(getpid()), 1);
  EXPECT_EQ(pinfo_exists(0), 0);
  const pid_t child = fork();
  if (child == 0) _exit(0);
  ASSERT_GT(child, 0);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_EQ(pinfo_exists(child), 0);  // reaped: no entry left
}

}  // namespace
