#!/bin/bash
# Makes an emulated PC that the Windows builds are tested in, once per machine, into GUEST_DIR
# (default ~/.cache/kwirlo/guest-ARCH, outside the tree), booted by qemu-system-i386 or
# qemu-system-x86_64 (TCG, no KVM needed, the default processor model), with Debian's own kernel:
# - i386: a 32-bit Windows user space, Debian 12 i386 with 32-bit Wine in a 32-bit prefix;
# - amd64: a 64-bit Windows user space that runs 32-bit programs as well (WoW64), Debian 12 amd64
#   with Wine's 64- and 32-bit parts (wine64, wine32) in a 64-bit prefix.
# It is remade only when its recipe changes. The first set-up takes 10 to 20 minutes and needs root
# and Debian's archive: debootstrap runs the root's i386 programs through qemu-i386-static,
# registered with binfmt_misc for the set-up only (this kernel runs no 32-bit code itself).
# Usage: make-guest.sh ARCH [GUEST_DIR]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
arch="${1:?usage: make-guest.sh i386|amd64 [GUEST_DIR]}"
guest="${2:-${XDG_CACHE_HOME:-$HOME/.cache}/kwirlo/guest-$arch}"
case "$arch" in
    i386) qemu=qemu-system-i386 kernel_image=linux-image-686 winearch=win32
        packages=(wine wine32) ;;
    amd64) qemu=qemu-system-x86_64 kernel_image=linux-image-amd64 winearch=win64
        packages=(wine wine64 wine32:i386) ;;
    *) echo "make-guest.sh: no PC for $arch" >&2; exit 2 ;;
esac
recipe="$( (echo "$arch"; cat "$here/make-guest.sh" "$here/guest-init" "$here/initramfs-init") \
    | sha256sum | cut -c1-16)"
if [ -f "$guest/recipe-$recipe" ]; then
    exit 0
fi
start=$SECONDS
echo "Making the $arch test PC in $guest (10 to 20 minutes)"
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
packages+=(busybox-static fonts-wine xvfb xauth dbus python3 python3-xlib procps)
debootstrap --arch="$arch" --variant=minbase bookworm "$root" http://deb.debian.org/debian
for mount in proc sys dev dev/pts; do
    mount --bind "/$mount" "$root/$mount"
done
if [ "$arch" = amd64 ]; then
    chroot "$root" dpkg --add-architecture i386
fi
chroot "$root" apt-get update -q
DEBIAN_FRONTEND=noninteractive chroot "$root" apt-get install -y -q --no-install-recommends \
    "${packages[@]}"
kernel_package="$(chroot "$root" apt-cache depends "$kernel_image" \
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
kernel="$(find "$work/kernel/boot" -name 'vmlinuz-*' | head -n1)"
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

# the root as a disk image, whose size leaves room for Wine's prefix; the emulator that boots it
mkfs.ext4 -q -L kwirlo-root -d "$root" "$guest/root.img" 8G
echo "$qemu" > "$guest/qemu"

# a first boot makes the Wine prefix, kept in the image: a Windows 10 that asks nothing (the tests
# copy it, and draw on X where they need to)
prepare="$work/prepare"
mkdir -p "$prepare"
cat > "$prepare/run" <<JOB
#!/bin/sh
set -e
export WINEARCH=$winearch WINEPREFIX=/root/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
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
echo "The $arch test PC was made in $(((SECONDS - start) / 60)) minutes"
