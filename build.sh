#!/usr/bin/env bash
# Set-up, build and run for a Debian 12 machine.
#   ./build.sh run     install what is missing, build, create the demo database, start erp-host
#   ./build.sh test    install what is missing, build with sanitizers, run the test suite
#   ./build.sh bench   install what is missing, build optimised, build the benchmarks
set -euo pipefail
cd "$(dirname "$0")"
root=$PWD

packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libqt6sql6-psql libgl-dev
  libsqlite3-dev sqlite3 libxlsxwriter-dev zlib1g-dev unzip poppler-utils
  libgtest-dev libgmock-dev libbenchmark-dev clang-format
  fonts-liberation2
)

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

install_missing() {
  local missing=()
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    as_root env DEBIAN_FRONTEND=noninteractive apt-get update -qq
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
  fi
}

# configure DIR [cmake args...]: configures once, later runs only rebuild.
configure() {
  local dir=$1; shift
  if [ ! -f "$dir/build.ninja" ]; then
    cmake -S "$root" -B "$dir" -G Ninja "$@"
  fi
}

jobs=$(nproc)

case "${1:-}" in
  run)
    install_missing
    configure build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVEN118_TESTS=OFF
    cmake --build build/release -j "$jobs"
    shift
    exec "$root/tools/run-demo.sh" "$root/build/release" "$@"
    ;;
  test)
    install_missing
    configure build/test -DCMAKE_BUILD_TYPE=Debug -DVEN118_SANITIZE=ON
    cmake --build build/test -j "$jobs"
    cd build/test
    ctest --output-on-failure -j "$jobs"
    ;;
  bench)
    install_missing
    configure build/bench -DCMAKE_BUILD_TYPE=Release -DVEN118_TESTS=OFF -DVEN118_BENCH=ON
    cmake --build build/bench -j "$jobs"
    echo "Benchmarks are in build/bench/bench; bench/README.md says how to run them."
    ;;
  *)
    sed -n '2,5p' "$0"
    exit 2
    ;;
esac
