#!/usr/bin/env bash
# Builds the Debian package from the build directory and has lintian check it.
set -euo pipefail
build="$1"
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
lintian --fail-on error,warning "$deb"
echo "1 passed, 0 failed"
