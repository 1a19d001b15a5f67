#!/bin/sh
# In the 64-bit PC, as root, in the job's folder: the installer, which installs the 64-bit program
# there, and the 32-bit kwirlo.exe from the zip, run by Wine's 32-bit part beside the 64-bit one.
# shellcheck source=job-common.sh
. ./job-common.sh
step "the installer on a 64-bit Windows"
python3 tests/windows/test_installer.py kwirlo.exe /root/prefix || failed
step "the 32-bit kwirlo.exe on a 64-bit Windows (WoW64)"
wine_cases kwirlo32.exe
finish
