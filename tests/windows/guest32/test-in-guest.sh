#!/bin/bash
# The 32-bit Windows build in a real 32-bit Windows user space: the emulated 32-bit PC that
# make-guest.sh made, with 32-bit Wine. There the 32-bit kwirlo.exe shows its window at the
# designed size, poses a task and judges it from clicks and keys, ends on "... UND TSCHÜSS!"
# with Quobel.ok written start after start, and shows the error box for a file it cannot
# replace; the installer's cases all pass (a silent install, its Start-menu shortcut starting
# Kwirlo, the uninstall, the refusal of an older Windows, a running Kwirlo, an upgrade); and the
# save's suite (held files, a folder that takes no new file) and the accessibility suite (what
# UI Automation is told) pass.
# Usage: test-in-guest.sh BUILD_WINDOWS BUILD_WINDOWS32 [GUEST_DIR]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
tests="$(cd "$here/.." && cd .. && pwd)"
build64="$1"
build32="$2"
guest="${3:-${XDG_CACHE_HOME:-$HOME/.cache}/kwirlo/guest32}"
"$here/make-guest.sh" "$guest"

job="$(mktemp -d)"
trap 'rm -rf "$job"' EXIT
cp "$build32/kwirlo.exe" "$build32/tests/tst_systemfiles.exe" \
    "$build32/tests/tst_accessibility.exe" "$build64"/KwirloSetup-*.exe "$job/"
# the guest has no makensis: the older version's installer is made here
makensis -V1 -INPUTCHARSET UTF8 -DVERSION=1.0 -DSETUP_FILE="$job/KwirloSetup-older.exe" \
    "$build64/kwirlo.nsi" >/dev/null
mkdir -p "$job/tests"
# the tests, and the project's version they read from CMakeLists.txt
cp -r "$tests/desktop" "$tests/windows" "$job/tests/"
cp "$tests/../CMakeLists.txt" "$job/"
find "$job/tests" -name __pycache__ -prune -exec rm -rf {} +
cat > "$job/run" <<'JOB'
#!/bin/sh
# in the guest, as root, in the job's folder; all it says goes to the console as well, which the
# host follows while the guest runs
exec < /dev/null > /dev/console 2>&1
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" KWIRLO_TEST_DEADLINE=120
status=0
step() {
    echo "== $1 ($(date +%T))"
}
step "kwirlo.exe in Wine's virtual desktop"
python3 tests/windows/test_wine.py kwirlo.exe /root/prefix 96 \
    KwirloUnderWine.test_a_task_solved_by_keys \
    KwirloUnderWine.test_exit_writes_the_place_and_five_starts_keep_it \
    KwirloUnderWine.test_an_unwritable_settings_file_gives_the_error_box || status=1
step "the installer"
python3 tests/windows/test_installer.py kwirlo.exe /root/prefix || status=1
step "the save's suite and what screen readers are told"
cp -a /root/prefix /tmp/prefix
export WINEPREFIX=/tmp/prefix QT_QPA_PLATFORM=offscreen
tests/windows/wine_test.sh tst_systemfiles.exe || status=1
tests/windows/wine_test.sh tst_accessibility.exe || status=1
tests/windows/locked_folder.sh tests/windows/wine_test.sh tst_systemfiles.exe \
    saveInAFolderThatTakesNoNewFile aFileNobodyMayReplaceIsReportedAfterOneTry || status=1
wineserver -k 2>/dev/null
step "done"
exit $status
JOB
chmod +x "$job/run"
# in the background, so that a signal here ends the guest at once
"$here/run-guest.sh" "$job" "$guest" 1500 &
guest_run=$!
trap 'kill -TERM "$guest_run" 2>/dev/null; wait "$guest_run"; exit 143' TERM INT HUP
status=0
wait "$guest_run" || status=$?
echo "--- the guest's console"
cat "$job/console.log" 2>/dev/null || true
exit "$status"
