#!/usr/bin/env bash
# Builds a static, release, Widgets-only Qt 6.4.2 for 64-bit Windows (x86_64-w64-mingw32), or with
# QT_MINGW_ARCH=i686 for 32-bit Windows (i686-w64-mingw32), from Debian 12's own qt6-base source
# package, with Debian's Qt 6.4.2 as the host Qt (moc, rcc, uic).
# Nothing is downloaded but Debian packages. README.md beside it says why each option.
#
#   packaging/windows/qt-mingw/build-qt-mingw.sh [WORK_DIR] [PREFIX]
#
#   WORK_DIR  source, build tree and tarball (default: ./qt-mingw-work, relative to the caller)
#   PREFIX    where Qt is installed (default: WORK_DIR/qt-6.4.2-mingw-static, or
#             WORK_DIR/qt-6.4.2-mingw32-static for i686)
#
# Environment:
#   QT_MINGW_ARCH=i686              32-bit Windows (default x86_64)
#   QT_MINGW_STOP_AFTER=configure   configure only, print the summary and the number of build steps
#   QT_MINGW_RECONFIGURE=1          configure again over an existing build tree
#   QT_MINGW_JOBS=N                 parallel jobs (default: all cores)
#   QT_MINGW_NICE=N                 nice level of configure and build (default: 19)
#   QT_MINGW_TESTLIB=OFF            leave QtTest out (default ON: the project's QTest suites can
#                                   then be cross-built and run under Wine)
#
# Idempotent: an unpacked source, a configured tree, a finished build are reused; ninja rebuilds
# nothing that is up to date. At the end: elapsed time, installed size, size of a zstd tarball of
# the prefix (WORK_DIR/qt-6.4.2-mingw-static.tar.zst).
#
# Outside WORK_DIR and PREFIX it changes the system, as root (through sudo where not root): it
# installs the Debian packages it needs, and where Debian's source archives are not enabled yet it
# writes /etc/apt/sources.list.d/kwirlo-deb-src.sources (and kwirlo-deb-src.list beside a
# one-line sources.list) and runs apt-get update.
set -euo pipefail

start=$SECONDS
here=$(cd "$(dirname "$0")" && pwd)
arch=${QT_MINGW_ARCH:-x86_64}
case $arch in
    x86_64) suffix=''; cross_pkg=g++-mingw-w64-x86-64-posix ;;
    i686) suffix=32; cross_pkg=g++-mingw-w64-i686-posix ;;
    *) echo "build-qt-mingw: QT_MINGW_ARCH must be x86_64 or i686" >&2; exit 1 ;;
esac
triple=$arch-w64-mingw32
toolchain=$here/mingw-w64-$arch.cmake
work=$(realpath -m "${1:-./qt-mingw-work}")
prefix=$(realpath -m "${2:-$work/qt-6.4.2-mingw$suffix-static}")
src=$work/qtbase-src
build=$work/qtbase-build$suffix
jobs=${QT_MINGW_JOBS:-$(nproc)}
nicelevel=${QT_MINGW_NICE:-19}
testlib=${QT_MINGW_TESTLIB:-ON}
qt_version=6.4.2

say() { printf '[build-qt-mingw %4ds] %s\n' $((SECONDS - start)) "$*"; }
die() { printf 'build-qt-mingw: %s\n' "$*" >&2; exit 1; }
as_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }
heavy() { nice -n "$nicelevel" "$@"; }

# --- 1. Debian packages --------------------------------------------------------------------------
packages=(
    "$cross_pkg"                # the cross compiler, POSIX threads (Qt 6 needs std::thread)
    cmake ninja-build perl      # Qt's build; perl runs syncqt.pl
    qt6-base-dev qt6-base-dev-tools  # host Qt 6.4.2: moc, rcc, uic and their CMake packages
    dpkg-dev                    # dpkg-source, for apt-get source
    xz-utils zstd
)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    say "installing ${missing[*]}"
    as_root apt-get update -qq
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
        --no-upgrade "${missing[@]}"
