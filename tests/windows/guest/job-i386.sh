#!/bin/sh
# In the 32-bit PC, as root, in the job's folder: the 32-bit kwirlo.exe in Wine's virtual desktop,
# the installer, and the save's and the accessibility suites.
# shellcheck source=job-common.sh
. ./job-common.sh
step "kwirlo.exe in Wine's virtual desktop"
wine_cases kwirlo.exe
step "the installer"
desktop_test tests/windows/test_installer.py kwirlo.exe /root/prefix || failed
step "the save's suite and what screen readers are told"
cp -a /root/prefix /tmp/prefix
export WINEPREFIX=/tmp/prefix QT_QPA_PLATFORM=offscreen
tests/windows/wine_test.sh tst_systemfiles.exe || failed
tests/windows/wine_test.sh tst_accessibility.exe || failed
tests/windows/locked_folder.sh tests/windows/wine_test.sh tst_systemfiles.exe \
    saveInAFolderPreparedFromOutside || failed
finish
