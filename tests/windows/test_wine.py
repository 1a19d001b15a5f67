"""kwirlo.exe under Wine, in Wine's virtual desktop on an Xvfb of its own, where Wine draws the
frames as Windows does, at a display scale of 96 or 144 dpi: driven by real pointer and key events
(XTest), judged by the screen's pixels and the settings file.

Usage: test_wine.py KWIRLO_EXE TEMPLATE_PREFIX DPI [unittest arguments]
TEMPLATE_PREFIX is a Wine prefix made before (a copy of the offscreen tests', made once its server
ended); the test takes a copy of it, draws on X and sets the scale. KWIRLO_SESSION_END names
session_end.exe, which ends the session as Windows does; without it, those cases are skipped.
Everything started here is ended, also when a test fails."""

import os
import subprocess
import sys
import tempfile
import time
import unittest

from designed import (ACKNOWLEDGED, ACKNOWLEDGED_AT, BOUNDS, CHECK, EXIT, FUCHSIA, GREEN,
                      MED_GRAY, NEW_TASK, OUTER_SIZE, RED, RESULT, SELECTORS, SELECTOR_FILL,
                      SETTINGS_FILE, SKY_BLUE, TITLE, VERDICT_FILL, DesignedWindow, TimerRecord)
from processes import DEADLINE, Timeout, begin, wait_until
from recorder import rounded
from wine import CAPTION, DESKTOP_NAME, SCREEN, Screen, WineDesktop

EXE = None
TEMPLATE = None
DPI = 96


