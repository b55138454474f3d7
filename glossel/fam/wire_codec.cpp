// The monitor protocol's texts: glossel_fam::nameRequest, watchRequest,
// collectionRequest, requestControl, debugRequest, processGroups and
// parseEvent.
#include "glossel/fam/wire_codec.hpp"

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "glossel/fam/request_table.hpp"

namespace glossel_fam {

namespace {

constexpr std::size_t kNameBuffer = 200;
constexpr std::size_t kMaxGroups = 16;

std::string number(long long n) { return std::to_string(n); }

// The first string and the extra-group string of the watch requests.
std::string extraGroups(const std::vector<int> &groups) {
  std::string extra;
  if (groups.size() < 2) return extra;
  extra += ' ' + number(static_cast<long long>(groups.size() - 1));
  for (std::size_t i = 1; i < groups.size(); ++i) extra += ' ' + number(groups[i]);
  return extra;
}

int firstGroup(const std::vector<int> &groups) {
  return groups.empty() ? static_cast<int>(getgid()) : groups[0];
}

Message twoStrings(const std::string &first, const std::string &second) {
  Message m = first;
  m.push_back('\0');
  m += second;
  m.push_back('\0');
  return m;
}

Message oneString(const std::string &text) {
  Message m = text;
  m.push_back('\0');
  return m;
}

}  // namespace

Message nameRequest(int uid, int gid, const char *appName) {
  std::string line = "N0 " + number(uid) + ' ' + number(gid) + ' ';
  std::string name = appName != nullptr ? appName : "";
  // Line, name, newline and NUL within the 200-byte buffer.
  const std::size_t room = kNameBuffer - 2 > line.size() ? kNameBuffer - 2 - line.size() : 0;
  if (name.size() > room) name.resize(room);
  return oneString(line + name + '\n');
}

Message watchRequest(char letter, int reqnum, int uid, const std::vector<int> &groups,
                     const char *path) {
  std::string first = std::string(1, letter) + number(reqnum) + ' ' + number(uid) + ' ' +
                      number(firstGroup(groups)) + ' ' + (path != nullptr ? path : "") + '\n';
  if (groups.size() < 2) return oneString(first);
  return twoStrings(first, extraGroups(groups));
}

Message collectionRequest(int reqnum, int uid, const std::vector<int> &groups, const char *path,
                          int depth, const char *mask) {
  std::string first = 'F' + number(reqnum) + ' ' + number(uid) + ' ' +
                      number(firstGroup(groups)) + ' ' + (path != nullptr ? path : "") + '\n';
  const std::string maskText = mask != nullptr ? mask : "";
  std::string second = groups.size() >= 2
                           ? extraGroups(groups) + ' ' + number(depth) + ' ' + maskText + '\n'
                           : "0 " + number(depth) + ' ' + maskText + '\n';
  return twoStrings(first, second);
}

Message requestControl(char letter, int reqnum, int uid, int gid) {
  return oneString(std::string(1, letter) + number(reqnum) + ' ' + number(uid) + ' ' +
                   number(gid) + '\n');
}

Message debugRequest(int level) {
  static const char kLetters[] = {'E', 'D', 'V'};
  if (level < 0 || level > 2) return Message();
  return oneString(std::string(1, kLetters[level]) + '\n');
}

std::vector<int> processGroups() {
  std::vector<int> groups;
  const int count = getgroups(0, nullptr);
  if (count > 0) {
    std::vector<gid_t> all(static_cast<std::size_t>(count));
    const int got = getgroups(count, all.data());
    for (int i = 0; i < got && groups.size() < kMaxGroups; ++i)
      groups.push_back(static_cast<int>(all[static_cast<std::size_t>(i)]));
  }
  if (groups.empty()) groups.push_back(static_cast<int>(getgid()));
  return groups;
}

void parseEvent(const char *text, std::size_t size, FAMNotification *event) {
  // A NUL-terminated copy of the text up to its first NUL.
  char line[FAM_PATH_MAX + 1];
  std::size_t n = 0;
  if (size > FAM_PATH_MAX) size = FAM_PATH_MAX;
  while (n < size && text[n] != '\0') {
    line[n] = text[n];
    ++n;
  }
  line[n] = '\0';
  if (n == 0) return;  // no letter: nothing to take from it

  const char letter = line[0];
  errno = 0;
  char *end = nullptr;
  long value = std::strtol(line + 1, &end, 10);
  if (end == line + 1) value = 0;
  if (value > INT_MAX) value = INT_MAX;
  if (value < INT_MIN) value = INT_MIN;
  const int reqnum = static_cast<int>(value);

  const char *rest = std::strchr(line, ' ');
  if (rest != nullptr && letter == 'c') rest = std::strchr(rest + 1, ' ');
  if (rest != nullptr) {
    ++rest;
    std::size_t len = std::strlen(rest);
    if (len > 0) --len;  // the newline that ends the line
    std::memcpy(event->name, rest, len);
    event->name[len] = '\0';
  }

  event->request.reqnum = reqnum;
  event->userData = requestUserData(reqnum);
  switch (letter) {
    case 'c':
    case 'C':
      event->code = FAMChanged;
      break;
    case 'A':
    case 'n':
      event->code = FAMDeleted;
      break;
    case 'X':
    case 'x':
      event->code = FAMStartExecuting;
      break;
    case 'Q':
    case 'q':
      event->code = FAMStopExecuting;
      break;
    case 'e':
    case 'F':
      event->code = requestMarked(reqnum) ? FAMCreated : FAMExists;
      break;
    case 'D':
      event->code = requestMarked(reqnum) ? FAMChanged : FAMExists;
      break;
    case 'P':
      event->code = FAMEndExist;
      markRequest(reqnum);
      break;
    case 'G':
      event->code = FAMAcknowledge;
      freeRequest(reqnum);
      break;
    default:
      break;  // an unknown letter keeps the record's code
  }
}

}  // namespace glossel_fam