fi
host_version=$(dpkg-query -W -f='${Version}' qt6-base-dev)
case $host_version in
    "$qt_version"+*|"$qt_version"-*) ;;
    *) die "host Qt is $host_version; the cross build needs the same version, $qt_version" ;;
esac
host_cmake_dir=$(dirname "$(dirname "$(dpkg -L qt6-base-dev | grep '/Qt6HostInfo/Qt6HostInfoConfig.cmake$' | head -n1)")")
[ -d "$host_cmake_dir/Qt6CoreTools" ] || die "no host Qt6CoreTools package under $host_cmake_dir"

# --- 2. Source: Debian's qt6-base, patches applied ------------------------------------------------
mkdir -p "$work"
if [ ! -f "$src/.kwirlo-unpacked" ]; then
    if ! apt-cache showsrc qt6-base 2>/dev/null | grep -q "^Version: $qt_version"; then
        # Enable Debian's source archives beside the binary ones this machine already uses (the
        # same mirrors, suites and keys), in a file of our own.
        say "enabling deb-src"
        for f in /etc/apt/sources.list.d/*.sources; do
            [ -f "$f" ] || continue
            awk 'BEGIN { RS = ""; ORS = "\n\n" }
                 /(^|\n)Types:[^\n]*deb/ && !/(^|\n)Types:[^\n]*deb-src/ \
                     && /debian-archive-keyring/ {
                     n = split($0, line, "\n"); out = ""
                     for (i = 1; i <= n; i++) {
                         if (line[i] ~ /^Types:/) line[i] = "Types: deb-src"
                         out = out line[i] "\n"
                     }
                     printf "%s\n", out
                 }' "$f"
        done | as_root tee /etc/apt/sources.list.d/kwirlo-deb-src.sources >/dev/null
        if [ -f /etc/apt/sources.list ]; then
            sed -n 's|^deb \(.*/debian.*\)|deb-src \1|p' /etc/apt/sources.list \
                | as_root tee /etc/apt/sources.list.d/kwirlo-deb-src.list >/dev/null
        fi
        as_root apt-get update -qq
        apt-cache showsrc qt6-base | grep -q "^Version: $qt_version" \
            || die "apt-get source cannot find qt6-base $qt_version"
    fi
    say "downloading the qt6-base source package"
    (cd "$work" && apt-get source --download-only qt6-base >/dev/null)
    dsc=$(find "$work" -maxdepth 1 -name "qt6-base_$qt_version*.dsc" | sort -V | tail -n1)
    say "unpacking $(basename "$dsc")"
    rm -rf "$src"
    heavy dpkg-source --no-check -x "$dsc" "$src" >/dev/null
    touch "$src/.kwirlo-unpacked"
fi
dsc=$(find "$work" -maxdepth 1 -name "qt6-base_$qt_version*.dsc" | sort -V | tail -n1)

# --- 3. Configure ---------------------------------------------------------------------------------
# Static release Qt with QtCore, QtGui (and its windows platform plugin), QtWidgets and QtTest;
# every other module and every optional system library off; the third-party libraries Qt bundles
# where Windows has no system copy. README.md beside this script says why each option.
configure_args=(
    -prefix "$prefix"
    -release -static -static-runtime
    -qt-host-path /usr
    -nomake examples -nomake tests
    -no-pkg-config
    -no-opengl -no-dbus
    -no-feature-network -no-feature-sql -no-feature-printsupport -no-feature-concurrent
    -no-feature-xml
    -qt-zlib -qt-libpng -qt-pcre -qt-harfbuzz -qt-freetype -qt-doubleconversion
    -no-libjpeg -no-icu -no-feature-zstd
    -no-feature-vulkan -no-feature-direct2d
    -no-feature-directwrite3       # its font database is built only with Direct2D, while the
                                   # windows plugin would link it: GDI's font database instead
    -no-feature-tabletevent        # Debian's source lacks src/3rdparty/wintab (wintab.h)
    -no-feature-androiddeployqt    # Debian's cross.patch would make it a target here
)
[ "$testlib" = ON ] || configure_args+=(-no-feature-testlib)
configure_args+=(
    --
    -DCMAKE_TOOLCHAIN_FILE="$toolchain"
    -DQT_HOST_PATH_CMAKE_DIR="$host_cmake_dir"
    # the source folder's name, which __FILE__ would carry into every program, as a fixed one
    "-DCMAKE_C_FLAGS=-ffile-prefix-map=$work=/usr/src/qt-mingw"
    "-DCMAKE_CXX_FLAGS=-ffile-prefix-map=$work=/usr/src/qt-mingw"
)
if [ ! -f "$build/build.ninja" ] || [ "${QT_MINGW_RECONFIGURE:-0}" = 1 ]; then
    say "configuring (log: $build/configure.log)"
    mkdir -p "$build"
    rm -f "$build/CMakeCache.txt"
    (cd "$build" && heavy "$src/configure" "${configure_args[@]}") >"$build/configure.log" 2>&1 \
        || { tail -n 40 "$build/configure.log"; die "configure failed"; }
    sed -n '/^-- Configure summary:/,/^-- Configuring done/p' "$build/configure.log" \
        >"$build/configure-summary.txt"
