#!/usr/bin/env bash
# Times the demo generator at benchmark size and the report statements on its output.
#   bench/erpdb_generate.sh BUILD_DIR [BOXES]     (BUILD_DIR: build/bench after ./build.sh bench)
set -euo pipefail
build=$1
boxes=${2:-1000000}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
/usr/bin/time -f 'generator: %e s wall, %M KB peak memory' \
  "$build/erpdb/demo/erp-demo-db" --boxes "$boxes" "$dir/db" 2>&1 | grep -v ' of '
du -sh "$dir/db"
"$build/erpdb/erpdb_report_query" "$dir/db"
