# shellcheck shell=sh
# What both PCs' jobs share; sourced by them. Everything they say goes to the console as well,
# which the host follows while the guest runs.
exec < /dev/null > /dev/console 2>&1
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" KWIRLO_TEST_DEADLINE=120
export KWIRLO_SESSION_END="$PWD/session_end.exe"
# the harness of the X desktops, which Wine's desktop runs on too
export PYTHONPATH="$PWD/tests/desktop"
# the designed title and size, for the Python tests alone: a value with a blank cannot reach a
# Windows test program through wine_test.sh
# shellcheck source=/dev/null
. ./designed.env
desktop_test() {
    KWIRLO_DESIGNED_TITLE="$KWIRLO_DESIGNED_TITLE" KWIRLO_DESIGNED_SIZE="$KWIRLO_DESIGNED_SIZE" \
        python3 "$@"
}
# the tests' copies of the prefix on the root disk: /tmp is held in the PC's memory
export TMPDIR=/var/tmp
status=0
step() {
    echo "== $1 ($(date +%T))"
}
failed() {
    status=1
}
# The cases of a kwirlo.exe in Wine's virtual desktop that tell most of a Windows user space: its
# window at the designed size, a task and verdicts, the exit writing Quobel.ok start after start,
# the error box for a file it cannot replace, and the session's end while a save waits.
wine_cases() {
    desktop_test tests/windows/test_wine.py "$1" /root/prefix 96 \
        KwirloUnderWine.test_a_task_solved_by_keys \
        KwirloUnderWine.test_exit_writes_the_place_and_five_starts_keep_it \
        KwirloUnderWine.test_an_unwritable_settings_file_gives_the_error_box \
        KwirloUnderWine.test_the_session_ends_while_the_save_waits_for_a_file_held_on \
        KwirloUnderWine.test_the_session_ends_while_the_save_waits_for_a_file_let_go_of ||
        failed
}
finish() {
    wineserver -k 2>/dev/null
    step "done"
    exit $status
}
