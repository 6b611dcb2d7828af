#!/usr/bin/env python3
"""The layer check of src/app: fails when core/ uses features/, when
anything below the composition root (core/, features/, di/) uses app_root/,
or when folders of src/app use each other in a cycle. A folder is the first
two levels of a path (core/network, features/auth) or a top-level folder
(di, app_root).

A use is a C++ #include, a QML file naming a QML type of the module (a file
type, or a C++ type registered with QML_ELEMENT / QML_NAMED_ELEMENT), and
including a header whose functions are defined in another folder's source:
that include counts as a use of the defining folder, and the split itself is
reported (a header belongs to the folder whose sources define it).
The composition root is held to its shape as well: composition_root.cpp
includes only its own header, the core of the root (till_core.h,
till_platform.h, app_startup.h) and module headers, and stays under 400
lines; a module (app_root/modules/<feature>_module.{h,cpp} and the files
<feature>_*.{h,cpp} beside it) includes only the core of the root
(till_core.h, till_platform.h, app_providers.h), its own files, other
modules' headers, core/, di/, its own feature, the features below it and
the features of the modules it takes (whose _module.h it includes) with
the features below those.
Usage: check-layers.py [src/app folder]"""
import os, re, sys
from collections import defaultdict

root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "src", "app")
root = os.path.normpath(sys.argv[1] if len(sys.argv) > 1 else root)
include_re = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)

def folder_of(rel):
    parts = rel.split("/")[:-1]
    if not parts:
        return "."
    # The composition root is one folder: its modules' own direction is
    # checked below.
    if parts[0] == "app_root":
        return "app_root"
    return "/".join(parts[:2])

def rel_of(path):
    return os.path.relpath(path, root).replace(os.sep, "/")

def strip_cpp(text):
    text = re.sub(r'/\*.*?\*/', ' ', text, flags=re.S)
    text = re.sub(r'//[^\n]*', '', text)
    return text

def strip_qml(text):
    text = strip_cpp(text)
    return re.sub(r'"(?:\\.|[^"\\])*"|\'(?:\\.|[^\'\\])*\'|`[^`]*`', '""', text)

sources = []  # (rel, text)
qml_files = []
for dirpath, _, files in os.walk(root):
    for name in sorted(files):
        path = os.path.join(dirpath, name)
        if name.endswith((".h", ".cpp", ".hpp")):
            with open(path, encoding="utf-8", errors="replace") as f:
                sources.append((rel_of(path), f.read()))
        elif name.endswith(".qml"):
            with open(path, encoding="utf-8", errors="replace") as f:
                qml_files.append((rel_of(path), f.read()))

# Every header folder is an include folder and header names are unique, so a
# bare name is found by its file name.
by_name = {os.path.basename(rel): rel for rel, _ in sources if rel.endswith((".h", ".hpp"))}

# Where a header's free functions are defined: a function declared at
# namespace scope in a header and defined in a source of another folder
# (with no header of that folder declaring it) moves the header's meaning
# there.
decl_re = re.compile(r'^(?!\s)(?!return\b|using\b|typedef\b|friend\b|class\b|struct\b|enum\b|namespace\b|template\b|#)'
                     r'[\w:<>,\s\*&]*?\b([a-zA-Z_]\w*)\s*\([^;{}]*\)\s*(?:noexcept\s*)?;', re.M)
def_re = re.compile(r'^(?!\s)(?!return\b|using\b|typedef\b|class\b|struct\b|enum\b|namespace\b|template\b|#|static\b)'
                    r'[\w:<>,\s\*&]*?\b([a-zA-Z_]\w*)\s*\([^;{}]*\)\s*(?:noexcept\s*)?\{', re.M)
