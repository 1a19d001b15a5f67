#!/bin/bash
# What Windows sees of kwirlo.exe: a GUI program (no console window) for its processor that imports
# only DLLs every Windows 10 has, with its icon in the sizes Windows asks for, German version
# information and a manifest: its processor, run as invoker, Windows 10 and 11, per-monitor DPI
# awareness (v2), long paths.
# Usage: exe_test.sh KWIRLO_EXE VERSION [x86_64 | i686]
set -euo pipefail
exe="$1"
version="$2"
arch="${3:-x86_64}"
objdump=x86_64-w64-mingw32-objdump
windres=x86_64-w64-mingw32-windres
case "$arch" in
    x86_64) format=pei-x86-64 processor=amd64 ;;
    i686) format=pei-i386 processor=x86 objdump=i686-w64-mingw32-objdump ;;
    *) echo "exe_test.sh: no processor $arch" >&2; exit 2 ;;
esac
failed=0
fail() {
    echo "FAIL: $*"
    failed=1
}

headers="$("$objdump" -p "$exe")"
"$objdump" -f "$exe" | grep -q "file format $format" || fail "not a $format program"
grep -q "Subsystem.*(Windows GUI)" <<<"$headers" || fail "not a GUI program"
# Windows 10's own DLLs, as a program without any beside it may import them
system_dlls=" advapi32 api-ms-win-core-synch-l1-2-0 api-ms-win-core-winrt-l1-1-0
    api-ms-win-core-winrt-string-l1-1-0 authz comctl32 comdlg32 d3d11 d3d9 dwmapi dwrite dxgi
    gdi32 imm32 kernel32 msvcrt netapi32 ole32 oleaut32 shcore shell32 shlwapi user32 userenv
    uxtheme version winmm ws2_32 wtsapi32 "
while read -r dll; do
    name="$(tr '[:upper:]' '[:lower:]' <<<"${dll%.[dD][lL][lL]}")"
    [[ "$system_dlls" == *[[:space:]]"$name"[[:space:]]* ]] || fail "imports $dll"
done < <(sed -n 's/^\s*DLL Name: //p' <<<"$headers")

resources="$("$windres" -i "$exe" -O rc)"
icons="$(grep -c "RT_ICON \*/" <<<"$resources" || true)"
[ "$icons" -ge 8 ] || fail "$icons icon pictures, not the 8 sizes from 16 to 256 px"
grep -q 'BLOCK "040704B0"' <<<"$resources" || fail "no German version information"
grep -q "\"ProductName\", \"Kwirlo\"" <<<"$resources" || fail "no product name"
grep -q "\"ProductVersion\", \"$version\"" <<<"$resources" || fail "not version $version"
grep -q '"FileDescription", L"Kwirlo \\x2013 Rechnen lernen' <<<"$resources" \
    || fail "no German description"
# the manifest: the resource of type 24 (RT_MANIFEST) with the id 1, which Windows reads
manifest="$(wrestool -x --raw --type=24 --name=1 "$exe" 2>/dev/null || true)"
[ -n "$manifest" ] || fail "no manifest"
for part in "processorArchitecture=\"$processor\"" 'level="asInvoker"' 'uiAccess="false"' \
    'supportedOS Id="{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"' '>PerMonitorV2</dpiAwareness>' \
    '>true/pm</dpiAware>' '>true</longPathAware>'; do
    grep -qF "$part" <<<"$manifest" || fail "the manifest lacks $part"
done
[ "$failed" -eq 0 ] && echo "kwirlo.exe ($arch): GUI program, system DLLs only, icon, version" \
    "$version, manifest"
exit "$failed"
