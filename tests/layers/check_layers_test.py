#!/usr/bin/env python3
"""Tries the layer check on includes it must refuse and on ones it must allow.

Usage: check_layers_test.py BUILD/quorvik_layers.txt

Each case lists a probe as a source of one library in a copy of the build's
layering, runs scripts/check_layers.py on the copy and expects its verdict:
  - page_reaching_channel.cpp includes the channel's header: the page
    libraries do not link the channel (the page kit links it privately), so
    the check refuses the include there; the page kit and the front ends
    link it;
  - page_reaching_sockets.cpp includes platform/tcp_connection.h: only the
    front ends link the sockets (quorvik_net), no page, no page kit, and not
    the channel, which is handed its connection; a fuzz target is held to
    its own links the same way, in the default build too.
"""

import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
CHANNEL = ("page_reaching_channel.cpp", "channel/command_channel.h")
SOCKETS = ("page_reaching_sockets.cpp", "platform/tcp_connection.h")
CHECK = os.path.join(ROOT, "scripts", "check_layers.py")

# (probe, library it is put in, True when the check must refuse it)
CASES = [
    (CHANNEL, "quorvik_lan_pages", True),
    (CHANNEL, "quorvik_inbound", True),
    (CHANNEL, "quorvik_line", True),
    (CHANNEL, "quorvik_multipvc", True),
    (CHANNEL, "quorvik_monitor", True),
    (CHANNEL, "quorvik_lan_listings", True),
    (CHANNEL, "quorvik_wan", True),
    (CHANNEL, "quorvik_dialogs", False),
    (CHANNEL, "quorvik_text", False),
    (SOCKETS, "quorvik_lan_pages", True),
    (SOCKETS, "quorvik_line", True),
    (SOCKETS, "quorvik_monitor", True),
    (SOCKETS, "quorvik_app", True),
    (SOCKETS, "quorvik_dialogs", True),
    (SOCKETS, "quorvik_channel", True),
    (SOCKETS, "quorvik_ui", True),
    (SOCKETS, "quorvik_text", False),
    # The fuzz targets are in the layering of every build, held to their links.
    (SOCKETS, "fuzz_monitor_reading", True),
    (SOCKETS, "fuzz_unescape_host_port", False),
]


def with_probe(manifest, probe, target):
    out, placed = [], False
    for line in manifest.splitlines():
        out.append(line)
        if line == "target " + target:
            out.append("source " + os.path.join(HERE, probe))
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
        for (probe, header), target, refused in CASES:
            path = os.path.join(tmp, f"{target}-{probe}.txt")
            with open(path, "w", encoding="utf-8") as f:
                f.write(with_probe(manifest, probe, target))
            run = subprocess.run([sys.executable, CHECK, path], capture_output=True, text=True)
            said = probe in run.stdout and header in run.stdout
            if refused and not (run.returncode == 1 and said):
                print(f"FAIL: {target} may include {header}:\n{run.stdout}")
                failures += 1
            elif not refused and run.returncode != 0:
                print(f"FAIL: {target} was refused {header}, which it links:\n{run.stdout}")
                failures += 1
            else:
                print(f"ok: {target} {'refused' if refused else 'allowed'} {header}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