class KwirloUnderWine(DesignedWindow, unittest.TestCase):

    @classmethod
    def setUpClass(cls):
        cls.wine = WineDesktop(EXE, TEMPLATE, DPI)
        # what the program hands the debugger, as Wine logs it
        cls.record = TimerRecord(cls.wine.desktop.log("program.log"))
        cls.scale = DPI / 96

    @classmethod
    def tearDownClass(cls):
        cls.wine.close()

    def setUp(self):
        # a folder named as a family's are, with blanks and umlauts
        run = tempfile.mkdtemp(prefix="kwirlo-run-", dir=self.wine.desktop.home)
        self.workdir = os.path.join(run, "Jürgen Müller", "Übungen")
        os.makedirs(self.workdir)
        self.proc = None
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
            with open(os.path.join(self.workdir, SETTINGS_FILE), "wb") as f:
                f.write(settings)
        self.ticks_before = len(self.record.ticks())
        self.proc = self.wine.start(self.workdir)
        try:
            self.outer = wait_until(self.settled_window,
                                    "the window at its outer size, recorded there by a tick")
        except Timeout:
            self.fail(f"the window at {self.screen().window_rect()}, expected the outer size "
                      f"{self.device(OUTER_SIZE[0])} x {self.device(OUTER_SIZE[1])}")
        self.client = self.client_origin()
        return self.outer

    def settled_window(self):
        """The shown window's outer rectangle once a tick of this start's timer has recorded it
        where it stands: shown where Qt puts it, it was put at its place before it was first
        painted, and the tick comes later."""
        rect = self.shown_window()
        records = self.record.ticks()[self.ticks_before:]
        if not rect or records[-1:] != [(rounded(rect[1] / self.scale),
                                         rounded(rect[0] / self.scale))]:
            return None
        try:
            self.outer = rect
            self.client_origin()
        except StopIteration:
            return None
        return rect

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

    @property
    def desktop(self):
        return self.wine.desktop

    def client_corner(self):
        return self.client

    def exit_by_button(self):
        self.click(EXIT)
        try:
            self.proc.wait(DEADLINE)
        except subprocess.TimeoutExpired:
            self.fail("the program did not end on \"... UND TSCHÜSS!\"")

    # --- the cases

    def test_first_start_shows_the_notice_until_ok(self):
        self.first_start_until_ok()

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
        stored = ACKNOWLEDGED_AT % (100, 150)
        for start in range(5):
            with self.subTest(start=start):
                self.start(stored if start == 0 else None)
                self.assertEqual(self.outer[:2], (self.device(150), self.device(100)))
                self.exit_by_button()
                self.assertEqual(self.settings(), stored)

    def test_an_unwritable_settings_file_gives_the_error_box(self):
        """A settings file that cannot be replaced (read-only) is reported in the error box when
        "... UND TSCHÜSS!" saves: the window stays, and the file is as it was."""
        self.acknowledged_start()
        # Wine reads a file without write permission as read-only
        os.chmod(os.path.join(self.workdir, SETTINGS_FILE), 0o444)
        title_bars = self.screen().count_of(CAPTION)
        self.click(EXIT)
        wait_until(lambda: self.screen().count_of(CAPTION) > title_bars, "the error box")
        self.assertIsNone(self.proc.poll(), "a failed save keeps the window open")
        self.wine.desktop.tap("Return")
        wait_until(lambda: self.screen().count_of(CAPTION) == title_bars, "the error box closed")
        self.assertEqual(self.settings(), ACKNOWLEDGED)

    def test_dragged_by_its_title_bar_it_comes_back_there(self):
        # room to the right and below for the moved window at 144 dpi as well
        self.start(ACKNOWLEDGED_AT % (50, 50))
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
        self.record.wait_for_record(*place)
        self.exit_by_button()
        self.assertEqual(self.settings(), ACKNOWLEDGED_AT % tuple(place))
        self.start()
        self.assertEqual(self.outer[:2], moved[:2])

    def end_session(self, let_go=None):
        """Ends the session as Windows does (session_end.exe), with the settings file held by a
        scanner that lets go of it just before (let_go), holds it on (False), or none (None) and
        no save waiting; a save then waits for the file from a click on "... UND TSCHÜSS!".
        Returns what the helper said."""
        helper_exe = os.environ.get("KWIRLO_SESSION_END")
        if not helper_exe:
            self.skipTest("needs session_end.exe (KWIRLO_SESSION_END)")
        helper = subprocess.Popen(["wine", helper_exe, SETTINGS_FILE, TITLE, DESKTOP_NAME],
                                  cwd=self.workdir, env=self.wine.environment(),
                                  stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                  start_new_session=True)
        self.wine.desktop.processes.append(helper)
        # a Windows program ends its lines with CR LF
        self.assertEqual(helper.stdout.readline().rstrip(), b"holding")
        logged = len(self.log())
        if let_go is not None:
            self.click(EXIT)
            # the window tells Windows why the session should wait, once the save waits
            wait_until(lambda: b"ShutdownBlockReasonCreate" in self.log()[logged:],
                       "the save to wait")
            self.assertIn('L"Kwirlo speichert noch."',
                          self.log()[logged:].decode(errors="replace"))
        helper.stdin.write(b"let go\n" if let_go in (True, None) else b"hold\n")
        helper.stdin.close()
        said = {key: value for key, _, value in
                (line.decode().rstrip().partition(" ") for line in helper.stdout.readlines())}
        helper.stdout.close()
        helper.wait(DEADLINE)
        try:
            self.proc.wait(DEADLINE)
        except subprocess.TimeoutExpired:
            self.fail("the program did not end with the session")
        return said

    def log(self):
        with open(self.wine.desktop.log("program.log"), "rb") as f:
            return f.read()

    def test_the_session_ends_while_the_save_waits_for_a_file_let_go_of(self):
        """The session's end makes the save's last try at once: the file is saved by the time
        the program answers that the session may end."""
        self.acknowledged_start()
        place = self.place()
        self.record.wait_for_record(*place)
        said = self.end_session(let_go=True)
        self.assertEqual(said["answer"], "1")
        self.assertEqual(bytes.fromhex(said["file"]), ACKNOWLEDGED_AT % tuple(place))
        self.assertEqual(said["windows"], "0", "closed once saved, as the exit asked")

    def test_the_session_ends_while_the_save_waits_for_a_file_held_on(self):
        """The last try fails: the program still answers at once that the session may end, with
        the error box shown beside the window, waiting for nobody, and the old file whole."""
        self.acknowledged_start()
        said = self.end_session(let_go=False)
        self.assertEqual(said["answer"], "1")
        self.assertEqual(bytes.fromhex(said["file"]), ACKNOWLEDGED)
        self.assertEqual(said["windows"], "2", "the window and the error box")
        self.assertIn(b"ShutdownBlockReasonDestroy", self.log()[-4000:])
        self.assertEqual(os.listdir(self.workdir), [SETTINGS_FILE])

    def test_the_session_ends_with_no_save_waiting(self):
        """Nothing is written, no box shows, and the program ends with the session."""
        self.acknowledged_start()
        said = self.end_session()
        self.assertEqual(said["answer"], "1")
        self.assertEqual(bytes.fromhex(said["file"]), ACKNOWLEDGED)
        self.assertEqual(said["windows"], "1")
        self.assertEqual(self.proc.returncode, 0)

    def test_a_place_off_the_screen_is_centred(self):
        self.start(ACKNOWLEDGED_AT % (5000, -3000))
        left, top, width, height = self.outer
        self.assertLessEqual(abs(left + width / 2 - SCREEN[0] / 2), 2, self.outer)
        self.assertLessEqual(abs(top + height / 2 - SCREEN[1] / 2), 2, self.outer)


if __name__ == "__main__":
    begin()
    EXE = os.path.abspath(sys.argv[1])
    TEMPLATE = os.path.abspath(sys.argv[2])
    DPI = int(sys.argv[3])
    unittest.main(argv=[sys.argv[0], "-v"] + sys.argv[4:])
