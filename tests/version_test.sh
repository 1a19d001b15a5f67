#!/usr/bin/env bash
# The version is set once, in CMakeLists.txt; the window title is built from it. The files that
# state it again must say the same.
# Usage: version_test.sh VERSION SOURCE_DIR
set -euo pipefail
version="$1"
source="$2"
fail() { echo "FAIL: $*"; exit 1; }
grep -q "<release version=\"$version\"" "$source/data/org.kwirlo.kwirlo.metainfo.xml" ||
    fail "the AppStream metadata's newest release is not $version"
head -n 1 "$source/data/kwirlo.6" | grep -q "\"Kwirlo $version\"" ||
    fail "the manual page is not for Kwirlo $version"
head -n 1 "$source/packaging/changelog" | grep -q "^kwirlo ($version-[0-9]*) " ||
    fail "the changelog's newest entry is not $version"
echo "1 passed, 0 failed"
