"""KwirloSetup under Wine, in a prefix of its own on an Xvfb of its own: silent installs for the
user and for every user of the PC, their Start-menu shortcuts, the refusal of an older Windows,
upgrades and the uninstalls. On a 64-bit Windows the 64-bit program must be installed, on a 32-bit
one the 32-bit program.

Usage: test_installer.py KWIRLO_EXE TEMPLATE_PREFIX [unittest arguments]
The installer is the one KwirloSetup-*.exe beside KWIRLO_EXE, with an older version's beside it
as OLDER_SETUP, and on a 64-bit Windows the 32-bit program as kwirlo32.exe; TEMPLATE_PREFIX as for
test_wine.py. guest/test-in-guest.sh runs it so in the emulated PCs. Wine runs every program with
administrator rights: an installer started without /CURRENTUSER installs for every user there."""

import os
import shutil
import subprocess
import sys
import unittest

from designed import ACKNOWLEDGED, ACKNOWLEDGED_AT, SETTINGS_FILE, SKY_BLUE, YELLOW
from processes import DEADLINE, begin, wait_until
from wine import Screen, WineDesktop

HERE = os.path.dirname(os.path.abspath(__file__))
EXE = None
TEMPLATE = None
# the installer of an older version (1.0), made from the same NSIS script by test-in-guest.sh on
# the host, where makensis is
OLDER_SETUP = "KwirloSetup-older.exe"
# the installer's switches for one user and for every user
ONE_USER = "/CURRENTUSER"
ALL_USERS = "/ALLUSERS"
# the machine a Windows program is for, in its PE header
I386 = 0x14C
AMD64 = 0x8664


def machine(path):
    """The machine the Windows program at path is built for, from its PE header."""
    with open(path, "rb") as f:
        header = f.read(4096)
    pe = int.from_bytes(header[0x3C:0x40], "little")
    assert header[pe:pe + 4] == b"PE\0\0", path
    return int.from_bytes(header[pe + 4:pe + 6], "little")


