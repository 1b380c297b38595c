#!/usr/bin/env bash
# Runs CTest in a build folder, then lists the test cases that skipped, one
# line each with its reason (nothing when none skipped), just before CTest's
# summary, which stays the last thing printed. The reasons come from CTest's
# log of the run, Testing/Temporary/LastTest.log.
#   scripts/test.sh BUILD [ctest arguments...]
set -uo pipefail
build=$1
shift
cd "$build" || exit 1
log=Testing/Temporary/LastTest.log
held=$(mktemp)
trap 'rm -f "$held"' EXIT
rm -f "$log" # a run that writes none lists nothing of an earlier one

# From CTest's "N% tests passed" line on, its lines wait until the list is out.
# The lines before it go on as they come, one read at a time: mawk, Debian's
# awk, fills its whole input buffer from a pipe before it takes a line, which
# held them back until a slow test ended.
summary='^[0-9]+% tests passed, '
ctest "$@" 2>&1 | while IFS= read -r line || [ -n "$line" ]; do
    if [[ $line =~ $summary ]]; then
        exec >"$held" || echo "scripts/test.sh: cannot hold CTest's summary in '$held'" >&2
    fi
    printf '%s\n' "$line"
done
status=${PIPESTATUS[0]}

# Each test's output follows its "N/M Testing: NAME" line; a QTest case that
# skipped says "SKIP   : Class::case(row) reason".
[ -f "$log" ] && awk '
    /^[0-9]+\/[0-9]+ Testing: / { test = $3; next }
    /^SKIP   : / {
        line = substr($0, 10)
        # The case ends where the parenthesis after its name closes (a row
        # name may hold parentheses of its own).
        what = line
        why = ""
        open = index(line, "(")
        depth = 0
        for (i = open; open && i <= length(line); ++i) {
            c = substr(line, i, 1)
            if (c == "(")
                ++depth
            else if (c == ")" && --depth == 0) {
                what = substr(line, 1, i)
                why = substr(line, i + 2)
                break
            }
        }
        skipped[++n] = "Skipped: " test " " what (why == "" ? "" : ": " why)
    }
    END {
        for (i = 1; i <= n; ++i)
            print skipped[i]
        if (n)
            print ""
    }' "$log"

cat "$held"
exit "$status"
