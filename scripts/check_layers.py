#!/usr/bin/env python3
"""Holds every #include to the layering the build declares.

Every Quorvik library exports src/ as its include directory, so the compiler
accepts any include between folders. This check rejects an include of a
header whose library the including target does not link (directly or
through the libraries it links): a page including a front end's header, the
simulated router including one of the console's.

Usage: check_layers.py BUILD/quorvik_layers.txt   (written by cmake/Layers.cmake
       when the build is generated; scripts/test.sh and ctest run it)

Who owns a file, all read from the build:
  - a source a target lists belongs to that target (to each one that lists
    it: each compiles it, so each must be allowed its includes);
  - a header belongs to the targets that list the source of the same name
    beside it (fake_connection.h to the one listing fake_connection.cpp);
  - any other header belongs to the libraries with sources in its folder
    (or, when there are none, to the programs and tests there), else to
    those of the nearest folder above it: a header-only testing/ folder is
    its layer's.
An include is allowed when the including target links (or is) one of the
owners of the header it includes. Includes that name no file of the project
(system and generated headers) are not checked, and neither are sources no
target of the layering lists. The fuzz targets are listed in every build
(fuzz/CMakeLists.txt names their sources and links where it builds none).
"""

import os
import re
import sys
from collections import defaultdict

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]')
SOURCE_EXTS = (".cpp", ".cc", ".cxx", ".c")
HEADER_EXTS = (".h", ".hpp", ".hh")
SCANNED_DIRS = ("src", "tests", "bench", "fuzz")
LIBRARY_TYPES = ("STATIC_LIBRARY", "SHARED_LIBRARY", "OBJECT_LIBRARY", "INTERFACE_LIBRARY")


def read_manifest(path):
    targets = {}
    current = None
    with open(path, encoding="utf-8") as f:
        for line in f:
            word, _, value = line.rstrip("\n").partition(" ")
            if word == "target":
                current = targets.setdefault(
                    value, {"sources": [], "link": [], "uses": [], "type": ""})
            elif word == "type":
                current["type"] = value
            elif word in ("source", "link", "uses"):
                current["sources" if word == "source" else word].append(value)
    return targets


def closure(targets):
    """Each target's reach: itself and everything its links lend it headers of."""
    lent = {}

    def lends(name, seen):
        # What linking `name` brings: itself and its interface links, in turn.
        if name in lent:
            return lent[name]
        if name in seen:
            return {name}
        seen = seen | {name}
        found = {name}
        for used in targets[name]["uses"]:
            if used in targets:
                found |= lends(used, seen)
        lent[name] = found
        return found

    reach = {}
    for name, t in targets.items():
        found = {name}
        for linked in t["link"]:
            if linked in targets:
                found |= lends(linked, frozenset())
        reach[name] = found
    return reach


class Owners:
    def __init__(self, root, targets):
        self.root = root
        self.listed = defaultdict(set)  # source path -> targets that list it
        self.by_dir = defaultdict(set)  # folder -> targets with sources there
        self.libs_by_dir = defaultdict(set)
        for name, t in targets.items():
            is_lib = t["type"] in LIBRARY_TYPES
            for src in t["sources"]:
                src = os.path.normpath(src)
                self.listed[src].add(name)
                if src.endswith(SOURCE_EXTS):
                    d = os.path.dirname(src)
                    self.by_dir[d].add(name)
                    if is_lib:
                        self.libs_by_dir[d].add(name)

    def named(self, path):
        """The targets that compile this file or the source of its name; empty for a
        header of its own (a header-only helper)."""
        if path in self.listed:
            return self.listed[path]
        stem, ext = os.path.splitext(path)
        if ext in HEADER_EXTS:
            for src_ext in SOURCE_EXTS:
                if stem + src_ext in self.listed:
                    return self.listed[stem + src_ext]
        return set()

    def of(self, path):
        named = self.named(path)
        if named:
            return named
        # A header of its own is its folder's libraries' and those of every
        # folder above it (a testing/ folder's are its layer's too).
        found = set()
        d = os.path.dirname(path)
        while d.startswith(self.root) and d != self.root:
            found |= self.libs_by_dir.get(d, set())
            if not found and self.by_dir.get(d):
                found = set(self.by_dir[d])
            d = os.path.dirname(d)
        return found


