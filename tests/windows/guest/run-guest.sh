#!/bin/bash
# Boots a test PC made by make-guest.sh and runs a job in it: "run-guest.sh [--keep]
# JOB_DIR GUEST_DIR SECONDS". JOB_DIR holds an executable "run" and what it needs; it is handed to
# the guest on a disk of its own and run there as root in that folder; "log" (its output),
# "status" (its exit code) and the folder "out" (what it leaves there) come back into JOB_DIR. The guest's root is a throwaway
# copy of the image, unless --keep (the set-up). The machine, with everything in it, is ended
# after SECONDS at the latest, also when this script is ended; the exit code is the job's, or 124
# where the guest ran out of time.
set -euo pipefail
keep=
if [ "${1:-}" = --keep ]; then
    keep=1
    shift
fi
job="$1"
guest="$2"
seconds="$3"
disk="$(mktemp --suffix=.img)"
console="$job/console.log"
qemu=
end_guest() {
    if [ -n "$qemu" ] && kill -0 "$qemu" 2>/dev/null; then
        kill -KILL "$qemu" 2>/dev/null || true
        wait "$qemu" 2>/dev/null || true
    fi
    qemu=
}
trap 'end_guest; rm -f "$disk"' EXIT
trap 'exit 143' TERM INT HUP
mkfs.ext4 -q -L kwirlo-work -d "$job" "$disk" 1G
snapshot=on
[ -n "$keep" ] && snapshot=off
# two emulated processors on the host's threads; the console on a log beside the job
"$(cat "$guest/qemu")" -machine pc -accel tcg,thread=multi -smp 2 -m 2048 \
    -display none -no-reboot -serial "file:$console" -monitor none \
    -kernel "$guest/vmlinuz" -initrd "$guest/initrd.gz" \
    -append "console=ttyS0 panic=-1 quiet" \
    -drive "file=$guest/root.img,if=virtio,format=raw,snapshot=$snapshot" \
    -drive "file=$disk,if=virtio,format=raw" &
qemu=$!
status=0
deadline=$((SECONDS + seconds))
while kill -0 "$qemu" 2>/dev/null; do
    if [ "$SECONDS" -ge "$deadline" ]; then
        echo "run-guest.sh: the guest ran out of its $seconds s" >&2
        status=124
        break
    fi
    sleep 1
done
end_guest
# what the guest left of the job
for result in log status; do
    debugfs -R "dump /$result $job/$result" "$disk" >/dev/null 2>&1 || true
done
debugfs -R "rdump /out $job" "$disk" >/dev/null 2>&1 || true
if [ "$status" = 0 ]; then
    status="$(cat "$job/status" 2>/dev/null || echo 125)"
fi
exit "$status"
