#!/usr/bin/env bash
# Sets everything up, builds the plain and the sanitizer builds and runs the whole suite in both.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
jobs=${MOLTRA_JOBS:-$(nproc)}

# Runs one build's tests. LeakSanitizer's own thread-stopping tracer now and then crashes at a
# process's exit under load ("LeakSanitizer has encountered a fatal error") after the test itself
# passed; that says nothing about this code, so when every failure is that crash, those tests run
# once more. Any other failure fails the run at once.
run_suite() {
    local dir=$1; shift
    local log="$dir/ctest-output.log"
    if (cd "$dir" && ctest --output-on-failure --parallel "$jobs" "$@") 2>&1 | tee "$log"; then
        return 0
    fi
    local failed tool_crashes
    failed=$(sed -n '/^The following tests FAILED:/,$p' "$log" | grep -c '^[[:space:]]*[0-9]\+ - ' || true)
    tool_crashes=$(grep -c 'LeakSanitizer has encountered a fatal error' "$log" || true)
    if [[ $failed -gt 0 && $failed -eq $tool_crashes ]]; then
        echo "test.sh: $failed test(s) lost to the leak checker's own crash; running them again"
        (cd "$dir" && ctest --output-on-failure --rerun-failed "$@")
        return
    fi
    return 1
}

"$root/scripts/build.sh" build
run_suite "$root/build" --timeout 300

# Any sanitizer report fails the run: ASan aborts, UBSan is built not to recover. The dynamic TLS
# tracking is off: the Firebird client loads and unloads libraries of its own at exit, and the leak
# checker then crashes walking a stale dynamic TLS entry ("Tracer caught signal 11", "DTLS … at
# 0x…814") after a statement the server refused.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:halt_on_error=1:intercept_tls_get_addr=0
# Leaks of the outside libraries named there are not reports about this code.
export LSAN_OPTIONS=suppressions=$root/scripts/lsan.supp
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
"$root/scripts/build.sh" build-asan -DMOLTRA_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
run_suite "$root/build-asan" --timeout 600
# The tests that run several threads (their names say "thread") again under ThreadSanitizer. The
# desktop tests are left out: Qt's own libraries are not built for the sanitizer, so its reports
# from inside them (Qt's pooled threads) say nothing about this code. Nor are the Firebird runs of
# the suites ("firebird." before the name): the server's client library reports on its own locks.
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1
"$root/scripts/build.sh" build-tsan -DMOLTRA_TSAN=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo
run_suite "$root/build-tsan" --timeout 600 -R '[Tt]hread' -E '^(desktop|firebird)\.'
echo "test.sh: all suites passed"
