#!/usr/bin/env bash
# Takes the README's pictures as a user sees the program: the demonstration
# build in a real X server (Xvfb), connected to its emulated device, with the
# home page on the music tab and then on the effect tab.
#   scripts/readme-pictures.sh [build-dir]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-build}" && pwd)
if [ -z "${DISPLAY_FOR_PICTURES:-}" ]; then
    exec env DISPLAY_FOR_PICTURES=1 bash "$here/tests/shell/xvfb-run-test.sh" "$0" "$build"
fi
work=$(mktemp -d)
cd "$work"
"$build/tools/demo/mirelix-demo" >"$work/demo.log" 2>&1 &
program=$!
# SIGTERM ends it as closing its window does, its emulator's line removed;
# it is waited for while the X server is still there.
stop_demo() {
    kill -TERM "$program" 2>/dev/null || return 0
    wait "$program" || echo "mirelix-demo ended with status $?" >&2
}
trap 'stop_demo; rm -rf "$work"' EXIT
window=$(timeout 30 xdotool search --sync --onlyvisible --name '^Sorvanta Mirelix' | head -n1)
xdotool windowfocus --sync "$window"
# Device menu, "连接(&C)", then the box "设备连接完成！" closed with Return.
xdotool key --window "$window" alt+e
sleep 0.5
xdotool key c
sleep 1.5
xdotool key Return
sleep 0.5
import -window "$window" "$here/docs/panel-music.png"
# The effect tab, third of the tab row below the master volumes.
xdotool mousemove --window "$window" 204 104 click 1
sleep 0.8
import -window "$window" "$here/docs/panel-effect.png"
echo "wrote docs/panel-music.png and docs/panel-effect.png"
