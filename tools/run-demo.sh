#!/usr/bin/env bash
# Starts the demo from a release build: creates the demo database under the build folder
# when it is missing, then lists what was built until erp-host exists.
#   tools/run-demo.sh BUILD_DIR
# DEMO_BOXES sets the size of a new demo database (default 20000 boxes).
set -euo pipefail
build=$(cd "$1" && pwd); shift
demo="$build/demo-db"
export VEN118_SETTINGS="$demo/ven118.ini"

if [ ! -f "$demo/erp.db" ] || [ ! -f "$VEN118_SETTINGS" ]; then
  "$build/erpdb/demo/erp-demo-db" --boxes "${DEMO_BOXES:-20000}" "$demo"
fi
echo "Demo database: $demo/erp.db (settings: $VEN118_SETTINGS)"

echo "Built in $build:"
find "$build" -maxdepth 3 -type f \( -name '*.so' -o -name '*.a' -o -perm -u+x \) \
  ! -path '*/CMakeFiles/*' ! -name '*.sh' | sort
