#!/usr/bin/env bash
# Sets everything up, builds the plain and the sanitizer builds and runs the whole suite in both.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
jobs=$(nproc)

"$root/scripts/build.sh" build
(cd "$root/build" && ctest --output-on-failure --parallel "$jobs" --timeout 300)

# Any sanitizer report fails the run: ASan aborts, UBSan is built not to recover.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:halt_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
"$root/scripts/build.sh" build-asan -DMOLTRA_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
(cd "$root/build-asan" && ctest --output-on-failure --parallel "$jobs" --timeout 600)
# The tests that run several threads (their names say "thread") again under ThreadSanitizer. The
# desktop tests are left out: Qt's own libraries are not built for the sanitizer, so its reports
# from inside them (Qt's pooled threads) say nothing about this code.
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1
"$root/scripts/build.sh" build-tsan -DMOLTRA_TSAN=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo
(cd "$root/build-tsan" && ctest --output-on-failure --parallel "$jobs" --timeout 600 -R '[Tt]hread' -E '^desktop\.')
echo "test.sh: all suites passed"
