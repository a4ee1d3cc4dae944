#!/usr/bin/env bash
# The VEN118 report over every day of a demo database, written by ven118-pdf on 1, 2 and N
# threads, against the report's query alone (the sqlite3 shell running the report's own
# statement to /dev/null, and for the analytic layout the bare C API stepping through its rows
# without reading them; on a server, psql to /dev/null), all measured in the same run:
#   bench/ven118_pdf_bench.sh [--layout sintetico] [--postgres SETTINGS CONNINFO] BUILD_DIR DEMO_DIR [RUNS [N]]
# BUILD_DIR: build/bench after ./build.sh bench; DEMO_DIR made by
# `BUILD_DIR/erpdb/demo/erp-demo-db --boxes 1000000 DEMO_DIR`, which also gives the period.
# --postgres: the same demo loaded into a server (`erp-demo-db --boxes 1000000 --settings
# SETTINGS --postgres CONNINFO`); ven118-pdf reads it through SETTINGS, psql through CONNINFO.
# Each figure is the best wall
# time of RUNS rounds (default 3) with that run's CPU time (user + system) and peak memory; N
# defaults to the cores of the machine. Ends by checking that the files of every thread
# count hold the same texts but for the print time, which differs between runs (layouts_bench
# compares the bytes of 1 and N threads within one run).
set -euo pipefail
layout=analitico
server=""
while [ $# -gt 0 ]; do
  case $1 in
    --layout) layout=$2; shift 2 ;;
    --postgres) settings=$(realpath "$2") server=$3; shift 3 ;;
    *) break ;;
  esac
done
case $layout in
  analitico) statement=Q_Analitico ;;
  sintetico) statement=Q_Sintetico ;;
  *) echo "--layout takes analitico or sintetico" >&2; exit 2 ;;
esac
build=$(cd "$1" && pwd)
demo=$(cd "$2" && pwd)
runs=${3:-3}
cores=${4:-$(nproc)}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
export VEN118_SETTINGS=${settings:-$demo/ven118.ini} QT_QPA_PLATFORM=offscreen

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

echo "load average: $(cut -d' ' -f1-3 /proc/loadavg), $(nproc) cores, $runs rounds, $layout, ${server:+PostgreSQL }${server:-SQLite}"
"$build/bench/erpdb_report_query" "$demo" all > "$out/period"
read -r _ _ _ _ _ rows _ _ _ first last _ < "$out/period"
iso() { echo "${1:6:4}-${1:3:2}-${1:0:2}"; }
client=--shell
[ -z "$server" ] || client=--psql
"$build/bench/reports_queries_bench" "$demo" "$client" "$(iso "$first")" "$(iso "$last")" "$statement" > "$out/query.sql"
# The query alone, as the database's own client runs it.
if [ -n "$server" ]; then
  reference=(psql -X -q -o /dev/null -d "$server" -f "$out/query.sql")
else
  reference=(sh -c 'sqlite3 -bail "$1" < "$2"' sh "$demo/erp.db" "$out/query.sql")
fi
bare=""
[ -n "$server" ] || [ "$layout" != analitico ] || bare=yes
counts=$(printf '%s\n' 1 2 "$cores" | awk '!seen[$0]++')
for _ in $(seq "$runs"); do
  [ -z "$bare" ] || measure bare "$build/bench/erpdb_report_query" "$demo" all
  measure shell "${reference[@]}"
  for threads in $counts; do
    measure "t$threads" "$build/batch/ven118-pdf" --company 1 --layout "$layout" \
      --start "$first" --end "$last" --threads "$threads" --output "$out/t$threads.pdf"
  done
done
if [ -n "$bare" ]; then
  show bare "query, C API steps only"
  bare=$best_wall
  printf '  (%s rows)\n' "$rows"
fi
reference_name="sqlite3 shell"
[ -z "$server" ] || reference_name=psql
show shell "query, $reference_name"
query=$best_wall
printf '  (%s to %s)\n' "$first" "$last"
for threads in $counts; do
  show "t$threads" "ven118-pdf, $threads thread(s)"
  printf '  %.2fx the query' "$(awk -v a="$best_wall" -v q="$query" 'BEGIN { print a / q }')"
  [ -z "$bare" ] || printf ', %.2fx the bare steps' "$(awk -v a="$best_wall" -v q="$bare" 'BEGIN { print a / q }')"
  printf '\n'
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
