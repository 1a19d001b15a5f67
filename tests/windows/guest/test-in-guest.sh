#!/bin/bash
# The Windows builds in a real Windows user space of one architecture: the emulated PC that
# make-guest.sh made for it, with Wine, running job-ARCH.sh there.
# - i386, a 32-bit Windows: the 32-bit kwirlo.exe (window, task, verdicts, Quobel.ok start after
#   start, the error box, the session's end), the installer's cases and the save's and the
#   accessibility suites.
# - amd64, a 64-bit Windows that runs 32-bit programs too: the installer, which must install the
#   64-bit program there, for one user and for all, also over a 32-bit install; and the 32-bit
#   kwirlo.exe from the zip under WoW64.
# Usage: test-in-guest.sh ARCH BUILD_WINDOWS BUILD_WINDOWS32 [GUEST_DIR]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
tests="$(cd "$here/../.." && pwd)"
arch="$1"
build64="$2"
build32="$3"
guest="${4:-${XDG_CACHE_HOME:-$HOME/.cache}/kwirlo/guest-$arch}"
"$here/make-guest.sh" "$arch" "$guest"

job="$(mktemp -d)"
trap 'rm -rf "$job"' EXIT
cp "$build64"/KwirloSetup-*.exe "$here/job-$arch.sh" "$here/job-common.sh" "$job/"
case "$arch" in
    i386)
        cp "$build32/kwirlo.exe" "$build32/tests/tst_systemfiles.exe" \
            "$build32/tests/tst_accessibility.exe" "$build32/tests/session_end.exe" "$job/" ;;
    amd64)
        cp "$build64/kwirlo.exe" "$build64/tests/session_end.exe" "$job/"
        cp "$build32/kwirlo.exe" "$job/kwirlo32.exe" ;;
esac
# the guest has no makensis: the older version's installer is made here
makensis -V1 -INPUTCHARSET UTF8 -DVERSION=1.0 -DSETUP_FILE="$job/KwirloSetup-older.exe" \
    "$build64/kwirlo.nsi" >/dev/null
mkdir -p "$job/tests"
cp -r "$tests/desktop" "$tests/windows" "$job/tests/"
# the designed title and size, as the build was configured with them
cp "$build64/tests/designed.env" "$job/"
find "$job/tests" -name __pycache__ -prune -exec rm -rf {} +
ln -s "job-$arch.sh" "$job/run"
# in the background, so that a signal here ends the guest at once
"$here/run-guest.sh" "$job" "$guest" 1500 &
guest_run=$!
trap 'kill -TERM "$guest_run" 2>/dev/null; wait "$guest_run"; exit 143' TERM INT HUP
status=0
wait "$guest_run" || status=$?
echo "--- the guest's console"
cat "$job/console.log" 2>/dev/null || true
exit "$status"
