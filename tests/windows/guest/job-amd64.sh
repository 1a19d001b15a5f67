#!/bin/sh
# In the 64-bit PC, as root, in the job's folder: the installer, which installs the 64-bit program
# there, and the 32-bit kwirlo.exe from the zip, run by Wine's 32-bit part beside the 64-bit one.
# shellcheck source=job-common.sh
. ./job-common.sh
# the installer's cases where the architecture matters; the 32-bit PC runs the others
step "the installer on a 64-bit Windows"
desktop_test tests/windows/test_installer.py kwirlo.exe /root/prefix \
    InstallerUnderWine.test_install_start_from_the_shortcut_and_uninstall \
    InstallerUnderWine.test_for_every_user_beside_one_users_install \
    InstallerUnderWine.test_with_administrator_rights_it_installs_for_every_user \
    InstallerUnderWine.test_installed_over_a_32_bit_install_on_a_64_bit_windows || failed
step "the 32-bit kwirlo.exe on a 64-bit Windows (WoW64)"
wine_cases kwirlo32.exe
finish
