"""Where and how large Kwirlo's window appears, under one window manager at one display scale: the
real program on an X server of its own, the frame read from the server in device pixels, moved
and enlarged as a person does it. One X server serves all cases of a window manager and scale.

Window managers that tell the frame only once the window is mapped (KWin, fluxbox, Window Maker
and the test's own framing_wm.py) place its outer corner where the program asks, and the size
follows the frame as soon as it is known, without the frame moving.

Usage: test_geometry.py KWIRLO_BINARY WINDOW_MANAGER SCALE [unittest args], where WINDOW_MANAGER is
none, framing or one of desktop.WINDOW_MANAGERS"""

import os
import sys
import tempfile
import time
import unittest

from Xlib import Xutil

from designed import ACKNOWLEDGED_AT, EXIT, OK, OUTER_SIZE
from desktop import Desktop
from processes import begin, end_process, wait_until
from program import start_framed
from recorder import GeometryRecorder, frame_at_rest, rounded

BINARY = None
WINDOW_MANAGER = None
SCALE = 1
DESKTOP = None

# Device pixels; at 1.5 the window is 1034 x 744 and still fits, at 2 it is 1378 x 992.
SCREEN = (1920, 1200)
# They do not answer _NET_REQUEST_FRAME_EXTENTS, so the first map is at the client's size.
FRAME_TOLD_LATE = {"kwin_x11", "fluxbox", "wmaker", "framing", "blackbox", "pekwm"}
STARTS_IN_A_ROW = 5
TITLE_BARLESS = {"evilwm"}
# They place the client where the frame belongs when they first map it; the program then puts the
# frame where it belongs, with its size, in one change.
GRAVITY_IGNORED = {"pekwm"}


def setUpModule():
    global DESKTOP
    DESKTOP = Desktop(WINDOW_MANAGER, *SCREEN, scale=SCALE)


def tearDownModule():
    DESKTOP.close()


def device(logical):
    return rounded(logical * SCALE)


