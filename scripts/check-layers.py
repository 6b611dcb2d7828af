#!/usr/bin/env python3
"""The layer check of src/app: fails when core/ includes features/, when
anything below the composition root (core/, features/, di/) includes
app_root/, or when folders of src/app include each other in a cycle. A folder
is the first two levels of a path (core/network, features/auth) or a
top-level folder (di, app_root). Usage: check-layers.py [src/app folder]"""
import os, re, sys
from collections import defaultdict

root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "src", "app")
root = os.path.normpath(sys.argv[1] if len(sys.argv) > 1 else root)
include_re = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)

def folder_of(rel):
    parts = rel.split("/")[:-1]
    if not parts:
        return "."
    return "/".join(parts[:2])

# Every header folder is an include folder and header names are unique, so a
# bare name is found by its file name.
by_name = {}
for dirpath, _, files in os.walk(root):
    for name in files:
        if name.endswith((".h", ".hpp")):
            by_name[name] = os.path.relpath(os.path.join(dirpath, name), root).replace(os.sep, "/")

edges = defaultdict(set)
where = {}
errors = []
for dirpath, _, files in os.walk(root):
    for name in files:
        if not name.endswith((".h", ".cpp", ".hpp")):
            continue
        path = os.path.join(dirpath, name)
        rel = os.path.relpath(path, root).replace(os.sep, "/")
        src = folder_of(rel)
        with open(path, encoding="utf-8", errors="replace") as f:
            text = f.read()
        for inc in include_re.findall(text):
            if os.path.exists(os.path.join(root, inc)):
                target = inc
            elif os.path.exists(os.path.join(dirpath, inc)):
                target = os.path.relpath(os.path.join(dirpath, inc), root).replace(os.sep, "/")
            elif os.path.basename(inc) in by_name:
                target = by_name[os.path.basename(inc)]
            else:
                continue
            if rel.startswith("core/") and target.startswith("features/"):
                errors.append(f"{rel}: core includes a feature: {inc}")
            if rel.startswith(("core/", "features/", "di/")) and target.startswith("app_root/"):
                errors.append(f"{rel}: includes the composition root: {inc}")
            dst = folder_of(target)
            if dst != src:
                edges[src].add(dst)
                where.setdefault((src, dst), f"{rel} -> {inc}")

# Tarjan's strongly connected components over the folder graph.
index, low, stack, on, sccs = {}, {}, [], set(), []
counter = [0]
sys.setrecursionlimit(10000)
def visit(v):
    index[v] = low[v] = counter[0]; counter[0] += 1
    stack.append(v); on.add(v)
    for w in sorted(edges.get(v, ())):
        if w not in index:
            visit(w); low[v] = min(low[v], low[w])
        elif w in on:
            low[v] = min(low[v], index[w])
    if low[v] == index[v]:
        comp = []
        while True:
            w = stack.pop(); on.discard(w); comp.append(w)
            if w == v: break
        if len(comp) > 1:
            sccs.append(sorted(comp))
for v in sorted(set(edges) | {w for ws in edges.values() for w in ws}):
    if v not in index:
        visit(v)

for comp in sccs:
    members = set(comp)
    errors.append(f"include cycle between {len(comp)} folders: {' '.join(comp)}")
    for a in comp:
        for b in sorted(edges[a] & members):
            errors.append(f"    {a} -> {b}  ({where[(a, b)]})")
for e in errors:
    print(e)
if errors:
    sys.exit(1)
print("layers: ok")
