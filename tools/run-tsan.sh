#!/usr/bin/env bash
# run-tsan.sh BUILD_DIR: builds the tests that run threads with clang's ThreadSanitizer, only
# their targets (the platform layers they need, and the module behind the batch bytes test),
# and runs the cases that start threads. Fails on any report the suppressions in
# tests/tsan.supp do not name.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:?build folder}

if [ ! -f "$build/build.ninja" ]; then
  CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVEN118_TSAN=ON
fi

# program (under the build's tests/) and the cases of it that start threads
cases=(
  "platform/exec/exec_canceltoken_test" "*"
  "platform/exec/exec_orderedexecutor_test" "*"
  "platform/report/report_pdfexport_test" "*"
  "platform/report/report_pdfdocument_test" "*"
  "platform/db/db_querycancel_test" "*"
  "platform/db/db_querybackground_test" "*"
  "platform/db/db_rowstore_test" "RowStoreTest.ReadersSeePublishedRowsWhileTheStoreGrows"
  "platform/db/db_query_test" "QueryTest.SeveralThreadsReadOneResultAtOnce:QueryTest.LongResultsReadBackValueForValue:QueryTest.ALongResultFailingHalfWayFailsTheOpen"
  "reports/LayoutDataSource_test" "LayoutDataSourceTest.PagesOverRowsStillArriving*:LayoutDataSourceTest.AFailureWhileRowsArrive*"
  "batch/batch_report_test" "Backends/BatchPagesTest.EveryThreadCountWritesTheSameFile/NativeSqlite"
)
targets=()
for ((i = 0; i < ${#cases[@]}; i += 2)); do
  targets+=("$(basename "${cases[i]}")")
done
cmake --build "$build" -j 2 --target "${targets[@]}"

export QT_QPA_PLATFORM=offscreen
export TSAN_OPTIONS="suppressions=$root/tests/tsan.supp second_deadlock_stack=1 history_size=4"
status=0
for ((i = 0; i < ${#cases[@]}; i += 2)); do
  program=${cases[i]}
  log="$build/$(basename "$program").tsan.log"
  if "$build/tests/$program" --gtest_filter="${cases[i + 1]}" >"$log" 2>&1; then
    echo "tsan: $(basename "$program") $(grep -E '^\[  PASSED  \]' "$log" || true)"
  else
    echo "tsan: $(basename "$program") failed; see $log"
    grep -m 1 -A 40 'WARNING: ThreadSanitizer' "$log" || tail -n 40 "$log"
    status=1
  fi
done
exit $status
