"""Kwirlo on a real X server, driven as a person drives it: real pointer and key events, the
screen's pixels and the settings file. Every case runs without a window manager and under one.
Where the window appears and how large is test_geometry.py's, under more window managers and
display scales.

Usage: test_desktop.py KWIRLO_BINARY [none | openbox] [unittest arguments]"""

import os
import subprocess
import sys
import tempfile
import time
import unittest

from Xlib import X

from xdesk import OUTER_SIZE, Desktop, GeometryRecorder, Program, Timeout, wait_until

BINARY = None
WINDOW_MANAGER = None

ACKNOWLEDGED = b"GELESEN OK\r\n1\r\n1\r\n"

SKY_BLUE = (0xA6, 0xCA, 0xF0)
YELLOW = (0xFF, 0xFF, 0x00)
FUCHSIA = (0xFF, 0x00, 0xFF)
SILVER = (0xC0, 0xC0, 0xC0)
MED_GRAY = (0xA0, 0xA0, 0xA4)
GREEN = (0x00, 0x80, 0x00)
RED = (0xFF, 0x00, 0x00)
CREAM = (0xFF, 0xFB, 0xF0)

# Client coordinates of the controls, as designed: centres to click, fill points to read.
SELECTORS = {"+": (36, 84), "-": (84, 84), "x": (132, 84), ":": (180, 84), "+ - x :": (256, 84)}
SELECTOR_FILL = {"+": (24, 72), "-": (72, 72), "x": (120, 72), ":": (168, 72), "+ - x :": (216, 72)}
NEW_TASK = (116, 384)
CHECK = (320, 384)
EXIT = (544, 384)
OK = (596, 404)
INFO_OVER_OK = (596, 420)
RESULT = (384, 144)
REMAINDER = (592, 144)
REMAINDER_FILL = (545, 128)
SIGN_AREA = (133, 125, 39, 39)
VERDICT_FILL = (28, 292)
BOUNDS = {"EdiMax1AddSub": (52, 196), "EdiMax2AddSub": (260, 196),
          "EdiMax1MulDiv": (52, 244), "EdiMax2MulDiv": (260, 244)}
NOTICE_AREA = (440, 60, 200, 40)


class DesignedWindow:
    """What a test reads off the designed window, through colour_at and share_of, and starts it
    with (start), as a test case that mixes this in provides them."""

    def wait_for_colour(self, point, colour, what):
        try:
            wait_until(lambda: self.colour_at(point) == colour, what)
        except Timeout:
            self.fail(f"{what}: {self.colour_at(point)} at {point}, expected {colour}")

    def notice_shown(self):
        return self.share_of(YELLOW, NOTICE_AREA) > 0.9

    def acknowledged_start(self, settings=ACKNOWLEDGED):
        self.start(settings)
        wait_until(lambda: not self.notice_shown() and self.colour_at(SELECTOR_FILL["+"])
                   == FUCHSIA, "the window without the notice")


