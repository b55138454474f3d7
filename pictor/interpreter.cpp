// interpreter.cpp: the icon and match program interpreter, in its drawing
// and no-drawing builds (pictor_interp::drawingInterpret, noDrawInterpret),
// and its byte helpers bitpat, getshort, getlong, getnum.
//
// Programs come from files, so a run is kept inside its records: the stack
// holds 1000 cells, the program counter stays inside the code, data and
// pool offsets inside their records; anything else ends the run with 0.
// A stack cell does not say what it holds, so string cells carry handles
// into a table of the run's strings: a number read as a string is an
// absent string, never a pointer.
#include <X11/Xlib.h>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include "pictor/database_internal.hpp"
#include "pictor/fileicon_records.hpp"
#include "pictor/interpreter.hpp"
#include "pictor/live_records.hpp"
#include "pictor/program_table.hpp"
#include "pictor/x_state.hpp"
#include "platform/arena/oserror.hpp"

namespace pictor_interp {

namespace {

void defaultUndefinedOpcode() {
  std::fputs("pictor: undefined op code\n", stderr);
  std::exit(-1);
}

[[noreturn]] void nonRenderMode() {
  std::fputs("Icon Library:  Attempt to render in non render mode\n", stderr);
  std::exit(1);
}

constexpr int kStackCells = 1000;
constexpr int kMaxVertices = 255;

float as_float(uint32_t c) {
  float f;
  std::memcpy(&f, &c, 4);
  return f;
}
uint32_t of_float(float f) {
  uint32_t c;
  std::memcpy(&c, &f, 4);
  return c;
}
int32_t as_int(uint32_t c) { return (int32_t)c; }

int32_t idiv(int32_t l, int32_t r) {
  if (r == 0) return 0;
  if (l == INT32_MIN && r == -1) return INT32_MIN;
  return l / r;
}
int32_t imod(int32_t l, int32_t r) {
  if (r == 0 || r == -1) return 0;
  return l % r;
}

// The text test's byte rule.
bool text_byte(unsigned char b) {
  if (b >= 0x20 && b < 0x7F) return true;
  if (b == 8 || b == '\t' || b == '\n' || b == '\v' || b == '\f' || b == '\r') return true;
  if (b >= 0xA0) return true;
  if (b >= 0x80 && b <= 0x9F) return std::isspace(b) != 0;
  return false;
}

struct Run {
  fiFileIconDB *db;
  const unsigned char *code;
  pictor_db::ProgramExtent ext;
  unsigned char *data;
  const char *pool;
  bool drawing;

  uint32_t stack[kStackCells];
  int sp = 0;
  bool bad = false;  // the run ends with 0
  std::vector<char *> strings;

  int32_t color = 0;
  float curx = 0.0f, cury = 0.0f;
  float vx[kMaxVertices], vy[kMaxVertices];
  int nv = 0;

  ~Run() {
    for (char *s : strings) std::free(s);
  }

  void push(uint32_t c) {
    if (sp >= kStackCells) {
      bad = true;
      return;
    }
    stack[sp++] = c;
  }
  uint32_t pop() {
    if (sp <= 0) {
      bad = true;
      return 0;
    }
    return stack[--sp];
  }
  bool need(int n) {
    if (sp < n) bad = true;
    return !bad;
  }
  void pushf(float f) { push(of_float(f)); }
  void pushi(int32_t i) { push((uint32_t)i); }
  float popf() { return as_float(pop()); }
  int32_t popi() { return as_int(pop()); }

  // A string becomes a handle on the stack (NULL: the absent string 0).
  void pushs(char *s) {
    if (!s) {
      push(0);
      return;
    }
    if (sp >= kStackCells) {
      std::free(s);
      bad = true;
      return;
    }
    strings.push_back(s);
    push((uint32_t)strings.size());
  }
  // Takes the string a popped cell refers to (NULL when it is none).
  char *pops() {
    uint32_t h = pop();
    if (h == 0 || h > strings.size()) return nullptr;
    char *s = strings[h - 1];
    strings[h - 1] = nullptr;
    return s;
  }

  int headLen() const {
    int n = db->headLen;
    return n < 0 ? 0 : (n > 512 ? 512 : n);
  }

