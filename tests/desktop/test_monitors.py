"""Where Kwirlo's window appears on a desktop of several monitors (RandR monitors on one Xvfb), under
one window manager at one display scale: on every monitor the stored position brings the frame up
there and comes back unchanged start after start, a window dragged onto another monitor comes back
there, and a position on no monitor is centred on the primary one.

Top and Left are the frame's outer corner in the X screen's device pixels divided by the display
scale: the same meaning on every monitor.

Usage: test_monitors.py KWIRLO_BINARY WINDOW_MANAGER SCALE [unittest args], where WINDOW_MANAGER is
openbox or framing (the test's own, which tells the frame only after mapping)"""

import math
import os
import sys
import tempfile
import time
import unittest

from designed import ACKNOWLEDGED_AT, EXIT, OUTER_SIZE
from desktop import Desktop
from processes import begin, end_process, wait_until
from program import start_framed
from recorder import frame_at_rest, rounded

BINARY = None
WINDOW_MANAGER = None
SCALE = 1

STARTS_IN_A_ROW = 5

# The screen and its monitors, (x, y, width, height) in device pixels, the first one primary. Each
# monitor holds the window whole even at scale 2.
SIDE_BY_SIDE = ((3840, 1200), [(0, 0, 1920, 1200), (1920, 0, 1920, 1200)])
ONE_ABOVE_THE_OTHER = ((1920, 2400), [(0, 0, 1920, 1200), (0, 1200, 1920, 1200)])
# a larger one, a smaller one bottom-aligned beside it, and a third at the top
OFFSET_AND_SIZES = ((5760, 1440), [(0, 0, 2560, 1440), (2560, 416, 1600, 1024),
                                   (4160, 0, 1600, 1200)])

# a large monitor and a smaller one to its right, lower down
LARGE_AND_SMALLER = ((4480, 1440), [(0, 0, 2560, 1440), (2560, 360, 1920, 1080)])


def device(desktop):
    """Desktop coordinates to device pixels."""
    return rounded(desktop * SCALE)


def within(monitor):
    """A place on the monitor, in desktop coordinates: 40 and 30 from its corner."""
    x, y, _, _ = monitor
    return math.ceil(x / SCALE) + 40, math.ceil(y / SCALE) + 30


