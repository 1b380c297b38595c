#!/usr/bin/env bash
# Starts the panel: against the device when a CH340 adapter is plugged in,
# otherwise the demonstration build with its in-process device emulator.
set -euo pipefail
build=${1:-build}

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

if device_attached; then
    candidates=(src/shell/mirelix-panel)
else
    candidates=(tools/demo/mirelix-demo src/shell/mirelix-panel)
fi
for candidate in "${candidates[@]}"; do
    if [ -x "$build/$candidate" ]; then
        echo "Starting $candidate (close its window to stop it)" >&2
        exec "$build/$candidate"
    fi
done
echo "Nothing runnable has been built yet (see README.md)." >&2
exit 1
