#!/usr/bin/env bash
# Builds the Debian package from the build directory and has lintian check it.
# Usage: package_test.sh BUILD_DIR PREFIX
set -euo pipefail
build="$1"
prefix="${2:-/usr}"
if ! command -v lintian >/dev/null; then
    echo "SKIPPED: lintian is not installed (scripts/setup installs it)"
    exit 77
fi
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
(cd "$build" && cpack -G DEB -B "$out" >/dev/null)
deb="$(ls "$out"/*.deb)"
dpkg-deb -f "$deb" Depends | grep -q "fonts-comic-neue" || { echo "FAIL: no font dependency"; exit 1; }
dpkg-deb -f "$deb" Section | grep -qx "education" || { echo "FAIL: section"; exit 1; }
# A package for another prefix (/opt, /usr/local) is a local one: Debian's layout, with the
# copyright and changelog under /usr/share/doc, holds only for /usr.
suppressed=()
if [ "$prefix" != /usr ]; then
    tags=(dir-or-file-in-opt dir-in-usr-local file-in-usr-local file-in-unusual-dir
        no-copyright-file no-changelog)
    suppressed=(--suppress-tags "$(IFS=,; echo "${tags[*]}")")
    contents="$(dpkg-deb -c "$deb")"
    grep -q "\.$prefix/bin/kwirlo\$" <<<"$contents" || { echo "FAIL: not under $prefix"; exit 1; }
fi
lintian --fail-on error,warning "${suppressed[@]}" "$deb"
echo "1 passed, 0 failed"
