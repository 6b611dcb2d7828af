#!/usr/bin/env python3
"""Keeps the plain (non-unity) build compiling without building it.

A unity build compiles up to 16 files as one, so a file that forgets an
include still compiles when a file before it in its batch has it: the
developer build (`cmake -B build`, no unity) then fails on it alone. This
check compiles, with -fsyntax-only, each source that a unity batch of the
build folder (BUILD, e.g. build-check) holds after another file, with its
batch's own command and precompiled header, as the plain build would.

Most of them are unchanged since the last check: scripts/plain-compile-checked.txt
keeps a hash per source over its own text and every project header it can
reach (by its #include lines, resolved like the compiler would, and the
precompiled header's), and a source whose hash is listed is skipped. What
decides whether a file compiles alone is exactly that text (the flags and
system headers are the build's own), so the skip is sound.

A source that is first in its batch was compiled by the unity build exactly
as the plain build compiles it; it is listed without another compile, so a
batch that shifts (a file added) costs nothing for it.

Usage: check-plain-compile.py BUILD [--all] [--update] [-j N]
  --all     compile every batched source, listed or not
  --update  write the hashes of the sources that compiled to the list
            (a source that fails keeps the check failing until it is fixed)
"""
import argparse, concurrent.futures, hashlib, json, os, re, shlex, subprocess, sys

repo = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
listed_path = os.path.join(repo, "scripts", "plain-compile-checked.txt")
include_re = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
unity_include_re = re.compile(r'^\s*#\s*include\s+"([^"]+\.(?:cpp|cc|cxx))"', re.M)
# Folders the compile lines of the project add with -I (quoted includes fall
# back to them): the app's headers are included by their path from src/app.
search_roots = [os.path.join(repo, d) for d in
                ("src/app", "tests/support", "tools/fake_backend", "tools", "src/engine/include", "src/engine", "src/runner")]

by_name = {}
for top in ("src", "tests", "tools", "bench"):
    for dirpath, _, files in os.walk(os.path.join(repo, top)):
        for name in files:
            if name.endswith((".h", ".hpp")):
                by_name.setdefault(name, []).append(os.path.join(dirpath, name))

text_cache = {}
def text_of(path):
    if path not in text_cache:
        try:
            with open(path, "rb") as f:
                text_cache[path] = f.read()
        except OSError:
            text_cache[path] = b""
    return text_cache[path]

def resolve(inc, from_dir):
    for base in [from_dir] + search_roots:
        p = os.path.normpath(os.path.join(base, inc))
        if os.path.isfile(p) and p.startswith(repo + os.sep):
            return [p]
    # Qt's generated type registrations find headers by bare name.
    return by_name.get(os.path.basename(inc), [])

closure_cache = {}
def closure(path):
    """Every project file PATH can reach through quoted includes (itself included)."""
    if path in closure_cache:
        return closure_cache[path]
    seen, todo = set(), [path]
    while todo:
        p = todo.pop()
        if p in seen:
            continue
        seen.add(p)
        body = text_of(p).decode("utf-8", "replace")
        for inc in include_re.findall(body):
            todo.extend(q for q in resolve(inc, os.path.dirname(p)) if q not in seen)
    closure_cache[path] = frozenset(seen)
    return closure_cache[path]

def rel(p):
    return os.path.relpath(p, repo).replace(os.sep, "/")

def fingerprint(source, pch_headers):
    files = set(closure(source))
    for h in pch_headers:
        files |= closure(h)
    digest = hashlib.sha256()
    for p in sorted(files, key=rel):
        digest.update(rel(p).encode() + b"\0" + hashlib.sha256(text_of(p)).digest())
    return digest.hexdigest()[:20]

def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("build")
    ap.add_argument("--all", action="store_true")
    ap.add_argument("--update", action="store_true")
    ap.add_argument("-j", type=int, default=os.cpu_count() or 2)
    args = ap.parse_args()
    build = os.path.abspath(args.build)
    with open(os.path.join(build, "compile_commands.json")) as f:
        commands = json.load(f)

    own_sources = tuple(os.path.join(repo, d) + os.sep for d in ("src", "tests", "tools", "bench"))
    jobs = []  # (source, batch command, its folder, pch headers)
    for entry in commands:
        unity = entry["file"]
        if not re.search(r"unity_\d+_cxx\.cxx$", unity):
            continue  # compiled alone already
        members = unity_include_re.findall(text_of(unity).decode("utf-8", "replace"))
        argv = shlex.split(entry["command"])
        pch_headers = []
        for i, a in enumerate(argv):
            if a == "-include" and i + 1 < len(argv) and argv[i + 1].endswith("cmake_pch.hxx"):
                pch_text = text_of(argv[i + 1]).decode("utf-8", "replace")
                pch_headers = [p for p in re.findall(r'#include\s+"([^"]+)"', pch_text) if p.startswith(repo)]
        # The first file of a batch sees nothing of the others: the unity
        # build itself compiled it as the plain build does, so it is listed
        # without a compile (and stays listed when another build batches it
        # later in a batch).
        for i, source in enumerate(members):
            # The project's own sources; generated ones (QML compiled to
            # C++) are Qt's and sit in the build folder.
            if source.startswith(own_sources):
                jobs.append((source, argv, entry["directory"], pch_headers, i == 0))

    listed = set()
    if os.path.exists(listed_path):
        with open(listed_path) as f:
            listed = {line.strip() for line in f if line.strip() and not line.startswith("#")}

    todo = []
    keep = {}
    firsts = 0
    for source, argv, directory, pch_headers, first in jobs:
        key = f"{fingerprint(source, pch_headers)} {rel(source)}"
        keep[rel(source)] = key
        if first:
            listed.add(key)
            firsts += 1
        elif args.all or key not in listed:
            todo.append((source, argv, directory, key))

    def compile_alone(job):
        source, argv, directory, key = job
        out, skip = [], False
        for i, a in enumerate(argv):
            if skip:
                skip = False
                continue
            if a in ("-o", "-MF", "-MT", "-MQ"):
                skip = True
                continue
            if a in ("-c", "-MD", "-MMD") or re.search(r"unity_\d+_cxx\.cxx$", a):
                continue
            out.append(a)
        out += ["-fsyntax-only", source]
        r = subprocess.run(out, cwd=directory, capture_output=True, text=True)
        return job, r.returncode, r.stderr

    failed = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.j)) as pool:
        for (source, _, _, key), code, err in pool.map(compile_alone, todo):
            if code != 0:
                failed.append(rel(source))
                print(f"{rel(source)}: does not compile alone (the plain build fails on it):")
                print("\n".join(err.splitlines()[:30]))
            else:
                listed.add(key)

    if args.update:
        current = set(keep.values())
        with open(listed_path, "w") as f:
            f.write("# Written by scripts/check-plain-compile.py --update: sources that compiled alone,\n"
                    "# by a hash of their text and of every project header they reach.\n")
            for line in sorted(l for l in listed if l in current and l.split(" ", 1)[1] not in failed):
                f.write(line + "\n")
    print(f"plain compile: {len(todo)} of {len(jobs) - firsts} batched sources compiled alone, "
          f"{len(jobs) - firsts - len(todo)} unchanged since listed ({firsts} first in their batch), "
          f"{len(failed)} failed")
    sys.exit(1 if failed else 0)

if __name__ == "__main__":
    main()
