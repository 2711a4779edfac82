#!/usr/bin/env bash
# build.sh DIR [cmake options…]: configures (once) and builds one build folder.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=$1; shift
if [ ! -f "$root/$dir/build.ninja" ]; then
  cmake -S "$root" -B "$root/$dir" -G Ninja "$@" >/dev/null
fi
# MOLTRA_JOBS caps the compilers run at once on a shared machine.
cmake --build "$root/$dir" --parallel "${MOLTRA_JOBS:-$(nproc)}"