  // A file value of n bytes at a popped offset, into buf; false gives -1.
  bool file_bytes(int n, unsigned char *buf) {
    int32_t off = popi();
    if (bad || off < 0 || !db->fdOpen) return false;
    if (db->headOk) {
      if ((int64_t)off + n <= (int64_t)headLen() && db->headLen >= 0) {
        std::memcpy(buf, db->headBuf + off, (size_t)n);
        return true;
      }
      if (db->headLen != 512) return false;
    }
    int r = getnum(db->probeFd, off, buf, (size_t)n);
    if (r == -1) {
      close(db->probeFd);
      db->probeFd = -1;
      db->fdOpen = 0;
      return false;
    }
    return r == 0;
  }

  char *file_string(int32_t off, int32_t len) {
    if (!db->fdOpen || off < 0 || len < 0) return static_cast<char *>(std::calloc(1, 1));
    if (db->headOk && (int64_t)off + len <= (int64_t)headLen() && db->headLen >= 0) {
      char *s = static_cast<char *>(std::calloc((size_t)len + 1, 1));
      if (s) std::memcpy(s, db->headBuf + off, (size_t)len);
      return s;
    }
    if (db->headOk && db->headLen != 512) return static_cast<char *>(std::calloc(1, 1));
    // Read what exists, in chunks, so a huge length allocates only the
    // bytes the file holds.
    std::string got;
    if (lseek(db->probeFd, off, SEEK_SET) >= 0) {
      char chunk[4096];
      while (got.size() < (size_t)len) {
        size_t want = std::min(sizeof chunk, (size_t)len - got.size());
        ssize_t n = read(db->probeFd, chunk, want);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EIO) {
          close(db->probeFd);
          db->probeFd = -1;
          db->fdOpen = 0;
        }
        if (n <= 0) break;
        got.append(chunk, (size_t)n);
      }
    }
    char *s = static_cast<char *>(std::calloc(got.size() + 1, 1));
    if (s) std::memcpy(s, got.data(), got.size());
    return s;
  }

  int ascii_test() {
    if (db->asciiCached) return db->asciiResult;
    int r = 0;
    if (db->headOk && db->headLen > 0) {
      r = 1;
      for (int i = 0, n = headLen(); i < n; ++i)
        if (!text_byte(db->headBuf[i])) {
          r = 0;
          break;
        }
    }
    db->asciiResult = r;
    db->asciiCached = 1;
    return r;
  }

  int tag_test() {
    if (!db->headOk) return -1;
    const unsigned char *h = db->headBuf;
    int n = headLen();
    unsigned mode = db->statOk ? (unsigned)db->probeStat.st_mode : 0u;
    if (db->headLen >= 72 && db->isElf) return db->elfTagFound ? db->elfTag : -1;
    if (db->headLen >= 72 && (getshort(h) & 0xFFFF) == 0x160) {
      int magic = getshort(h + 20) & 0xFFFF;
      if ((magic != 0x108 && magic != 0x10b) || !(h[18] & 0x80) || !(mode & 0111)) return -1;
      return getlong(h + 68);
    }
    if (db->headLen < 13 || h[0] != '#' || h[1] != '!') return -1;
    const void *nlp = std::memchr(h, '\n', (size_t)n);
    if (!nlp) return -1;
    int nl = (int)(static_cast<const unsigned char *>(nlp) - h);
    if (nl < 3 || n - nl < 7) return -1;
    if (std::memcmp(h + nl + 1, "#Tag ", 5) != 0) return -1;
    char rest[513];
    int restLen = n - (nl + 6);
    std::memcpy(rest, h + nl + 6, (size_t)restLen);
    rest[restLen] = 0;
    char *end = nullptr;
    long v = std::strtol(rest, &end, 0);
    if (end == rest || *end != '\n' || end - rest >= restLen) return -1;
    if (!(mode & 0111)) return -1;
    return (int)(uint32_t)(unsigned long)v;
  }

  void mac_string(bool type) {
    char *s = static_cast<char *>(std::calloc(5, 1));
    if (!s) {
      pushs(nullptr);
      return;
    }
    int &cached = type ? db->macTypeCached : db->macCreatorCached;
    char *cache = type ? db->macType : db->macCreator;
    if (cached) {
      std::memcpy(s, cache, 4);
    } else {
      if (db->probePath && *db->probePath) {
        (type ? MacType : MacCreator)(db->probeBaseName, db->probePath, s);
      } else {
        std::memcpy(s, "????", 5);
      }
      std::memcpy(cache, s, 4);
      cache[4] = 0;
      cached = 1;
    }
    pushs(s);
  }

