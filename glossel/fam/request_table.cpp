// The request table and the request number counter of the monitor client:
// glossel_fam::storeRequest, requestUserData, freeRequest, requestMarked,
// markRequest, takeRequestNumber and their set-up.
#include "glossel/fam/request_table.hpp"

#include <climits>
#include <vector>

namespace glossel_fam {

namespace {

constexpr int kFree = -1;
constexpr int kInitialLength = 200;
constexpr int kInitialStep = 100;

struct Table {
  bool setUp = false;
  int step = 0;
  std::vector<void *> userData;
  std::vector<int> reqnum;
  std::vector<unsigned char> mark;
};
Table g_table;
int g_nextNumber = 1;

int find(int reqnum) {
  if (reqnum == kFree) return -1;
  for (std::size_t i = 0; i < g_table.reqnum.size(); ++i)
    if (g_table.reqnum[i] == reqnum) return static_cast<int>(i);
  return -1;
}

}  // namespace

void setUpRequestTable() {
  if (g_table.setUp) return;
  g_table.setUp = true;
  g_table.step = kInitialStep;
  g_table.userData.assign(kInitialLength, nullptr);
  g_table.reqnum.assign(kInitialLength, kFree);
  g_table.mark.assign(kInitialLength, 0);
}

void storeRequest(int reqnum, void *userData) {
  if (reqnum == kFree) return;
  setUpRequestTable();
  std::size_t at = 0;
  while (at < g_table.reqnum.size() && g_table.reqnum[at] != kFree) ++at;
  if (at == g_table.reqnum.size()) {
    const std::size_t length = at + static_cast<std::size_t>(g_table.step);
    g_table.step = static_cast<int>(g_table.step * 3LL / 2);
    g_table.userData.resize(length, nullptr);
    g_table.reqnum.resize(length, kFree);
    g_table.mark.resize(length, 0);
  }
  g_table.reqnum[at] = reqnum;
  g_table.userData[at] = userData;
  g_table.mark[at] = 0;
}

void *requestUserData(int reqnum) {
  const int i = find(reqnum);
  return i < 0 ? nullptr : g_table.userData[static_cast<std::size_t>(i)];
}

void freeRequest(int reqnum) {
  const int i = find(reqnum);
  if (i >= 0) g_table.reqnum[static_cast<std::size_t>(i)] = kFree;
}

bool requestMarked(int reqnum) {
  const int i = find(reqnum);
  return i >= 0 && g_table.mark[static_cast<std::size_t>(i)] != 0;
}

void markRequest(int reqnum) {
  const int i = find(reqnum);
  if (i >= 0) g_table.mark[static_cast<std::size_t>(i)] = 1;
}

int requestTableLength() { return static_cast<int>(g_table.reqnum.size()); }
int requestTableStep() { return g_table.step; }
int requestTableEntry(int index) {
  return index >= 0 && index < requestTableLength() ? g_table.reqnum[static_cast<std::size_t>(index)]
                                                    : kFree;
}
void discardRequestTable() { g_table = Table(); }

int takeRequestNumber() {
  const int n = g_nextNumber;
  g_nextNumber = n == INT_MAX ? 1 : n + 1;
  return n;
}

void resetRequestNumbers() { g_nextNumber = 1; }

}  // namespace glossel_fam
