#!/usr/bin/env python3
"""Keeps the plain (non-unity) build compiling without building it.

A unity build compiles up to its batch size of files as one (64 in
scripts/test.sh), so a file that forgets an include still compiles when a
file before it in its batch has it: the developer build (`cmake -B build`,
no unity) then fails on it alone. This check compiles, with -fsyntax-only,
each source that a unity batch of the build folder (BUILD, e.g. build-check)
holds after another file, with its batch's own command and precompiled
header, as the plain build would.

A source that is first in its batch was compiled by the unity build exactly
as the plain build compiles it: it needs no other compile, so a batch that
shifts (a file added) costs nothing for it.

Whether a source compiles alone is decided by its own text and every
project header it can reach (by its #include lines, resolved like the
compiler would, and the precompiled header's); the flags and the system
headers are the build folder's own. So a source is known good by a hash
over exactly that text, and the check compiles only the sources it cannot
vouch for:

- The cache is BUILD/plain-compile-checked.txt, one line per source that
  compiled alone ("<hash> <path>"). It sits in the build folder because what
  it vouches for is tied to that folder's flags and precompiled headers, and
  it goes with the folder. A source whose current hash is there is skipped.
  Every run records what it vouched for, keeping the last few versions of
  each source, so switching branches back and forth compiles nothing twice.
- With no cache (a clean clone, as in CI, or a new build folder), the check
  compiles the sources whose text, or a project header they reach, differs
  from the base: the merge base of HEAD with origin/main, else with main;
  when HEAD is that merge base (the branch is the main line itself), its
  parent HEAD~1. Uncommitted and untracked files count as changed. The
  other sources are taken as the base left them, checked when it landed.
  Without git, or with no base to compare with (a shallow clone of one
  commit), it compiles every batched source.

Usage: check-plain-compile.py BUILD [--all] [--update] [-j N]
  --all     compile every batched source, whatever the cache or git say
  --update  write the cache anew with the current sources alone, dropping
            the versions other branches left in it
A source that fails is never recorded (and loses what the cache held for
its text), so the check keeps failing until it is fixed.
"""
import argparse, concurrent.futures, hashlib, json, os, re, shlex, subprocess, sys

repo = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
cache_name = "plain-compile-checked.txt"
# Versions of one source the cache keeps: enough for a few branches.
versions_kept = 4
main_lines = ("origin/main", "main")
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

def reached(source, pch_headers):
    files = set(closure(source))
    for h in pch_headers:
        files |= closure(h)
    return files

def fingerprint(files):
    digest = hashlib.sha256()
    for p in sorted(files, key=rel):
        digest.update(rel(p).encode() + b"\0" + hashlib.sha256(text_of(p)).digest())
    return digest.hexdigest()[:20]

def git(*args):
    """Git's output in the repository, or None when git or the answer is missing."""
    try:
        r = subprocess.run(["git", "-C", repo, *args], capture_output=True)
    except OSError:
        return None
    return r.stdout.decode("utf-8", "replace") if r.returncode == 0 else None

def commit_of(rev):
    out = git("rev-parse", "--verify", "--quiet", rev + "^{commit}")
    return out.strip() if out else None

def base_commit():
    """The commit whose sources are taken as checked, and how it was chosen."""
    top = git("rev-parse", "--show-toplevel")
    if top is None or os.path.realpath(top.strip()) != os.path.realpath(repo):
        return None, "the tree is no git work tree of its own (or git is missing)"
    head = commit_of("HEAD")
    if head is None:
        return None, "no git commit to compare with"
    for line in main_lines:
        if commit_of(line) is None:
            continue
        out = git("merge-base", "HEAD", line)
        if not out:
            continue
        base = out.strip()
        if base != head:
            return base, f"the merge base with {line}"
        parent = commit_of("HEAD~1")
        if parent:
            return parent, f"HEAD~1 (HEAD is the merge base with {line})"
        return None, f"HEAD is the merge base with {line} and has no parent"
    return None, "no main line (" + ", ".join(main_lines) + ") to compare with"