  // ---- drawing ----
  bool can_draw() const { return pictor_x::st.dpy && pictor_x::st.gc && pictor_x::st.drawable; }
  void set_color(int32_t c) { _fiWithStdXColor(pictor_x::st.dpy, pictor_x::st.gc, c); }
  int device_points(XPoint *pts, bool close) {
    for (int i = 0; i < nv; ++i) {
      pts[i].x = (short)pictor_x::mapX(vx[i]);
      pts[i].y = (short)pictor_x::mapY(vy[i]);
    }
    if (close && nv > 0) pts[nv] = pts[0];
    return nv + (close && nv > 0 ? 1 : 0);
  }
  void figure(int op, int32_t outline) {
    if (!can_draw() || nv == 0) {
      nv = 0;
      return;
    }
    auto &x = pictor_x::st;
    XPoint pts[kMaxVertices + 1];
    switch (op) {
      case 21:
        set_color(color);
        XDrawLines(x.dpy, x.drawable, x.gc, pts, device_points(pts, false), CoordModeOrigin);
        break;
      case 20:
        set_color(color);
        XDrawLines(x.dpy, x.drawable, x.gc, pts, device_points(pts, true), CoordModeOrigin);
        break;
      case 24:
        set_color(color);
        XDrawPoints(x.dpy, x.drawable, x.gc, pts, device_points(pts, false), CoordModeOrigin);
        break;
      case 25:
      case 61:
        set_color(color);
        XFillPolygon(x.dpy, x.drawable, x.gc, pts, device_points(pts, false), Nonconvex,
                     CoordModeOrigin);
        break;
      case 7:
      case 23: {
        set_color(color);
        XFillPolygon(x.dpy, x.drawable, x.gc, pts, device_points(pts, false), Nonconvex,
                     CoordModeOrigin);
        set_color(outline);
        XDrawLines(x.dpy, x.drawable, x.gc, pts, device_points(pts, true), CoordModeOrigin);
        break;
      }
    }
    nv = 0;
  }
  void arc(bool fill, float cx, float cy, float r, float a1, float a2) {
    if (!can_draw()) return;
    auto &x = pictor_x::st;
    int left = pictor_x::mapX(cx - r), right = pictor_x::mapX(cx + r);
    int top = pictor_x::mapY(cy + r), bottom = pictor_x::mapY(cy - r);
    if (right < left || bottom < top) return;
    int s = bitpat(a1 * 6.4f + 0.5f), e = bitpat(a2 * 6.4f + 0.5f);
    set_color(color);
    unsigned w = (unsigned)right - (unsigned)left, h = (unsigned)bottom - (unsigned)top;
    if (fill)
      XFillArc(x.dpy, x.drawable, x.gc, left, top, w, h, s, e);
    else
      XDrawArc(x.dpy, x.drawable, x.gc, left, top, w, h, s, e);
  }

  bool operand(size_t pc, uint32_t &v) const {
    if (ext.codeLen != SIZE_MAX && (ext.codeLen < 5 || pc > ext.codeLen - 5)) return false;
    v = (uint32_t)code[pc + 1] << 24 | (uint32_t)code[pc + 2] << 16 | (uint32_t)code[pc + 3] << 8 |
        code[pc + 4];
    return true;
  }
  bool data_cell(uint32_t off) const {
    return data && (ext.dataLen == SIZE_MAX || (ext.dataLen >= 4 && off <= ext.dataLen - 4));
  }

