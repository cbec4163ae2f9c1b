#!/usr/bin/env python3
"""Checks that every #include under src/ goes down the layer list in src/LAYERS.

A file in folder F may include headers of F and of folders listed above F. Lines
"except FILE -> HEADER  # why" allow one named include each. Inside one folder
(the runtime's ui/, render/, window/ ...), the folders may not include each other
in a circle. Prints every include
that breaks the rule, then the include counts between folders; exits 1 on any.
Usage: check-layers.py [SOURCE_ROOT] [--matrix]
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def read_layers(path):
    order, excepted, problems = [], set(), []
    for number, raw in enumerate(open(path, encoding="utf-8"), 1):
        line = raw.split("#", 1)[0].strip() if not raw.lstrip().startswith("except") else raw.strip()
        if not line or line.startswith("["):
            continue
        if line.startswith("except"):
            m = re.match(r"except\s+(\S+)\s*->\s*(\S+)\s*#\s*\S", line)
            if not m:
                problems.append(f"{path}:{number}: an exception needs 'except FILE -> HEADER  # why'")
            else:
                excepted.add((m.group(1), m.group(2)))
            continue
        if line in order:
            problems.append(f"{path}:{number}: {line} is listed twice")
        order.append(line)
    return order, excepted, problems


def find_circle(edges):
    """A list of folders that include each other round to the first, or None."""
    state = {}

    def visit(node, path):
        state[node] = "open"
        path.append(node)
        for nxt in sorted(edges.get(node, ())):
            if state.get(nxt) == "open":
                return path[path.index(nxt):] + [nxt]
            if nxt not in state:
                found = visit(nxt, path)
                if found:
                    return found
        state[node] = "done"
        path.pop()
        return None

    for node in sorted(edges):
        if node not in state:
            found = visit(node, [])
            if found:
                return found
    return None


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    root = args[0] if args else os.path.join(os.path.dirname(__file__), "..", "src")
    order, excepted, problems = read_layers(os.path.join(root, "LAYERS"))
    level = {folder: i for i, folder in enumerate(order)}
    folders = sorted(d for d in os.listdir(root) if os.path.isdir(os.path.join(root, d)))
    for d in folders:
        if d not in level:
            problems.append(f"src/{d}/ is not in the layer list")
    counts, used, inner = {}, set(), {}
    for d in folders:
        for dirpath, _, files in os.walk(os.path.join(root, d)):
            for name in sorted(files):
                if not name.endswith((".h", ".cpp", ".inc")):
                    continue
                path = os.path.join(dirpath, name)
                rel = os.path.relpath(path, root)
                for number, line in enumerate(open(path, encoding="utf-8", errors="replace"), 1):
                    m = INCLUDE.match(line)
                    if not m:
                        continue
                    target = m.group(1).split("/", 1)[0]
                    if target == d:
                        here, there = rel.split("/")[:-1], m.group(1).split("/")[:-1]
                        if len(here) > 1 and len(there) > 1 and here[1] != there[1]:
                            inner.setdefault(f"{d}/{here[1]}", set()).add(f"{d}/{there[1]}")
                    if target not in level or target == d:
                        continue
                    counts[(d, target)] = counts.get((d, target), 0) + 1
                    if d in level and level[target] > level[d]:
                        if (rel, m.group(1)) in excepted:
                            used.add((rel, m.group(1)))
                        else:
                            problems.append(f"src/{rel}:{number}: {d}/ includes {m.group(1)}, which is above it")
    circle = find_circle(inner)
    if circle:
        problems.append("folders include each other in a circle: " + " -> ".join(circle))
    for f, h in sorted(excepted - used):
        problems.append(f"exception {f} -> {h} is no longer needed: remove it")
    if "--matrix" in sys.argv or problems:
        width = max(len(f) for f in order)
        print(" " * width, " ".join(f[:5].rjust(5) for f in order))
        for a in order:
            print(a.ljust(width), " ".join((str(counts[(a, b)]) if (a, b) in counts else ".").rjust(5) for b in order))
        up = sum(n for (a, b), n in counts.items() if a in level and level[b] > level[a])
        print(f"{sum(counts.values())} includes between folders, {up} of them going up")
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
