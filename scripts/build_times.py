#!/usr/bin/env python3
"""Where a build's time went, from ninja's own log.

  scripts/build_times.py BUILD_DIR [--top N]

Sums the seconds of every step of the last build in BUILD_DIR/.ninja_log per
target (the CMakeFiles/<target>.dir an output sits in; generated sources and
moc runs count towards the target they belong to), lists the slowest steps
and prints the figure kept in docs/build-time.md: the app's compile
seconds per 1,000 lines of app code. Lines are every line of src/app's .cpp,
.h and .qml files (wc -l), as a newcomer would count them.

Step seconds are summed, not wall time: with -j2 the wall time of the build
is about half their sum.
"""
import argparse
import collections
import os
import re
import sys


def read_log(path):
    """The steps in the log: ninja appends, so the latest entry of an output
    wins. Read it after a clean build to see the whole build."""
    steps = {}
    with open(path) as log:
        header = log.readline()
        if not header.startswith("# ninja log"):
            sys.exit(f"{path}: not a ninja log")
        for line in log:
            parts = line.rstrip("\n").split("\t")
            if len(parts) < 5:
                continue
            start, end, _mtime, output, cmdhash = parts[:5]
            steps[output] = (int(start), int(end), cmdhash)
    # One command with several outputs is one step: count it once.
    by_command = {}
    for output, (start, end, cmdhash) in steps.items():
        key = (cmdhash, start, end)
        by_command.setdefault(key, []).append(output)
    return [((end - start) / 1000.0, sorted(outputs)) for (_hash, start, end), outputs in by_command.items()]


TARGET_DIR = re.compile(r"CMakeFiles/([^/]+)\.dir/")
AUTOGEN = re.compile(r"(?:^|/)([^/]+)_autogen(?:/|$)")


def target_of(outputs):
    for output in outputs:
        m = TARGET_DIR.search(output)
        if m:
            return m.group(1)
    for output in outputs:
        m = AUTOGEN.search(output)
        if m:
            return m.group(1)
    # Generated sources, copied QML files and assets: the folder they sit in.
    rel = [o for o in outputs if not os.path.isabs(o)] or outputs
    parts = rel[0].split("/")
    return "/".join(parts[:2]) + " (files)" if len(parts) > 2 else "(other)"


def app_lines(root):
    total = 0
    for folder, _dirs, files in os.walk(os.path.join(root, "src", "app")):
        for name in files:
            if name.endswith((".cpp", ".h", ".qml")):
                with open(os.path.join(folder, name), "rb") as f:
                    total += f.read().count(b"\n")
    return total


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build_dir")
    parser.add_argument("--top", type=int, default=15)
    args = parser.parse_args()
    steps = read_log(os.path.join(args.build_dir, ".ninja_log"))

    per_target = collections.Counter()
    counts = collections.Counter()
    for seconds, outputs in steps:
        target = target_of(outputs)
        per_target[target] += seconds
        counts[target] += 1
    total = sum(per_target.values())

    print(f"{'seconds':>9} {'steps':>6}  target")
    for target, seconds in per_target.most_common():
        print(f"{seconds:9.1f} {counts[target]:6d}  {target}")
    print(f"{total:9.1f} {len(steps):6d}  all steps (wall at -j2: about {total / 2 / 60:.1f} min)")

    print(f"\nslowest {args.top} steps:")
    for seconds, outputs in sorted(steps, reverse=True)[: args.top]:
        print(f"{seconds:9.1f}  {outputs[0]}")

    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    lines = app_lines(root)
    # The app is two libraries (app_core and app) and their generated files.
    app = sum(v for k, v in per_target.items()
              if k in ("app", "app_core") or k.startswith("src/app"))
    print(f"\napp: {app:.1f} s for {lines} lines of src/app (.cpp .h .qml): "
          f"{app / (lines / 1000.0):.2f} compile seconds per 1,000 lines")


if __name__ == "__main__":
    main()
