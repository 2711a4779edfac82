#!/usr/bin/env bash
# A private Firebird server for a test run, all of it in one folder: its own configuration,
# security database (a SYSDBA with a password made up now), lock files and a free port on
# 127.0.0.1 (no wire encryption: nothing leaves the machine, and each test attaches anew). Never
# the system's server, never systemd.
#
#   firebird_test_server.sh start DIR   leaves DIR/port, DIR/pid and DIR/login (the settings file)
#   firebird_test_server.sh stop DIR    stops it and removes DIR
#
# The tests' databases on it are made by testing/firebird_db.cpp, with pages of 16 KB as every
# database of ours (docs/sql.md, "The schema and its upgrade").
#
# Under CI (CI=true) a server that cannot start fails the run; elsewhere the Firebird tests then
# skip, saying why (DIR/unavailable).
set -uo pipefail
action=${1:-}
dir=${2:-}
[[ -n $action && -n $dir ]] || { echo "usage: $0 start|stop DIR" >&2; exit 2; }
lib=/usr/lib/x86_64-linux-gnu/firebird/3.0
server=/usr/sbin/firebird
isql=/usr/bin/isql-fb

give_up() {
    echo "firebird_test_server: $*" >&2
    mkdir -p "$dir" && echo "$*" > "$dir/unavailable"
    if [[ ${CI:-} == true ]]; then exit 1; fi
    exit 0
}

stop() {
    # The server's data is thrown away, so it is killed. Each of the two was started as the
    # leader of its own group: the group goes with it.
    for f in pid watchdog; do
        [[ -f $dir/$f ]] && kill -9 -- "-$(cat "$dir/$f")" 2>/dev/null
    done
    rm -rf "$dir"
}

write_conf() {
    printf '%s\n' "RemoteServicePort = $1" "RemoteBindAddress = 127.0.0.1" \
        "SecurityDatabase = $dir/security3.fdb" "ServerMode = Super" "UdfAccess = None" \
        "ExternalFileAccess = None" "WireCrypt = Disabled" > "$dir/root/firebird.conf"
}

port_taken() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }

start() {
    stop
    [[ -x $server && -x $isql && -d $lib/plugins ]] || give_up "the Firebird server is not installed (scripts/setup.sh installs it)"
    mkdir -p "$dir"/{root,lock,tmp,db} || give_up "cannot make $dir"
    dir=$(cd "$dir" && pwd)
    for f in plugins intl lib firebird.msg plugins.conf; do ln -s "$lib/$f" "$dir/root/$f"; done
    : > "$dir/root/databases.conf"
    # The configuration comes first: the security database made below must be this one, never
    # the system's.
    write_conf 0
    export FIREBIRD=$dir/root FIREBIRD_LOCK=$dir/lock FIREBIRD_TMP=$dir/tmp
    local password
    password=$(head -c 18 /dev/urandom | base64 | tr -dc 'A-Za-z0-9' | head -c 20)
    printf "create database '%s';\ncreate or alter user SYSDBA password '%s' using plugin Srp;\ncommit;\n" \
        "$dir/security3.fdb" "$password" | "$isql" -q -user SYSDBA > "$dir/isql.log" 2>&1 \
        || give_up "cannot create the security database: $(cat "$dir/isql.log")"
    [[ -f $dir/security3.fdb ]] || give_up "the security database was not made"
    (umask 077; printf 'user = SYSDBA\npassword = %s\n' "$password" > "$dir/login")
    # An idle server unloads its engine and with it ICU's collation library, while ICU's common
    # library keeps a cache of collators whose code was in it: the next attachment that opens the
    # Spanish collation then crashes the server. Loaded before the server, it stays loaded.
    local icu
    icu=$(ls /usr/lib/x86_64-linux-gnu/libicui18n.so.[0-9]* 2>/dev/null | grep -E '\.so\.[0-9]+$' | sort -V | tail -1)
    [[ -n $icu ]] || give_up "ICU's libicui18n is not installed"
    for attempt in $(seq 20); do
        local port=$((20000 + RANDOM % 20000))
        port_taken "$port" && continue
        write_conf "$port"
        LD_PRELOAD=$icu setsid "$server" > "$dir/server.log" 2>&1 < /dev/null &
        local pid=$!
        # It ends by itself after an hour should nobody stop it.
        setsid bash -c "sleep 3600; kill -9 $pid" > /dev/null 2>&1 < /dev/null &
        echo $! > "$dir/watchdog"
        for _ in $(seq 50); do
            if port_taken "$port"; then
                echo "$pid" > "$dir/pid"
                echo "$port" > "$dir/port"
                echo "firebird_test_server: listening on 127.0.0.1:$port ($dir)"
                exit 0
            fi
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
        kill -9 -- "-$pid" "-$(cat "$dir/watchdog")" 2>/dev/null
        echo "attempt $attempt on port $port failed" >> "$dir/attempts.log"
    done
    give_up "the server did not start: $(tail -5 "$dir/server.log" 2>/dev/null)"
}

case $action in
    start) start ;;
    stop) stop ;;
    *) echo "usage: $0 start|stop DIR" >&2; exit 2 ;;
esac
