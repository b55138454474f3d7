// mirelle_background::parse: background descriptions into their parts.
#include "mirelle/background/description.hpp"

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace mirelle_background {
namespace {

struct Token {
  size_t begin, end;  // [begin, end) in the text
};

bool blank(char c) { return c == ' ' || c == '\t'; }

std::vector<Token> tokens(const std::string &text) {
  std::vector<Token> out;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && blank(text[i])) ++i;
    if (i >= text.size()) break;
    size_t b = i;
    while (i < text.size() && !blank(text[i])) ++i;
    out.push_back({b, i});
  }
  return out;
}

// A "-mod" period: a decimal integer; below 1, or not a number, counts as 1.
int period(const std::string &s) {
  errno = 0;
  char *end = nullptr;
  long v = std::strtol(s.c_str(), &end, 10);
  if (end == s.c_str() || v < 1) return 1;
  if (v > INT_MAX || errno == ERANGE) return INT_MAX;
  return static_cast<int>(v);
}

}  // namespace

bool parse(const std::string &text, Description &out) {
  out = Description();
  const std::vector<Token> tok = tokens(text);
  auto word = [&](size_t i) { return text.substr(tok[i].begin, tok[i].end - tok[i].begin); };
  bool haveSource = false;
  auto source = [&](Source s) {
    if (haveSource) return false;
    haveSource = true;
    out.source = s;
    return true;
  };
  bool defaultsNeeded = true;  // bitmap sources and "-mod" default their colours
  for (size_t i = 0; i < tok.size(); ++i) {
    const std::string opt = word(i);
    if (opt.empty() || opt[0] != '-') return false;
    auto argument = [&](std::string &into) {
      if (i + 1 >= tok.size()) return false;
      into = word(++i);
      return true;
    };
    if (opt == "-solid") {
      if (!source(Source::Solid) || !argument(out.solid)) return false;
      defaultsNeeded = false;
    } else if (opt == "-fg") {
      if (out.haveFg || !argument(out.fg)) return false;
      out.haveFg = true;
    } else if (opt == "-bg") {
      if (out.haveBg || !argument(out.bg)) return false;
      out.haveBg = true;
    } else if (opt == "-colors") {
      out.haveColors = true;
      while (i + 1 < tok.size() && text[tok[i + 1].begin] != '-') {
        std::string name = word(++i);
        if (out.colors.size() < kMaxColors) out.colors.push_back(name);
      }
    } else if (opt == "-bitmap") {
      if (!source(Source::Bitmap) || !argument(out.file)) return false;
    } else if (opt == "-xpm") {
      if (!source(Source::Xpm) || !argument(out.file)) return false;
      defaultsNeeded = false;
    } else if (opt == "-gray" || opt == "-grey") {
      if (!source(Source::Bitmap)) return false;
      out.file = "gray";
    } else if (opt == "-def" || opt == "-default") {
      if (!source(Source::Bitmap)) return false;
      out.file = kDefaultBitmap;
    } else if (opt == "-mod") {
      std::string x, y;
      if (!source(Source::Mod) || !argument(x) || !argument(y)) return false;
      out.modX = period(x);
      out.modY = period(y);
    } else if (opt == "-execute") {
      if (!source(Source::Execute)) return false;
      // Everything after the blank or tab that ends the option, verbatim.
      if (tok[i].end >= text.size()) return false;
      out.command = text.substr(tok[i].end + 1);
      if (out.command.empty()) return false;
      defaultsNeeded = false;
      break;
    } else {
      return false;
    }
  }
  if (!haveSource) out.file = kDefaultBitmap;
  if (defaultsNeeded) {
    if (!out.haveBg) out.bg = "white";
    if (!out.haveFg) out.fg = "black";
  }
  return true;
}

}  // namespace mirelle_background