def changed_since(base):
    """Absolute paths of the files that differ from BASE: committed, staged,
    unstaged or untracked. None when git cannot tell."""
    diff = git("diff", "--name-only", "--no-renames", "-z", base, "--")
    untracked = git("ls-files", "--others", "--exclude-standard", "-z")
    top = git("rev-parse", "--show-toplevel")
    if diff is None or untracked is None or top is None:
        return None
    top = top.strip()
    return {os.path.normpath(os.path.join(top, p)) for p in (diff + untracked).split("\0") if p}

def read_cache(path):
    """Source path -> its recorded hashes, oldest first."""
    cache = {}
    if os.path.exists(path):
        with open(path) as f:
            for line in f:
                line = line.strip()
                if line and not line.startswith("#") and " " in line:
                    digest, source = line.split(" ", 1)
                    cache.setdefault(source, []).append(digest)
    return cache

def write_cache(path, cache):
    tmp = path + ".tmp"
    with open(tmp, "w") as f:
        f.write("# Written by scripts/check-plain-compile.py: sources that compiled alone,\n"
                "# by a hash of their text and of every project header they reach.\n")
        for source in sorted(cache):
            for digest in cache[source]:
                f.write(f"{digest} {source}\n")
    os.replace(tmp, path)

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
        # build itself compiled it as the plain build does, so it is
        # recorded without a compile (and stays recorded when a later
        # build batches it after another file).
        for i, source in enumerate(members):
            # The project's own sources; generated ones (QML compiled to
            # C++) are Qt's and sit in the build folder.
            if source.startswith(own_sources):
                jobs.append((source, argv, entry["directory"], pch_headers, i == 0))

    cache_path = os.path.join(build, cache_name)
    have_cache = os.path.exists(cache_path)
    cache = read_cache(cache_path)
    if args.all:
        rule = "--all: every batched source"
        changed = None
    elif have_cache:
        rule = f"the sources not in {cache_path}"
        changed = None
    else:
        base, why = base_commit()
        changed = changed_since(base) if base else None
        if base and changed is None:
            why = "git could not list the changes"
        if changed is None:
            rule = f"no cache and {why}: every batched source"
        else:
            rule = f"no cache: the sources changed since {base[:12]}, {why}"

    todo = []
    current = {}  # rel(source) -> its hashes now (one per batch that holds it)
    firsts = 0
    for source, argv, directory, pch_headers, first in jobs:
        files = reached(source, pch_headers)
        digest = fingerprint(files)
        current.setdefault(rel(source), set()).add(digest)
        if first:
            firsts += 1
            continue
        if args.all:
            compile_it = True
        elif have_cache:
            compile_it = digest not in cache.get(rel(source), [])
        else:
            compile_it = changed is None or not changed.isdisjoint(files)
        if compile_it:
            todo.append((source, argv, directory, digest))

    def compile_alone(job):
        source, argv, directory, _ = job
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

    print(f"plain compile: compiling {rule}")
    failed = set()
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.j)) as pool:
        for (source, _, _, _), code, err in pool.map(compile_alone, todo):
            if code != 0:
                failed.add(rel(source))
                print(f"{rel(source)}: does not compile alone (the plain build fails on it):")
                print("\n".join(err.splitlines()[:30]))

    # Every current source but a failed one is vouched for now: compiled,
    # first in its batch, found in the cache, or left as the base had it.
    if args.update:
        cache = {}
    for source, digests in current.items():
        if source in failed:
            # The failure outweighs whatever the cache said of this text.
            cache[source] = [d for d in cache.get(source, []) if d not in digests]
            continue
        kept = [d for d in cache.get(source, []) if d not in digests] + sorted(digests)
        cache[source] = kept[-max(versions_kept, len(digests)):]
    write_cache(cache_path, cache)
    batched = len(jobs) - firsts
    print(f"plain compile: {len(todo)} of {batched} batched sources compiled alone, "
          f"{batched - len(todo)} skipped ({firsts} more first in their batch), {len(failed)} failed")
    sys.exit(1 if failed else 0)

if __name__ == "__main__":
    main()