def without_anonymous_namespaces(text):
    # Only what sits outside anonymous namespaces is visible to other files.
    out, pos = [], 0
    for m in re.finditer(r'\bnamespace\s*\{', text):
        if m.start() < pos:
            continue
        out.append(text[pos:m.start()])
        depth, i = 0, m.end() - 1
        while i < len(text):
            depth += {"{": 1, "}": -1}.get(text[i], 0)
            i += 1
            if depth == 0:
                break
        pos = i
    out.append(text[pos:])
    return "".join(out)

declared_in = defaultdict(set)  # function name -> headers declaring it
for rel, text in sources:
    if rel.endswith((".h", ".hpp")):
        for fn in decl_re.findall(strip_cpp(text)):
            declared_in[fn].add(rel)
defined_in = defaultdict(set)  # header -> folders of the sources defining its functions
for rel, text in sources:
    if not rel.endswith(".cpp"):
        continue
    body = without_anonymous_namespaces(strip_cpp(text))
    own = folder_of(rel)
    for fn in def_re.findall(body):
        headers = declared_in.get(fn, ())
        if not headers or any(folder_of(h) == own for h in headers):
            continue
        for h in headers:
            defined_in[h].add((own, rel))

errors = []
home = {}  # header -> the folder its uses count against
for h, places in sorted(defined_in.items()):
    for own, rel in sorted(places):
        errors.append(f"{h}: declared in {folder_of(h)} but defined in {rel}: "
                      f"keep a header in the folder whose sources define it")
    home[h] = sorted(places)[0][0]

edges = defaultdict(set)
where = {}
def use(rel, target, what):
    src = folder_of(rel)
    dst = home.get(target, folder_of(target))
    if rel.startswith("core/") and target.startswith("features/"):
        errors.append(f"{rel}: core uses a feature: {what}")
    if rel.startswith(("core/", "features/", "di/")) and target.startswith("app_root/"):
        errors.append(f"{rel}: uses the composition root: {what}")
    if dst != src:
        edges[src].add(dst)
        where.setdefault((src, dst), f"{rel} -> {what}")

includes = defaultdict(list)  # source -> the project headers it includes
for rel, text in sources:
    dirpath = os.path.join(root, os.path.dirname(rel))
    for inc in include_re.findall(strip_cpp(text)):
        if os.path.exists(os.path.join(root, inc)):
            target = inc
        elif os.path.exists(os.path.join(dirpath, inc)):
            target = rel_of(os.path.join(dirpath, inc))
        elif os.path.basename(inc) in by_name:
            target = by_name[os.path.basename(inc)]
        else:
            continue
        includes[rel].append(target)
        use(rel, target, inc)

# QML types of the module: a file's type is its name; a C++ type is the
# class marked QML_ELEMENT, or the name given to QML_NAMED_ELEMENT.
qml_types = {}
for rel, _ in qml_files:
    qml_types[os.path.basename(rel)[:-4]] = rel
# A type registered for another class (QML_FOREIGN, the root giving QML a
# feature's holder) is that class's: it belongs where the class is declared.
class_re = re.compile(r'\b(?:class|struct)\s+(?:\w+\s+)?([A-Z]\w*)\s*(?:final\s*)?[:{]')
class_home = {}
for rel, text in sources:
    if rel.endswith(".h"):
        for m in class_re.finditer(strip_cpp(text)):
            class_home.setdefault(m.group(1), rel)
for rel, text in sources:
    if not rel.endswith(".h"):
        continue
    body = strip_cpp(text)
    classes = [(m.start(), m.group(1)) for m in class_re.finditer(body)]
    for m in re.finditer(r'\bQML_(?:NAMED_)?ELEMENT\b(?:\s*\(\s*(\w+)\s*\))?', body):
        starts = [pos for pos, _ in classes if pos < m.start()]
        foreign = re.search(r'\bQML_FOREIGN\s*\(\s*(?:\w+::)*(\w+)\s*\)', body[starts[-1] if starts else 0:m.start()])
        owner = class_home.get(foreign.group(1), rel) if foreign else rel
        if m.group(1):
            qml_types[m.group(1)] = owner
            continue
        before = [c for pos, c in classes if pos < m.start()]
        if before:
            qml_types[before[-1]] = owner
