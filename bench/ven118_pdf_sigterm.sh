#!/usr/bin/env bash
# ven118-pdf stopped by SIGTERM about half way through the analytic report of every day of a
# demo database:
#   bench/ven118_pdf_sigterm.sh BUILD_DIR DEMO_DIR [SIGNAL]
# BUILD_DIR: build/bench after ./build.sh bench; DEMO_DIR made by
# `BUILD_DIR/erpdb/demo/erp-demo-db --boxes 1000000 DEMO_DIR`; SIGNAL defaults to TERM. A first
# run writes the report whole: that file is the older one. The second run is sent the signal
# once its temporary holds half the older file's bytes. Prints when that was, the time from the
# signal to its exit, its exit status and message, whether the older file is byte for byte the
# same (cmp), and what else is in the output's folder.
set -euo pipefail
build=$(cd "$1" && pwd)
demo=$(cd "$2" && pwd)
signal=${3:-TERM}
out=$(mktemp -d)
keep=$(mktemp -d)
trap 'rm -rf "$out" "$keep"' EXIT
export VEN118_SETTINGS="$demo/ven118.ini" XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$keep}
unset QT_QPA_PLATFORM

"$build/bench/erpdb_report_query" "$demo" all > "$keep/period"
read -r _ _ _ _ _ rows _ _ _ first last < "$keep/period"
pdf="$out/relatorio.pdf"
report=("$build/batch/ven118-pdf" --company 1 --layout analitico --start "$first" --end "$last" --output "$pdf")

start=$(date +%s.%N)
"${report[@]}" > "$keep/first.out"
whole=$(awk -v s="$start" -v e="$(date +%s.%N)" 'BEGIN { print e - s }')
cp "$pdf" "$keep/older.pdf"
printf 'whole run: %.2f s, %s (%s rows, %s to %s)\n' "$whole" "$(grep -o 'wrote .*' "$keep/first.out")" \
  "$rows" "$first" "$last"

# Bytes of the file the process holds open in the output's folder: its temporary.
temporary_bytes() {
  local fd
  for fd in /proc/"$1"/fd/*; do
    if [[ $(readlink "$fd" 2>/dev/null) == "$out/"* ]]; then
      stat -L -c %s "$fd" 2>/dev/null && return
    fi
  done
  echo "none"
}

size=$(stat -c %s "$keep/older.pdf")
started=$(date +%s.%N)
"${report[@]}" > "$keep/second.out" 2> "$keep/second.err" &
pid=$!
# Half way: the temporary holds half the bytes of the whole file.
while at=$(temporary_bytes "$pid"); [ "$at" = none ] || [ "$at" -lt $((size / 2)) ]; do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.05
done
sent=$(date +%s.%N)
kill -s "$signal" "$pid"
status=0
wait "$pid" || status=$?
ended=$(date +%s.%N)
printf 'SIG%s %.2f s into the run: temporary %s of %s bytes; exit %.3f s after the signal, status %d\n' \
  "$signal" "$(awk -v s="$started" -v e="$sent" 'BEGIN { print e - s }')" "$at" "$size" \
  "$(awk -v s="$sent" -v e="$ended" 'BEGIN { print e - s }')" "$status"
echo "message: $(cat "$keep/second.err")"
if cmp "$keep/older.pdf" "$pdf"; then
  echo "older file: byte for byte the same (cmp)"
else
  echo "older file: CHANGED"
fi
echo "in the output's folder: $(ls -A "$out" | tr '\n' ' ')"
