// glob_match.cpp: shell-style patterns and directory tests: GlobMatch,
// hasWildChars, _fiDirHasFile.
//
// The matcher memoises the (pattern position, name position) pairs that
// failed, so patterns with many stars or brace groups take time in
// proportion to pattern length times name length, never exponential time.
// Brace groups "{a,b}" try each alternative followed by the rest of the
// pattern; the end of an alternative always continues after its own
// group's '}', so a position in the pattern is the whole state.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "pictor/fileicon_records.hpp"

namespace {

class Matcher {
public:
  Matcher(const char *name, const char *pattern)
      : n_(name), p_(pattern), nl_(std::strlen(name)), pl_(std::strlen(pattern)),
        jump_(pl_, 0), alts_(pl_), failed_((pl_ + 1) * (nl_ + 1), 0) {}

  int run() {
    if (!analyse()) return 0;
    return match(0, 0) ? 1 : 0;
  }

private:
  enum : unsigned char { kPlain = 0, kSeparator = 1, kCloser = 2 };

  // Finds the brace groups: their alternatives, separators and closers.
  // A group without its '}' or a ']' inside a group that closes no '['
  // makes every match fail.
  bool analyse() {
    struct Open {
      size_t at;
      std::vector<size_t> commas;
    };
    std::vector<Open> stack;
    role_.assign(pl_, kPlain);
    size_t i = 0;
    while (i < pl_) {
      char c = p_[i];
      if (c == '\\') {
        i += 2;
      } else if (c == '[') {
        size_t j = set_end(i);
        if (j == 0) return stack.empty();  // nothing after an open set is reachable
        i = j + 1;
      } else if (c == ']') {
        if (!stack.empty()) return false;
        ++i;
      } else if (c == '{') {
        stack.push_back({i, {}});
        ++i;
      } else if (c == ',' && !stack.empty()) {
        stack.back().commas.push_back(i);
        ++i;
      } else if (c == '}' && !stack.empty()) {
        Open g = stack.back();
        stack.pop_back();
        role_[i] = kCloser;
        alts_[g.at].push_back(g.at + 1);
        for (size_t comma : g.commas) {
          role_[comma] = kSeparator;
          jump_[comma] = i + 1;
          alts_[g.at].push_back(comma + 1);
        }
        ++i;
      } else {
        ++i;
      }
    }
    return stack.empty();
  }

  // Index of the ']' ending the set that starts at `open`, or 0 when the set
  // has no end (a '\' protects the character after it).
  size_t set_end(size_t open) const {
    size_t j = open + 1;
    while (j < pl_ && p_[j] != ']') {
      if (p_[j] == '\\') {
        if (j + 1 >= pl_) return 0;
        j += 2;
      } else {
        ++j;
      }
    }
    return j < pl_ ? j : 0;
  }

  // Whether the name character c is in the set at `open`; `end` receives
  // the index of its ']'.
  bool in_set(size_t open, unsigned char c, size_t &end) const {
    end = set_end(open);
    if (end == 0) return false;
    std::vector<std::pair<unsigned char, bool>> m;  // member, escaped
    for (size_t j = open + 1; j < end;) {
      if (p_[j] == '\\') {
        m.push_back({'\\', true});
        m.push_back({(unsigned char)p_[j + 1], true});
        j += 2;
      } else {
        m.push_back({(unsigned char)p_[j], false});
        ++j;
      }
    }
    for (size_t k = 0; k < m.size(); ++k) {
      if (m[k].first == '-' && !m[k].second && k > 0 && k + 1 < m.size()) {
        if (m[k - 1].first <= c && c <= m[k + 1].first) return true;
      } else if (m[k].first == c) {
        return true;
      }
    }
    return false;
  }

  bool match(size_t pi, size_t ni) {
    const size_t start = pi * (nl_ + 1) + ni;
    for (;;) {
      if (failed_[pi * (nl_ + 1) + ni] || !step(pi, ni)) {
        if (pi != SIZE_MAX) failed_[pi * (nl_ + 1) + ni] = 1;
        failed_[start] = 1;
        return false;
      }
      if (pi == SIZE_MAX) return true;
    }
  }

  // One straight-line step: advances pi/ni and returns true to go on
  // (pi == SIZE_MAX: matched), or false for a failure.  Branch points
  // recurse into match().
  bool step(size_t &pi, size_t &ni) {
    if (pi >= pl_) {
      if (ni != nl_) return false;
      pi = SIZE_MAX;
      return true;
    }
    char c = p_[pi];
    if (role_[pi] == kSeparator) {
      pi = jump_[pi];
      return true;
    }
    if (role_[pi] == kCloser) {
      ++pi;
      return true;
    }
    switch (c) {
      case '*': {
        size_t q = pi;
        while (q < pl_ && p_[q] == '*') ++q;
        for (size_t k = ni; k <= nl_; ++k)
          if (match(q, k)) {
            pi = SIZE_MAX;
            return true;
          }
        return false;
      }
      case '?':
        if (ni >= nl_) return false;
        ++pi;
        ++ni;
        return true;
      case '[': {
        size_t end;
        if (ni >= nl_ || !in_set(pi, (unsigned char)n_[ni], end)) return false;
        pi = end + 1;
        ++ni;
        return true;
      }
      case '\\':
        if (pi + 1 >= pl_ || ni >= nl_ || p_[pi + 1] != n_[ni]) return false;
        pi += 2;
        ++ni;
        return true;
      case '{':
        if (!alts_[pi].empty()) {
          for (size_t a : alts_[pi])
            if (match(a, ni)) {
              pi = SIZE_MAX;
              return true;
            }
          return false;
        }
        [[fallthrough]];
      default:
        if (ni >= nl_ || c != n_[ni]) return false;
        ++pi;
        ++ni;
        return true;
    }
  }

  const char *n_;
  const char *p_;
  size_t nl_, pl_;
  std::vector<size_t> jump_;
  std::vector<std::vector<size_t>> alts_;
  std::vector<unsigned char> role_;
  std::vector<unsigned char> failed_;
};

}  // namespace

int GlobMatch(const char *name, const char *pattern) {
  if (!name || !pattern) return 0;
  return Matcher(name, pattern).run();
}

int hasWildChars(const char *s) {
  return s && std::strpbrk(s, "?*[]{}()+") != nullptr ? 1 : 0;
}

int _fiDirHasFile(const char *directory, const char *name) {
  if (!directory || !*directory || !name || !*name) return 0;
  if (!hasWildChars(name)) {
    char path[1024];
    int n = std::snprintf(path, sizeof path, "%s/%s", directory, name);
    if (n < 0 || n >= (int)sizeof path) return 0;
    struct stat st;
    return stat(path, &st) == 0 ? 1 : 0;
  }
  DIR *d = opendir(directory);
  if (!d) return 0;
  int found = 0;
  while (struct dirent *e = readdir(d)) {
    if (GlobMatch(e->d_name, name)) {
      found = 1;
      break;
    }
  }
  closedir(d);
  return found;
}
