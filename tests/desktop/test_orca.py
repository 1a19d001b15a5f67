"""Kwirlo with the screen reader Orca, as a child who cannot see the screen uses it: Orca runs on the
test's own X server (under openbox), session bus and accessibility bus; the program is driven
with real clicks and keys, and with Orca's own flat review keys; what Orca says and what it shows
on the braille display are read from its speech and braille logs, line by line as it presents
them.

Usage: test_orca.py KWIRLO_BINARY [unittest arguments]"""

import os
import re
import sys
import tempfile
import time
import unittest

from designed import ACKNOWLEDGED
from desktop import Desktop
from processes import begin, end_process, start_process, wait_until
from program import Program

BINARY = None
DESKTOP = None
ORCA_LOG = None
HERE = os.path.dirname(os.path.abspath(__file__))

# Client coordinates of the controls, as designed.
SELECTORS = {"plus": (36, 84), "minus": (84, 84), "mal": (132, 84), "geteilt durch": (180, 84)}
NEW_TASK = (116, 384)
CHECK = (320, 384)
RESULT = (384, 144)
REMAINDER = (592, 144)


def presented(kind):
    """Everything Orca has presented so far of one kind ("SPEECH OUTPUT" or "BRAILLE LINE"), an
    utterance or a braille line at a time."""
    try:
        with open(ORCA_LOG, encoding="utf-8") as f:
            text = f.read()
    except FileNotFoundError:
        return []
    return [m.group(1) for m in re.finditer(rf"^{kind}: +'(.*?)'(?: \{{.*\}})?$", text, re.M)]


def spoken():
    return presented("SPEECH OUTPUT")


def brailled():
    return presented("BRAILLE LINE")


# Orca takes long to come up on a busy machine; one that has not spoken by then is started again.
ORCA_DEADLINE = 120.0
ORCA_ATTEMPTS = 3


def start_orca():
    """Starts Orca once for the module and waits until it says it is on."""
    for attempt in range(ORCA_ATTEMPTS):
        orca = start_process([sys.executable, os.path.join(HERE, "orca_speech.py"), ORCA_LOG],
                             log=DESKTOP.log("orca.log"), env=DESKTOP.environment())
        DESKTOP.processes.append(orca)
        try:
            wait_until(lambda: orca.poll() is None and "Screen reader on." in spoken(), "Orca",
                       deadline=ORCA_DEADLINE)
            return
        except AssertionError:
            end_process(orca)
            DESKTOP.processes.remove(orca)
            if os.path.exists(ORCA_LOG):
                os.remove(ORCA_LOG)
            if attempt + 1 == ORCA_ATTEMPTS:
                raise


def setUpModule():
    global DESKTOP, ORCA_LOG
    DESKTOP = Desktop("openbox", accessibility=True)
    try:
        ORCA_LOG = os.path.join(DESKTOP.home, "speech.log")
        start_orca()
        # the test reads the answer field as Orca does, through the accessibility bus
        os.environ.update(DBUS_SESSION_BUS_ADDRESS=DESKTOP.bus.address, DISPLAY=DESKTOP.name)
        global pyatspi
        import pyatspi as atspi
        pyatspi = atspi
    except BaseException:
        DESKTOP.close()
        raise


def tearDownModule():
    DESKTOP.close()


