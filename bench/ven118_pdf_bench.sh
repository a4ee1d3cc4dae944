#!/usr/bin/env bash
# The analytic VEN118 report over every day of a demo database, written by ven118-pdf on 1, 2
# and N threads, against the report's query alone (the sqlite3 shell running the report's own
# statement to /dev/null, and the bare C API stepping through its rows without reading them),
# all measured in the same run:
#   bench/ven118_pdf_bench.sh BUILD_DIR DEMO_DIR [RUNS [N]]
# BUILD_DIR: build/bench after ./build.sh bench; DEMO_DIR made by
# `BUILD_DIR/erpdb/demo/erp-demo-db --boxes 1000000 DEMO_DIR`. Each figure is the best wall
# time of RUNS rounds (default 3) with that run's CPU time (user + system) and peak memory; N
# defaults to the cores of the machine. Ends by checking that the files of every thread
# count hold the same texts but for the print time, which differs between runs (layouts_bench
# compares the bytes of 1 and N threads within one run).
set -euo pipefail
build=$(cd "$1" && pwd)
demo=$(cd "$2" && pwd)
runs=${3:-3}
cores=${4:-$(nproc)}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
export VEN118_SETTINGS="$demo/ven118.ini" QT_QPA_PLATFORM=offscreen

# The machine's speed drifts between runs (a shared host), so the commands run in rounds, one
# of each per round, and each keeps its fastest run: they are compared at the same moments.
declare -A fastest
# measure KEY COMMAND...: runs the command once, keeping its figures when they are KEY's fastest.
measure() {
  local key=$1; shift
  /usr/bin/time -f '%e %U %S %M' -o "$out/time" "$@" > "$out/stdout.$key"
  read -r wall user system peak < "$out/time"
  if [ -z "${fastest[$key]:-}" ] || awk -v a="$wall" -v b="${fastest[$key]%% *}" 'BEGIN { exit !(a < b) }'; then
    fastest[$key]="$wall $user $system $peak"
  fi
}
# show KEY LABEL: prints KEY's fastest run and leaves its wall time in $best_wall.
show() {
  read -r wall user system peak <<< "${fastest[$1]}"
  best_wall=$wall
  printf '%-28s %7.2f s wall %7.2f s CPU %6.0f MB peak' "$2" "$wall" \
    "$(awk -v u="$user" -v s="$system" 'BEGIN { print u + s }')" "$(awk -v k="$peak" 'BEGIN { print k / 1024 }')"
}

echo "load average: $(cut -d' ' -f1-3 /proc/loadavg), $(nproc) cores, $runs rounds"
"$build/bench/erpdb_report_query" "$demo" all > "$out/period"
read -r _ _ _ _ _ rows _ _ _ first last < "$out/period"
iso() { echo "${1:6:4}-${1:3:2}-${1:0:2}"; }
"$build/bench/reports_queries_bench" "$demo" --shell "$(iso "$first")" "$(iso "$last")" > "$out/shell.sql"
counts=$(printf '%s\n' 1 2 "$cores" | awk '!seen[$0]++')
for _ in $(seq "$runs"); do
  measure bare "$build/bench/erpdb_report_query" "$demo" all
  measure shell sh -c 'sqlite3 -bail "$1" < "$2"' sh "$demo/erp.db" "$out/shell.sql"
  for threads in $counts; do
    measure "t$threads" "$build/batch/ven118-pdf" --company 1 --layout analitico \
      --start "$first" --end "$last" --threads "$threads" --output "$out/t$threads.pdf"
  done
done
show bare "query, C API steps only"
bare=$best_wall
printf '  (%s rows, %s to %s)\n' "$rows" "$first" "$last"
show shell "query, sqlite3 shell"
query=$best_wall
printf '\n\n'
for threads in $counts; do
  show "t$threads" "ven118-pdf, $threads thread(s)"
  printf '  %.2fx the shell, %.2fx the bare steps\n' "$(awk -v a="$best_wall" -v q="$query" 'BEGIN { print a / q }')" \
    "$(awk -v a="$best_wall" -v q="$bare" 'BEGIN { print a / q }')"
done
grep -o 'wrote .*' "$out/stdout.t1" || true
for file in "$out"/t*.pdf; do
  pdftotext "$file" - | sed 's/Emissão [0-9/]* [0-9:]*/Emissão/' > "$file.txt"
done
if cmp -s "$out/t1.pdf.txt" "$out/t$cores.pdf.txt" && cmp -s "$out/t1.pdf.txt" "$out/t2.pdf.txt"; then
  echo "texts of 1, 2 and $cores threads: the same"
else
  echo "texts of 1, 2 and $cores threads: DIFFERENT"
  exit 1
fi
