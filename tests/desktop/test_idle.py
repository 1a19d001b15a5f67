"""While Kwirlo's window only sits there, the program waits on the X server for nothing: it learns
its frame and its place from the server's events, so its once-a-second timer asks nothing. The
program talks to its X server through a proxy that counts the replies it waits for (xreplies.py).

Usage: test_idle.py KWIRLO_BINARY WINDOW_MANAGER [unittest args]"""

import collections
import os
import sys
import tempfile
import time
import unittest

from Xlib import X

from designed import ACKNOWLEDGED_AT, OUTER_SIZE
from desktop import Desktop
from processes import begin, end_process, wait_until
from program import start_on
from xreplies import ReplyCounter

BINARY = None
WINDOW_MANAGER = None
# how many ticks of the timer the idle window is watched for
IDLE_TICKS = 3


class Idle(unittest.TestCase):

    def setUp(self):
        self.desktop = Desktop(WINDOW_MANAGER, 1920, 1200)
        self.addCleanup(self.desktop.close)
        self.counter = ReplyCounter(self.desktop)
        self.addCleanup(self.counter.close)

    def start(self):
        workdir = tempfile.mkdtemp(prefix="kwirlo-run-", dir=self.desktop.home)
        # shared memory would pass file descriptors beside the protocol, which the proxy does not
        program = start_on(self.desktop, BINARY, workdir, ACKNOWLEDGED_AT % (50, 40),
                           environment={"DISPLAY": self.counter.name, "QT_XCB_NO_MITSHM": "1"})
        self.addCleanup(end_process, program.proc)
        window = program.window()
        wait_until(lambda: min(self.desktop.outer_geometry(window)[2:]) > 1, "the window framed")
        self.program = program
        return program, window

    def ping(self, window):
        """Sends the window manager's ping and waits for the program's answer: once it has
        answered, it has handled every event the server sent it before."""
        since = time.monotonic()
        self.desktop.client_message(window, "WM_PROTOCOLS",
                                    [self.desktop.atom("_NET_WM_PING"), X.CurrentTime, window.id])
        wait_until(lambda: self.counter.sent_events(since), "the answer to the ping")
        return time.monotonic()

    def settled(self, window):
        """Start-up is over once the frame has its design size and the program, having answered a
        ping, has asked nothing up to and through the next tick of its timer: any change the
        server told of during start-up has then been read, at the latest by that tick."""
        wait_until(lambda: self.desktop.outer_geometry(window)[2:] == OUTER_SIZE,
                   "the window at its design size")
        quiet = {"since": self.ping(window), "ticks": len(self.program.ticks())}

        def a_quiet_tick():
            # the first tick logged may have begun before; the second lies wholly after
            ticks = len(self.program.ticks())
            if ticks < quiet["ticks"] + 2:
                return False
            if not self.counter.replies(quiet["since"]):
                return True
            # asked something on the way: the next tick is watched from now
            quiet.update(since=time.monotonic(), ticks=ticks)
            return False
        wait_until(a_quiet_tick, "a tick without a round trip", deadline=30)

    def test_an_idle_window_waits_for_no_reply(self):
        program, window = self.start()
        self.settled(window)
        since = time.monotonic()
        program.wait_for_ticks(IDLE_TICKS)
        seen = self.counter.replies(since)
        self.assertTrue(program.alive())
        print(f"\n{WINDOW_MANAGER}: {len(seen)} replies in {IDLE_TICKS} idle ticks "
              f"({time.monotonic() - since:.1f} s)", file=sys.stderr)
        told = collections.Counter(name for _, name in self.counter.events(since))
        self.assertEqual(seen, [], "round trips while idle: "
                         f"{dict(collections.Counter(name for _, name in seen))}; "
                         f"events the program was given meanwhile: {dict(told)}")

    def test_a_dragged_window_is_asked_about_once_a_tick(self):
        """While the window is dragged, the server tells of every step; the program reads where
        its frame is only when its timer asks, not at every step."""
        if WINDOW_MANAGER != "openbox":
            # Qt itself walks up from its window after each move where no window manager
            # publishes the frame, which would hide the program's own walks
            self.skipTest("dragged under a window manager that publishes its frames")
        program, window = self.start()
        self.settled(window)
        steps = 30
        since = time.monotonic()
        ticks_before = len(program.ticks())
        left, top = self.desktop.outer_geometry(window)[:2]
        client_x, client_y = self.desktop.client_origin(window)
        grip = (client_x + 100, top + (client_y - top) // 2)
        self.desktop.move_pointer(*grip)
        self.desktop.button(1, True)
        for step in range(1, steps + 1):
            self.desktop.move_pointer(grip[0] + 10 * step, grip[1] + 5 * step)
            time.sleep(0.01)
        self.desktop.button(1, False)
        wait_until(self.desktop.pointer_free, "the move ended")
        wait_until(lambda: self.desktop.outer_geometry(window)[:2] != (left, top),
                   "the moved window")
        until = time.monotonic()
        # the changes told before the last step are read at the timer's ticks in that span; a tick
        # at either end may have read within it and been logged outside it
        ticks = len(program.ticks()) - ticks_before + 2
        replies = collections.Counter(name for _, name in self.counter.replies(since, until))
        trees = replies["QueryTree"]
        told = collections.Counter(name for _, name in self.counter.events(since, until))
        print(f"\n{WINDOW_MANAGER}: {trees} tree reads in {until - since:.2f} s of dragging, "
              f"told {dict(told)}", file=sys.stderr)
        self.assertGreaterEqual(told["ConfigureNotify"], steps // 2, "the drag was told")
        # each read of the tree walks it from the window up to its frame
        self.assertLessEqual(trees, ticks * 2,
                             f"tree reads while dragging: {dict(replies)}")


if __name__ == "__main__":
    begin()
    BINARY = os.path.abspath(sys.argv[1])
    WINDOW_MANAGER = None if sys.argv[2] == "none" else sys.argv[2]
    unittest.main(argv=[sys.argv[0], "-v"] + sys.argv[3:])
