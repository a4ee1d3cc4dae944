#!/usr/bin/env bash
# Set-up, build and run for a Debian 12 machine.
#   ./build.sh run     install what is missing, build, create the demo database, start erp-host
#   ./build.sh test    install what is missing, build with sanitizers, run the test suite, the
#                      fuzzers (VEN118_FUZZ_SECONDS each, default 15) and the tests that run
#                      threads under ThreadSanitizer
#   ./build.sh bench   install what is missing, build optimised, build the benchmarks
set -euo pipefail
cd "$(dirname "$0")"
root=$PWD

packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libqt6sql6-psql libgl-dev
  libsqlite3-dev sqlite3 libpq-dev postgresql libxlsxwriter-dev libdeflate-dev unzip poppler-utils
  libgtest-dev libgmock-dev libbenchmark-dev python3-openpyxl clang-format
  fonts-liberation2 qt6-translations-l10n
  clang libclang-rt-14-dev ccache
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

# A private PostgreSQL cluster for the tests: initialised in a temporary folder by an
# unprivileged user, reached only through a socket in that folder, and stopped however the
# tests end. libpq's variables tell the tests where it is.
pg_bin=/usr/lib/postgresql/15/bin
pg_dir=""

as_cluster_owner() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}

stop_test_cluster() {
  if [ -n "$pg_dir" ] && [ -f "$pg_dir/data/postmaster.pid" ]; then
    as_cluster_owner "$pg_bin/pg_ctl" -D "$pg_dir/data" -m immediate -w stop >/dev/null || true
  fi
  [ -z "$pg_dir" ] || rm -rf "$pg_dir"
}

start_test_cluster() {
  pg_dir=$(mktemp -d /tmp/ven118-pg.XXXXXX)
  trap stop_test_cluster EXIT
  [ "$(id -u)" -ne 0 ] || chown postgres "$pg_dir"
  as_cluster_owner "$pg_bin/initdb" -D "$pg_dir/data" -U ven118 --auth=trust -E UTF8 --locale=C.UTF-8 \
    >"$pg_dir/initdb.log"
  as_cluster_owner "$pg_bin/pg_ctl" -D "$pg_dir/data" -l "$pg_dir/server.log" -w start \
    -o "-c listen_addresses='' -k $pg_dir -c fsync=off -c synchronous_commit=off -c full_page_writes=off -c max_connections=200" \
    >/dev/null
  export PGHOST=$pg_dir PGPORT=5432 PGUSER=ven118 PGDATABASE=postgres
}

jobs=$(nproc)
# Paths below the checkout are hashed relative to it, so any clone shares the cache.
export CCACHE_BASEDIR=$root CCACHE_NOHASHDIR=1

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
    start_test_cluster
    (cd build/test && ctest --output-on-failure -j "$jobs")
    # The fuzzers, built with clang apart from the rest, each for a bounded time.
    tools/run-fuzzers.sh build/fuzz "${VEN118_FUZZ_SECONDS:-15}"
    # The tests that run threads, built with clang's ThreadSanitizer apart from the rest.
    tools/run-tsan.sh build/tsan
    ;;
  bench)
    install_missing
    configure build/bench -DCMAKE_BUILD_TYPE=Release -DVEN118_TESTS=OFF -DVEN118_BENCH=ON
    cmake --build build/bench -j "$jobs"
    echo "Benchmarks are in build/bench/bench; bench/README.md says how to run them."
    ;;
  *)
    sed -n '2,7p' "$0"
    exit 2
    ;;
esac
