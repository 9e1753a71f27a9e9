#!/usr/bin/env bash
# Builds Quorvik and runs it against the built-in simulated router: the Qt
# window when there is a display, otherwise the text front end.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" >/dev/null
bin=build/default/bin

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$bin/quorvik" --demo "$@"
fi

echo "No display found: running the text front end (quorvik-cli) against the simulated router instead."
if [ -t 0 ]; then
  exec "$bin/quorvik-cli" --demo "$@"
fi
# No terminal either: play a short session so there is something to see.
exec "$bin/quorvik-cli" --demo run scripts/demo.qvs
