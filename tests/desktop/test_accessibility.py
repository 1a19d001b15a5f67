"""Kwirlo through the Linux accessibility stack, as a screen reader uses it: its own Xvfb, session
bus and accessibility bus, the real program, and an AT-SPI client (pyatspi) that reads the tree,
presses, sets the answers and listens for what a screen reader would announce.

Usage: test_accessibility.py KWIRLO_BINARY [unittest arguments]"""

import os
import sys
import tempfile
import unittest
import warnings

from designed import TITLE
from desktop import Desktop
from processes import begin, wait_until
from program import Program

BINARY = None


def setUpModule():
    global DESKTOP, BUS, pyatspi, GLib
    DESKTOP = Desktop(accessibility=True)
    try:
        BUS = DESKTOP.bus
        # the client reaches the accessibility bus through this session bus
        os.environ["DBUS_SESSION_BUS_ADDRESS"] = BUS.address
        os.environ["DISPLAY"] = DESKTOP.name
        import pyatspi as atspi
        from gi.repository import GLib as glib
        pyatspi, GLib = atspi, glib
    except BaseException:
        DESKTOP.close()
        raise


def tearDownModule():
    DESKTOP.close()


def pump():
    context = GLib.MainContext.default()
    while context.pending():
        context.iteration(False)


def wait_for(condition, what, deadline=10.0):
    def pumped():
        pump()
        return condition()
    return wait_until(pumped, what, deadline)


def showing(accessible):
    return accessible.getState().contains(pyatspi.STATE_SHOWING)