class KwirloWithOrca(unittest.TestCase):

    def setUp(self):
        workdir = tempfile.mkdtemp(prefix="kwirlo-orca-", dir=DESKTOP.home)
        self.heard = len(spoken())
        self.utterances = []
        self.read = len(brailled())
        self.braille_lines = []
        self.last_click = (0.0, None)
        self.reviewing = False
        self.program = Program(DESKTOP, BINARY, workdir, {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"})
        self.addCleanup(lambda: self.program.proc.kill() if self.program.alive() else None)
        # the next test's window is announced only outside flat review
        self.addCleanup(self.leave_review)
        self.window = self.program.window()
        # the field with the keyboard focus, which Orca names as the window comes up (after the
        # window's own name, unless the window before had the same)
        self.wait_to_hear("Ergebnis text.")

    def wait_to_hear(self, pattern, deadline=30.0):
        """Waits until Orca says an utterance that matches pattern whole, and returns its match.
        Utterances are taken in the order said; every one taken is kept in self.utterances."""
        return self.wait_for_presented(spoken, "heard", self.utterances, "say", pattern, deadline)

    def wait_to_read(self, pattern, deadline=30.0):
        """Waits until Orca shows a braille line that matches pattern whole, and returns its
        match. Lines are taken in the order shown; every one taken is kept in self.braille_lines."""
        return self.wait_for_presented(brailled, "read", self.braille_lines, "braille", pattern,
                                       deadline)

    def wait_for_presented(self, presented_so_far, cursor, taken, verb, pattern, deadline):
        def found():
            everything = presented_so_far()
            while getattr(self, cursor) < len(everything):
                item = everything[getattr(self, cursor)]
                setattr(self, cursor, getattr(self, cursor) + 1)
                taken.append(item)
                match = re.fullmatch(pattern, item)
                if match:
                    return match
            return None
        try:
            return wait_until(found, f"Orca to {verb} {pattern!r}", deadline)
        except AssertionError:
            self.fail(f"Orca did not {verb} {pattern!r}; it presented {taken}")

    def wait_for_announcement(self, pattern):
        """Waits until Orca presents a notification with words that match pattern: it says the
        role, then the words (with the full stop it adds after a word), and shows the same words
        on the braille display. Returns the match of the words."""
        self.wait_to_hear(r"notification\.?")
        said = self.wait_to_hear(rf"(?:{pattern})\.?")
        shown = self.wait_to_read(pattern)
        self.assertEqual(said.group(0).rstrip("."), shown.group(0).rstrip("."),
                         "the braille display shows the words spoken")
        return shown

    def click(self, point):
        # two clicks on one spot within the double-click time are one double-click
        if self.last_click[1] == point:
            time.sleep(max(0.0, self.last_click[0] + 0.6 - time.monotonic()))
        self.last_click = (time.monotonic(), point)
        x, y = DESKTOP.client_origin(self.window)
        DESKTOP.move_pointer(x + point[0], y + point[1])
        DESKTOP.button(1, True)
        DESKTOP.button(1, False)
        wait_until(DESKTOP.pointer_free, "the click passed on")

    def leave_review(self):
        if not self.reviewing:
            return
        DESKTOP.tap("KP_Subtract")  # toggles flat review
        if self.wait_to_hear(r"(Leaving|Entering) flat review\.").group(1) == "Entering":
            DESKTOP.tap("KP_Subtract")
            self.wait_to_hear(r"Leaving flat review\.")
        self.reviewing = False

    def review_to(self, item):
        """Walks Orca's flat review from the top of the window line by line, and along each line
        that names the item word by word, to the item itself (a zone of its own, its words said
        exactly: not words of a longer text); returns the lines Orca said on the way."""
        # the window may have changed since the last review: review it anew
        self.leave_review()
        self.reviewing = True
        DESKTOP.tap("KP_Home", "Insert")
        lines = []
        for _ in range(60):
            lines.append(self.wait_to_hear(".+").group(0))
            line = lines[-1]
            if line == item:
                return lines
            if re.search(rf"(^|\s){re.escape(item)}(\s|$)", line):
                # a line is reviewed from its first item on, a word at a time within a text
                DESKTOP.tap("KP_Begin")
                words = []
                while True:
                    words.append(self.wait_to_hear(".+").group(0))
                    if "".join(words[-len(item.split()):]) == item:
                        return lines
                    if len("".join(words)) >= len(line) - 1:
                        break
                    DESKTOP.tap("KP_Right")
            DESKTOP.tap("KP_Page_Up")
        self.fail(f"flat review found no item {item!r} on the lines {lines}")

    def type_answer(self, text):
        """Types the answer into the result field and waits until the field holds it: Orca holds
        each key back while it decides whether the key is its own, so a click may overtake it."""
        self.click(RESULT)
        DESKTOP.tap("End")
        for _ in range(8):
            DESKTOP.tap("BackSpace")
        DESKTOP.type_text(text)
        wait_until(lambda: self.result_field() == text, f"the answer {text!r} in the field")

    def controls(self):
        """The program's controls as AT-SPI shows them, in the window's order; none where the
        program is not on the bus."""
        for app in pyatspi.Registry.getDesktop(0):
            try:
                if app is None or app.get_process_id() != self.program.proc.pid:
                    continue
                return [child for frame in app for child in frame]
            except Exception:
                continue
        return []

    def result_field(self):
        for child in self.controls():
            try:
                if child.name == "Ergebnis":
                    return child.queryText().getText(0, -1)
            except Exception:
                continue
        return None

    def task_on_display(self, words):
        """The operands of the task on display, the sign panel named by words between them."""
        controls = self.controls()
        for i, child in enumerate(controls):
            if (child.name == words and child.getRole() != pyatspi.ROLE_RADIO_BUTTON
                    and 0 < i < len(controls) - 1):
                return int(controls[i - 1].name), int(controls[i + 1].name)
        self.fail(f"no task with {words!r} on display")

    def assert_nothing_empty_presented(self):
        """No notification without words: the role is always followed by words, and no braille
        line is empty."""
        for role, words in zip(self.utterances, self.utterances[1:] + [""]):
            if re.fullmatch(r"(notification|alert)\W*", role):
                self.assertRegex(words, r"\w", f"a role without words in {self.utterances}")
        self.assertNotIn("", self.braille_lines, "an empty braille line")

    def test_notice_read_and_every_panel_clicked_through_flat_review(self):
        """A child who cannot see the screen: the notice read line by line, then "OK", a kind of
        task, "NEUE AUFGABE" and "RICHTIG ?" each reviewed to and clicked through Orca."""
        said = [line.strip() for line in self.review_to("OK")]
        for line in ("ACHTUNG! ERST LESEN!", "FREEWARE WIRD VON EINEM ZUM ANDEREN WEITER",
                     "JEDEN FALL ZUERST MIT EINEM ANTIVIRENPROGRAMM!"):
            self.assertIn(line, said, "the notice read line by line")
        DESKTOP.tap("KP_Divide")  # Orca's left click on the item under review
        wait_until(lambda: self.program.settings() == ACKNOWLEDGED, "OK clicked through Orca")

        # the kinds of task are radio buttons, the chosen one selected
        self.assertRegex(self.review_to("mal")[-1],
                         r"^selected plus not selected minus not selected mal ")
        DESKTOP.tap("KP_Divide")
        self.assertRegex(self.review_to("mal")[-1],
                         r"^not selected plus not selected minus selected mal ")

        self.review_to("NEUE AUFGABE")
        DESKTOP.tap("KP_Divide")
        self.wait_for_announcement(r"(\d+) mal (\d+)")
        # Orca, when the program answers it slowly, may click a second time by the pointer after
        # its click action: the task to answer is the one on display
        a, b = self.task_on_display("mal")
        self.type_answer(str(a * b))
        self.review_to("RICHTIG ?")
        DESKTOP.tap("KP_Divide")
        self.wait_for_announcement(r"RICHTIG !!!")
        self.assert_nothing_empty_presented()

    def test_the_task_and_every_verdict_heard(self):
        self.click((596, 404))  # "OK"
        wait_until(lambda: self.program.settings() == ACKNOWLEDGED, "the notice acknowledged")
        self.click(NEW_TASK)
        task = self.wait_for_announcement(r"(\d+) plus (\d+)")
        a, b = int(task.group(1)), int(task.group(2))

        self.type_answer(str(a + b))
        for verdict in ("RICHTIG !!!", "RICHTIG !!!"):
            self.click(CHECK)
            self.wait_for_announcement(re.escape(verdict))
        for answer, verdict in ((a + b + 1, "EIN BISSCHEN DANEBEN !"),
                                (a + b + 7, "LEIDER FALSCH !"), ("", "Da fehlt noch eine Ansage!")):
            self.type_answer(str(answer))
            self.click(CHECK)
            self.wait_for_announcement(re.escape(verdict))
        self.assert_nothing_empty_presented()

    def test_every_kind_of_task_is_spoken_in_words(self):
        self.click((596, 404))  # "OK"
        wait_until(lambda: self.program.settings() == ACKNOWLEDGED, "the notice acknowledged")
        for words in ("minus", "mal", "geteilt durch", "plus"):
            with self.subTest(words):
                self.click(SELECTORS[words])
                self.click(NEW_TASK)
                task = self.wait_for_announcement(rf"\d+ {words} \d+").group(0)
                # the task stays on the display: Orca's flat review of the task line brailles it
                self.review_to(task.split()[0])
                self.wait_to_read(rf".*(^|\s){re.escape(task)}(\s.*|$)")
                self.leave_review()
        self.assert_nothing_empty_presented()


if __name__ == "__main__":
    begin()
    BINARY = os.path.abspath(sys.argv[1])
    unittest.main(argv=[sys.argv[0], "-v"] + sys.argv[2:])
