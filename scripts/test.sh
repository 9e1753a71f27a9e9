#!/usr/bin/env bash
# Checks that every #include keeps to the layering the build declares
# (scripts/check_layers.py), then builds everything twice (the default build
# and the address/undefined-behaviour sanitizer build) and runs the whole
# test suite in both, and
# after the default build's tests every benchmark once in its quick mode
# (one short run, no figures judged: a benchmark that no longer runs to its
# end fails here); then builds once more optimised (-O3, where compilers
# warn about more) with warnings as errors, checks that a packager's
# plain build does not turn warnings into errors, and last builds every fuzz
# target with clang (warnings as errors) and runs each for a few seconds,
# so that none falls behind the code it feeds.
set -euo pipefail
cd "$(dirname "$0")/.."
echo "== checking the Debian packages Quorvik builds and tests with"
bash scripts/deps.sh

jobs=$(nproc)
for preset in default asan; do
  echo "== $preset: configuring (build/$preset)"
  cmake --preset "$preset" >/dev/null
  if [ "$preset" = default ]; then
    # Before the long build: an include that crosses the layers fails here
    # (ctest runs the same check as quorvik_layers_check).
    echo "== checking that every include keeps to the libraries its target links"
    python3 scripts/check_layers.py build/default/quorvik_layers.txt
  fi
  echo "== $preset: building"
  cmake --build --preset "$preset" -j "$jobs"
  echo "== $preset: running the tests"
  ctest --preset "$preset" -j "$jobs"
  if [ "$preset" = default ]; then
    for bench in build/default/bin/quorvik_*_bench; do
      echo "== default: $(basename "$bench") --quick"
      QUORVIK_LOOPBACK_ONLY=1 "$bench" --quick
    done
  fi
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

echo "== fuzz: building every fuzz target with clang (build/fuzz)"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs"
# Each target runs for a few seconds on the corpus it grew in earlier runs
# (kept in build/fuzz/corpus); a crash, a leak or a broken property stops
# here, its input left in build/fuzz/artifacts. A fuzz_*.cpp that the build
# does not know fails too.
fuzz_seconds=${QUORVIK_FUZZ_SECONDS:-3}
mkdir -p build/fuzz/artifacts
for source in fuzz/fuzz_*.cpp; do
  name=$(basename "$source" .cpp)
  target=build/fuzz/bin/$name
  if [ ! -x "$target" ]; then
    echo "$source has no fuzz target: add quorvik_fuzzer($name) to fuzz/CMakeLists.txt" >&2
    exit 1
  fi
  echo "== fuzz: $name for ${fuzz_seconds}s"
  mkdir -p "build/fuzz/corpus/$name"
  if ! QUORVIK_LOOPBACK_ONLY=1 "$target" "build/fuzz/corpus/$name" \
      -max_total_time="$fuzz_seconds" -timeout=20 -rss_limit_mb=2048 \
      -artifact_prefix=build/fuzz/artifacts/ -print_final_stats=0 >"build/fuzz/$name.log" 2>&1; then
    tail -n 40 "build/fuzz/$name.log" >&2
    echo "$name failed; its input is in build/fuzz/artifacts (replay: $target FILE)" >&2
    exit 1
  fi
done