class KwirloOnADesktop(DesignedWindow, unittest.TestCase):

    def setUp(self):
        self.desktop = Desktop(WINDOW_MANAGER)
        self.addCleanup(self.desktop.close)
        self.workdir = tempfile.mkdtemp(prefix="kwirlo-run-", dir=self.desktop.home)
        self.last_click = (0.0, None)

    # --- the program and its window

    def start(self, settings=None):
        if settings is not None:
            with open(os.path.join(self.workdir, "Quobel.ok"), "wb") as f:
                f.write(settings)
        self.program = Program(self.desktop, BINARY, self.workdir)
        self.window = self.program.window()
        return self.window

    def outer(self):
        return self.desktop.outer_geometry(self.window)

    def screen_point(self, point):
        x, y = self.desktop.client_origin(self.window)
        return x + point[0], y + point[1]

    def colour_at(self, point):
        return self.desktop.pixel(*self.screen_point(point))

    def share_of(self, colour, area):
        x, y = self.screen_point(area[:2])
        data = self.desktop.region(x, y, area[2], area[3])
        pixels = [tuple(data[i + 2 - k] for k in range(3)) for i in range(0, len(data), 4)]
        return sum(1 for p in pixels if p == colour) / len(pixels)

    def wait_for_file(self, content, what="the settings file"):
        try:
            wait_until(lambda: self.program.settings() == content, what)
        except Timeout:
            self.fail(f"{what}: {self.program.settings()!r}, expected {content!r}")

    # --- input

    def click(self, point, button=1, clicks=1):
        # Two clicks on one spot within the double-click time are a double-click: keep apart
        # the clicks that are meant as single ones.
        last_time, last_point = self.last_click
        if last_point == point:
            time.sleep(max(0.0, last_time + 0.6 - time.monotonic()))
        self.desktop.move_pointer(*self.screen_point(point))
        self.press_and_release(point, button, clicks)

    def double_click(self, point):
        """Both clicks reach the server in one burst, so that they stay a double-click however
        busy the machine is."""
        self.click(point, clicks=2)

    def press_and_release(self, point, button=1, clicks=1):
        self.desktop.clicks(button, clicks)
        self.last_click = (time.monotonic(), point)
        wait_until(self.desktop.pointer_free, "the click passed on")

    def has_keyboard_focus(self):
        focus = self.desktop.conn.get_input_focus().focus
        return focus == X.PointerRoot or getattr(focus, "id", None) == self.window.id

    def type_into(self, point, text, clear=False):
        self.click(point)
        # a window manager hands the focus over on the click, after its own round trip
        wait_until(self.has_keyboard_focus, "the keyboard focus")
        if clear:
            self.desktop.tap("End")
            for _ in range(8):
                self.desktop.tap("BackSpace")
        self.desktop.type_text(text)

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
        self.start()
        wait_until(self.notice_shown, "the notice")
        self.assertIsNone(self.program.settings())
        self.click(OK)
        self.wait_for_file(ACKNOWLEDGED)
        wait_until(lambda: not self.notice_shown(), "the notice to go")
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
        self.assertEqual(self.program.settings(), ACKNOWLEDGED)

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
        self.assertEqual(self.program.settings(), b"GELESEN OK\r\n100\r\n100\r\n")

    def test_alt_f4_closes_without_saving(self):
        if not WINDOW_MANAGER:
            self.skipTest("Alt+F4 is the window manager's key")
        self.start()
        wait_until(self.notice_shown, "the notice")
        self.desktop.tap("F4", "Alt_L")
        self.assertEqual(self.program.wait_for_exit(), 0)
        self.assertIsNone(self.program.settings(), "a first run closed before OK leaves no file")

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
        with open(os.path.join(self.workdir, "Quobel.ok"), "wb") as f:
            f.write(ACKNOWLEDGED)
        self.program = Program(self.desktop, BINARY, self.workdir, record=False)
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
        os.mkdir(os.path.join(self.workdir, "Quobel.ok"))
        self.program = Program(self.desktop, BINARY, self.workdir)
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
        os.remove(os.path.join(self.workdir, "Quobel.ok"))
        os.mkdir(os.path.join(self.workdir, "Quobel.ok"))
        self.click(EXIT)
        self.dismiss_error_box()
        self.assertTrue(self.program.alive(), "a failed save keeps the window open")
        self.choose("x")


class UnderTheTestWindowManager(unittest.TestCase):
    """Cases under framing_wm.py, the test's own window manager (in the mode MODE names), which
    run once, with no other window manager."""
    MODE = None

    def setUp(self):
        if WINDOW_MANAGER:
            self.skipTest("runs with its own window manager, once")
        self.desktop = Desktop(self.MODE)
        self.addCleanup(self.desktop.close)

    def start(self, settings):
        workdir = tempfile.mkdtemp(dir=self.desktop.home)
        with open(os.path.join(workdir, "Quobel.ok"), "wb") as f:
            f.write(settings)
        self.program = Program(self.desktop, BINARY, workdir)
        return self.program.window()


