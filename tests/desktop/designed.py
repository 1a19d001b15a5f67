"""The designed window as a test sees it from outside: its title, its outer size, where its
controls are and the colours they show, the settings file, and what the program records of its
timer when asked."""

import os
import re

from processes import Timeout, wait_until


def _project_version():
    """The version CMake gives the project, which the window's title carries."""
    top = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "CMakeLists.txt")
    with open(top, encoding="utf-8") as f:
        return re.search(r"project\(kwirlo VERSION ([0-9.]+)", f.read()).group(1)


TITLE = f"Kwirlo V{_project_version()}"
OUTER_SIZE = (689, 496)
# Has the program log what each tick of its timer records ("kwirlo.record: tick: ...").
RECORD_RULES = "kwirlo.record.debug=true"
RECORD_PREFIX = b"kwirlo.record: tick: "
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
