#!/usr/bin/env bash
# Starts the demo from a release build: creates the demo database under the build folder
# when it is missing, then opens the report in erp-host. Without a display, ven118-pdf
# writes the report of the window's default panel as PDF files instead, in both layouts.
#   tools/run-demo.sh BUILD_DIR [erp-host options]
# DEMO_BOXES sets the size of a new demo database (default 20000 boxes).
set -euo pipefail
build=$(cd "$1" && pwd); shift
demo="$build/demo-db"
export VEN118_SETTINGS="$demo/ven118.ini"

if [ ! -f "$demo/erp.db" ] || [ ! -f "$VEN118_SETTINGS" ]; then
  "$build/erpdb/demo/erp-demo-db" --boxes "${DEMO_BOXES:-20000}" "$demo"
fi
echo "Demo database: $demo/erp.db (settings: $VEN118_SETTINGS)"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "No display: erp-host cannot open the report window."
  if [ $# -gt 0 ]; then
    echo "The options given ($*) are erp-host's and are not used."
  fi
  # The window's default panel: company 1, the last 30 days to today, no other filter.
  echo "Writing the report of company 1 for the last 30 days with ven118-pdf:"
  for layout in sintetico analitico; do
    "$build/batch/ven118-pdf" --company 1 --layout "$layout" --output "$build/demo-report-$layout.pdf"
  done
  exit 0
fi
exec "$build/host/erp-host" "$@"