  int execute();
};

int Run::execute() {
  size_t pc = 0;
  for (unsigned long steps = 0;; ++steps) {
    if (bad || steps >= stepLimit) return 0;
    if (ext.codeLen != SIZE_MAX && pc >= ext.codeLen) return 0;
    unsigned op = code[pc];
    if (op > 100) {
      undefinedOpcode();
      return 0;
    }
    if (!drawing) {
      switch (op) {
        case 4: case 5: case 7: case 19: case 20: case 21: case 23: case 24: case 25: case 61:
        case 97:
          nonRenderMode();
        default:
          break;
      }
    }
    size_t next = pc + 1;
    uint32_t arg = 0;
    switch (op) {
      case 8: case 9: case 11: case 12: case 13: case 41: case 42: case 43: case 44: case 83:
      case 84: case 71:
        if (!operand(pc, arg)) return 0;
        next = pc + 5;
        break;
      default:
        break;
    }
    // Binary operators.
    auto binf = [&](auto f) {
      if (!need(2)) return;
      float r = popf(), l = popf();
      pushf(f(l, r));
    };
    auto bini = [&](auto f) {
      if (!need(2)) return;
      int32_t r = popi(), l = popi();
      pushi(f(l, r));
    };
    auto bitf = [&](auto f) {
      if (!need(2)) return;
      int32_t r = bitpat(popf()), l = bitpat(popf());
      pushf((float)f(l, r));
    };
    auto jump = [&](bool take) {
      if (take) next = arg;
    };
    switch (op) {
      case 0: binf([](float l, float r) { return (l != 0.0f && r != 0.0f) ? 1.0f : 0.0f; }); break;
      case 1: bini([](int32_t l, int32_t r) { return (int32_t)(l != 0 && r != 0); }); break;
      case 2: bitf([](int32_t l, int32_t r) { return l & r; }); break;
      case 3: bini([](int32_t l, int32_t r) { return l & r; }); break;
      case 58: bitf([](int32_t l, int32_t r) { return l | r; }); break;
      case 59: bini([](int32_t l, int32_t r) { return l | r; }); break;
      case 95: bitf([](int32_t l, int32_t r) { return l ^ r; }); break;
      case 96: bini([](int32_t l, int32_t r) { return l ^ r; }); break;
      case 56: binf([](float l, float r) { return (l != 0.0f || r != 0.0f) ? 1.0f : 0.0f; }); break;
      case 57: bini([](int32_t l, int32_t r) { return (int32_t)(l != 0 || r != 0); }); break;
      case 27: binf([](float l, float r) { return l == r ? 1.0f : 0.0f; }); break;
      case 28: bini([](int32_t l, int32_t r) { return (int32_t)(l == r); }); break;
      case 54: binf([](float l, float r) { return l != r ? 1.0f : 0.0f; }); break;
      case 55: bini([](int32_t l, int32_t r) { return (int32_t)(l != r); }); break;
      case 34: binf([](float l, float r) { return l > r ? 1.0f : 0.0f; }); break;
      case 35: bini([](int32_t l, int32_t r) { return (int32_t)(l > r); }); break;
      case 31: binf([](float l, float r) { return l >= r ? 1.0f : 0.0f; }); break;
      case 32: bini([](int32_t l, int32_t r) { return (int32_t)(l >= r); }); break;
      case 46: binf([](float l, float r) { return l < r ? 1.0f : 0.0f; }); break;
      case 47: bini([](int32_t l, int32_t r) { return (int32_t)(l < r); }); break;
      case 38: binf([](float l, float r) { return l <= r ? 1.0f : 0.0f; }); break;
      case 39: bini([](int32_t l, int32_t r) { return (int32_t)(l <= r); }); break;
      case 63: binf([](float l, float r) { return l + r; }); break;
      case 64: bini([](int32_t l, int32_t r) { return (int32_t)((uint32_t)l + (uint32_t)r); }); break;
      case 48: binf([](float l, float r) { return l - r; }); break;
      case 49: bini([](int32_t l, int32_t r) { return (int32_t)((uint32_t)l - (uint32_t)r); }); break;
      case 88: binf([](float l, float r) { return l * r; }); break;
      case 89: bini([](int32_t l, int32_t r) { return (int32_t)((uint32_t)l * (uint32_t)r); }); break;
      case 76: binf([](float l, float r) { return l / r; }); break;
      case 77: bini(idiv); break;
      case 51: bitf(imod); break;
      case 52: bini(imod); break;
      case 16:
        if (need(1)) pushf(popf() == 0.0f ? 1.0f : 0.0f);
        break;
      case 17:
        if (need(1)) pushi(popi() == 0 ? 1 : 0);
        break;
      case 8:
        if (need(1)) jump(as_float(stack[sp - 1]) == 0.0f);
        break;
      case 9:
        if (need(1)) jump(as_int(stack[sp - 1]) == 0);
        break;
      case 11:
        if (need(1)) jump(as_float(stack[sp - 1]) != 0.0f);
        break;
      case 12:
        if (need(1)) jump(as_int(stack[sp - 1]) != 0);
        break;
      case 13: jump(true); break;
      case 41:
      case 42: push(arg); break;
      case 43:
      case 44:
        if (!data_cell(arg)) return 0;
        {
          uint32_t c;
          std::memcpy(&c, data + arg, 4);
          push(c);
        }
        break;
      case 83:
      case 84:
        if (!data_cell(arg)) return 0;
        if (need(1)) std::memcpy(data + arg, &stack[sp - 1], 4);
        break;
      case 71: {
        if (!pool || (ext.stringsLen != SIZE_MAX && arg >= ext.stringsLen)) return 0;
        size_t room = ext.stringsLen == SIZE_MAX ? SIZE_MAX : ext.stringsLen - arg;
        size_t n = strnlen(pool + arg, room);
        char *s = static_cast<char *>(std::malloc(n + 1));
        if (s) {
          std::memcpy(s, pool + arg, n);
          s[n] = 0;
        }
        pushs(s);
        break;
      }
      case 66:
      case 67: pop(); break;
      case 29: case 30: case 37: case 72: case 94: break;
      case 68:
        if (need(1)) std::printf("%f\n", (double)popf());
        break;
      case 69:
        if (need(1)) std::printf("%d\n", popi());
        break;
      case 70:
        if (need(1)) {
          char *s = pops();
          std::printf("%s\n", s ? s : "");
          std::free(s);
        }
        break;
      case 22:
        if (!need(1)) return 0;
        return popi() != 0 ? 1 : 0;
      case 26:
        if (drawing && pictor_x::st.dpy && pictor_x::st.gc)
          XSetFillStyle(pictor_x::st.dpy, pictor_x::st.gc, FillSolid);
        return 1;
      case 85:
        if (need(2)) {
          char *r = pops(), *l = pops();
          pushi(l && r && std::strcmp(l, r) == 0 ? 1 : 0);
          std::free(l);
          std::free(r);
        }
        break;
      case 33:
        if (need(1)) {
          char *p = pops();
          pushi(p && db->probeBaseName ? GlobMatch(db->probeBaseName, p) : 0);
          std::free(p);
        }
        break;
      case 18:
        if (need(1)) {
          char *name = pops();
          int r = 0;
          if (name && db->probePath && std::strlen(db->probePath) + std::strlen(name) + 1 < 255 &&
              !(db->statOk && (db->probeStat.st_mode & 0xF000) != 0x4000))
            r = _fiDirHasFile(db->probePath, name);
          std::free(name);
          pushi(r);
        }
        break;
      case 6: pushi(ascii_test()); break;
      case 14:
      case 90: {
        unsigned char b[1];
        if (need(1)) pushi(file_bytes(1, b) ? b[0] : -1);
        break;
      }
      case 74:
      case 92: {
        unsigned char b[2];
        if (need(1)) {
          if (file_bytes(2, b))
            pushi(op == 74 ? getshort(b) : (b[0] << 8 | b[1]));
          else
            pushi(-1);
        }
        break;
      }
      case 45:
      case 91: {
        unsigned char b[4];
        if (need(1)) pushi(file_bytes(4, b) ? getlong(b) : -1);
        break;
      }
      case 86:
        if (need(2)) {
          int32_t len = popi(), off = popi();
          pushs(file_string(off, len));
        }
        break;
      case 40: pushi(db->statOk ? (int32_t)db->probeStat.st_nlink : -1); break;
      case 50: pushi(db->statOk ? (int32_t)db->probeStat.st_mode : -1); break;
      case 75: pushi(db->statOk ? (int32_t)(uint32_t)db->probeStat.st_size : -1); break;
      case 87: pushi(tag_test()); break;
      case 98: mac_string(true); break;
      case 99: mac_string(false); break;
      case 81: pushf(db->iconState & 0x01 ? 1.0f : 0.0f); break;
      case 79: pushf(db->iconState & 0x02 ? 1.0f : 0.0f); break;
      case 80: pushf(db->iconState & 0x04 ? 1.0f : 0.0f); break;
      case 82: pushf(db->iconState & 0x08 ? 1.0f : 0.0f); break;
      case 78: pushf(db->iconState & 0x10 ? 1.0f : 0.0f); break;
      case 100: pushf(db->iconState & 0x80 ? 1.0f : 0.0f); break;
      case 73: pushf(db->iconColor0); break;
      case 36: pushf(db->iconColor1); break;
      case 60: pushf(db->iconColor2); break;
      case 15:
        if (need(1)) color = bitpat(popf());
        break;
      case 53:
        if (need(2)) {
          cury = popf();
          curx = popf();
          nv = 0;
        }
        break;
      case 10: nv = 0; break;
      case 65:
        if (need(2)) {
          vy[0] = popf();
          vx[0] = popf();
          nv = 1;
        }
        break;
      case 62:
      case 93:
        if (nv < kMaxVertices && need(2)) {
          vy[nv] = popf();
          vx[nv] = popf();
          ++nv;
        }
        break;
      case 19:
        if (need(2)) {
          float y = popf(), x = popf();
          if (can_draw()) {
            set_color(color);
            XDrawLine(pictor_x::st.dpy, pictor_x::st.drawable, pictor_x::st.gc,
                      pictor_x::mapX(curx), pictor_x::mapY(cury), pictor_x::mapX(x),
                      pictor_x::mapY(y));
          }
          curx = x;
          cury = y;
          nv = 0;
        }
        break;
      case 21: case 20: case 24: case 25: case 61: figure((int)op, 0); break;
      case 7:
      case 23:
        if (need(1)) figure((int)op, bitpat(popf()));
        break;
      case 4:
      case 5:
        if (need(5)) {
          float a2 = popf(), a1 = popf(), r = popf(), y = popf(), x = popf();
          arc(op == 5, x, y, r, a1, a2);
        }
        break;
      case 97:
        if (need(6)) {
          char *s = pops();
          int slant = bitpat(popf()), h = bitpat(popf()), w = bitpat(popf());
          int y = bitpat(popf()), x = bitpat(popf());
          if (s && can_draw()) pictor_x::xpixwrite(s, w, h, 58, 58, slant, x, y, db);
          std::free(s);
        }
        break;
      default:
        break;  // every opcode from 0 to 100 is handled above
    }
    pc = next;
  }
}

int run(fiFileIconDB *db, unsigned char *code, void *data, char *strings, bool drawing) {
  if (!code) return 0;
  if (!pictor_live::is(pictor_live::kDb, db)) {
    setoserror(pictor_db::kNotDb);
    return 0;
  }
  auto *r = new Run;
  r->db = db;
  r->code = code;
  r->ext = pictor_db::extentOf(db, code, data, strings);
  r->data = static_cast<unsigned char *>(data);
  r->pool = strings;
  r->drawing = drawing;
  int result = r->execute();
  delete r;
  return result;
}

}  // namespace

