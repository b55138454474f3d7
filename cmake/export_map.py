#!/usr/bin/env python3
"""Builds a library's linker version script from its public headers.

Usage: export_map.py MARKER MAP SYMBOLS [--extra NAMES]... HEADER...

Every declaration in the headers that carries MARKER (for example
NUMERA_API) is exported, everything else stays local:

  MARKER void name_(...);          C function (inside extern "C")
  MARKER extern int name[];        C variable
  class MARKER Name { ... };       C++ class: members, statics, vtable,
                                   typeinfo and thunks
  MARKER int name(...);            C++ function (outside extern "C"),
                                   every overload

MAP receives the version script.  SYMBOLS receives what the export test
compares with the library's dynamic symbols, one entry a line:

  c NAME        a symbol of exactly this name
  cxx NAME      a C++ function: demangled "NAME(...)"
  class NAME    a C++ class: demangled "NAME::...", its vtable, typeinfo
  dep NAME      a symbol of exactly this name that comes from an outside
                archive linked into the library (--extra NAMES: one name
                a line), not from our own sources
"""
import re
import sys


def strip_comments_and_directives(text):
    text = re.sub(r"/\*.*?\*/", lambda m: "\n" * m.group(0).count("\n"), text, flags=re.S)
    text = re.sub(r"//[^\n]*", "", text)
    # Preprocessor lines, with their continuations.
    text = re.sub(r"^[ \t]*#(?:[^\n]*\\\n)*[^\n]*", "", text, flags=re.M)
    return text


IDENT = r"[A-Za-z_][A-Za-z0-9_]*"


def declarations(text, marker):
    """Yields (kind, name) for every marked declaration of one header."""
    text = strip_comments_and_directives(text)
    # Depth of extern "C" blocks at each brace: a stack of booleans, one per
    # open brace, telling whether that brace opened an extern "C" block.
    stack = []
    pos = 0
    token = re.compile(r'extern\s*"C"\s*\{|\{|\}|\b' + re.escape(marker) + r'\b')
    while True:
        m = token.search(text, pos)
        if not m:
            return
        t = m.group(0)
        pos = m.end()
        if t.startswith("extern"):
            stack.append(True)
            continue
        if t == "{":
            stack.append(False)
            continue
        if t == "}":
            if stack:
                stack.pop()
            continue
        in_c = any(stack)
        before = text[:m.start()].rstrip()
        if re.search(r"\b(class|struct)$", before):
            cm = re.match(r"\s*(" + IDENT + r")", text[m.end():])
            if cm:
                yield ("class", cm.group(1))
            continue
        # A function or variable declaration: up to ';' or '{' outside
        # parentheses.
        depth = 0
        end = m.end()
        while end < len(text):
            ch = text[end]
            if ch == "(":
                depth += 1
            elif ch == ")":
                depth -= 1
            elif depth == 0 and ch in ";{":
                break
            end += 1
        decl = text[m.end():end]
        single_c = re.search(r'\bextern\s*"C"\s*$', before) is not None
        fp = re.search(r"\(\s*\*\s*(" + IDENT + r")\s*\)", decl)
        paren = decl.find("(")
        if fp and decl.find("(") == fp.start():
            yield ("c", fp.group(1))
        elif paren >= 0:
            name = re.findall(IDENT, decl[:paren])[-1]
            if in_c or single_c:
                yield ("c", name)
            else:
                yield ("cxx", name)
        else:
            head = re.split(r"[\[=]", decl, 1)[0]
            yield ("c", re.findall(IDENT, head)[-1])
        pos = end


def main():
    marker, map_path, sym_path = sys.argv[1:4]
    args = sys.argv[4:]
    entries = set()
    headers = []
    while args:
        a = args.pop(0)
        if a == "--extra":
            with open(args.pop(0), encoding="utf-8") as f:
                entries.update(("dep", l.strip()) for l in f if l.strip())
        else:
            headers.append(a)
    for h in headers:
        with open(h, encoding="utf-8") as f:
            entries.update(declarations(f.read(), marker))
    entries = sorted(entries)
    c_names = [n for k, n in entries if k in ("c", "dep")]
    cxx_funcs = [n for k, n in entries if k == "cxx"]
    classes = [n for k, n in entries if k == "class"]
    out = ["{"] + (["  global:"] if entries else [])
    out += ["    %s;" % n for n in c_names]
    if cxx_funcs or classes:
        out.append('    extern "C++" {')
        for n in cxx_funcs:
            out.append("      %s?*;" % n)
        for n in classes:
            out.append("      %s::*;" % n)
            for what in ("vtable for", "typeinfo for", "typeinfo name for", "VTT for"):
                out.append('      "%s %s";' % (what, n))
            out.append("      non-virtual?thunk?to?%s::*;" % n)
            out.append("      virtual?thunk?to?%s::*;" % n)
        out.append("    };")
    out += ["  local:", "    *;", "};", ""]
    write_if_changed(map_path, "\n".join(out))
    write_if_changed(sym_path, "".join("%s %s\n" % e for e in entries))


def write_if_changed(path, body):
    try:
        with open(path, encoding="utf-8") as f:
            if f.read() == body:
                return
    except OSError:
        pass
    with open(path, "w", encoding="utf-8") as f:
        f.write(body)


if __name__ == "__main__":
    main()
