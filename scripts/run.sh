#!/usr/bin/env bash
# Sets everything up and starts moltra on its embedded database; arguments go to moltra.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh" build
exec "$root/build/moltra" "$@"
