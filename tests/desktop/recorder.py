"""What the X server reports of the windows' geometry, read from a connection of the test's own."""

import math

from Xlib import X, display

from desktop import close_quietly
from processes import wait_until


def rounded(value):
    """Rounded as the program rounds (qRound): halves away from zero."""
    return int(math.floor(abs(value) + 0.5)) * (1 if value >= 0 else -1)


def frame_at_rest(desktop, window, start, program, scale=1):
    """Where a dragged frame rests, away from start, (left, top) in device pixels. A window manager
    lets the pointer go once a move is done, but may put the frame at its last place only after
    that (Window Maker on a busy machine): the frame is taken where it is once two ticks of the
    program's timer in a row have recorded it there."""
    def at_rest():
        left, top = desktop.outer_geometry(window)[:2]
        here = (rounded(top / scale), rounded(left / scale))
        records = program.ticks()[-2:]
        return (left, top) != tuple(start) and records == [here, here] and (left, top)
    return wait_until(at_rest, "the moved window at rest at two ticks of the timer")


class GeometryRecorder:
    """Records, from its own connection, the outer geometry of every top-level window on the
    screen as the server reports it: where each was when it was first mapped, and every change
    after that."""

    def __init__(self, desktop):
        self.conn = display.Display(desktop.name)
        self.conn.screen().root.change_attributes(event_mask=X.SubstructureNotifyMask)
        self.conn.sync()
        self.current = {}
        self.mapped = {}
        self.changes = {}
        desktop.recorders.append(self)

    def _read(self):
        while self.conn.pending_events():
            event = self.conn.next_event()
            if event.type in (X.CreateNotify, X.ConfigureNotify):
                b = event.border_width
                geometry = (event.x, event.y, event.width + 2 * b, event.height + 2 * b)
                self.current[event.window.id] = geometry
                self.changes.setdefault(event.window.id, []).append(geometry)
                if event.window.id in self.mapped:
                    self.mapped[event.window.id].append(geometry)
            elif event.type == X.MapNotify and event.window.id not in self.mapped:
                self.mapped[event.window.id] = [self.current.get(event.window.id)]

    def changes_of(self, window):
        """Every geometry the server reported for the window since the recorder started."""
        self.conn.sync()
        self._read()
        return list(self.changes.get(window.id, []))

    def since_first_map(self, window):
        """The window's geometries from its first map on, duplicates of the last one dropped."""
        self.conn.sync()
        self._read()
        seen = []
        for geometry in self.mapped.get(window.id, []):
            if not seen or seen[-1] != geometry:
                seen.append(geometry)
        return seen

    def close(self):
        close_quietly(self.conn)


