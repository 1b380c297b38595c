#!/usr/bin/env bash
# A case whose fixture the machine refuses skips, saying why, and fails
# where PANEL_REQUIRE_FIXTURES=1 asks for every fixture. The refusal is made
# for real: as root, the file tests run without the rights to mount and to
# make device nodes, as in a container started the usual way.
set -uo pipefail
bin=$1
cases=(fullDisk targets)

refused() {
    if [ "$(id -u)" = 0 ]; then
        setpriv --bounding-set -sys_admin,-mknod -- "$@"
    else
        "$@" # without root both are refused anyway
    fi
}

fail() { echo "fixture-refusal: $*" >&2; exit 1; }
# Indented, so that these skips, made on purpose, are not listed among the
# suite's own (scripts/test.sh).
show() { echo "$out" | grep -E '^(SKIP|FAIL|Totals)' | sed 's/^/    /'; }

out=$(refused env -u PANEL_REQUIRE_FIXTURES "$bin" "${cases[@]}" 2>&1)
rc=$?
show
[ "$rc" = 0 ] || fail "refused fixtures failed the cases instead of skipping them"
echo "$out" | grep -q '^SKIP.*needs root with mount rights' || fail "no skip names the mount rights"
echo "$out" | grep -q '^SKIP.*a device node cannot be made' || fail "no skip names the device node"

out=$(refused env PANEL_REQUIRE_FIXTURES=1 "$bin" "${cases[@]}" 2>&1)
rc=$?
show
[ "$rc" != 0 ] || fail "with PANEL_REQUIRE_FIXTURES=1 the refused fixtures still passed"
echo "$out" | grep -q '^SKIP' && fail "with PANEL_REQUIRE_FIXTURES=1 a case still skipped"
echo "$out" | grep -q '^FAIL.*PANEL_REQUIRE_FIXTURES=1 and needs root with mount rights' \
    || fail "no failure names the mount rights"
echo "fixture-refusal: skipped without, failed with PANEL_REQUIRE_FIXTURES=1"
