#!/usr/bin/env bash
# Renders every window of the running program to PNG: quorvik's screenshot
# tour drives the real program against an in-process simulated router,
# offscreen, and saves each dialog and page as it appears (plus every form
# template on its own under forms/). Output: docs/screenshots/, or the
# folder given as the first argument. QUORVIK_BUILD_DIR picks another build
# folder than the default preset's.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
build=${QUORVIK_BUILD_DIR:-build/default}
if [ -z "${QUORVIK_BUILD_DIR:-}" ]; then
  cmake --preset default >/dev/null
else
  cmake -S . -B "$build" -G Ninja >/dev/null
fi
cmake --build "$build" --target quorvik -j "$(nproc)" >/dev/null

out=${1:-docs/screenshots}
mkdir -p "$out/forms"
rm -f "$out"/*.png "$out"/forms/*.png
QT_QPA_PLATFORM=offscreen QUORVIK_LOOPBACK_ONLY=1 "$build/bin/quorvik" --screenshots "$out"
echo "Screenshots written to $out/"