class KwirloWithAScreenReader(unittest.TestCase):

    def setUp(self):
        self.events = []
        self.announcements = []
        self.listener = self.record
        pyatspi.Registry.registerEventListener(
            self.listener, "object:state-changed:showing", "object:state-changed:checked",
            "object:property-change:accessible-name")
        self.addCleanup(pyatspi.Registry.deregisterEventListener, self.listener,
                        "object:state-changed:showing", "object:state-changed:checked",
                        "object:property-change:accessible-name")
        workdir = tempfile.mkdtemp(prefix="kwirlo-a11y-", dir=DESKTOP.home)
        self.program = Program(DESKTOP, BINARY, workdir, {
            "DBUS_SESSION_BUS_ADDRESS": BUS.address, "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"})
        self.addCleanup(lambda: self.program.proc.kill() if self.program.alive() else None)
        self.program.window()
        self.frame = wait_for(self.find_frame, "the program's frame on the accessibility bus")

    def find_frame(self):
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is None:
                continue
            try:
                if app.get_process_id() != self.program.proc.pid:
                    continue
            except Exception:
                continue
            for child in app:
                if child is not None and child.getRoleName() == "frame":
                    return child
        return None

    def control(self, name, role=None):
        for child in self.frame:
            if child.name == name and (role is None or child.getRoleName() == role):
                return child
        self.fail(f"no control named {name!r} ({role})")

    def press(self, name):
        action = self.control(name).queryAction()
        self.assertEqual(action.getName(0), "Press")
        self.assertTrue(action.doAction(0), f"{name!r} acts")

    def task_row(self):
        children = list(self.frame)
        for i, child in enumerate(children):
            if child.getRoleName() == "label" and child.name == "geteilt durch":
                return children[i - 1:i + 2]
        return None

    def record(self, event):
        self.events.append(event)
        # what Orca speaks and brailles of a notification as it shows: the labels inside it
        if (event.type == "object:state-changed:showing" and event.detail1 == 1
                and event.source.getRoleName() == "notification"):
            self.announcements.append(" ".join(
                label.name for label in event.source
                if label.getRoleName() == "label" and showing(label)))

    def forget(self):
        self.events.clear()
        self.announcements.clear()

    def announced(self, text):
        """Whether a notification became showing with a label of that text inside it."""
        return text in self.announcements

    def test_a_task_posed_answered_and_judged_through_the_accessibility_stack(self):
        self.assertEqual(self.frame.name, TITLE)
        # first start: the notice covers the window; what it covers is not showing
        wait_for(lambda: showing(self.control("OK", "push button")), "the notice's OK")
        for name in ("NEUE AUFGABE", "RICHTIG ?", "... UND TSCHÜSS!", "plus", "Ergebnis"):
            self.assertFalse(showing(self.control(name)), f"{name!r} is covered")
        self.assertEqual(self.control("NEUE AUFGABE").queryAction().nActions, 0)

        self.press("OK")
        wait_for(lambda: showing(self.control("NEUE AUFGABE")), "the uncovered window")
        wait_for(lambda: self.program.settings() is not None, "the acknowledgement saved")

        choices = [c for c in self.frame if c.getRoleName() == "radio button"]
        self.assertEqual([c.name for c in choices],
                         ["plus", "minus", "mal", "geteilt durch", "alle gemischt"])
        self.forget()
        self.press("geteilt durch")
        wait_for(lambda: any(e.type == "object:state-changed:checked" and e.detail1 == 1
                             and e.source.name == "geteilt durch" for e in self.events),
                 "the choice of ':' announced as checked")
        self.assertEqual([c.getState().contains(pyatspi.STATE_CHECKED) for c in choices],
                         [False, False, False, True, False])
        self.assertEqual(self.control("RICHTIG ?").queryAction().nActions, 0,
                         "the check cannot act before a task")

        self.press("NEUE AUFGABE")
        # the task row: two numbers around the sign in words, in the window's order
        wait_for(lambda: self.task_row(), "a task")
        task = [c.name for c in self.task_row()]
        print("\nthe task reads: " + " ".join(task), file=sys.stderr)
        self.assertEqual(task[1], "geteilt durch")
        quotient, remainder = divmod(int(task[0]), int(task[2]))

        result = self.control("Ergebnis", "text").queryEditableText()
        rest = self.control("Rest", "text").queryEditableText()
        for answer, verdict in ((quotient, "RICHTIG !!!"), (quotient + 1, "EIN BISSCHEN DANEBEN !"),
                                (quotient + 5, "LEIDER FALSCH !"), ("", "Da fehlt noch eine Ansage!")):
            with self.subTest(verdict=verdict):
                self.assertTrue(result.setTextContents(str(answer)))
                self.assertTrue(rest.setTextContents(str(remainder)))
                self.forget()
                self.press("RICHTIG ?")
                wait_for(lambda: self.announced(verdict), f"{verdict!r} announced")
                print(f"events for {verdict!r}:", file=sys.stderr)
                for event in self.events:
                    print(f"  {event.type} {event.detail1} {event.source.getRoleName()} "
                          f"{event.source.name!r}", file=sys.stderr)

    def test_qt_texts_are_german_in_the_running_program(self):
        """The program entry loads Qt's German texts: the fields' context menu, as a screen reader
        finds it when it shows, names its entries in German."""
        self.press("OK")
        field = self.control("Ergebnis", "text")
        wait_for(lambda: showing(field), "the answer field uncovered")
        self.forget()
        box = field.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        DESKTOP.move_pointer(box.x + box.width // 2, box.y + box.height // 2)
        DESKTOP.button(3, True)
        DESKTOP.button(3, False)
        menu = wait_for(lambda: next((e.source for e in self.events
                                      if e.type == "object:state-changed:showing" and e.detail1 == 1
                                      and e.source.getRoleName() == "popup menu"), None),
                        "the field's context menu shown")
        names = [item.name for item in menu if item is not None]
        print(f"\nthe context menu: {names}", file=sys.stderr)
        DESKTOP.tap("Escape")
        for german in ("Einfügen", "Alles auswählen"):
            self.assertTrue(any(name.startswith(german) for name in names), (german, names))
        self.assertFalse(any(name.startswith(("Paste", "Select All")) for name in names), names)

    def test_delete_and_control_shift_h_edit_a_field_from_real_keys(self):
        """Delete erases the character after the cursor, Ctrl+Shift+H the one before it, as
        Ctrl+H does: real key events on a real X server, the field read as a screen reader reads
        it."""
        self.press("OK")
        field = self.control("Ergebnis", "text")
        wait_for(lambda: showing(field), "the answer field uncovered")
        box = field.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        DESKTOP.move_pointer(box.x + box.width // 2, box.y + box.height // 2)
        DESKTOP.button(1, True)
        DESKTOP.button(1, False)
        text = field.queryText()
        DESKTOP.type_text("1234")
        wait_for(lambda: text.getText(0, -1) == "1234", "the typed digits")
        for keys, expected in ((("Home",), "1234"), (("Delete",), "234"), (("End",), "234"),
                               (("h", "Control_L", "Shift_L"), "23"), (("h", "Control_L"), "2")):
            DESKTOP.tap(*keys)
            wait_for(lambda: text.getText(0, -1) == expected,
                     f"{expected!r} after {'+'.join(reversed(keys))}")
        self.assertEqual(text.getText(0, -1), "2")


if __name__ == "__main__":
    begin()
    warnings.simplefilter("ignore", DeprecationWarning)
    BINARY = os.path.abspath(sys.argv[1])
    unittest.main(argv=[sys.argv[0], "-v"] + sys.argv[2:])
