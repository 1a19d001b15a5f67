#!/bin/bash
# What the packages for parents carry: the zip has the 64-bit and the 32-bit kwirlo.exe, each in the
# folder named for its Windows, and the read-me; the installer holds both programs, byte for byte
# as built, the 64-bit one first, as its script names them (the branch for a 64-bit Windows), and
# the read-me and the licences.
# Usage: packages_test.sh ZIP SETUP KWIRLO_EXE64 KWIRLO_EXE32
set -euo pipefail
zip="$1"
setup="$2"
exe64="$3"
exe32="$4"
failed=0
fail() {
    echo "FAIL: $*"
    failed=1
}
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

unzip -q "$zip" -d "$work/zip"
cmp -s "$exe64" "$work/zip/Windows 64 Bit/kwirlo.exe" || fail "the zip's 64-bit program"
cmp -s "$exe32" "$work/zip/Windows 32 Bit/kwirlo.exe" || fail "the zip's 32-bit program"
[ -s "$work/zip/LIESMICH.txt" ] || fail "no read-me in the zip"

# two files of one name: 7-Zip gives the second another name
7z x -aou -o"$work/setup" "$setup" >/dev/null
programs=("$work"/setup/kwirlo*.exe)
[ "${#programs[@]}" -eq 2 ] || fail "the installer holds ${#programs[@]} programs, not 2"
cmp -s "$exe64" "$work/setup/kwirlo.exe" || fail "the installer's first program is not the 64-bit one"
cmp -s "$exe32" "$work/setup/kwirlo_1.exe" || fail "the installer's second program is not the 32-bit one"
for part in LIESMICH.txt LIZENZEN/Qt.txt; do
    [ -s "$work/setup/$part" ] || fail "the installer holds no $part"
done
[ "$failed" = 0 ] && echo "PASS: both programs in the zip and in the installer"
exit "$failed"
