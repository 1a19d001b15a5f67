"""kwirlo.exe under Wine, in Wine's virtual desktop on an Xvfb of its own, where Wine draws the
frames as Windows does, at a display scale of 96 or 144 dpi: driven by real pointer and key events
(XTest), judged by the screen's pixels and the settings file.

Usage: test_wine.py KWIRLO_EXE TEMPLATE_PREFIX DPI [unittest arguments]
The installer's case (InstallerUnderWine) takes the installer beside KWIRLO_EXE.
TEMPLATE_PREFIX is a Wine prefix made before (a copy of the offscreen tests', made once its server
ended); the test takes a copy of it, draws on X and sets the scale. Everything started here is ended, also when a test fails."""

import os
import re
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "desktop"))
from xdesk import DEADLINE, Desktop, Timeout, rounded, start_process, wait_until  # noqa: E402
from test_desktop import (ACKNOWLEDGED, BOUNDS, CHECK, EXIT, FUCHSIA, GREEN,  # noqa: E402
                          MED_GRAY, NEW_TASK, OK, OUTER_SIZE, RED, RESULT, SELECTOR_FILL,
                          SELECTORS, SKY_BLUE, VERDICT_FILL, YELLOW, DesignedWindow)

HERE = os.path.dirname(os.path.abspath(__file__))
EXE = None
TEMPLATE = None
DPI = 96

SCREEN = (1280, 1024)
# The desktop and the title bars in colours the window never shows, so pixels tell them apart.
BACKGROUND = (0xFF, 0x00, 0xFF)
CAPTION = (0x00, 0x00, 0x80)
WINE_SETTINGS = """REGEDIT4

[HKEY_CURRENT_USER\\Software\\Wine\\Drivers]
"Graphics"=-

[HKEY_CURRENT_USER\\Control Panel\\Desktop]
"LogPixels"=dword:{dpi:08x}

[HKEY_CURRENT_USER\\Control Panel\\Colors]
"Background"="255 0 255"
"ActiveTitle"="0 0 128"
"GradientActiveTitle"="0 0 128"
"InactiveTitle"="0 0 128"
"GradientInactiveTitle"="0 0 128"
"TitleText"="255 255 255"
"InactiveTitleText"="255 255 255"
"""


# A tick's record as Wine logs what the program hands the debugger.
TICK_RECORD = re.compile(rb'OutputDebugStringA "kwirlo\.record: tick: Top (-?\d+) Left (-?\d+)')


def settings_bytes(top, left):
    return b"GELESEN OK\r\n%d\r\n%d\r\n" % (top, left)