class FrameLearnedOnlyAfterTheFirstMap(UnderTheTestWindowManager):
    """Under a window manager that frames windows but does not tell their frame beforehand, the
    window takes its outer design size as soon as the frame is known, in one step, and does not
    wait for the once-a-second timer (which would correct the height and the width apart)."""
    MODE = "framing"

    def test_outer_size_follows_the_frame_at_once(self):
        recorder = GeometryRecorder(self.desktop)
        frame = self.desktop.frame_of(self.start(b"GELESEN OK\r\n300\r\n40\r\n"))
        wait_until(lambda: recorder.since_first_map(frame)[-1][2:] == OUTER_SIZE,
                   "the outer design size")
        # across the timer's next whole tick: nothing more changes
        self.program.wait_for_ticks(2)
        geometries = recorder.since_first_map(frame)
        self.assertEqual(len(geometries), 2, geometries)
        self.assertEqual(geometries[1], (40, 300) + OUTER_SIZE)


class UnderAWindowManagerThatMaximises(UnderTheTestWindowManager):
    """The frame is learned only after mapping, and the window maps maximised: the late fit to the
    design size must leave it as large as the window manager made it."""
    MODE = "framing:maximise"

    def test_window_mapped_maximised_keeps_the_whole_screen(self):
        window = self.start(ACKNOWLEDGED)
        whole = (self.desktop.width, self.desktop.height)
        wait_until(lambda: self.desktop.outer_geometry(window)[2:] == whole, "the whole screen")
        # the timer leaves it so
        self.program.wait_for_kept()
        self.assertEqual(self.desktop.outer_geometry(window), (0, 0) + whole)
        client = window.get_geometry()
        self.assertEqual((client.width, client.height), (whole[0] - 8, whole[1] - 22))


class UnderAWindowManagerThatPublishesAnAbsurdFrame(UnderTheTestWindowManager):
    """A broken window manager publishes a frame 4294967295 pixels wide on every side: the window
    takes no notice of it, measures the frame from the windows themselves, and keeps its place
    and its outer design size."""
    MODE = "framing:absurd"

    def test_absurd_frame_is_not_taken(self):
        recorder = GeometryRecorder(self.desktop)
        program_window = self.start(b"GELESEN OK\r\n300\r\n40\r\n")
        frame = self.desktop.frame_of(program_window)
        wait_until(lambda: recorder.since_first_map(frame)[-1][2:] == OUTER_SIZE,
                   "the outer design size")
        # the timer records the place, across its next whole tick
        self.program.wait_for_record(300, 40)
        self.program.wait_for_ticks(1)
        self.assertEqual(recorder.since_first_map(frame)[-1], (40, 300) + OUTER_SIZE)
        client = program_window.get_geometry()
        self.assertEqual((client.width, client.height), (OUTER_SIZE[0] - 8, OUTER_SIZE[1] - 22))


