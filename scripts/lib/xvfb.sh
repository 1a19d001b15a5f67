# shellcheck shell=bash
# Sourced by scripts that need an X server of their own. xvfb_start [WxHxD] starts Xvfb on a
# display that the server picks itself (-displayfd), so it never talks to someone else's server,
# exports DISPLAY and sets XVFB_PID; it fails clearly when Xvfb does not start. xvfb_stop ends
# that server by its process id.

xvfb_start() {
    local dir number=""
    dir="$(mktemp -d)"
    mkfifo "$dir/display"
    # only the abstract socket: no socket file that a server ending later could take away
    Xvfb -displayfd 3 -screen 0 "${1:-1280x1024x24}" -nolisten tcp -nolisten unix \
        3>"$dir/display" >/dev/null 2>&1 &
    XVFB_PID=$!
    read -r -t 10 number <"$dir/display" || true
    rm -rf "$dir"
    if [ -z "$number" ]; then
        kill "$XVFB_PID" 2>/dev/null || true
        echo "Xvfb did not start (scripts/setup installs the package xvfb)" >&2
        return 1
    fi
    export DISPLAY=":$number"
}

xvfb_stop() {
    if [ -n "${XVFB_PID:-}" ]; then
        kill "$XVFB_PID" 2>/dev/null || true
        wait "$XVFB_PID" 2>/dev/null || true
        XVFB_PID=""
    fi
}
