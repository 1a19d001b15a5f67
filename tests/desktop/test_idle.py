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

from xdesk import Desktop, Program, end_process, wait_until
from xreplies import ReplyCounter

BINARY = None
WINDOW_MANAGER = None
ACKNOWLEDGED = b"GELESEN OK\r\n50\r\n40\r\n"
# the timer ticks three times in that span
IDLE_SECONDS = 3.5


class Idle(unittest.TestCase):

    def setUp(self):
        self.desktop = Desktop(WINDOW_MANAGER, 1920, 1200)
        self.addCleanup(self.desktop.close)
        self.counter = ReplyCounter(self.desktop)
        self.addCleanup(self.counter.close)

    def start(self):
        workdir = tempfile.mkdtemp(prefix="kwirlo-run-", dir=self.desktop.home)
        with open(os.path.join(workdir, "Quobel.ok"), "wb") as f:
            f.write(ACKNOWLEDGED)
        # shared memory would pass file descriptors beside the protocol, which the proxy does not
        program = Program(self.desktop, BINARY, workdir,
                          {"DISPLAY": self.counter.name, "QT_XCB_NO_MITSHM": "1"})
        self.addCleanup(end_process, program.proc)
        self.started = time.monotonic()
        window = program.window()
        wait_until(lambda: min(self.desktop.outer_geometry(window)[2:]) > 1, "the window framed")
        return program, window

    def test_an_idle_window_waits_for_no_reply(self):
        program, window = self.start()
        # start-up is over once a second has passed without a reply (under the sanitizers it
        # takes longer than a second)
        wait_until(lambda: not self.counter.replies(time.monotonic() - 1.0)
                   and time.monotonic() - self.started >= 1.0, "start-up over", deadline=30)
        since = time.monotonic()
        time.sleep(IDLE_SECONDS)
        seen = self.counter.replies(since)
        self.assertTrue(program.alive())
        print(f"\n{WINDOW_MANAGER}: {len(seen)} replies in {IDLE_SECONDS} idle seconds",
              file=sys.stderr)
        self.assertEqual(seen, [], "round trips while idle: "
                         f"{dict(collections.Counter(name for _, name in seen))}")


if __name__ == "__main__":
    BINARY = os.path.abspath(sys.argv[1])
    WINDOW_MANAGER = None if sys.argv[2] == "none" else sys.argv[2]
    unittest.main(argv=[sys.argv[0], "-v"] + sys.argv[3:])