word_re = re.compile(r'(?<![\w.])([A-Z]\w*)\b')
for rel, text in qml_files:
    own = os.path.basename(rel)[:-4]
    for name in sorted(set(word_re.findall(strip_qml(text)))):
        target = qml_types.get(name)
        if target and name != own:
            use(rel, target, f"QML type {name} ({target})")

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
    errors.append(f"use cycle between {len(comp)} folders: {' '.join(comp)}")
    for a in comp:
        for b in sorted(edges[a] & members):
            errors.append(f"    {a} -> {b}  ({where[(a, b)]})")
# The composition root's shape.
root_core = {"app_root/till_core.h", "app_root/till_platform.h"}
module_re = re.compile(r'^app_root/modules/([a-z0-9_]+)\.(?:h|cpp)$')
features = sorted({rel.split("/")[1] for rel, _ in sources + qml_files
                   if rel.startswith("features/") and rel.count("/") >= 2}, key=len, reverse=True)
def feature_of_module(name):
    for f in features:
        if name == f + "_module" or name.startswith(f + "_"):
            return f
    return None
def below(feature):
    seen, todo = set(), ["features/" + feature]
    while todo:
        for w in edges.get(todo.pop(), ()):
            if w.startswith("features/") and w not in seen:
                seen.add(w)
                todo.append(w)
    return {w.split("/")[1] for w in seen}
lines_cap = 400
for rel, text in sources:
    if rel == "app_root/composition_root.cpp":
        count = text.count("\n")
        if count >= lines_cap:
            errors.append(f"{rel}: {count} lines: the root lists its modules in under {lines_cap}; "
                          f"move the wiring into the module it belongs to")
        for target in includes[rel]:
            if target in root_core | {"app_root/composition_root.h", "app_root/app_startup.h"}:
                continue
            if module_re.match(target) and target.endswith("_module.h"):
                continue
            errors.append(f"{rel}: includes {target}: the root includes only module headers "
                          f"(app_root/modules/<feature>_module.h) and the core of the root")
        continue
    m = module_re.match(rel)
    if rel.startswith("app_root/modules/") and not m:
        errors.append(f"{rel}: a module's files are app_root/modules/<feature>_module.h/.cpp "
                      f"and <feature>_*.h/.cpp beside them")
        continue
    if not m:
        continue
    own = feature_of_module(m.group(1))
    if own is None:
        errors.append(f"{rel}: names no feature: a module is app_root/modules/<feature>_module, "
                      f"with <feature> a folder of features/")
        continue
    # The modules it takes by constructor bring their features' types along.
    used = {feature_of_module(module_re.match(t).group(1)) for r, _ in sources
            if (m2 := module_re.match(r)) and feature_of_module(m2.group(1)) == own
            for t in includes[r] if t.endswith("_module.h") and module_re.match(t)}
    allowed_features = {own} | below(own)
    for f in used:
        if f:
            allowed_features |= {f} | below(f)
    for target in includes[rel]:
        if target in root_core | {"app_root/app_providers.h"}:
            continue
        t = module_re.match(target)
        if t and (feature_of_module(t.group(1)) == own or target.endswith("_module.h")):
            continue
        if target.startswith(("core/", "di/")):
            continue
        if target.startswith("features/") and target.split("/")[1] in allowed_features:
            continue
        errors.append(f"{rel}: includes {target}: a module of {own} includes only the core of the root, "
                      f"its own files, other modules' headers, core/, di/, and its own feature, the features "
                      f"below it and those of the modules it takes ({', '.join(sorted(allowed_features))}); "
                      f"take another feature's part through the module that owns it")

for e in errors:
    print(e)
if errors:
    sys.exit(1)
print("layers: ok")
