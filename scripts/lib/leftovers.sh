# shellcheck shell=bash
# Sourced by scripts/test. leftovers_end MARK ends every process whose environment holds MARK
# ("NAME=value"), naming each first; it returns 1 where there was any, 0 where there was none.

leftovers_end() {
    local mark="$1" entry pid pids=() left=()
    for entry in /proc/[0-9]*; do
        pid="${entry#/proc/}"
        [ "$pid" = "$$" ] && continue
        if grep -qzx -e "$mark" "$entry/environ" 2>/dev/null; then
            pids+=("$pid")
        fi
    done
    # a grep above that read its own environment is gone by now
    for pid in "${pids[@]}"; do
        [ -e "/proc/$pid" ] && left+=("$pid")
    done
    [ ${#left[@]} -eq 0 ] && return 0
    echo "Processes the tests started and left running (now ended):" >&2
    ps -o pid=,ppid=,etime=,args= -p "$(IFS=,; echo "${left[*]}")" >&2 || true
    kill -TERM "${left[@]}" 2>/dev/null || true
    local tries=0
    while [ $tries -lt 50 ] && kill -0 "${left[@]}" 2>/dev/null; do
        sleep 0.1
        tries=$((tries + 1))
    done
    kill -KILL "${left[@]}" 2>/dev/null || true
    return 1
}
