#!/usr/bin/env bash
# start_up_functions.sh BUILD_DIR: lists the library's functions that `moltra --version` and a
# headless call execute, into cmake/start_up_functions.txt, which the link places side by side.
# Needs valgrind. Run it again (and rebuild) after a change of what a run does as it starts: a
# name that is gone is ignored, a new one missing only costs a page.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config"
"$build/moltra" call IGUALAR:SIGNO@Fsd 2 -3 >/dev/null   # makes the demo database
db="$work/data/moltra/moltra.db"
n=0
for args in "--version" "call IGUALAR:SIGNO@Fsd 2 -3 --db $db" "exports"; do
  n=$((n + 1))
  # shellcheck disable=SC2086
  valgrind --tool=callgrind --demangle=no --callgrind-out-file="$work/run.$n" "$build/moltra" $args >/dev/null 2>&1
done
# The functions each run entered in the library, in the order their first entry appears.
python3 - "$work"/run.* > "$root/cmake/start_up_functions.txt" <<'PY'
import re, sys
seen, order = set(), []
for path in sys.argv[1:]:
    objects, names, current = {}, {}, None
    for line in open(path):
        line = line.strip()
        m = re.match(r'^(c?)ob=\((\d+)\)(?: (.*))?$', line)
        if m:
            if m.group(3): objects[m.group(2)] = m.group(3)
            if not m.group(1): current = objects.get(m.group(2))
            continue
        m = re.match(r"^(c?)fn=\((\d+)\)(?: (.*))?$", line)
        if m:
            if m.group(3): names[m.group(2)] = m.group(3)
            name = names.get(m.group(2), "")
            if m.group(1) or not current or not current.endswith("/libmoltra.so"): continue
            name = re.sub(r"'\d+$", "", name)   # a recursion level
            if name and not name.startswith("0x") and name not in seen:
                seen.add(name)
                order.append(name)
for name in order: print(name)
PY
wc -l < "$root/cmake/start_up_functions.txt"
