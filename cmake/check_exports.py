#!/usr/bin/env python3
"""The dynamic symbols a library defines must be exactly what its public
headers mark for export: nothing missing, nothing extra.

Usage: check_exports.py LIBRARY SYMBOLS

SYMBOLS is the list cmake/export_map.py made from the headers:
  c NAME      exactly this symbol
  cxx NAME    a C++ function: at least one demangled "NAME(...)"
  class NAME  a C++ class: at least one of its members, vtable or typeinfo
  dep NAME    exactly this symbol, from an outside archive linked in
"""
import re
import subprocess
import sys


def dynamic_symbols(lib, demangle):
    args = ["nm", "-D", "--defined-only"] + (["-C"] if demangle else []) + [lib]
    out = subprocess.run(args, check=True, capture_output=True, text=True).stdout
    names = []
    for line in out.splitlines():
        parts = line.split(None, 2)
        if len(parts) == 3:
            names.append(re.sub(r"@.*", "", parts[2]))
    return names


def class_match(cls, sym):
    prefixes = (cls + "::", "non-virtual thunk to " + cls + "::",
                "virtual thunk to " + cls + "::")
    whole = ("vtable for " + cls, "typeinfo for " + cls,
             "typeinfo name for " + cls, "VTT for " + cls)
    return sym.startswith(prefixes) or sym in whole


def main():
    lib, symbols = sys.argv[1:3]
    want = [tuple(l.split()) for l in open(symbols, encoding="utf-8") if l.strip()]
    raw = dynamic_symbols(lib, False)
    demangled = dynamic_symbols(lib, True)
    if len(raw) != len(demangled):
        sys.exit("nm gave different symbol counts with and without -C")
    c_names = {n for k, n in want if k in ("c", "dep")}
    kind_of = {n: k for k, n in want if k in ("c", "dep")}
    cxx = [n for k, n in want if k == "cxx"]
    classes = [n for k, n in want if k == "class"]
    found = set()
    extra = []
    for r, d in zip(raw, demangled):
        if r in c_names:
            found.add((kind_of[r], r))
            continue
        hit = [("cxx", n) for n in cxx if d.startswith(n + "(")]
        hit += [("class", n) for n in classes if class_match(n, d)]
        if hit:
            found.update(hit)
        else:
            extra.append(d if d == r else "%s (%s)" % (d, r))
    missing = sorted(set(want) - found)
    for k, n in missing:
        print("- %s %s" % (k, n))
    for e in sorted(set(extra)):
        print("+ %s" % e)
    if missing or extra:
        print("%s exports differ from its headers' marked declarations (- missing, + extra)" % lib)
        sys.exit(1)
    print("exports ok: %d symbols, %d declarations" % (len(set(raw)), len(want)))


if __name__ == "__main__":
    main()
