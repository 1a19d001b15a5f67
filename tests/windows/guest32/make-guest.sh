#!/bin/bash
# Makes the emulated 32-bit PC that the 32-bit Windows build is tested in, once per machine, into
# GUEST_DIR (default ~/.cache/kwirlo/guest32, outside the tree): a Debian 12 i386 root with
# Debian's own i386 kernel and 32-bit Wine in a 32-bit prefix, booted by qemu-system-i386 (TCG, no
# KVM needed). It is remade only when this recipe changes. The first set-up takes about 20 minutes
# and needs root and Debian's archive: debootstrap runs the root's i386 programs through
# qemu-i386-static, registered with binfmt_misc for the set-up only (this kernel runs no 32-bit
# code itself). Usage: make-guest.sh [GUEST_DIR]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
guest="${1:-${XDG_CACHE_HOME:-$HOME/.cache}/kwirlo/guest32}"
recipe="$(cat "$here/make-guest.sh" "$here/guest-init" "$here/initramfs-init" | sha256sum | cut -c1-16)"
if [ -f "$guest/recipe-$recipe" ]; then
    exit 0
fi
start=$SECONDS
echo "Making the 32-bit test PC in $guest (about 20 minutes)"
"$here/../../../scripts/setup" test qemu-system-x86 qemu-user-static debootstrap e2fsprogs cpio \
    kmod

rm -rf "$guest"
mkdir -p "$guest"
work="$(mktemp -d "$guest/work.XXXXXX")"
root="$work/root"
binfmt=/proc/sys/fs/binfmt_misc
registered=
cleanup() {
    for mount in dev/pts dev sys proc; do
        if mountpoint -q "$root/$mount" 2>/dev/null; then
            umount -l "$root/$mount"
        fi
    done
    if [ -n "$registered" ]; then
        echo -1 > "$binfmt/kwirlo-i386"
    fi
    rm -rf "$work"
}
trap cleanup EXIT
mountpoint -q "$binfmt" || mount -t binfmt_misc binfmt_misc "$binfmt"
if [ ! -e "$binfmt/kwirlo-i386" ]; then
    # i386 ELF executables, run by the static emulator opened now (F), so also inside the chroot
    printf '%s' ':kwirlo-i386:M::\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00:\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff:/usr/bin/qemu-i386-static:F' \
        > "$binfmt/register"
    registered=1
fi

# Debian's packages, installed by apt inside the root; the kernel's package is only unpacked,
# since its initramfs would take most of the set-up under emulation: the guest boots from a small
# one made here instead
packages=(busybox-static wine wine32 fonts-wine xvfb xauth dbus python3 python3-xlib procps)
debootstrap --arch=i386 --variant=minbase bookworm "$root" http://deb.debian.org/debian
for mount in proc sys dev dev/pts; do
    mount --bind "/$mount" "$root/$mount"
done
chroot "$root" apt-get update -q
DEBIAN_FRONTEND=noninteractive chroot "$root" apt-get install -y -q --no-install-recommends \
    "${packages[@]}"
kernel_package="$(chroot "$root" apt-cache depends linux-image-686 \
    | awk '/Depends: linux-image-/ { print $2; exit }')"
(cd "$work" && chroot "$root" sh -c "cd /tmp && apt-get download -q $kernel_package" \
    && dpkg-deb -x "$root"/tmp/"$kernel_package"_*.deb "$work/kernel")
rm -f "$root"/tmp/*.deb
chroot "$root" apt-get clean
rm -rf "$root/var/lib/apt/lists"/*
for mount in dev/pts dev sys proc; do
    umount "$root/$mount"
done

# what the guest runs instead of an init system, and its names
install -m 755 "$here/guest-init" "$root/sbin/kwirlo-guest"
echo kwirlo-guest > "$root/etc/hostname"
mkdir -p "$root/mnt/work"

# the kernel, and an initramfs of busybox, the modules for virtio disks and ext4, and a script
kernel="$(ls "$work"/kernel/boot/vmlinuz-* | head -n1)"
version="${kernel##*/vmlinuz-}"
cp "$kernel" "$guest/vmlinuz"
modules="$work/kernel/lib/modules/$version"
depmod -b "$work/kernel" "$version"
initramfs="$work/initramfs"
mkdir -p "$initramfs/bin" "$initramfs/modules"
cp "$root/bin/busybox" "$initramfs/bin/busybox"
install -m 755 "$here/initramfs-init" "$initramfs/init"
# each module after those it needs, as modules.dep lists them
: > "$initramfs/modules/order"
add_module() {
    local module="$1" line dependency
    if grep -qx "${module##*/}" "$initramfs/modules/order"; then
        return
    fi
    line="$(grep "^$module:" "$modules/modules.dep")"
    for dependency in ${line#*:}; do
        add_module "$dependency"
    done
    cp "$modules/$module" "$initramfs/modules/"
    case "$module" in
        *.xz) xz -d "$initramfs/modules/${module##*/}" ;;
    esac
    echo "${module##*/}" >> "$initramfs/modules/order"
}
for name in virtio_pci virtio_blk ext4 crc32c_generic; do
    # none where the kernel has it built in
    module="$(grep -o "^[^:]*/$name\.ko[^:]*" "$modules/modules.dep" | head -n1 || true)"
    if [ -n "$module" ]; then
        add_module "$module"
    fi
done
(cd "$initramfs" && find . | cpio -o -H newc --quiet | gzip -1) > "$guest/initrd.gz"

# the root as a disk image, whose size leaves room for Wine's prefix
mkfs.ext4 -q -L kwirlo-root -d "$root" "$guest/root.img" 3G

# a first boot makes the 32-bit Wine prefix, kept in the image: a Windows 10 that asks nothing
# (the tests copy it, and draw on X where they need to)
prepare="$work/prepare"
mkdir -p "$prepare"
cat > "$prepare/run" <<'JOB'
#!/bin/sh
set -e
export WINEARCH=win32 WINEPREFIX=/root/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
wineboot --init
winecfg -v win10
wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f
wineserver --wait
JOB
chmod +x "$prepare/run"
if ! "$here/run-guest.sh" --keep "$prepare" "$guest" 900; then
    cat "$prepare/log" "$prepare/console.log" >&2 || true
    exit 1
fi
touch "$guest/recipe-$recipe"
echo "The 32-bit test PC was made in $(((SECONDS - start) / 60)) minutes"
