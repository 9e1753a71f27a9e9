#!/usr/bin/env bash
# Makes sure the Debian packages Quorvik builds with are installed.
# As root it installs what is missing; otherwise it prints the exact
# install line and fails.
set -euo pipefail

packages=(
  cmake ninja-build g++ clang libclang-rt-dev python3
  libgtest-dev libgmock-dev libbenchmark-dev libcli11-dev nlohmann-json3-dev
  python3-prometheus-client
  qt6-base-dev qt6-svg-dev
  xvfb xauth imagemagick x11-apps desktop-file-utils appstream
  inetutils-telnetd inetutils-telnet
  ansible-core
)

# libclang-rt-dev holds clang's libFuzzer and sanitizer runtimes, which the
# fuzz targets (the "fuzz" preset, built and run by scripts/test.sh) link.
# inetutils-telnetd is there for one end-to-end test, which starts it itself
# on a loopback port. Its package adds a telnet line to the system's inetd
# configuration; that line is switched off so that no system service ever
# offers a Telnet login. inetutils-telnet, the client, is there for another:
# it types at the simulated router on a pseudo-terminal. ansible-core is for
# the Ansible collection (ansible/) and its tests, which run ansible-playbook
# over simulated routers on loopback ports.
disable_system_telnet() {
  if command -v update-inetd >/dev/null 2>&1; then
    update-inetd --disable telnet >/dev/null 2>&1 || true
  fi
}

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "   all ${#packages[@]} packages are installed"
  exit 0
fi

line="apt-get install -y --no-install-recommends ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  echo "   installing ${#missing[@]} missing packages: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  # shellcheck disable=SC2086
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
  echo "   installed"
  disable_system_telnet
else
  echo "Quorvik needs these Debian packages. Install them with:" >&2
  echo "  sudo $line" >&2
  exit 1
fi
