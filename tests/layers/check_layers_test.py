#!/usr/bin/env python3
"""Tries the layer check on includes it must refuse and on ones it must allow.

Usage: check_layers_test.py BUILD/quorvik_layers.txt

Each case lists page_reaching_channel.cpp (which includes the channel's
header) as a source of one library in a copy of the build's layering, runs
scripts/check_layers.py on the copy and expects its verdict: the page
libraries do not link the channel (the page kit links it privately), so the
check refuses the include there; the page kit and the front ends link it.
"""

import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
PROBE = os.path.join(HERE, "page_reaching_channel.cpp")
CHECK = os.path.join(ROOT, "scripts", "check_layers.py")

# (library the probe is put in, True when the check must refuse it)
CASES = [
    ("quorvik_lan_pages", True),
    ("quorvik_inbound", True),
    ("quorvik_line", True),
    ("quorvik_multipvc", True),
    ("quorvik_monitor", True),
    ("quorvik_lan_listings", True),
    ("quorvik_wan", True),
    ("quorvik_dialogs", False),
    ("quorvik_text", False),
]


def with_probe(manifest, target):
    out, placed = [], False
    for line in manifest.splitlines():
        out.append(line)
        if line == "target " + target:
            out.append("source " + PROBE)
            placed = True
    if not placed:
        raise SystemExit(f"no target {target} in the layering")
    return "\n".join(out) + "\n"


def main(argv):
    if len(argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    with open(argv[1], encoding="utf-8") as f:
        manifest = f.read()
    failures = 0
    with tempfile.TemporaryDirectory() as tmp:
        for target, refused in CASES:
            path = os.path.join(tmp, target + ".txt")
            with open(path, "w", encoding="utf-8") as f:
                f.write(with_probe(manifest, target))
            run = subprocess.run([sys.executable, CHECK, path], capture_output=True, text=True)
            said = "page_reaching_channel.cpp" in run.stdout and "command_channel.h" in run.stdout
            if refused and not (run.returncode == 1 and said):
                print(f"FAIL: {target} may include channel/command_channel.h:\n{run.stdout}")
                failures += 1
            elif not refused and run.returncode != 0:
                print(f"FAIL: {target} was refused an include it links:\n{run.stdout}")
                failures += 1
            else:
                print(f"ok: {target} {'refused' if refused else 'allowed'}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
