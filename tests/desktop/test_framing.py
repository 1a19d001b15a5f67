"""Kwirlo under the test's own window manager (framing_wm.py), in modes that each do what some
window manager does with the frame: tell it only after the first map, maximise, publish an absurd
frame, put frames in a virtual root, answer the frame request late or never, and more.

Usage: test_framing.py KWIRLO_BINARY [unittest arguments]"""

import os
import sys
import tempfile
import unittest

from designed import ACKNOWLEDGED, EXIT, OUTER_SIZE
from desktop import Desktop
from processes import Timeout, begin, wait_until
from program import start_on
from recorder import GeometryRecorder

BINARY = None


class UnderTheTestWindowManager(unittest.TestCase):
    """Cases under framing_wm.py, the test's own window manager, in the mode MODE names."""
    MODE = None

    def setUp(self):
        self.desktop = Desktop(self.MODE)
        self.addCleanup(self.desktop.close)

    def start(self, settings):
        workdir = tempfile.mkdtemp(dir=self.desktop.home)
        self.program = start_on(self.desktop, BINARY, workdir, settings)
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

    def start(self, mode, settings=b"GELESEN OK\r\n300\r\n40\r\n", screen=0):
        """A desktop of its own under that mode with the program started on it; the previous
        sub-test's desktop is closed first, so that no more than one runs at a time."""
        self.close_desktop()
        desktop = self.desktop = Desktop(mode, screen=screen)
        self.addCleanup(self.close_desktop)
        recorder = GeometryRecorder(desktop)
        workdir = tempfile.mkdtemp(dir=desktop.home)
        self.program = start_on(desktop, BINARY, workdir, settings)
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
    begin()
    BINARY = os.path.abspath(sys.argv[1])
    unittest.main(argv=[sys.argv[0], "-v"] + sys.argv[2:])
