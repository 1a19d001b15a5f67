"""Kwirlo on a real X server, driven as a person drives it: real pointer and key events, the
screen's pixels and the settings file. Every case runs without a window manager and under one.
Where the window appears and how large is test_geometry.py's, under more window managers and
display scales, and test_framing.py's under window managers that tell the frame in every way.

Usage: test_desktop.py KWIRLO_BINARY [none | openbox] [unittest arguments]"""

import os
import subprocess
import sys
import tempfile
import time
import unittest

from Xlib import X

from designed import (ACKNOWLEDGED, BOUNDS, CHECK, CREAM, EXIT, FUCHSIA, GREEN, INFO_OVER_OK,
                      MED_GRAY, NEW_TASK, OK, OUTER_SIZE, RED, REMAINDER, REMAINDER_FILL, RESULT,
                      SELECTORS, SELECTOR_FILL, SETTINGS_FILE, SIGN_AREA, SILVER, SKY_BLUE,
                      VERDICT_FILL, YELLOW, DesignedWindow)
from desktop import Desktop
from processes import begin, wait_until
from program import start_on

BINARY = None
WINDOW_MANAGER = None


class KwirloOnADesktop(DesignedWindow, unittest.TestCase):

    def setUp(self):
        self.desktop = Desktop(WINDOW_MANAGER)
        self.addCleanup(self.desktop.close)
        self.workdir = tempfile.mkdtemp(prefix="kwirlo-run-", dir=self.desktop.home)

    # --- the program and its window

    def start(self, settings=None):
        self.program = start_on(self.desktop, BINARY, self.workdir, settings)
        self.window = self.program.window()
        return self.window

    def outer(self):
        return self.desktop.outer_geometry(self.window)

    def client_corner(self):
        return self.desktop.client_origin(self.window)

    # --- input: a window manager holds a click up, and hands the focus over on it, after round
    # trips of its own

    def click_passed_on(self):
        wait_until(self.desktop.pointer_free, "the click passed on")

    def keyboard_here(self):
        wait_until(self.has_keyboard_focus, "the keyboard focus")

    def has_keyboard_focus(self):
        focus = self.desktop.conn.get_input_focus().focus
        return focus == X.PointerRoot or getattr(focus, "id", None) == self.window.id

    def set_all_bounds(self, text):
        for point in BOUNDS.values():
            self.type_into(point, text, clear=True)

    def choose(self, kind):
        self.click(SELECTORS[kind])
        self.wait_for_colour(SELECTOR_FILL[kind], FUCHSIA, f"the selector {kind!r} highlighted")

    def settled(self):
        """Waits until the window's pixels stop changing: all of a repaint is on the screen."""
        def grab():
            x, y = self.screen_point((0, 0))
            return self.desktop.region(x, y, OUTER_SIZE[0] - 10, OUTER_SIZE[1] - 40)
        previous = [grab()]

        def unchanged():
            time.sleep(0.03)
            now = grab()
            same = now == previous[0]
            previous[0] = now
            return same
        wait_until(unchanged, "the window to settle")

    def new_task(self):
        """Poses a task and waits until it is on display with the verdict cleared."""
        self.click(NEW_TASK)
        wait_until(lambda: self.share_of(SKY_BLUE, SIGN_AREA) == 0
                   and self.share_of((0, 0xFF, 0xFF), SIGN_AREA) < 1.0
                   and self.colour_at(VERDICT_FILL) == MED_GRAY, "a task on display")
        self.settled()

    def judge(self, result, remainder=None):
        """Types the answers, clicks "RICHTIG ?" and returns the verdict colour."""
        self.type_into(RESULT, result)
        if remainder is not None:
            self.type_into(REMAINDER, remainder)
        self.click(CHECK)
        return wait_until(lambda: (c := self.colour_at(VERDICT_FILL)) != MED_GRAY and c,
                          "a verdict")

    # --- the cases

    def test_first_start_shows_the_notice_until_ok(self):
        self.first_start_until_ok()
        self.choose(":")

    def test_each_kind_is_posed_and_judged(self):
        self.acknowledged_start()
        # bounds of 0 make every task 0 op 0 (0 : 1 for division), so the answers are known
        self.set_all_bounds("00")
        for kind, remainder in (("+", None), ("-", None), ("x", None), (":", "0")):
            with self.subTest(kind=kind):
                self.choose(kind)
                for answer, verdict in (("0", GREEN), ("1", YELLOW), ("7", RED)):
                    self.new_task()
                    self.assertEqual(self.colour_at(REMAINDER_FILL) == CREAM, kind == ":",
                                     "the remainder field is shown for division only")
                    self.assertEqual(self.judge(answer, remainder), verdict, answer)

    def test_mixed_tasks_are_judged(self):
        self.acknowledged_start()
        self.set_all_bounds("00")
        self.choose("+ - x :")
        for _ in range(4):
            self.new_task()
            division = self.colour_at(REMAINDER_FILL) == CREAM
            self.assertEqual(self.judge("0", "0" if division else None), GREEN)

    def test_fields_take_digits_only_up_to_their_length(self):
        self.acknowledged_start()
        self.type_into(BOUNDS["EdiMax1AddSub"], "a0-b0x", clear=True)
        self.type_into(BOUNDS["EdiMax2AddSub"], "0 .0,", clear=True)
        self.new_task()
        # letters, signs and blanks never reach the field: "0" is judged, not refused
        self.assertEqual(self.judge("x+0!"), GREEN)
        self.new_task()
        # the result field takes 7 characters: the eighth digit, a 1, is not typed
        self.assertEqual(self.judge("00000001"), GREEN)
        self.set_all_bounds("00")
        self.choose(":")
        self.new_task()
        # the remainder field takes 3
        self.assertEqual(self.judge("0", "0001"), GREEN)
        self.new_task()
        self.assertEqual(self.judge("0", "001"), YELLOW)

    def test_middle_click_pastes_no_selection(self):
        self.acknowledged_start()
        self.set_all_bounds("00")
        self.new_task()
        # another program offers "5" as the selection, which a middle click would paste
        selection = subprocess.Popen(["xclip", "-selection", "primary", "-quiet"],
                                     stdin=subprocess.PIPE, env=self.desktop.environment(),
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.desktop.processes.append(selection)
        selection.stdin.write(b"5")
        selection.stdin.close()
        wait_until(lambda: getattr(self.desktop.conn.get_selection_owner(
            self.desktop.atom("PRIMARY")), "id", 0) != 0, "the selection offered")
        self.type_into(RESULT, "0")
        self.click(RESULT, button=2)
        self.assertEqual(self.judge(""), GREEN, "the field holds 0, nothing was pasted")

    def test_double_click_on_ok_keeps_the_program(self):
        self.start()
        wait_until(self.notice_shown, "the notice")
        self.double_click(OK)
        self.wait_for_file(ACKNOWLEDGED)
        # the exit button lay under "OK": the program must still answer
        self.choose(":")
        self.assertTrue(self.program.alive())
        self.assertEqual(self.settings(), ACKNOWLEDGED)

    def test_double_click_on_info_leaves_the_notice(self):
        self.acknowledged_start(b"GELESEN OK\r\n")
        self.double_click(INFO_OVER_OK)
        wait_until(self.notice_shown, "the notice")
        # "OK" lay under the pointer after the first click: had it been clicked, it would have
        # hidden the notice and rewritten the file; a later click proves the events were seen
        self.click(OK)
        self.wait_for_file(ACKNOWLEDGED)
        wait_until(lambda: not self.notice_shown(), "the notice to go")

    def test_double_click_on_new_task_and_on_a_selector(self):
        self.acknowledged_start()
        self.set_all_bounds("00")
        self.double_click(SELECTORS[":"])
        self.wait_for_colour(SELECTOR_FILL[":"], FUCHSIA, "':' highlighted")
        self.double_click(NEW_TASK)
        wait_until(lambda: self.colour_at(REMAINDER_FILL) == CREAM, "a division task")
        self.assertEqual(self.judge("0", "0"), GREEN)
        self.assertEqual(self.colour_at(SELECTOR_FILL["+"]), SILVER)

    def move_and_resize(self, dx, dy):
        """Moves the window by (dx, dy) and enlarges it: dragged by its title bar under a window
        manager, configured directly without one."""
        left, top, width, height = self.outer()
        if WINDOW_MANAGER:
            client_x, client_y = self.desktop.client_origin(self.window)
            grip = (client_x + 100, top + (client_y - top) // 2)
            self.desktop.move_pointer(*grip)
            self.desktop.button(1, True)
            for step in range(1, 11):
                self.desktop.move_pointer(grip[0] + dx * step // 10, grip[1] + dy * step // 10)
                time.sleep(0.01)
            self.desktop.button(1, False)
            wait_until(lambda: self.outer()[:2] == (left + dx, top + dy), "the dragged window")
            self.window.configure(width=900, height=700)
        else:
            self.window.configure(x=left + dx, y=top + dy, width=900, height=700)
        self.desktop.conn.sync()
        return left + dx, top + dy

    def close_by_window_manager(self):
        if WINDOW_MANAGER:
            self.desktop.client_message(self.window, "_NET_CLOSE_WINDOW", [0, 2], to_root=True)
        else:
            self.desktop.client_message(self.window, "WM_PROTOCOLS",
                                        [self.desktop.atom("WM_DELETE_WINDOW"), 0])

    def test_closing_through_the_window_manager_saves_nothing(self):
        self.acknowledged_start(b"GELESEN OK\r\n100\r\n100\r\n")
        left, top = self.move_and_resize(120, 60)
        wait_until(lambda: self.outer()[2:] == OUTER_SIZE, "the design size again")
        # the new place is recorded, yet not saved
        self.program.wait_for_record(top, left)
        self.close_by_window_manager()
        self.assertEqual(self.program.wait_for_exit(), 0)
        self.assertEqual(self.settings(), b"GELESEN OK\r\n100\r\n100\r\n")

    def test_alt_f4_closes_without_saving(self):
        if not WINDOW_MANAGER:
            self.skipTest("Alt+F4 is the window manager's key")
        self.start()
        wait_until(self.notice_shown, "the notice")
        self.desktop.tap("F4", "Alt_L")
        self.assertEqual(self.program.wait_for_exit(), 0)
        self.assertIsNone(self.settings(), "a first run closed before OK leaves no file")

    def dismiss_error_box(self):
        box = self.program.error_box()
        box.set_input_focus(X.RevertToParent, X.CurrentTime)
        self.desktop.conn.sync()
        self.desktop.tap("Return")
        wait_until(lambda: not self.program.error_box_shown(), "the error box to close")

    def test_started_as_a_user_starts_it_the_program_writes_nothing(self):
        """Without logging rules, as a user starts it, the program says nothing on its terminal
        while it runs, idles across ticks of its timer and ends; its timer's record is there only
        when asked for."""
        self.program = start_on(self.desktop, BINARY, self.workdir, ACKNOWLEDGED, record=False)
        self.window = self.program.window()
        wait_until(lambda: self.colour_at(SELECTOR_FILL["+"]) == FUCHSIA, "the window drawn")
        self.new_task()
        # a tick has run once the timer has put back a size changed behind its back
        size = self.window.get_geometry()
        self.window.configure(width=size.width - 50, height=size.height - 50)
        self.desktop.conn.sync()
        wait_until(lambda: self.window.get_geometry().width == size.width, "the timer's correction")
        self.settled()
        self.click(EXIT)
        self.assertEqual(self.program.wait_for_exit(), 0)
        self.assertEqual(self.program.output(), b"")

    def test_unreadable_settings_file_is_reported_and_the_window_works(self):
        # a directory in its place cannot be read, not even by root
        os.mkdir(os.path.join(self.workdir, SETTINGS_FILE))
        self.program = start_on(self.desktop, BINARY, self.workdir)
        self.program.error_box()
        self.dismiss_error_box()
        self.window = self.program.window()
        wait_until(self.notice_shown, "the notice")
        self.click(OK)
        # the save fails as well, and the notice is gone all the same
        self.dismiss_error_box()
        wait_until(lambda: not self.notice_shown(), "the notice to go")
        self.set_all_bounds("00")
        self.new_task()
        self.assertEqual(self.judge("0"), GREEN)
        self.assertTrue(self.program.alive())

    def test_unwritable_settings_file_is_reported_and_the_window_stays(self):
        self.acknowledged_start()
        os.remove(os.path.join(self.workdir, SETTINGS_FILE))
        os.mkdir(os.path.join(self.workdir, SETTINGS_FILE))
        self.click(EXIT)
        self.dismiss_error_box()
        self.assertTrue(self.program.alive(), "a failed save keeps the window open")
        self.choose("x")


if __name__ == "__main__":
    begin()
    BINARY = os.path.abspath(sys.argv[1])
    arguments = sys.argv[2:]
    if arguments and arguments[0] in ("none", "openbox"):
        mode = arguments.pop(0)
        WINDOW_MANAGER = None if mode == "none" else mode
    unittest.main(argv=[sys.argv[0], "-v"] + arguments)
