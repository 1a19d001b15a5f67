#!/usr/bin/env bash
# Installs into a temporary root under the configured prefix and checks the installed tree:
# files, validators, AppStream composition, and the menu launcher; and that an install under
# another prefix names its own launcher. Exit 77 (skipped) only when a validator is missing.
# Usage: install_test.sh BUILD_DIR PREFIX
set -euo pipefail
build="$1"
prefix="$2"

for tool in desktop-file-validate appstreamcli; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIPPED: $tool is not installed (scripts/setup installs it)"
        exit 77
    fi
done

root="$(mktemp -d)"
trap 'rm -rf "$root"' EXIT
DESTDIR="$root/dest" cmake --install "$build" --prefix "$prefix" >/dev/null
tree="$root/dest$prefix"
id=org.kwirlo.kwirlo

fail() { echo "FAIL: $*"; exit 1; }

for file in bin/kwirlo libexec/kwirlo/kwirlo-launcher share/applications/$id.desktop \
    share/metainfo/$id.metainfo.xml share/icons/hicolor/scalable/apps/$id.svg \
    share/icons/hicolor/48x48/apps/$id.png share/icons/hicolor/128x128/apps/$id.png \
    share/man/man6/kwirlo.6.gz share/doc/kwirlo/copyright share/doc/kwirlo/changelog.Debian.gz; do
    [ -f "$tree/$file" ] || fail "not installed: $file"
done
if [ ! -x "$tree/bin/kwirlo" ] || [ ! -x "$tree/libexec/kwirlo/kwirlo-launcher" ]; then
    fail "not executable"
fi
file "$tree/share/icons/hicolor/48x48/apps/$id.png" | grep -q "48 x 48" || fail "48 px icon size"
file "$tree/share/icons/hicolor/128x128/apps/$id.png" | grep -q "128 x 128" || fail "128 px icon size"
grep -qx "Exec=$prefix/libexec/kwirlo/kwirlo-launcher" "$tree/share/applications/$id.desktop" \
    || fail "the menu entry does not start the launcher"
DESTDIR="$root/other" cmake --install "$build" --prefix /opt/elsewhere >/dev/null
grep -qx "Exec=/opt/elsewhere/libexec/kwirlo/kwirlo-launcher" \
    "$root/other/opt/elsewhere/share/applications/$id.desktop" \
    || fail "the menu entry does not follow the install prefix"

out="$(desktop-file-validate "$tree/share/applications/$id.desktop" 2>&1)"
[ -z "$out" ] || fail "desktop-file-validate: $out"

out="$(appstreamcli validate --no-net --pedantic "$tree/share/metainfo/$id.metainfo.xml" 2>&1)" \
    || fail "appstreamcli validate: $out"
if echo "$out" | grep -qE '^[EWIP]:'; then fail "appstreamcli validate: $out"; fi

# AppStream composes what lies under /usr of a tree: give it the installed tree there
mkdir -p "$root/composable"
ln -s "$tree" "$root/composable/usr"
appstreamcli compose --origin=kwirlo --result-root="$root/compose" "$root/composable" \
    >/dev/null 2>&1 || fail "appstreamcli compose failed"
catalog="$(zcat "$root/compose/usr/share/swcatalog/xml/kwirlo.xml.gz")"
echo "$catalog" | grep -q "<id>$id</id>" || fail "compose did not find the component"
echo "$catalog" | grep -q '<icon type="cached"' || fail "compose found no icon"
[ -f "$root/compose/usr/share/swcatalog/icons/kwirlo/64x64/$id.png" ] || fail "no cached icon"
if [ -d "$root/compose/usr/share/swcatalog/hints" ] && zcat "$root"/compose/usr/share/swcatalog/hints/*.gz 2>/dev/null | grep -q '"tag"'; then
    fail "compose reported hints"
fi

# The launcher, with a stand-in program that reports where and how it was started.
fake="$root/fake"
mkdir -p "$fake/bin" "$fake/libexec/kwirlo" "$root/home"
cp "$tree/libexec/kwirlo/kwirlo-launcher" "$fake/libexec/kwirlo/"
# shellcheck disable=SC2016 # the fake program's own line, expanded when it runs
printf '#!/bin/sh\necho "$PWD|${QT_QPA_PLATFORM:-unset}"\n' >"$fake/bin/kwirlo"
chmod +x "$fake/bin/kwirlo"
launch() { env -i HOME="$root/home" PATH=/usr/bin:/bin "$@" "$fake/libexec/kwirlo/kwirlo-launcher"; }
expect() {
    local got="$1" want="$2"
    [ "$got" = "$want" ] || fail "launcher: got '$got', want '$want'"
}
expect "$(launch XDG_CONFIG_HOME="$root/config")" "$root/config/kwirlo|unset"
expect "$(launch)" "$root/home/.config/kwirlo|unset"
expect "$(launch XDG_CONFIG_HOME=relative/path)" "$root/home/.config/kwirlo|unset"
expect "$(launch DISPLAY=:0)" "$root/home/.config/kwirlo|xcb"
expect "$(launch DISPLAY=:0 QT_QPA_PLATFORM=wayland)" "$root/home/.config/kwirlo|wayland"
[ -d "$root/config/kwirlo" ] || fail "launcher did not create the settings directory"

# The real program, started through the real launcher, runs in the settings directory.
env HOME="$root/home" XDG_CONFIG_HOME="$root/real" QT_QPA_PLATFORM=offscreen \
    "$tree/libexec/kwirlo/kwirlo-launcher" >/dev/null 2>&1 &
pid=$!
# the launcher changes directory, then replaces itself with the program: wait for both
for _ in $(seq 100); do
    [ "$(readlink "/proc/$pid/cwd" 2>/dev/null)" = "$root/real/kwirlo" ] &&
        [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = "kwirlo" ] && break
    sleep 0.1
done
cwd="$(readlink "/proc/$pid/cwd" 2>/dev/null || true)"
running="$(cat "/proc/$pid/comm" 2>/dev/null || true)"
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
[ "$cwd" = "$root/real/kwirlo" ] || fail "the program runs in '$cwd'"
[ "$running" = "kwirlo" ] || fail "the launcher started '$running'"

echo "1 passed, 0 failed"
