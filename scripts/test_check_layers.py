#!/usr/bin/env python3
"""Runs check-layers.py on small source trees built in a temporary folder: an include
up the list fails, one down the list (also within a layer) passes, a declared exception
passes, and an exception no include needs any more fails, and the folders inside one folder may
not include each other in a circle."""
import os
import subprocess
import sys
import tempfile
import unittest

CHECKER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "check-layers.py")

LAYERS = """# bottom first
[low]
base            # the bottom
[mid]
left
right           # may include left, not the other way
[top]
top
"""


def check(files, extra_layers=""):
    """Writes LAYERS plus `files` ({path: text}) under a fresh root, runs the checker."""
    with tempfile.TemporaryDirectory() as root:
        with open(os.path.join(root, "LAYERS"), "w", encoding="utf-8") as f:
            f.write(LAYERS + extra_layers)
        for folder in ("base", "left", "right", "top"):
            os.makedirs(os.path.join(root, folder))
        for path, text in files.items():
            full = os.path.join(root, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w", encoding="utf-8") as f:
                f.write(text)
        run = subprocess.run([sys.executable, CHECKER, root], capture_output=True, text=True, timeout=60)
        return run.returncode, run.stdout


class CheckLayersTest(unittest.TestCase):
    def test_cases(self):
        cases = [
            # (what, files, extra LAYERS lines, exit code, text the output must hold)
            ("down the list", {"top/t.cpp": '#include "base/b.h"\n#include "right/r.h"\n'}, "", 0, None),
            ("own folder and system headers", {"left/l.cpp": '#include "left/l.h"\n#include <vector>\n'}, "", 0, None),
            ("down within one layer", {"right/r.cpp": '#include "left/l.h"\n'}, "", 0, None),
            ("up the list", {"base/b.cpp": '#include <string>\n#include "top/t.h"\n'}, "", 1,
             "src/base/b.cpp:2: base/ includes top/t.h, which is above it"),
            ("up within one layer", {"left/l.h": '#include "right/r.h"\n'}, "", 1, "left/ includes right/r.h"),
            ("declared exception", {"base/b.cpp": '#include "top/t.h"\n'},
             "except base/b.cpp -> top/t.h  # the reason\n", 0, None),
            ("exception for another file", {"base/b.cpp": '#include "top/t.h"\n', "base/c.cpp": ""},
             "except base/c.cpp -> top/t.h  # the reason\n", 1, "base/ includes top/t.h"),
            ("stale exception", {"base/b.cpp": '#include "base/b.h"\n'},
             "except base/b.cpp -> top/t.h  # the reason\n", 1,
             "exception base/b.cpp -> top/t.h is no longer needed"),
            ("exception without a reason", {"base/b.cpp": '#include "top/t.h"\n'},
             "except base/b.cpp -> top/t.h\n", 1, "an exception needs"),
            ("folder not in the list", {"extra/e.cpp": ""}, "", 1, "src/extra/ is not in the layer list"),
            ("one way between the folders inside one", {"base/x/a.cpp": '#include "base/y/b.h"\n'}, "", 0, None),
            ("a circle between the folders inside one",
             {"base/x/a.cpp": '#include "base/y/b.h"\n', "base/y/b.cpp": '#include "base/z/c.h"\n',
              "base/z/c.cpp": '#include "base/x/a.h"\n'}, "", 1,
             "folders include each other in a circle: base/x -> base/y -> base/z -> base/x"),
        ]
        for what, files, extra, code, text in cases:
            with self.subTest(what):
                got, out = check(files, extra)
                self.assertEqual(got, code, out)
                if text:
                    self.assertIn(text, out)


if __name__ == "__main__":
    unittest.main()
