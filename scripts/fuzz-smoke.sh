#!/usr/bin/env bash
# Runs every fuzz target built in the given tree for a few seconds each.
set -euo pipefail
build=${1:-build-fuzz}
seconds=${FUZZ_SECONDS:-10}
shopt -s nullglob
targets=("$build"/fuzz/*/fuzz_*)
[ ${#targets[@]} -gt 0 ] || { echo "no fuzz targets built"; exit 0; }
for t in "${targets[@]}"; do
    [ -f "$t" ] && [ -x "$t" ] || continue
    name=$(basename "$t")
    corpus=$(mktemp -d)
    seeds="fuzz/corpus/$name"
    [ -d "$seeds" ] && cp -r "$seeds"/. "$corpus"/
    echo "== $name (${seconds}s)"
    "$t" -max_total_time="$seconds" -print_final_stats=1 "$corpus"
    rm -rf "$corpus"
done
