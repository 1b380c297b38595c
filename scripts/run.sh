#!/usr/bin/env bash
# Starts the panel: against the device when a CH340 adapter is plugged in,
# otherwise the demonstration build with its in-process device emulator.
# It starts in run/, where it keeps its settings (translations/user.ini) and
# its preset dialogs open (data/), out of the sources.
#   scripts/run.sh [build-dir]     start what the build folder holds
#   scripts/run.sh --check-display only say whether there is a display
# RUN_NO_EXEC=1 names what it would start instead of starting it.
set -euo pipefail
build=${1:-build}
workdir=run

# A CH340 adapter (USB ids 1a86:7523 or 1a86:5523) behind a serial port.
device_attached() {
    local tty dev
    for tty in /sys/class/tty/ttyUSB* /sys/class/tty/ttyACM*; do
        [ -e "$tty/device" ] || continue
        dev=$(readlink -f "$tty/device")
        while [ "$dev" != "/" ]; do
            if [ -r "$dev/idVendor" ]; then
                if [ "$(cat "$dev/idVendor")" = "1a86" ] \
                   && grep -qE '^(7523|5523)$' "$dev/idProduct"; then
                    return 0
                fi
                break
            fi
            dev=$(dirname "$dev")
        done
    done
    return 1
}

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] \
   && [ "${QT_QPA_PLATFORM:-}" != "offscreen" ]; then
    echo "No display: make run needs a graphical session (DISPLAY is not set)." >&2
    exit 1
fi
[ "$build" = "--check-display" ] && exit 0

if device_attached; then
    candidates=(src/shell/mirelix-panel)
else
    candidates=(tools/demo/mirelix-demo src/shell/mirelix-panel)
fi
case $build in
    /*) ;;
    *) build=$PWD/$build ;;
esac
for candidate in "${candidates[@]}"; do
    if [ -x "$build/$candidate" ]; then
        mkdir -p "$workdir/data"
        if [ -n "${RUN_NO_EXEC:-}" ]; then
            echo "Would start $candidate in $workdir/" >&2
            exit 0
        fi
        echo "Starting $candidate in $workdir/ (close its window to stop it)" >&2
        cd "$workdir"
        exec "$build/$candidate"
    fi
done
echo "Nothing runnable has been built yet (see README.md)." >&2
exit 1