void (*undefinedOpcode)(void) = defaultUndefinedOpcode;
unsigned long stepLimit = 1ul << 24;

int32_t bitpat(float f) {
  if (!(f >= -2147483648.0f && f < 2147483648.0f)) return 0;
  return (int32_t)f;
}

int getshort(const unsigned char *p) { return (int16_t)(uint16_t)(p[0] << 8 | p[1]); }

int32_t getlong(const unsigned char *p) {
  return (int32_t)((uint32_t)p[0] << 24 | (uint32_t)p[1] << 16 | (uint32_t)p[2] << 8 | p[3]);
}

int getnum(int fd, long offset, unsigned char *buffer, size_t count) {
  if (fd < 0 || offset < 0) return -1;
  size_t got = 0;
  while (got < count) {
    ssize_t n = pread(fd, buffer + got, count - got, offset + (off_t)got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    if (n == 0) break;
    got += (size_t)n;
  }
  return got < count ? 1 : 0;
}

int drawingInterpret(fiFileIconDB *db, unsigned char *code, void *data, char *strings) {
  return run(db, code, data, strings, true);
}

int noDrawInterpret(fiFileIconDB *db, unsigned char *code, void *data, char *strings) {
  return run(db, code, data, strings, false);
}

}  // namespace pictor_interp