fi
if [ "${QT_MINGW_STOP_AFTER:-}" = configure ]; then
    cat "$build/configure-summary.txt"
    say "build steps: $(ninja -C "$build" -n | tail -n1 | sed -n 's/^\[[0-9]*\/\([0-9]*\)\].*/\1/p')"
    say "configured in $((SECONDS - start)) s; stopping as QT_MINGW_STOP_AFTER asked"
    exit 0
fi

# --- 4. Build and install -------------------------------------------------------------------------
say "building with $jobs jobs (log: $build/build.log)"
heavy cmake --build "$build" --parallel "$jobs" >"$build/build.log" 2>&1 \
    || { tail -n 60 "$build/build.log"; die "build failed"; }
say "installing into $prefix"
cmake --install "$build" >"$build/install.log" 2>&1 || { tail -n 20 "$build/install.log"; die "install failed"; }
# The toolchain travels with the prefix, and Qt's own toolchain file (used by bin/qt-cmake) loads
# it from beside itself, so the prefix can be unpacked anywhere.
install -m 644 "$toolchain" "$prefix/lib/cmake/Qt6/mingw-w64-$arch.cmake"
install -m 644 "$here/mingw-w64.cmake" "$prefix/lib/cmake/Qt6/mingw-w64.cmake"
sed -i "s|^set(__qt_initially_configured_toolchain_file \".*\")\$|set(__qt_initially_configured_toolchain_file \"\${CMAKE_CURRENT_LIST_DIR}/mingw-w64-$arch.cmake\")|" \
    "$prefix/lib/cmake/Qt6/qt.toolchain.cmake"
grep -q "CMAKE_CURRENT_LIST_DIR}/mingw-w64-$arch.cmake" "$prefix/lib/cmake/Qt6/qt.toolchain.cmake" \
    || die "could not point qt.toolchain.cmake at the toolchain beside it"
{
    echo "Qt $qt_version, static, release, $triple, from Debian source $(basename "$dsc" .dsc)"
    echo "compiler: $("$triple"-g++-posix --version | head -n1)"
    echo "host Qt: qt6-base-dev $host_version"
    echo "configure: ${configure_args[*]}" | sed "s#$work#WORK#g; s#$prefix#PREFIX#g; s#$here#TOOLS#g"
} >"$prefix/kwirlo-qt-mingw.txt"

# --- 5. Sizes ------------------------------------------------------------------------------------
tarball=$work/$(basename "$prefix").tar.zst
say "packing $(basename "$tarball")"
heavy tar -C "$(dirname "$prefix")" -cf - "$(basename "$prefix")" | heavy zstd -q -19 -T0 -f -o "$tarball"
say "done in $(((SECONDS - start) / 60)) min $(((SECONDS - start) % 60)) s"
say "installed size: $(du -sh "$prefix" | cut -f1)  ($prefix)"
say "zstd tarball:   $(du -sh "$tarball" | cut -f1)  ($tarball)"
