#!/usr/bin/env bash
# run-fuzzers.sh BUILD_DIR SECONDS: builds the libFuzzer targets of fuzz/ with clang and runs
# each for SECONDS on its seed corpus. Fails when a fuzzer finds a crash; the input that
# crashed is left in BUILD_DIR/crashes.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:?build folder}
seconds=${2:-20}

if [ ! -f "$build/build.ninja" ]; then
  CXX=clang++ cmake -S "$root/fuzz" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug
fi
cmake --build "$build" -j 2

mkdir -p "$build/crashes"
status=0
for fuzzer in settingsfile numeditrules displayformat clausulasql; do
  found="$build/found/$fuzzer"
  mkdir -p "$found"
  log="$build/$fuzzer.log"
  if ! "$build/${fuzzer}_fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -artifact_prefix="$build/crashes/$fuzzer-" "$found" "$root/fuzz/corpus/$fuzzer" >"$log" 2>&1; then
    echo "fuzzer $fuzzer failed; see $log"
    tail -n 30 "$log"
    status=1
  fi
  grep -E '^#[0-9]+.*DONE' "$log" | sed "s/^/$fuzzer: /" || true
done
exit $status
