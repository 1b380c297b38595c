#!/usr/bin/env bash
# Runs every benchmark executable built in the given tree, BENCH_RUNS times
# each (1 unless set). A benchmark that ends its output with a line
# "medians key=value ..." gets, after its runs, the least, middle and
# greatest of each value over the runs.
set -euo pipefail
build=${1:-build}
runs=${BENCH_RUNS:-1}
shopt -s nullglob
for b in "$build"/bench/*/bench_*; do
    [ -f "$b" ] && [ -x "$b" ] || continue
    collected=$(mktemp)
    for ((run = 1; run <= runs; ++run)); do
        echo "== $(basename "$b") (run $run of $runs)"
        QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} "$b" | tee -a "$collected"
    done
    if [ "$runs" -gt 1 ] && grep -q '^medians ' "$collected"; then
        echo "== $(basename "$b"): min / median / max of the $runs runs' medians"
        grep '^medians ' "$collected" | tr ' ' '\n' | grep '=' | awk -F= '
            { if (!($1 in n)) order[++keys] = $1; v[$1, ++n[$1]] = $2 }
            END {
                for (k = 1; k <= keys; ++k) {
                    key = order[k]; m = n[key]
                    for (i = 1; i <= m; ++i) s[i] = v[key, i] + 0
                    for (i = 2; i <= m; ++i) for (j = i; j > 1 && s[j - 1] > s[j]; --j) { t = s[j]; s[j] = s[j - 1]; s[j - 1] = t }
                    printf "%-18s %10.4f %10.4f %10.4f\n", key, s[1], s[int((m + 1) / 2)], s[m]
                }
            }'
    fi
    rm -f "$collected"
done
