#!/usr/bin/env bash
# Starts the demo from a release build: creates the demo database under the build folder
# when it is missing, then opens the report in erp-host. Without a display, erp-host saves a
# picture of the report window instead.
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
  echo "No display: the report window is drawn off screen."
  export QT_QPA_PLATFORM=offscreen
  exec "$build/host/erp-host" --snapshot "$build/demo-report.png" "$@"
fi
exec "$build/host/erp-host" "$@"