class Monitors(unittest.TestCase):
    desktop = None

    def setUp(self):
        self.program = None

    def tearDown(self):
        if self.program:
            end_process(self.program.proc)
        if self.desktop:
            self.desktop.close()

    def on(self, arrangement):
        (width, height), monitors = arrangement
        self.desktop = Desktop(WINDOW_MANAGER, width, height, scale=SCALE, monitors=monitors)
        self.workdir = tempfile.mkdtemp(prefix="kwirlo-run-", dir=self.desktop.home)
        return monitors

    def start(self, settings=None):
        if self.program:
            end_process(self.program.proc)
        self.program, self.window = start_framed(self.desktop, BINARY, self.workdir, settings)

    def outer(self):
        return self.desktop.outer_geometry(self.window)

    def assert_corner(self, expected, what, tolerance=0):
        """The frame's corner comes to the expected device pixels and has its design size."""
        size = (device(OUTER_SIZE[0]), device(OUTER_SIZE[1]))

        def placed():
            x, y, w, h = self.outer()
            return (abs(x - expected[0]) <= tolerance and abs(y - expected[1]) <= tolerance
                    and abs(w - size[0]) <= 1 and abs(h - size[1]) <= 1)
        try:
            wait_until(placed, what)
        except AssertionError:
            self.fail(f"{what}: the frame is at {self.outer()}, expected its corner at {expected}"
                      f" and its size {size}")

    def click(self, point):
        x, y = self.desktop.client_origin(self.window)
        self.desktop.move_pointer(x + device(point[0]), y + device(point[1]))
        self.desktop.button(1, True)
        self.desktop.button(1, False)
        wait_until(self.desktop.pointer_free, "the click passed on")

    def leave(self, left, top):
        """Leaves with "... UND TSCHÜSS!" once the timer has recorded the place (Left, Top) in
        desktop units; returns the stored (Left, Top)."""
        self.program.wait_for_record(top, left)
        self.click(EXIT)
        self.assertEqual(self.program.wait_for_exit(), 0)
        lines = self.program.settings().split(b"\r\n")
        return int(lines[2]), int(lines[1])

    def assert_round_trip(self, place, monitor, what, starts=STARTS_IN_A_ROW):
        """Stored at place, the frame comes up on the monitor at place, and start after start the
        stored numbers stay the same."""
        self.start(ACKNOWLEDGED_AT % (place[1], place[0]))
        for start in range(starts):
            corner = (device(place[0]), device(place[1]))
            self.assert_corner(corner, f"{what}, start {start + 1}")
            x, y, width, height = monitor
            self.assertTrue(x <= corner[0] < x + width and y <= corner[1] < y + height,
                            f"{what}: {corner} on the monitor {monitor}")
            self.assertEqual(self.leave(*place), place,
                             f"{what}, start {start + 1}: the stored place")
            if start + 1 < starts:
                self.start()

    def centred_on(self, monitor):
        x, y, width, height = monitor
        w, h = device(OUTER_SIZE[0]), device(OUTER_SIZE[1])
        return x + (width - w) // 2, y + (height - h) // 2

    # --- the cases

    def test_side_by_side(self):
        monitors = self.on(SIDE_BY_SIDE)
        for i, monitor in enumerate(monitors):
            self.assert_round_trip(within(monitor), monitor, f"monitor {i + 1} of 2")
        # a third monitor, unplugged since: its place is centred on the primary one
        unplugged = within((3840, 0, 1920, 1200))
        self.start(ACKNOWLEDGED_AT % (unplugged[1], unplugged[0]))
        self.assert_corner(self.centred_on(monitors[0]), "a place on an unplugged monitor", 1)

    def test_one_above_the_other(self):
        monitors = self.on(ONE_ABOVE_THE_OTHER)
        self.assert_round_trip(within(monitors[0]), monitors[0], "the upper monitor")
        self.assert_round_trip(within(monitors[1]), monitors[1], "the lower monitor")

    def test_offset_monitors_of_different_sizes(self):
        monitors = self.on(OFFSET_AND_SIZES)
        for i, monitor in enumerate(monitors):
            self.assert_round_trip(within(monitor), monitor, f"monitor {i + 1} of 3")
        # above the smaller monitor lies no monitor: the title bar would be on none
        x, y, _, _ = monitors[1]
        self.start(ACKNOWLEDGED_AT % (math.ceil(y / SCALE) - 200, math.ceil(x / SCALE) + 40))
        self.assert_corner(self.centred_on(monitors[0]), "a title bar above the smaller monitor",
                           1)

    def drag_and_come_back(self, arrangement, place, by, onto):
        """Started at place, the window dragged by its title bar by (dx, dy) device pixels onto
        the monitor numbered onto comes back there at the next start."""
        if WINDOW_MANAGER == "framing":
            self.skipTest("the test's own window manager does not move frames by the pointer")
        monitors = self.on(arrangement)
        self.start(ACKNOWLEDGED_AT % (place[1], place[0]))
        self.assert_corner((device(place[0]), device(place[1])), "before the drag")
        left, top, _, _ = self.outer()
        client_x, client_y = self.desktop.client_origin(self.window)
        grip = (client_x + device(100), top + (client_y - top) // 2)
        self.desktop.move_pointer(*grip)
        self.desktop.button(1, True)
        for step in range(1, 21):
            self.desktop.move_pointer(grip[0] + by[0] * step // 20, grip[1] + by[1] * step // 20)
            time.sleep(0.01)
        self.desktop.button(1, False)
        wait_until(self.desktop.pointer_free, "the move ended")
        x, y, width, height = monitors[onto]
        moved = frame_at_rest(self.desktop, self.window, (left, top), self.program, SCALE)
        self.assertTrue(x <= moved[0] < x + width, f"the window moved onto monitor {onto + 1}")
        stored = self.leave(rounded(moved[0] / SCALE), rounded(moved[1] / SCALE))
        back = (device(stored[0]), device(stored[1]))
        # whole desktop coordinates cannot name every device pixel at a fractional scale
        rounding = 0 if SCALE == int(SCALE) else 1
        for got, left_at in zip(back, moved):
            self.assertLessEqual(abs(got - left_at), rounding,
                                 f"stored {stored}, the frame was left at {moved}")
        self.start()
        self.assert_corner(back, f"the next start, on monitor {onto + 1}")

    def test_dragged_onto_another_monitor_comes_back_there(self):
        self.drag_and_come_back(SIDE_BY_SIDE, within(SIDE_BY_SIDE[1][0]), (1920, 50), 1)

    def test_dragged_onto_a_smaller_lower_monitor_comes_back_there(self):
        """A large monitor and a smaller one beside it, lower down: the window dragged from
        (200, 200) to about (2700, 400), where at scale 2 it just fits above the screen's bottom
        edge, so "... UND TSCHÜSS!" can still be clicked."""
        place = (math.ceil(200 / SCALE), math.ceil(200 / SCALE))
        self.drag_and_come_back(LARGE_AND_SMALLER, place, (2500, 200), 1)

if __name__ == "__main__":
    begin()
    BINARY = os.path.abspath(sys.argv[1])
    WINDOW_MANAGER = sys.argv[2]
    SCALE = float(sys.argv[3])
    unittest.main(argv=[sys.argv[0], "-v"] + sys.argv[4:])
