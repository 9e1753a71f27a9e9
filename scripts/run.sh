#!/usr/bin/env bash
# Builds Quorvik and runs it against the built-in simulated router: the Qt
# window when there is a display, otherwise the text front end.
set -euo pipefail
cd "$(dirname "$0")/.."
echo "== checking the Debian packages Quorvik builds with"
bash scripts/deps.sh
echo "== configuring (build/default)"
cmake --preset default >/dev/null
echo "== building (about a minute the first time; later runs build only what changed)"
cmake --build --preset default -j "$(nproc)"
bin=build/default/bin

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "== starting quorvik --demo (a simulated router on 127.0.0.1; its password is on the Log In dialog)"
  exec "$bin/quorvik" --demo "$@"
fi

echo "No display found: running the text front end (quorvik-cli) against the simulated router instead."
if [ -t 0 ]; then
  exec "$bin/quorvik-cli" --demo "$@"
fi
# No terminal either: play a short scripted session against a simulated
# router on loopback, with a throwaway password and private settings.
work=$(mktemp -d)
trap 'kill "$sim" 2>/dev/null || true; rm -rf "$work"' EXIT
password=$(head -c 12 /dev/urandom | od -An -tx1 | tr -d ' \n')
printf '%s\n' "$password" > "$work/password"
QUORVIK_LOOPBACK_ONLY=1 "$bin/quorvik-router-sim" --listen 127.0.0.1:0 --port-file "$work/port" \
  --password-file "$work/password" --setup demo >/dev/null &
sim=$!
for _ in $(seq 50); do [ -s "$work/port" ] && break; sleep 0.1; done
sed "s/@PASSWORD@/$password/" scripts/demo.qvs > "$work/demo.qvs"
QUORVIK_LOOPBACK_ONLY=1 XDG_CONFIG_HOME="$work/config" "$bin/quorvik-cli" \
  --connect-to "127.0.0.1:$(cat "$work/port")" run "$work/demo.qvs"
