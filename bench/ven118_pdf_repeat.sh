#!/usr/bin/env bash
# Runs ven118-pdf over and over on a demo database for a while, on 1, 2 and 3 threads and over
# three periods (all the days, a fortnight, six days), and lists every run that failed with its
# message: for faults that show once in hundreds of runs, such as a race between rows arriving
# and the pages read from them.
#   bench/ven118_pdf_repeat.sh BUILD_DIR DEMO_DIR [SECONDS]
# BUILD_DIR: build/bench after ./build.sh bench; DEMO_DIR made by
# `BUILD_DIR/erpdb/demo/erp-demo-db --boxes 1000000 DEMO_DIR`. SECONDS defaults to 600.
set -euo pipefail
build=$(cd "$1" && pwd)
demo=$(cd "$2" && pwd)
seconds=${3:-600}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
export VEN118_SETTINGS=$demo/ven118.ini QT_QPA_PLATFORM=offscreen

"$build/bench/erpdb_report_query" "$demo" all > "$out/period"
read -r _ _ _ _ _ _ _ _ _ first last _ < "$out/period"
day() { date -d "${1:6:4}-${1:3:2}-${1:0:2} $2 days" +%d/%m/%Y; }
periods=("$first $last" "$(day "$first" 12) $(day "$first" 26)" "$first $(day "$first" 5)")
runs=0
failures=0
end=$((SECONDS + seconds))
while [ $SECONDS -lt $end ]; do
  for threads in 1 2 3; do
    for period in "${periods[@]}"; do
      read -r start finish <<< "$period"
      runs=$((runs + 1))
      if ! "$build/batch/ven118-pdf" --company 1 --layout analitico --start "$start" --end "$finish" \
        --threads "$threads" --output "$out/report.pdf" > /dev/null 2> "$out/error"; then
        failures=$((failures + 1))
        echo "failed: $threads thread(s), $start to $finish: $(cat "$out/error")"
      fi
    done
  done
done
echo "$runs runs, $failures failed"
[ "$failures" -eq 0 ]
