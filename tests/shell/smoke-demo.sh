#!/usr/bin/env bash
# Starts the demonstration build as a user does (under xvfb-run-test.sh) and
# checks that its main window appears with its title and size; then that
# SIGTERM, and in a second start SIGINT, end it as closing the window does:
# by itself within a few seconds, with status 0, its emulator's line removed.
set -euo pipefail
demo=$1
work=$(mktemp -d)
cd "$work"
program=
cleanup() {
    if [ -n "$program" ]; then
        kill -KILL "$program" 2>/dev/null || true
        wait "$program" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

# Its emulator's line goes in the work folder too, where a folder left
# behind shows and is cleared with the rest.
start() {
    TMPDIR=$work "$demo" >"$work/demo.log" 2>&1 &
    program=$!
    window=$(timeout 30 xdotool search --sync --onlyvisible --name '^Sorvanta Mirelix' | head -n1) || {
        echo "no main window appeared" >&2; cat "$work/demo.log" >&2; exit 1; }
    lines=$(find "$work" -maxdepth 1 -name 'mirelix-line-*' | wc -l)
    [ "$lines" -eq 1 ] || { echo "$lines line folders in $work while the program runs" >&2; exit 1; }
}

# A child that has ended stays a zombie until it is waited for.
running() {
    local state
    { read -r _ _ state _ <"/proc/$program/stat"; } 2>/dev/null || return 1
    [ "$state" != Z ]
}

stop_with() {
    local signal=$1 status=0
    kill -s "$signal" "$program"
    for _ in $(seq 50); do
        running || break
        sleep 0.1
    done
    if running; then
        echo "SIG$signal: the program still runs 5 s later" >&2; tail -n 20 "$work/demo.log" >&2; exit 1
    fi
    wait "$program" || status=$?
    program=
    [ "$status" -eq 0 ] || {
        echo "SIG$signal: exit status $status" >&2; tail -n 20 "$work/demo.log" >&2; exit 1; }
    left=$(find "$work" -maxdepth 1 -name 'mirelix-line-*')
    [ -z "$left" ] || { echo "SIG$signal: left behind: $left" >&2; exit 1; }
    echo "SIG$signal: ended with status 0, its line removed"
}

start
title=$(xdotool getwindowname "$window")
geometry=$(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p')
echo "window $window: '$title' $geometry"
[ "$title" = "Sorvanta Mirelix  (未连接)" ] || { echo "unexpected title '$title'" >&2; exit 1; }
[ "$geometry" = "1200x700" ] || { echo "unexpected size $geometry" >&2; exit 1; }
running || { echo "the program ended by itself" >&2; exit 1; }
stop_with TERM

start
stop_with INT
echo "smoke test passed"
