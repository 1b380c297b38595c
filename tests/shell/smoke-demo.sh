#!/usr/bin/env bash
# Starts the demonstration build as a user does (under xvfb-run-test.sh) and
# checks that its main window appears with its title and size.
set -euo pipefail
demo=$1
work=$(mktemp -d)
cd "$work"
# Its emulator's link goes in the work folder too: the kill below gives the
# program no chance to remove it.
TMPDIR=$work "$demo" >"$work/demo.log" 2>&1 &
program=$!
cleanup() { kill "$program" 2>/dev/null || true; wait "$program" 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT
window=$(timeout 30 xdotool search --sync --onlyvisible --name '^Sorvanta Mirelix' | head -n1) || {
    echo "no main window appeared" >&2; cat "$work/demo.log" >&2; exit 1; }
title=$(xdotool getwindowname "$window")
geometry=$(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p')
echo "window $window: '$title' $geometry"
[ "$title" = "Sorvanta Mirelix  (未连接)" ] || { echo "unexpected title '$title'" >&2; exit 1; }
[ "$geometry" = "1200x700" ] || { echo "unexpected size $geometry" >&2; exit 1; }
kill -0 "$program" || { echo "the program ended by itself" >&2; exit 1; }
echo "smoke test passed"