class WindowGeometry(unittest.TestCase):
    # device pixels: a window is placed in whole logical pixels, each frame edge rounded apart
    tolerance = 1

    def setUp(self):
        self.workdir = tempfile.mkdtemp(prefix="kwirlo-run-", dir=DESKTOP.home)
        self.program = None

    def tearDown(self):
        if self.program:
            end_process(self.program.proc)

    def start(self, settings=None):
        if self.program:
            end_process(self.program.proc)
        self.program, self.window = start_framed(DESKTOP, BINARY, self.workdir, settings)
        return self.window

    def outer(self):
        return DESKTOP.outer_geometry(self.window)

    def assertNear(self, actual, expected, what, tolerance=None):
        tolerance = self.tolerance if tolerance is None else tolerance
        if any(abs(a - e) > tolerance for a, e in zip(actual, expected)):
            self.fail(f"{what}: {actual}, expected {expected} within {tolerance} device pixels")

    def design_frame_at(self, left, top):
        """The designed outer frame at a logical position, in device pixels."""
        return (device(left), device(top), device(OUTER_SIZE[0]), device(OUTER_SIZE[1]))

    def work_area(self):
        """The area windows are placed in, in device pixels: the screen less any panel."""
        area = DESKTOP.root_property("_NET_WORKAREA")
        return tuple(area[:4]) if area else (0, 0) + SCREEN

    def centred_frame(self):
        """Centred as the program centres: in logical pixels, on the work area as Qt scales it
        (its corner kept, its size rounded), with QRect's arithmetic."""
        x, y, width, height = self.work_area()
        left, top = rounded(x / SCALE), rounded(y / SCALE)
        right, bottom = left + rounded(width / SCALE) - 1, top + rounded(height / SCALE) - 1
        centre_x, centre_y = (left + right) // 2, (top + bottom) // 2
        corner = (max(centre_x - (OUTER_SIZE[0] - 1) // 2, left),
                  max(centre_y - (OUTER_SIZE[1] - 1) // 2, top))
        return (device(corner[0]), device(corner[1]), device(OUTER_SIZE[0]), device(OUTER_SIZE[1]))

    def mapped_geometries(self, recorder, frame):
        """The frame's geometries from its first map on; a frame mapped before the window manager
        has sized it (KWin maps its frame at 1 x 1 first) counts from its first size."""
        seen = recorder.since_first_map(frame)
        while seen and (seen[0][2] <= 1 or seen[0][3] <= 1):
            seen = seen[1:]
        return seen

    def assert_placed_once(self, settings, expected, what):
        """The frame maps once at the expected geometry, its title bar on the screen, and stays
        so across more than one tick of the once-a-second timer. Where the window manager tells
        the frame only after mapping, the frame maps at the expected place and then takes the
        expected size there, once."""
        recorder = GeometryRecorder(DESKTOP)
        self.start(settings)
        frame = DESKTOP.frame_of(self.window)
        wait_until(lambda: self.mapped_geometries(recorder, frame), "the first map recorded")
        # across more than one tick of the timer: a whole tick after the first map
        self.program.wait_for_ticks(2)
        seen = self.mapped_geometries(recorder, frame)
        print(f"\n{WINDOW_MANAGER} x{SCALE} {what}: {seen}", file=sys.stderr)
        # a window manager that answers the frame request, but only after the window was shown,
        # maps it at the client's size first
        told_late = WINDOW_MANAGER in FRAME_TOLD_LATE or seen[0][2:] != expected[2:]
        if told_late and len(seen) == 2:
            if WINDOW_MANAGER not in GRAVITY_IGNORED:
                self.assertNear(seen[0][:2], expected[:2], f"{what}, first map")
            seen = seen[1:]
        self.assertEqual(len(seen), 1, f"{what}: the frame changed after its first map: {seen}")
        self.assertNear(seen[0], expected, what)
        self.assertGreaterEqual(seen[0][1], 0, "the title bar is on the screen")
        return seen[0]

    def click(self, point):
        x, y = DESKTOP.client_origin(self.window)
        DESKTOP.move_pointer(x + device(point[0]), y + device(point[1]))
        DESKTOP.button(1, True)
        DESKTOP.button(1, False)
        wait_until(DESKTOP.pointer_free, "the click passed on")

    def leave(self):
        """Leaves with "... UND TSCHÜSS!" and returns the saved (Top, Left)."""
        self.click(EXIT)
        self.assertEqual(self.program.wait_for_exit(), 0)
        lines = self.program.settings().split(b"\r\n")
        return int(lines[1]), int(lines[2])

    def drag_by(self, dx, dy):
        """Moves the frame by about (dx, dy) device pixels: dragged by its title bar under a
        window manager, configured directly without one. Returns where the frame was left: a
        window manager may start the move only at the pointer's first step (fluxbox does)."""
        left, top, _, _ = self.outer()
        if not WINDOW_MANAGER:
            self.window.configure(x=left + dx, y=top + dy)
            DESKTOP.conn.sync()
            wait_until(lambda: self.outer()[:2] == (left + dx, top + dy), "the moved window")
            return left + dx, top + dy
        client_x, client_y = DESKTOP.client_origin(self.window)
        grip = (client_x + device(100), top + (client_y - top) // 2)
        # evilwm draws no title bar: a window is moved with Alt held
        held = ["Alt_L"] if WINDOW_MANAGER in TITLE_BARLESS else []
        if held:
            grip = (client_x + device(100), client_y + device(10))
        for key in held:
            DESKTOP.key(key, True)
        DESKTOP.move_pointer(*grip)
        DESKTOP.button(1, True)
        for step in range(1, 11):
            DESKTOP.move_pointer(grip[0] + dx * step // 10, grip[1] + dy * step // 10)
            time.sleep(0.01)
        DESKTOP.button(1, False)
        for key in held:
            DESKTOP.key(key, False)
        wait_until(DESKTOP.pointer_free, "the move ended")
        moved = frame_at_rest(DESKTOP, self.window, (left, top), self.program, SCALE)
        self.assertNear(moved, (left + dx, top + dy), "the dragged window", tolerance=dx // 5)
        return moved

    # --- the cases

    def test_first_start_maps_once_at_one_one(self):
        self.assert_placed_once(None, self.design_frame_at(1, 1), "first start")

    def test_stored_position_maps_once_there(self):
        self.assert_placed_once(ACKNOWLEDGED_AT % (50, 40), self.design_frame_at(40, 50),
                                "stored position")

    def test_stored_position_at_half_device_pixels_maps_once_there(self):
        """At scale 1.5 these land on half device pixels, rounded away from zero as Qt rounds,
        exactly, whoever puts the frame there."""
        expected = self.design_frame_at(43, 31)
        placed = self.assert_placed_once(ACKNOWLEDGED_AT % (31, 43), expected,
                                         "stored position at half device pixels")
        self.assertEqual(placed[:2], expected[:2], "the frame's corner")

    def test_position_off_the_screens_is_centred(self):
        self.assert_placed_once(ACKNOWLEDGED_AT % (2147483647, -2147483648), self.centred_frame(),
                                "off-screen position")

    def test_size_hints_give_no_negative_base_size(self):
        """Qt would tell an unset base size as a negative one above scale 1, which fluxbox took
        for a window 65534 pixels wide: the program tells none, or a true one."""
        self.start(ACKNOWLEDGED_AT % (50, 40))
        hints = self.window.get_wm_normal_hints()
        self.assertIsNotNone(hints)
        if hints.flags & Xutil.PBaseSize:
            self.assertEqual((hints.base_width, hints.base_height), (0, 0))
        if hints.flags & Xutil.PMinSize:
            self.assertGreaterEqual(min(hints.min_width, hints.min_height), 0)

    def test_title_bar_above_the_screen_is_centred(self):
        self.assert_placed_once(ACKNOWLEDGED_AT % (-5, 40), self.centred_frame(),
                                "title bar above the screen")

    def test_first_start_then_start_after_start_stays_put(self):
        placed = self.assert_placed_once(None, self.design_frame_at(1, 1), "first start")
        self.click(OK)
        wait_until(lambda: self.program.settings() == ACKNOWLEDGED_AT % (1, 1),
                   "the acknowledgement")
        # the position lines follow the window at a tick; later starts have waited for one
        self.program.wait_for_record(1, 1)
        for start in range(STARTS_IN_A_ROW):
            self.assertEqual(self.leave(), (1, 1), f"start {start + 1}: the stored place")
            again = self.assert_placed_once(None, self.design_frame_at(1, 1),
                                            f"start {start + 2}")
            self.assertNear(again[:2], placed[:2], f"start {start + 2}: where it was", tolerance=0)

    def test_stored_position_start_after_start_stays_put(self):
        top, left = 50, 40
        placed = self.assert_placed_once(ACKNOWLEDGED_AT % (top, left),
                                         self.design_frame_at(left, top), "stored position")
        # each start has waited across a tick of the timer, which records the place
        for start in range(STARTS_IN_A_ROW):
            self.assertEqual(self.leave(), (top, left), f"start {start + 1}: the stored place")
            again = self.assert_placed_once(None, self.design_frame_at(left, top),
                                            f"start {start + 2}")
            self.assertNear(again[:2], placed[:2], f"start {start + 2}: where it was", tolerance=0)

    def test_dragged_enlarged_window_springs_back_and_comes_back_there(self):
        if WINDOW_MANAGER in ("framing", "blackbox", "pekwm"):
            self.skipTest(f"{WINDOW_MANAGER} does not move frames by the XTest pointer")
        # small moves: at scale 2 the window nearly fills the screen (KWin's title bar is 73 pixels
        # high), and a window manager keeps a window that it is asked to enlarge on the screen
        self.start(ACKNOWLEDGED_AT % (20, 20))
        left, top = self.drag_by(device(30), device(20))
        client = self.window.get_geometry()
        # the enlarged frame may last only until the timer's next tick: it is waited for as the
        # server reported it, not as it stands
        recorder = GeometryRecorder(DESKTOP)
        frame = DESKTOP.frame_of(self.window)
        self.window.configure(width=client.width + device(80), height=client.height + device(10))
        DESKTOP.conn.sync()
        designed = (device(OUTER_SIZE[0]), device(OUTER_SIZE[1]))
        wait_until(lambda: any(g[2] > designed[0] for g in recorder.changes_of(frame)),
                   "the enlarged window")
        wait_until(lambda: abs(self.outer()[2] - device(OUTER_SIZE[0])) <= self.tolerance
                   and abs(self.outer()[3] - device(OUTER_SIZE[1])) <= self.tolerance,
                   "the design size again")
        self.assertNear(self.outer()[:2], (left, top), "the position kept")
        # the position lines follow at a tick
        self.program.wait_for_record(rounded(top / SCALE), rounded(left / SCALE))
        saved_top, saved_left = self.leave()
        self.assertEqual((saved_left, saved_top), (rounded(left / SCALE), rounded(top / SCALE)),
                         f"the saved logical position of the frame left at {(left, top)}")

        placed = self.assert_placed_once(None, self.design_frame_at(saved_left, saved_top),
                                         "the second start restores it")
        self.assertNear(placed[:2], (left, top), "the second start, where it was left")


if __name__ == "__main__":
    begin()
    BINARY = os.path.abspath(sys.argv[1])
    WINDOW_MANAGER = None if sys.argv[2] == "none" else sys.argv[2]
    SCALE = float(sys.argv[3])
    # nothing is rounded at scale 1
    WindowGeometry.tolerance = 0 if SCALE == 1 else 1 if SCALE == int(SCALE) else 2
    unittest.main(argv=[sys.argv[0], "-v"] + sys.argv[4:])
