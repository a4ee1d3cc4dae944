#!/usr/bin/env bash
# Starts the main job from a release build: lists what was built until erp-host exists.
set -euo pipefail
build=$1; shift
echo "Built in $build:"
find "$build" -maxdepth 3 -type f \( -name '*.so' -o -name '*.a' -o -perm -u+x \) \
  ! -path '*/CMakeFiles/*' ! -name '*.sh' | sort
