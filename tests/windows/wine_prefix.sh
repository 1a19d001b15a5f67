#!/bin/sh
# Makes the Wine prefix named by WINEPREFIX, where missing: a Windows 10 that asks nothing and
# draws nowhere (the tests draw offscreen, and no X server is needed).
set -eu
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    wineboot --init
    winecfg -v win10
    wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f
fi
wineserver --wait