class WineDesktop:
    """An Xvfb with a Wine prefix of its own (a copy of the template) drawing on it."""

    def __init__(self):
        self.desktop = Desktop(width=SCREEN[0], height=SCREEN[1])
        try:
            self.prefix = os.path.join(self.desktop.home, "prefix")
            # a whole copy: Wine rewrites files of its prefix in place
            subprocess.run(["cp", "-a", TEMPLATE, self.prefix], check=True)
            # the program logs what its timer records, which Wine hands no QT_* variable to switch
            # on; Wine's log shows what the program hands the debugger
            rules = self.user_folder("AppData", "Local", "QtProject")
            os.makedirs(rules, exist_ok=True)
            with open(os.path.join(rules, "qtlogging.ini"), "w") as f:
                f.write("[Rules]\nkwirlo.record.debug=true\n")
            settings = os.path.join(self.desktop.home, "settings.reg")
            with open(settings, "w") as f:
                f.write(WINE_SETTINGS.replace("{dpi:08x}", f"{DPI:08x}"))
            self.wine(["regedit", "/S", settings])
        except BaseException:
            self.close()
            raise

    def environment(self):
        env = self.desktop.environment()
        env.update(WINEPREFIX=self.prefix, WINEDEBUG="-all,warn+seh",
                   WINEDLLOVERRIDES="mscoree,mshtml=")
        return env

    def wine(self, argv, check=True):
        """Runs a Windows program to its end; returns its exit code."""
        return subprocess.run(["wine"] + argv, env=self.environment(), check=check,
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                              timeout=120).returncode

    def start(self, workdir, command=None):
        """kwirlo.exe in workdir (its working directory, as a shortcut's "Start in" gives it), or
        another command, in a virtual desktop as large as the screen."""
        proc = start_process(["wine", "explorer", f"/desktop=Kwirlo,{SCREEN[0]}x{SCREEN[1]}"]
                             + (command or [EXE]), log=self.desktop.log("program.log"),
                             cwd=workdir, env=self.environment())
        self.desktop.processes.append(proc)
        return proc

    def user_folder(self, *parts):
        """A folder of the Windows user's, in the prefix."""
        users = os.path.join(self.prefix, "drive_c", "users")
        user = next(name for name in os.listdir(users) if name != "Public")
        return os.path.join(users, user, *parts)

    def registry_has(self, key):
        return subprocess.run(["wine", "reg", "query", key], env=self.environment(),
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode == 0

    def close(self):
        # everything still running in the prefix, then the X server
        subprocess.run(["wineserver", "-k"], env=self.environment(), stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)
        self.desktop.close()


class Screen:
    """The screen's pixels, read at once."""

    def __init__(self, desktop):
        self.data = desktop.region(0, 0, *SCREEN)

    def at(self, x, y):
        i = (y * SCREEN[0] + x) * 4
        return self.data[i + 2], self.data[i + 1], self.data[i]

    def window_rect(self):
        """(left, top, width, height) of all that is not the desktop: the one window's frame."""
        background = self.data[-4:]
        rows = [y for y in range(SCREEN[1]) if self.data[y * SCREEN[0] * 4:(y + 1) * SCREEN[0] * 4]
                .count(background) != SCREEN[0]]
        if not rows:
            return None
        top, bottom = rows[0], rows[-1]
        middle = (top + bottom) // 2
        columns = [x for x in range(SCREEN[0]) if self.at(x, middle) != BACKGROUND]
        return columns[0], top, columns[-1] - columns[0] + 1, bottom - top + 1


    def count_of(self, colour):
        """How many pixels of the screen have that colour."""
        pixel = bytes((colour[2], colour[1], colour[0]))
        return sum(1 for i in range(0, len(self.data), 4) if self.data[i:i + 3] == pixel)

    def centre_of(self, colour):
        """The middle of all the pixels of that colour (one control's fill), or None."""
        pixel = bytes((colour[2], colour[1], colour[0]))
        found = [i // 4 for i in range(0, len(self.data), 4) if self.data[i:i + 3] == pixel]
        if not found:
            return None
        return ((min(i % SCREEN[0] for i in found) + max(i % SCREEN[0] for i in found)) // 2,
                (found[0] // SCREEN[0] + found[-1] // SCREEN[0]) // 2)


class KwirloUnderWine(DesignedWindow, unittest.TestCase):

    @classmethod
    def setUpClass(cls):
        cls.wine = WineDesktop()
        cls.scale = DPI / 96

    @classmethod
    def tearDownClass(cls):
        cls.wine.close()

    def setUp(self):
        self.workdir = tempfile.mkdtemp(prefix="kwirlo-run-", dir=self.wine.desktop.home)
        self.proc = None
        self.last_click = (0.0, None)
        self.addCleanup(self.end_program)

    def end_program(self):
        # the virtual desktop closes with the program
        if self.proc and self.proc.poll() is None:
            subprocess.run(["wineserver", "-k"], env=self.wine.environment())
            self.proc.wait(DEADLINE)

    # --- the program, its window and its file

    def screen(self):
        return Screen(self.wine.desktop)

    def start(self, settings=None):
        if settings is not None:
            with open(os.path.join(self.workdir, "Quobel.ok"), "wb") as f:
                f.write(settings)
        self.ticks_before = len(self.ticks())
        self.proc = self.wine.start(self.workdir)
        try:
            self.outer = wait_until(self.settled_window,
                                    "the window at its outer size, recorded there by a tick")
        except Timeout:
            self.fail(f"the window at {self.screen().window_rect()}, expected the outer size "
                      f"{self.device(OUTER_SIZE[0])} x {self.device(OUTER_SIZE[1])}")
        self.client = self.client_origin()
        return self.outer

    def ticks(self):
        """What each tick of the program's timer recorded, (Top, Left), since the class began."""
        try:
            with open(self.wine.desktop.log("program.log"), "rb") as f:
                log = f.read()
        except FileNotFoundError:
            return []
        return [(int(top), int(left)) for top, left in TICK_RECORD.findall(log)]

    def wait_for_record(self, top, left):
        """Waits until a tick has recorded the window at (Top, Left), as the exit will save it."""
        try:
            wait_until(lambda: self.ticks()[-1:] == [(top, left)],
                       f"the timer's record of Top {top}, Left {left}")
        except Timeout:
            self.fail(f"the timer recorded {self.ticks()[-3:]}, not Top {top}, Left {left}")

    def settled_window(self):
        """The shown window's outer rectangle once a tick of this start's timer has recorded it
        where it stands: shown where Qt puts it, it was put at its place before it was first
        painted, and the tick comes later."""
        rect = self.shown_window()
        records = self.ticks()[self.ticks_before:]
        if not rect or records[-1:] != [(rounded(rect[1] / self.scale),
                                         rounded(rect[0] / self.scale))]:
            return None
        try:
            self.outer = rect
            self.client_origin()
        except StopIteration:
            return None
        return rect

    def device(self, length):
        return round(length * self.scale)

    def shown_window(self):
        """The window's outer rectangle once it stands at the designed outer size, else None."""
        rect = self.screen().window_rect()
        if not rect:
            return None
        width, height = rect[2:]
        tolerance = 0 if self.scale == 1 else 1
        if (abs(width - self.device(OUTER_SIZE[0])) <= tolerance
                and abs(height - self.device(OUTER_SIZE[1])) <= tolerance):
            return rect
        return None

    def client_origin(self):
        """Where the client area starts: inwards from the frame's middle of each edge, the first
        sky-blue pixel (the window's colour, which the frame and the title bar never show)."""
        screen = self.screen()
        left, top, width, height = self.outer
        x = next(x for x in range(left, left + width)
                 if screen.at(x, top + height - self.device(20)) == SKY_BLUE)
        y = next(y for y in range(top, top + height)
                 if screen.at(left + width // 2, y) == SKY_BLUE)
        return x, y

    def place(self):
        """The window's place in desktop units, as the settings file records it."""
        left, top = self.screen().window_rect()[:2]
        return rounded(top / self.scale), rounded(left / self.scale)

    def screen_point(self, point):
        return (self.client[0] + self.device(point[0]), self.client[1] + self.device(point[1]))

    def colour_at(self, point):
        return self.screen().at(*self.screen_point(point))

    def share_of(self, colour, area):
        screen = self.screen()
        x0, y0 = self.screen_point(area[:2])
        pixels = [screen.at(x, y) for x in range(x0, x0 + self.device(area[2]), 2)
                  for y in range(y0, y0 + self.device(area[3]), 2)]
        return sum(1 for p in pixels if p == colour) / len(pixels)

    def settings(self):
        try:
            with open(os.path.join(self.workdir, "Quobel.ok"), "rb") as f:
                return f.read()
        except FileNotFoundError:
            return None

    def wait_for_file(self, content, what="the settings file"):
        try:
            wait_until(lambda: self.settings() == content, what)
        except Timeout:
            self.fail(f"{what}: {self.settings()!r}, expected {content!r}")

    # --- input

    def click(self, point):
        # two clicks on one spot within the double-click time would be a double-click
        last_time, last_point = self.last_click
        if last_point == point:
            time.sleep(max(0.0, last_time + 0.6 - time.monotonic()))
        desktop = self.wine.desktop
        desktop.move_pointer(*self.screen_point(point))
        desktop.button(1, True)
        desktop.button(1, False)
        self.last_click = (time.monotonic(), point)

    def type_into(self, point, text, clear=False):
        self.click(point)
        if clear:
            self.wine.desktop.tap("End")
            for _ in range(8):
                self.wine.desktop.tap("BackSpace")
        self.wine.desktop.type_text(text)

    def exit_by_button(self):
        self.click(EXIT)
        try:
            self.proc.wait(DEADLINE)
        except subprocess.TimeoutExpired:
            self.fail("the program did not end on \"... UND TSCHÜSS!\"")

    # --- the cases

    def test_first_start_shows_the_notice_until_ok(self):
        self.start()
        wait_until(self.notice_shown, "the notice")
        self.assertIsNone(self.settings())
        self.click(OK)
        self.wait_for_file(ACKNOWLEDGED)
        wait_until(lambda: not self.notice_shown(), "the notice to go")

    def test_a_task_solved_by_keys(self):
        self.acknowledged_start()
        # bounds of 0 make every task 0 + 0, so the answers are known
        for point in BOUNDS.values():
            self.type_into(point, "00", clear=True)
        self.click(SELECTORS["+"])
        self.wait_for_colour(SELECTOR_FILL["+"], FUCHSIA, "the selector '+' highlighted")
        for answer, verdict in (("0", GREEN), ("7", RED)):
            with self.subTest(answer=answer):
                self.click(NEW_TASK)
                self.wait_for_colour(VERDICT_FILL, MED_GRAY, "a task, the verdict cleared")
                self.type_into(RESULT, answer)
                self.click(CHECK)
                self.wait_for_colour(VERDICT_FILL, verdict, "the verdict")

    def test_exit_writes_the_place_and_five_starts_keep_it(self):
        stored = settings_bytes(100, 150)
        for start in range(5):
            with self.subTest(start=start):
                self.start(stored if start == 0 else None)
                self.assertEqual(self.outer[:2], (self.device(150), self.device(100)))
                self.exit_by_button()
                self.assertEqual(self.settings(), stored)

    def test_dragged_by_its_title_bar_it_comes_back_there(self):
        # room to the right and below for the moved window at 144 dpi as well
        self.start(settings_bytes(50, 50))
        left, top, width, _ = self.outer
        grip = (left + width // 2, top + (self.client[1] - top) // 2)
        self.assertEqual(self.screen().at(*grip), CAPTION, "the title bar is gripped")
        desktop = self.wine.desktop
        desktop.move_pointer(*grip)
        desktop.button(1, True)
        for step in range(1, 11):
            desktop.move_pointer(grip[0] + 12 * step, grip[1] + 9 * step)
            time.sleep(0.02)
        desktop.button(1, False)
        moved = wait_until(lambda: (r := self.screen().window_rect()) and r[:2] == (
            left + 120, top + 90) and r, "the window dragged")
        self.outer = moved
        self.client = self.client_origin()
        place = self.place()
        # the timer records the place a tick after the window is at it
        self.wait_for_record(*place)
        self.exit_by_button()
        self.assertEqual(self.settings(), settings_bytes(*place))
        self.start()
        self.assertEqual(self.outer[:2], moved[:2])

    def test_a_place_off_the_screen_is_centred(self):
        self.start(settings_bytes(5000, -3000))
        left, top, width, height = self.outer
        self.assertLessEqual(abs(left + width / 2 - SCREEN[0] / 2), 2, self.outer)
        self.assertLessEqual(abs(top + height / 2 - SCREEN[1] / 2), 2, self.outer)


class InstallerUnderWine(unittest.TestCase):
    """KwirloSetup installs silently for the user, its shortcut starts Kwirlo in a folder the user
    may write, and uninstalling removes everything but the settings file. It refuses a Windows
    Kwirlo cannot run on, replaces or removes nothing while Kwirlo runs, and installed over an
    older version keeps the settings and the shortcuts."""

    UNINSTALL_KEY = "HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Kwirlo"
    # the installer's exit codes: refused Windows, Kwirlo running
    UNSUPPORTED = 3
    RUNNING = 4

    def installed(self, *parts):
        return os.path.join(self.wine.user_folder("AppData", "Local", "Programs", "Kwirlo"), *parts)

    def shortcut(self):
        return self.wine.user_folder("AppData", "Roaming", "Microsoft", "Windows", "Start Menu",
                                     "Programs", "Kwirlo.lnk")

    def settings(self):
        return self.wine.user_folder("AppData", "Roaming", "Kwirlo", "Quobel.ok")

    def uninstall(self):
        """Runs the uninstaller in place (_?=), so that its exit code is its own; returns it."""
        folder = self.installed()
        windows_folder = subprocess.run(["winepath", "-w", folder], env=self.wine.environment(),
                                        capture_output=True, text=True, check=True).stdout.strip()
        return self.wine.wine([self.installed("Uninstall.exe"), "/S", "_?=" + windows_folder],
                              check=False)

    def start_from_shortcut(self):
        program = self.wine.start(self.wine.desktop.home, ["start", "/unix", self.shortcut()])
        wait_until(lambda: Screen(self.wine.desktop).window_rect(), "Kwirlo from its shortcut")
        return program

    def end_programs(self, program):
        subprocess.run(["wineserver", "-k"], env=self.wine.environment())
        program.wait(DEADLINE)

    def test_refuses_a_windows_older_than_10_1809(self):
        self.wine.wine(["winecfg", "-v", "win81"])
        self.assertEqual(self.wine.wine([self.setup, "/S"], check=False), self.UNSUPPORTED)
        self.assertFalse(os.path.exists(self.installed()), "nothing installed")
        self.assertFalse(self.wine.registry_has(self.UNINSTALL_KEY))

    def test_nothing_is_replaced_or_removed_while_kwirlo_runs(self):
        self.wine.wine([self.setup, "/S"])
        program = self.start_from_shortcut()
        with open(self.installed("kwirlo.exe"), "rb") as f:
            before = f.read()
        self.assertEqual(self.wine.wine([self.setup, "/S"], check=False), self.RUNNING,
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
        older = os.path.join(self.wine.desktop.home, "KwirloSetup-older.exe")
        subprocess.run(["makensis", "-V1", "-INPUTCHARSET", "UTF8", "-DVERSION=1.0",
                        f"-DSETUP_FILE={older}",
                        os.path.join(os.path.dirname(EXE), "kwirlo.nsi")], check=True,
                       stdout=subprocess.DEVNULL)
        self.wine.wine([older, "/S"])
        os.makedirs(os.path.dirname(self.settings()), exist_ok=True)
        with open(self.settings(), "wb") as f:
            f.write(settings_bytes(100, 150))
        self.wine.wine([self.setup, "/S"])
        version = subprocess.run(["wine", "reg", "query", self.UNINSTALL_KEY, "/v",
                                  "DisplayVersion"], env=self.wine.environment(),
                                 capture_output=True, text=True).stdout
        self.assertNotIn("1.0", version)
        with open(self.settings(), "rb") as f:
            self.assertEqual(f.read(), settings_bytes(100, 150), "the settings kept")
        # the shortcut starts the new program in the settings folder: acknowledged, no notice
        program = self.start_from_shortcut()
        wait_until(lambda: Screen(self.wine.desktop).centre_of(SKY_BLUE), "the window painted")
        # the notice is the one large yellow area
        self.assertLess(Screen(self.wine.desktop).count_of(YELLOW), 100_000, "the notice shown")
        self.end_programs(program)

    def setUp(self):
        self.wine = WineDesktop()
        self.addCleanup(self.wine.close)
        setups = [name for name in os.listdir(os.path.dirname(EXE))
                  if name.startswith("KwirloSetup-") and name.endswith(".exe")]
        self.assertEqual(len(setups), 1, setups)
        self.setup = os.path.join(os.path.dirname(EXE), setups[0])

    def test_install_start_from_the_shortcut_and_uninstall(self):
        wine = self.wine
        wine.wine([self.setup, "/S"])
        installed = wine.user_folder("AppData", "Local", "Programs", "Kwirlo")
        shortcut = wine.user_folder("AppData", "Roaming", "Microsoft", "Windows", "Start Menu",
                                    "Programs", "Kwirlo.lnk")
        settings_folder = wine.user_folder("AppData", "Roaming", "Kwirlo")
        for path in (os.path.join(installed, "kwirlo.exe"), os.path.join(installed, "Uninstall.exe"),
                     os.path.join(installed, "LIZENZEN", "Qt.txt"), shortcut):
            self.assertTrue(os.path.isfile(path), path)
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
        settings = os.path.join(settings_folder, "Quobel.ok")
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
    EXE = os.path.abspath(sys.argv[1])
    TEMPLATE = os.path.abspath(sys.argv[2])
    DPI = int(sys.argv[3])
    unittest.main(argv=[sys.argv[0], "-v"] + sys.argv[4:])
