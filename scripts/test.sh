#!/usr/bin/env bash
# Builds everything twice (the default build and the address/undefined-
# behaviour sanitizer build) and runs the whole test suite in both; then
# builds once more optimised (-O3, where compilers warn about more) with
# warnings as errors, and checks that a packager's plain build does not
# turn warnings into errors.
set -euo pipefail
cd "$(dirname "$0")/.."
echo "== checking the Debian packages Quorvik builds and tests with"
bash scripts/deps.sh

jobs=$(nproc)
for preset in default asan; do
  echo "== $preset: configuring (build/$preset)"
  cmake --preset "$preset" >/dev/null
  echo "== $preset: building"
  cmake --build --preset "$preset" -j "$jobs"
  echo "== $preset: running the tests"
  ctest --preset "$preset" -j "$jobs"
done

echo "== release: building once more at -O3 with warnings as errors"
cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs"

echo "== plain: checking that a packager's plain build keeps warnings as warnings"
cmake -S . -B build/plain -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
if grep -q -e '-Werror' build/plain/compile_commands.json; then
  echo "a plain cmake build must not use -Werror" >&2
  exit 1
fi