class InstallerUnderWine(unittest.TestCase):
    """KwirloSetup installs silently for the user, its shortcut starts Kwirlo in a folder the user
    may write, and uninstalling removes everything but the settings file. It refuses a Windows
    Kwirlo cannot run on, replaces or removes nothing while Kwirlo runs, and installed over an
    older version keeps the settings and the shortcuts."""

    UNINSTALL_KEY = "HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Kwirlo"
    # the installer's exit codes: refused Windows, Kwirlo running
    UNSUPPORTED = 3
    RUNNING = 4

    def windows64(self):
        """Whether the prefix is a 64-bit Windows, which runs 32-bit programs beside 64-bit ones."""
        return os.path.isdir(os.path.join(self.wine.prefix, "drive_c", "windows", "syswow64"))

    def program_machine(self):
        """The machine of the program the installer is to install on this Windows."""
        return AMD64 if self.windows64() else I386

    def installed(self, *parts):
        return os.path.join(self.wine.user_folder("AppData", "Local", "Programs", "Kwirlo"), *parts)

    def installed_for_all(self, *parts):
        return os.path.join(self.wine.prefix, "drive_c", "Program Files", "Kwirlo", *parts)

    def all_users_key(self):
        """The entry of the install for every user, where a 32-bit installer writes it."""
        view = "\\Wow6432Node" if self.windows64() else ""
        return (f"HKLM\\Software{view}\\Microsoft\\Windows\\CurrentVersion\\Uninstall"
                "\\Kwirlo")

    def shortcut(self):
        return self.wine.user_folder("AppData", "Roaming", "Microsoft", "Windows", "Start Menu",
                                     "Programs", "Kwirlo.lnk")

    def shortcut_for_all(self):
        return os.path.join(self.wine.prefix, "drive_c", "ProgramData", "Microsoft", "Windows",
                            "Start Menu", "Programs", "Kwirlo.lnk")

    def settings(self):
        return self.wine.user_folder("AppData", "Roaming", "Kwirlo", SETTINGS_FILE)

    def uninstall(self):
        """Runs the uninstaller in place (_?=), so that its exit code is its own; returns it."""
        folder = self.installed()
        windows_folder = subprocess.run(["winepath", "-w", folder], env=self.wine.environment(),
                                        capture_output=True, text=True, check=True).stdout.strip()
        return self.wine.wine([os.path.join(folder, "Uninstall.exe"), "/S", "_?=" + windows_folder],
                              check=False)

    def start_from_shortcut(self, shortcut=None):
        program = self.wine.start(self.wine.desktop.home,
                                  ["start", "/unix", shortcut or self.shortcut()])
        wait_until(lambda: Screen(self.wine.desktop).window_rect(), "Kwirlo from its shortcut")
        return program

    def starts_acknowledged_from_the_shortcut(self):
        """The shortcut starts the installed program in the settings folder: acknowledged, no
        notice."""
        program = self.start_from_shortcut()
        wait_until(lambda: Screen(self.wine.desktop).centre_of(SKY_BLUE), "the window painted")
        # the notice is the one large yellow area
        self.assertLess(Screen(self.wine.desktop).count_of(YELLOW), 100_000, "the notice shown")
        self.end_programs(program)

    def end_programs(self, program):
        subprocess.run(["wineserver", "-k"], env=self.wine.environment())
        program.wait(DEADLINE)

    def test_refuses_a_windows_older_than_10_1809(self):
        self.wine.wine(["winecfg", "-v", "win81"])
        self.assertEqual(self.wine.wine([self.setup, "/S", ONE_USER], check=False),
                         self.UNSUPPORTED)
        self.assertFalse(os.path.exists(self.installed()), "nothing installed")
        self.assertFalse(self.wine.registry_has(self.UNINSTALL_KEY))

    def test_nothing_is_replaced_or_removed_while_kwirlo_runs(self):
        self.wine.wine([self.setup, "/S", ONE_USER])
        program = self.start_from_shortcut()
        with open(self.installed("kwirlo.exe"), "rb") as f:
            before = f.read()
        self.assertEqual(self.wine.wine([self.setup, "/S", ONE_USER], check=False), self.RUNNING,
                         "installing over a running Kwirlo")
        self.assertEqual(self.uninstall(), self.RUNNING, "uninstalling a running Kwirlo")
        with open(self.installed("kwirlo.exe"), "rb") as f:
            self.assertEqual(f.read(), before, "the program left as it was")
        self.assertTrue(os.path.isfile(self.shortcut()))
        self.assertTrue(self.wine.registry_has(self.UNINSTALL_KEY), "still listed")
        # closed, it goes
        self.end_programs(program)
        self.assertEqual(self.uninstall(), 0)
        self.assertFalse(os.path.exists(self.installed("kwirlo.exe")))
        self.assertFalse(self.wine.registry_has(self.UNINSTALL_KEY))

    def test_installed_over_an_older_version(self):
        """An older version's installer (made from the same script with an older number) is
        replaced: the settings file and the shortcut stay and work, the entry shows the new
        version."""
        self.wine.wine([os.path.join(os.path.dirname(EXE), OLDER_SETUP), "/S", ONE_USER])
        os.makedirs(os.path.dirname(self.settings()), exist_ok=True)
        with open(self.settings(), "wb") as f:
            f.write(ACKNOWLEDGED_AT % (100, 150))
        self.wine.wine([self.setup, "/S", ONE_USER])
        version = subprocess.run(["wine", "reg", "query", self.UNINSTALL_KEY, "/v",
                                  "DisplayVersion"], env=self.wine.environment(),
                                 capture_output=True, text=True).stdout
        self.assertNotIn("1.0", version)
        with open(self.settings(), "rb") as f:
            self.assertEqual(f.read(), ACKNOWLEDGED_AT % (100, 150), "the settings kept")
        self.starts_acknowledged_from_the_shortcut()

    def click_ok_of_the_notice(self):
        screen = lambda: Screen(self.wine.desktop)  # noqa: E731
        # the notice's OK, the one maroon control
        ok = wait_until(lambda: screen().centre_of((0x80, 0x00, 0x00)), "the notice's OK")
        self.wine.desktop.move_pointer(*ok)
        self.wine.desktop.button(1, True)
        self.wine.desktop.button(1, False)

    def test_for_every_user_beside_one_users_install(self):
        """With /ALLUSERS the program goes into Program Files, listed and in the Start menu for
        every user; its shortcut starts Kwirlo in the user's own settings folder, made where
        missing. An install for one user stays as it is beside it, through the upgrade and the
        uninstall of the one for every user."""
        wine = self.wine
        wine.wine([self.setup, "/S", ONE_USER])
        wine.wine([self.setup, "/S", ALL_USERS])
        for path in (self.installed_for_all("kwirlo.exe"), self.installed_for_all("Uninstall.exe"),
                     self.shortcut_for_all(), self.installed("kwirlo.exe"), self.shortcut()):
            self.assertTrue(os.path.isfile(path), path)
        self.assertEqual(machine(self.installed_for_all("kwirlo.exe")), self.program_machine())
        self.assertTrue(wine.registry_has(self.all_users_key()), "listed for every user")
        self.assertTrue(wine.registry_has(self.UNINSTALL_KEY), "and for the one user")

        # a pupil who never started Kwirlo has no settings folder yet
        shutil.rmtree(os.path.dirname(self.settings()))
        program = self.start_from_shortcut(self.shortcut_for_all())
        self.click_ok_of_the_notice()
        wait_until(lambda: os.path.isfile(self.settings()), "Quobel.ok in the user's own folder")
        self.end_programs(program)

        # an upgrade keeps the shortcut and the settings
        wine.wine([self.setup, "/S", ALL_USERS])
        self.assertTrue(os.path.isfile(self.shortcut_for_all()))
        with open(self.settings(), "rb") as f:
            self.assertEqual(f.read(), ACKNOWLEDGED, "the settings kept")

        # the uninstaller runs on from a copy of itself (a folder with a blank cannot be named to
        # it for running in place), so its end is seen in the folder
        wine.wine([self.installed_for_all("Uninstall.exe"), "/S"])
        wait_until(lambda: not os.path.exists(self.installed_for_all()),
                   "the program folder for every user removed")
        self.assertFalse(os.path.exists(self.shortcut_for_all()))
        self.assertFalse(wine.registry_has(self.all_users_key()))
        for path in (self.installed("kwirlo.exe"), self.shortcut(), self.settings()):
            self.assertTrue(os.path.isfile(path), f"{path} left alone")
        self.assertTrue(wine.registry_has(self.UNINSTALL_KEY), "the one user's entry left alone")

    def test_with_administrator_rights_it_installs_for_every_user(self):
        """Started with administrator rights and no switch (as Wine runs every program), the
        installer installs for every user, not into the administrator's own profile."""
        self.wine.wine([self.setup, "/S"])
        self.assertTrue(os.path.isfile(self.installed_for_all("kwirlo.exe")))
        self.assertFalse(os.path.exists(self.installed()))
        self.assertTrue(self.wine.registry_has(self.all_users_key()))

    def test_installed_over_a_32_bit_install_on_a_64_bit_windows(self):
        """Where a 32-bit Kwirlo was installed on a 64-bit Windows, the new version installs the
        64-bit program over it: the settings and the shortcut stay and work."""
        if not self.windows64():
            self.skipTest("a 64-bit Windows only")
        self.wine.wine([os.path.join(os.path.dirname(EXE), OLDER_SETUP), "/S", ONE_USER])
        # the 32-bit program in its place, as an installer that knew only it had put it there
        shutil.copyfile(os.path.join(os.path.dirname(EXE), "kwirlo32.exe"),
                        self.installed("kwirlo.exe"))
        self.assertEqual(machine(self.installed("kwirlo.exe")), I386)
        with open(self.settings(), "wb") as f:
            f.write(ACKNOWLEDGED_AT % (100, 150))
        self.wine.wine([self.setup, "/S", ONE_USER])
        self.assertEqual(machine(self.installed("kwirlo.exe")), AMD64)
        with open(self.settings(), "rb") as f:
            self.assertEqual(f.read(), ACKNOWLEDGED_AT % (100, 150), "the settings kept")
        self.starts_acknowledged_from_the_shortcut()

    def setUp(self):
        self.wine = WineDesktop(EXE, TEMPLATE, 96)
        self.addCleanup(self.wine.close)
        setups = [name for name in os.listdir(os.path.dirname(EXE))
                  if name.startswith("KwirloSetup-") and name.endswith(".exe")
                  and name != OLDER_SETUP]
        self.assertEqual(len(setups), 1, setups)
        self.setup = os.path.join(os.path.dirname(EXE), setups[0])

    def test_install_start_from_the_shortcut_and_uninstall(self):
        wine = self.wine
        wine.wine([self.setup, "/S", ONE_USER])
        installed = wine.user_folder("AppData", "Local", "Programs", "Kwirlo")
        shortcut = wine.user_folder("AppData", "Roaming", "Microsoft", "Windows", "Start Menu",
                                    "Programs", "Kwirlo.lnk")
        settings_folder = wine.user_folder("AppData", "Roaming", "Kwirlo")
        for path in (os.path.join(installed, "kwirlo.exe"), os.path.join(installed, "Uninstall.exe"),
                     os.path.join(installed, "LIZENZEN", "Qt.txt"), shortcut):
            self.assertTrue(os.path.isfile(path), path)
        self.assertEqual(machine(os.path.join(installed, "kwirlo.exe")), self.program_machine())
        self.assertFalse(os.path.exists(wine.user_folder("Desktop", "Kwirlo.lnk")),
                         "the desktop shortcut only on request")
        self.assertTrue(wine.registry_has(self.UNINSTALL_KEY), "listed under installed apps")
        if os.environ.get("KWIRLO_SIGN_CERT"):
            # the program and the uninstaller the installer wrote are signed
            subprocess.run([os.path.join(HERE, "signature_test.sh"), os.environ["KWIRLO_SIGN_CERT"],
                            os.environ["KWIRLO_SIGN_PASSWORD_FILE"],
                            os.path.join(installed, "kwirlo.exe"),
                            os.path.join(installed, "Uninstall.exe")], check=True)

        # started from its shortcut, Kwirlo keeps its settings in the shortcut's folder
        settings = os.path.join(settings_folder, SETTINGS_FILE)
        program = wine.start(wine.desktop.home, ["start", "/unix", shortcut])
        screen = lambda: Screen(wine.desktop)  # noqa: E731
        wait_until(lambda: screen().window_rect(), "the window started from the shortcut")
        # the notice's OK, the one maroon control
        ok = wait_until(lambda: screen().centre_of((0x80, 0x00, 0x00)), "the notice's OK")
        wine.desktop.move_pointer(*ok)
        wine.desktop.button(1, True)
        wine.desktop.button(1, False)
        wait_until(lambda: os.path.isfile(settings), "Quobel.ok in the shortcut's folder")
        subprocess.run(["wineserver", "-k"], env=wine.environment())
        program.wait(DEADLINE)

        # the uninstaller runs on from a copy of itself, so its end is seen in the folder
        wine.wine([os.path.join(installed, "Uninstall.exe"), "/S"])
        wait_until(lambda: not os.path.exists(installed), "the program folder removed")
        self.assertFalse(os.path.exists(shortcut))
        self.assertFalse(wine.registry_has(self.UNINSTALL_KEY))
        with open(settings, "rb") as f:
            self.assertEqual(f.read(), ACKNOWLEDGED, "the settings file is kept")


if __name__ == "__main__":
    begin()
    EXE = os.path.abspath(sys.argv[1])
    TEMPLATE = os.path.abspath(sys.argv[2])
    unittest.main(argv=[sys.argv[0], "-v"] + sys.argv[3:])
