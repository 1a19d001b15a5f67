"""The designed window as a test sees it from outside: its title, its outer size, where its
controls are and the colours they show, the settings file, and what the program records of its
timer when asked; and what a test does to it, on an X desktop of its own or Wine's."""

import os
import re
import time

from processes import Timeout, wait_until

# the title the design gives the window, with the project's version, and its outer size, as CMake
# hands them to the tests (and the emulated PCs' jobs to theirs)
for name in ("KWIRLO_DESIGNED_TITLE", "KWIRLO_DESIGNED_SIZE"):
    if name not in os.environ:
        raise SystemExit(f"{name} is not set: run the desktop tests through ctest")
TITLE = os.environ["KWIRLO_DESIGNED_TITLE"]
OUTER_SIZE = tuple(int(length) for length in os.environ["KWIRLO_DESIGNED_SIZE"].split("x"))
# Has the program log what each tick of its timer records ("kwirlo.record: tick: ...").
RECORD_RULES = "kwirlo.record.debug=true"
# A tick's record, wherever a log line holds it: the program's own log on X, what Wine logs of the
# program's debugger output under Wine.
TICK_RECORD = re.compile(rb"kwirlo\.record: tick: (?:Top (-?\d+) Left (-?\d+)|kept)")
ERROR_BOX_TITLE = "kwirlo"

# The settings file in the program's working folder, and its bytes once the notice was read, with
# the window at Top 1, Left 1, or at a place of the test's.
SETTINGS_FILE = "Quobel.ok"
ACKNOWLEDGED = b"GELESEN OK\r\n1\r\n1\r\n"
ACKNOWLEDGED_AT = b"GELESEN OK\r\n%d\r\n%d\r\n"  # % (top, left)


# The colours the window shows.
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


class TimerRecord:
    """What the program's timer records, read from the log that holds it."""

    def __init__(self, log):
        self.log = log

    def ticks(self):
        """What each tick of the timer recorded so far, in order: (Top, Left), or None for a tick
        that kept the window as the user made it (maximised, say)."""
        try:
            with open(self.log, "rb") as f:
                log = f.read()
        except FileNotFoundError:
            return []
        return [(int(top), int(left)) if top else None for top, left in TICK_RECORD.findall(log)]

    def wait_for_ticks(self, count=1):
        """Waits until the timer has ticked count times from now; returns the last record."""
        seen = len(self.ticks())
        wait_until(lambda: len(self.ticks()) >= seen + count,
                   f"{count} tick(s) of the timer after the {seen} so far")
        return self.ticks()[-1]

    def wait_for_record(self, top, left):
        """Waits until a tick has recorded the window at (Top, Left), as the exit will save it."""
        try:
            wait_until(lambda: self.ticks()[-1:] == [(top, left)],
                       f"the timer's record of Top {top}, Left {left}")
        except Timeout:
            raise Timeout(f"the timer recorded {self.ticks()[-3:]}, not Top {top}, Left {left}")

    def wait_for_kept(self):
        """Waits until a tick from now on has kept the window as the user made it."""
        seen = len(self.ticks())
        wait_until(lambda: None in self.ticks()[seen:], "a tick that kept the window's size")


class DesignedWindow:
    """What a test reads off the designed window and does to it, the same on an X desktop of the
    test's own and on Wine's desktop, over what the test case that mixes this in provides:
    self.desktop (the screen's pixels and input, desktop.Desktop), self.client_corner() (where the
    client area starts on the screen), self.scale (device pixels to a design pixel), self.workdir
    (the program's working folder) and start(settings)."""

    scale = 1
    # when and where the last click was, so that two single clicks never make a double-click
    last_click = (0.0, None)

    def device(self, length):
        return round(length * self.scale)

    def screen_point(self, point):
        x, y = self.client_corner()
        return x + self.device(point[0]), y + self.device(point[1])

    def colour_at(self, point):
        return self.desktop.pixel(*self.screen_point(point))

    def share_of(self, colour, area):
        """The share of the area's pixels (client coordinates) that show the colour."""
        x, y = self.screen_point(area[:2])
        data = self.desktop.region(x, y, self.device(area[2]), self.device(area[3]))
        pixels = [tuple(data[i + 2 - k] for k in range(3)) for i in range(0, len(data), 4)]
        return sum(1 for p in pixels if p == colour) / len(pixels)

    def settings(self):
        """The settings file's bytes; None where there is none."""
        try:
            with open(os.path.join(self.workdir, SETTINGS_FILE), "rb") as f:
                return f.read()
        except (FileNotFoundError, IsADirectoryError):
            return None

    def wait_for_file(self, content, what="the settings file"):
        try:
            wait_until(lambda: self.settings() == content, what)
        except Timeout:
            self.fail(f"{what}: {self.settings()!r}, expected {content!r}")

    def click(self, point, button=1, clicks=1):
        """Clicks a point of the client area; clicks=2 sends both clicks in one burst, so that
        they stay a double-click however busy the machine is."""
        # two clicks on one spot within the double-click time would be a double-click
        last_time, last_point = self.last_click
        if last_point == point:
            time.sleep(max(0.0, last_time + 0.6 - time.monotonic()))
        self.desktop.move_pointer(*self.screen_point(point))
        self.desktop.clicks(button, clicks)
        self.last_click = (time.monotonic(), point)
        self.click_passed_on()

    def double_click(self, point):
        self.click(point, clicks=2)

    def click_passed_on(self):
        """Waits until a click has reached the program, where something may hold it up."""

    def keyboard_here(self):
        """Waits until the keyboard's input reaches the window, where that takes a while."""

    def type_into(self, point, text, clear=False):
        self.click(point)
        self.keyboard_here()
        if clear:
            self.desktop.tap("End")
            for _ in range(8):
                self.desktop.tap("BackSpace")
        self.desktop.type_text(text)

    def wait_for_colour(self, point, colour, what):
        try:
            wait_until(lambda: self.colour_at(point) == colour, what)
        except Timeout:
            self.fail(f"{what}: {self.colour_at(point)} at {point}, expected {colour}")

    def notice_shown(self):
        return self.share_of(YELLOW, NOTICE_AREA) > 0.9

    def first_start_until_ok(self):
        """A first start shows the notice until its OK, which writes the settings file."""
        self.start()
        wait_until(self.notice_shown, "the notice")
        self.assertIsNone(self.settings())
        self.click(OK)
        self.wait_for_file(ACKNOWLEDGED)
        wait_until(lambda: not self.notice_shown(), "the notice to go")

    def acknowledged_start(self, settings=ACKNOWLEDGED):
        self.start(settings)
        wait_until(lambda: not self.notice_shown() and self.colour_at(SELECTOR_FILL["+"])
                   == FUCHSIA, "the window without the notice")
