#!/usr/bin/env bash
# Starts the most complete thing the build has: the panel against the in-process
# device emulator when it exists, otherwise the device emulator on its own.
set -euo pipefail
build=${1:-build}
for candidate in tools/demo/mirelix-demo tools/emulator/mirelix-emulator; do
    if [ -x "$build/$candidate" ]; then
        echo "Starting $candidate (Ctrl+C stops it)" >&2
        exec "$build/$candidate"
    fi
done
echo "Nothing runnable has been built yet (see README.md)." >&2
exit 1
