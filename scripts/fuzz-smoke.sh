#!/usr/bin/env bash
# Runs every fuzz target built in the given tree for a few seconds each, after
# proving with the probe target that a sanitizer report fails a run.
set -euo pipefail
build=${1:-build-fuzz}
seconds=${FUZZ_SECONDS:-10}
shopt -s nullglob

probe="$build/fuzz/probe/probe_sanitizers"
if [ -x "$probe" ]; then
    scratch=$(mktemp -d)
    trap 'rm -rf "$scratch"' EXIT
    for kind in undefined address; do
        case $kind in
            undefined) sanitizer=UndefinedBehaviorSanitizer ;;
            address) sanitizer=AddressSanitizer ;;
        esac
        printf '%s' "$kind" > "$scratch/$kind"
        if "$probe" -artifact_prefix="$scratch/" "$scratch/$kind" > "$scratch/log" 2>&1; then
            cat "$scratch/log"
            echo "fuzz-smoke: a report of $sanitizer did not fail the run" >&2
            exit 1
        fi
        grep -q -e "runtime error" -e "ERROR: AddressSanitizer" "$scratch/log" || {
            cat "$scratch/log"
            echo "fuzz-smoke: the $kind probe failed without a report of $sanitizer" >&2
            exit 1
        }
        echo "== probe: a report of $sanitizer fails the run"
    done
fi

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