class FramesOfEveryKind(unittest.TestCase):
    """Under the test's own window manager in modes that each do what some window manager does
    (framing_wm.py): however the frame is told, or not told, the window comes up with its frame
    at the stored place and its outer design size, in at most one change after its first map, and
    keeps them across the timer's next tick. A window the window manager maximises or makes full
    screen keeps the size it was given."""

    def setUp(self):
        if WINDOW_MANAGER:
            self.skipTest("runs with its own window manager, once")

    def start(self, mode, settings=b"GELESEN OK\r\n300\r\n40\r\n", screen=0):
        """A desktop of its own under that mode with the program started on it; the previous
        sub-test's desktop is closed first, so that no more than one runs at a time."""
        self.close_desktop()
        desktop = self.desktop = Desktop(mode, screen=screen)
        self.addCleanup(self.close_desktop)
        recorder = GeometryRecorder(desktop)
        workdir = tempfile.mkdtemp(dir=desktop.home)
        with open(os.path.join(workdir, "Quobel.ok"), "wb") as f:
            f.write(settings)
        self.program = Program(desktop, BINARY, workdir)
        window = self.program.window()
        return desktop, recorder, window

    def close_desktop(self):
        if getattr(self, "desktop", None):
            self.desktop.close()
            self.desktop = None

    def leave(self, desktop, window, top, left):
        """Leaves with "... UND TSCHÜSS!" once the timer has recorded the place (Top, Left);
        returns the stored (Top, Left)."""
        self.program.wait_for_record(top, left)
        x, y = desktop.client_origin(window)
        desktop.move_pointer(x + EXIT[0], y + EXIT[1])
        desktop.button(1, True)
        desktop.button(1, False)
        self.assertEqual(self.program.wait_for_exit(), 0)
        lines = self.program.settings().split(b"\r\n")
        return int(lines[1]), int(lines[2])

    def test_a_virtual_root_is_no_frame(self):
        """Under a window manager that publishes no frame and puts its frames in a virtual root,
        the frame is the window beneath the virtual root, not the virtual root."""
        desktop, recorder, window = self.start("framing:silent,virtual-root")
        designed = (40, 300) + OUTER_SIZE
        wait_until(lambda: desktop.outer_geometry(window) == designed,
                   "the frame at its place with the outer design size")
        self.assertEqual(self.leave(desktop, window, 300, 40), (300, 40))

    def assert_followed(self, mode, message, moved):
        """Once the frame is at its place, the window manager does what the test's message asks:
        the place recorded is then where the frame went, (left, top)."""
        desktop, recorder, window = self.start(mode)
        wait_until(lambda: desktop.outer_geometry(window) == (40, 300) + OUTER_SIZE,
                   "the frame at its place with the outer design size")
        # a tick has read where the frame is
        self.program.wait_for_record(300, 40)
        desktop.client_message(desktop.root, message, [], to_root=True)
        wait_until(lambda: desktop.outer_geometry(window)[:2] == moved, "the frame moved")
        self.assertEqual(self.leave(desktop, window, moved[1], moved[0]), (moved[1], moved[0]))

    def test_a_frame_moved_by_the_window_manager_is_followed(self):
        """The window manager moves the frame, as a user's drag or a pager does, and tells the
        client so in a synthetic notice only."""
        self.assert_followed("framing", "_KWIRLO_TEST_MOVE", (40 + 60, 300 + 30))

    def test_a_plate_moved_into_another_frame_is_followed(self):
        """A window manager that groups windows in tabs moves the window holding the client into
        another frame."""
        self.assert_followed("framing:plate,tabs", "_KWIRLO_TEST_REGROUP", (40 + 100, 300 + 50))

    def assert_mapped_once_as_designed(self, mode, screen=0):
        """The window manager is asked for the frame and answers: the window maps once, at its
        place with its outer design size."""
        desktop, recorder, window = self.start(mode, screen=screen)
        frame = desktop.frame_of(window)
        designed = (40, 300) + OUTER_SIZE
        wait_until(lambda: recorder.since_first_map(frame), "the frame mapped")
        wait_until(lambda: desktop.outer_geometry(window) == designed, "the frame at its place")
        self.assertEqual(recorder.since_first_map(frame), [designed])

    def test_on_a_second_x_screen(self):
        """On the second X screen of a server (DISPLAY=:N.1), the window manager there is asked."""
        self.assert_mapped_once_as_designed("openbox", screen=1)

    def test_a_late_answer_to_the_frame_request_is_awaited(self):
        """A window manager on a busy machine answers the frame request only after a second."""
        self.assert_mapped_once_as_designed("framing:answers-request=1000")

    def test_the_frame_however_it_is_told(self):
        default = (4, 4, 18, 4)
        for mode, edges in (
                ("framing:late-extents", default),
                ("framing:absurd=1025", default),
                ("framing:absurd=2147483647", default),
                ("framing:short-extents", default),
                ("framing:extents-format=16", default),
                ("framing:extents-format=8", default),
                ("framing:silent", default),
                ("framing:silent,client-at-request", default),
                ("framing:plate", (5, 5, 19, 5)),
                ("framing:border=3", (7, 7, 21, 7)),
                ("framing:silent,plate,border=2", (7, 7, 21, 7)),
                ("framing:lists-request", default)):
            with self.subTest(mode):
                desktop, recorder, window = self.start(mode)
                frame = desktop.frame_of(window)
                designed = (40, 300) + OUTER_SIZE
                try:
                    wait_until(lambda: recorder.since_first_map(frame)[-1:] == [designed],
                               "the frame at its place with the outer design size")
                except Timeout:
                    self.fail(f"{mode}: the frame went {recorder.since_first_map(frame)}")
                # across the timer's next whole tick: nothing more changes
                self.program.wait_for_ticks(2)
                seen = recorder.since_first_map(frame)
                self.assertLessEqual(len(seen), 2, f"{mode}: {seen}")
                self.assertEqual(seen[-1], designed, mode)
                client = window.get_geometry()
                left, right, top, bottom = edges
                self.assertEqual((client.width, client.height),
                                 (OUTER_SIZE[0] - left - right, OUTER_SIZE[1] - top - bottom),
                                 mode)

    def test_a_window_made_large_keeps_its_size(self):
        for mode, maximised in (("framing:maximise-at-once", (True, True)),
                                ("framing:maximise-vertically", (False, True)),
                                ("framing:fullscreen", (True, True))):
            with self.subTest(mode):
                desktop, recorder, window = self.start(mode, ACKNOWLEDGED)
                whole = (desktop.width, desktop.height)

                def large():
                    outer = desktop.outer_geometry(window)
                    return all(outer[2 + axis] == whole[axis]
                               for axis in (0, 1) if maximised[axis])
                wait_until(large, f"{mode}: the window as large as the screen")
                # the timer leaves it so
                self.program.wait_for_kept()
                self.assertTrue(large(), f"{mode}: {desktop.outer_geometry(window)}")
                client = window.get_geometry()
                if mode == "framing:fullscreen":
                    self.assertEqual((client.width, client.height), whole)

    def test_maximised_by_the_user_keeps_its_size(self):
        """Maximised along one axis, or made full screen, after it was shown, the window keeps
        that size across the timer's ticks; put back, it has its design size again."""
        desktop, recorder, window = self.start("framing", ACKNOWLEDGED)
        wait_until(lambda: desktop.outer_geometry(window)[2:] == OUTER_SIZE,
                   "the window at its design size")
        whole = (desktop.width, desktop.height)
        for state, axes in (("_NET_WM_STATE_MAXIMIZED_VERT", (1,)),
                            ("_NET_WM_STATE_MAXIMIZED_HORZ", (0,)),
                            ("_NET_WM_STATE_FULLSCREEN", (0, 1))):
            with self.subTest(state):
                def large():
                    outer = desktop.outer_geometry(window)
                    return all(outer[2 + axis] == whole[axis] for axis in axes)
                desktop.client_message(window, "_NET_WM_STATE", [1, desktop.atom(state), 0, 1],
                                       to_root=True)
                wait_until(large, f"{state}: the window as large as the screen")
                # the timer leaves it so
                self.program.wait_for_kept()
                self.assertTrue(large(), f"{state}: {desktop.outer_geometry(window)}")
                desktop.client_message(window, "_NET_WM_STATE", [0, desktop.atom(state), 0, 1],
                                       to_root=True)
                wait_until(lambda: desktop.outer_geometry(window)[2:] == OUTER_SIZE,
                           f"{state}: the design size again")

    def test_a_top_panel_moves_the_centre_and_the_title_bar_rule(self):
        # the work area starts 40 pixels down; the window is centred in it as Qt's QRect centres
        area = (0, 40, 1280, 1024 - 40)
        centre = ((area[0] + area[0] + area[2] - 1) // 2, (area[1] + area[1] + area[3] - 1) // 2)
        centred = (centre[0] - (OUTER_SIZE[0] - 1) // 2, centre[1] - (OUTER_SIZE[1] - 1) // 2)
        for stored in ((2147483647, 40), (10, 40)):
            with self.subTest(stored=stored):
                desktop, recorder, window = self.start(
                    "framing:panel=40", b"GELESEN OK\r\n%d\r\n%d\r\n" % stored)
                frame = desktop.frame_of(window)
                wait_until(lambda: recorder.since_first_map(frame)[-1:]
                           == [centred + OUTER_SIZE], f"centred in the work area: {centred}")
        # a title bar just below the panel stays where it is
        desktop, recorder, window = self.start("framing:panel=40", b"GELESEN OK\r\n40\r\n40\r\n")
        frame = desktop.frame_of(window)
        wait_until(lambda: recorder.since_first_map(frame)[-1:] == [(40, 40) + OUTER_SIZE],
                   "the window below the panel")


if __name__ == "__main__":
    BINARY = os.path.abspath(sys.argv[1])
    arguments = sys.argv[2:]
    if arguments and arguments[0] in ("none", "openbox"):
        mode = arguments.pop(0)
        WINDOW_MANAGER = None if mode == "none" else mode
    unittest.main(argv=[sys.argv[0], "-v"] + arguments)
