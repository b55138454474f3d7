#!/usr/bin/env python3
"""Every exported name of a library is spelled out where it is defined, so
that a search for "NAME(" finds its definition: macros may build bodies,
never exported names.

Usage: check_definitions.py SYMBOLS DIR...

SYMBOLS is the list cmake/export_map.py made from the public headers
(lines "c NAME", "cxx NAME", "class NAME"); the DIRs are the library's
source folders, scanned recursively (.c .cc .cpp .h .hpp .inc).

  c NAME      a function definition "NAME(...) {" (not a declaration ending
              in ';', not a call), or a variable defined without 'extern'
  cxx NAME    a function definition "NAME(...) ... {" (any overload)
  class NAME  the class body "class ... NAME ... {"
  dep NAME    skipped: it comes from an outside archive linked in, with no
              source here

Comments and string literals are blanked out first, so a commented-out
definition does not count.  Prints every name without a definition and
exits 1 if there is one.
"""
import os
import re
import sys

SUFFIXES = (".c", ".cc", ".cpp", ".h", ".hpp", ".inc")
IDENT = r"[A-Za-z_]\w*"
# Comments, string and character literals, in one pass so that "//" inside
# a string is not taken for a comment.
LEXEMES = re.compile(r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'', re.S)


def blank(m):
    s = m.group(0)
    if s.startswith(("//", "/*")):
        return re.sub(r"[^\n]", " ", s)
    return s[0] + " " * (len(s) - 2) + s[-1]


def sources(dirs):
    for d in dirs:
        for root, subdirs, files in os.walk(d):
            subdirs.sort()
            for f in sorted(files):
                if f.endswith(SUFFIXES):
                    with open(os.path.join(root, f), encoding="utf-8", errors="replace") as fh:
                        yield LEXEMES.sub(blank, fh.read())


def close_paren(text, i):
    """Index just past the ')' that closes the '(' at text[i], or -1."""
    depth = 0
    for j in range(i, len(text)):
        ch = text[j]
        if ch == "(":
            depth += 1
        elif ch == ")":
            depth -= 1
            if depth == 0:
                return j + 1
        elif ch in ";{}" and depth > 0:
            return -1
    return -1


# What may stand between a function's ')' and its body: cv and reference
# qualifiers, noexcept, override/final, a trailing return type, attributes,
# a constructor's initialiser list is not needed for free functions.
TRAILER = re.compile(r"\s*(?:(?:const|volatile|noexcept|override|final|&&?|->\s*[\w:<>,\s\*&]+|"
                     r"__attribute__\s*\(\(.*?\)\))\s*)*\{", re.S)


def defined_functions(text):
    """The names of every function definition "NAME(...) ... {" in text."""
    names = set()
    for m in re.finditer(r"(?<![\w.>])(" + IDENT + r")\s*\(", text):
        end = close_paren(text, m.end() - 1)
        if end > 0 and TRAILER.match(text, end):
            names.add(m.group(1))
    return names


def variable_defined(text, name):
    n = re.escape(name)
    plain = re.compile(r"^[ \t]*(?!extern\b|return\b)" + IDENT + r"[\w \t\*&:<>,]*?[ \t\*&]" + n +
                       r"[ \t]*(?:\[[^\]\n]*\][ \t]*)*(?:=(?!=)|;|\{)", re.M)
    pointer = re.compile(r"^[ \t]*(?!extern\b|typedef\b|return\b)[^;\n]*\(\s*\*\s*" + n +
                         r"\s*\)\s*\([^;\n]*\)\s*(?:=|;)", re.M)
    return bool(plain.search(text) or pointer.search(text))


def class_defined(text, name):
    return re.search(r"\b(?:class|struct)\b[^;{}()]*\b" + re.escape(name) + r"\b[^;{}()]*\{", text) is not None


def main():
    if len(sys.argv) < 3:
        sys.exit("usage: check_definitions.py SYMBOLS DIR...")
    entries = []
    with open(sys.argv[1]) as f:
        for line in f:
            parts = line.split()
            if len(parts) == 2 and parts[0] != "dep":
                entries.append((parts[0], parts[1]))
    texts = list(sources(sys.argv[2:]))
    functions = set()
    for t in texts:
        functions |= defined_functions(t)
    missing = []
    for kind, name in entries:
        short = name.rsplit("::", 1)[-1]
        if kind != "class" and short in functions:
            continue
        # Only the files that mention the name need a closer look.
        candidates = [t for t in texts if short in t]
        if kind == "class":
            ok = any(class_defined(t, short) for t in candidates)
        elif kind == "cxx":
            ok = False
        else:
            ok = any(variable_defined(t, short) for t in candidates)
        if not ok:
            missing.append("%s %s" % (kind, name))
    for m in missing:
        print("no definition spelled out: " + m)
    print("%d exported names, %d without a definition that a search finds" % (len(entries), len(missing)))
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main())
