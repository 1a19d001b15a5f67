#!/bin/sh
# Makes the Wine prefix named by WINEPREFIX, where missing: a Windows 10 that asks nothing and
# draws nowhere (the tests draw offscreen, and no X server is needed). Then copies it whole to the
# folder named by the first argument, once its server has ended and before any test runs in it:
# the template that tests with a prefix of their own copy.
set -eu
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    wineboot --init
    winecfg -v win10
    wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f
fi
wineserver --wait
rm -rf "$1"
cp -a "$WINEPREFIX" "$1"