def resolve(root, includer, kind, name):
    places = [os.path.join(root, "src"), root]
    if kind == '"':
        places.insert(0, os.path.dirname(includer))
    for place in places:
        candidate = os.path.normpath(os.path.join(place, name))
        if os.path.isfile(candidate):
            return candidate
    return None


def cmake_file_of(root, target_name, targets):
    # Where the target is declared: the folder of its first source.
    for src in targets[target_name]["sources"]:
        d = os.path.dirname(src)
        while d.startswith(root):
            cm = os.path.join(d, "CMakeLists.txt")
            if os.path.isfile(cm):
                return os.path.relpath(cm, root)
            d = os.path.dirname(d)
    return "its CMakeLists.txt"


def includes(root, path, cache):
    if path not in cache:
        found = []
        with open(path, encoding="utf-8", errors="replace") as f:
            for lineno, text in enumerate(f, 1):
                m = INCLUDE.match(text)
                if m:
                    header = resolve(root, path, m.group(1), m.group(2))
                    if header is not None:
                        found.append((lineno, text.strip(), header))
        cache[path] = found
    return cache[path]


def main(argv):
    if len(argv) != 2:
        print("usage: check_layers.py BUILD/quorvik_layers.txt", file=sys.stderr)
        return 2
    root = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    targets = read_manifest(argv[1])
    reach = closure(targets)
    owners = Owners(root, targets)
    cache = {}
    faults = {}  # (file, line) -> [include, header, its owners, targets it fails in]

    def check(start, context):
        """Each include of start, and of the header-only headers it reaches, in the
        context of the targets `context` (allowed when any of them links an owner)."""
        allowed = set().union(*(reach[t] for t in context))
        todo, seen = [start], {start}
        while todo:
            path = todo.pop()
            for lineno, text, header in includes(root, path, cache):
                theirs = owners.of(header)
                if not theirs & allowed:
                    fault = faults.setdefault((path, lineno), [text, header, theirs, set()])
                    fault[3] |= set(context)
                if not owners.named(header) and header not in seen:
                    seen.add(header)
                    todo.append(header)

    checked = set()
    for top in SCANNED_DIRS:
        for dirpath, _, files in os.walk(os.path.join(root, top)):
            for fname in files:
                if not fname.endswith(SOURCE_EXTS + HEADER_EXTS):
                    continue
                path = os.path.join(dirpath, fname)
                named = owners.named(path)
                if not named:
                    continue  # a header of its own (checked where it is included) or unbuilt
                checked.add(path)
                if fname.endswith(SOURCE_EXTS):
                    for target in sorted(named):  # each target that compiles it
                        check(path, {target})
                else:
                    check(path, named)

    for (path, lineno), (text, header, theirs, context) in sorted(faults.items()):
        rel = os.path.relpath(path, root)
        hdr = os.path.relpath(header, root)
        who = ", ".join(sorted(context))
        if not theirs:
            print(f"{rel}:{lineno}: {text}: {hdr} belongs to no library of the build; "
                  f"give its folder one")
            continue
        need = " or ".join(sorted(theirs))
        links = sorted({l for t in context for l in reach[t]} - set(context))
        print(f"{rel}:{lineno}: {text}: {hdr} is {need}'s, and {who} does not link it "
              f"(links: {', '.join(links) or 'none'}); link {need} in "
              f"{cmake_file_of(root, sorted(context)[0], targets)} if this layer may use it, "
              f"or include only what {who} links")
    if faults:
        print(f"check_layers: {len(faults)} include(s) cross the layers")
        return 1
    print(f"check_layers: the includes of {len(checked)} files and the headers they reach "
          f"keep to their targets' links")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
