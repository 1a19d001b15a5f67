"""A minimal reparenting window manager for the desktop tests: it frames every window that asks
to be mapped (a border and a title strip), follows configure requests, lets the frame go with its
window (so a window id the server hands out again is framed afresh), and publishes
_NET_FRAME_EXTENTS once a window is framed, but never answers _NET_REQUEST_FRAME_EXTENTS: the
case where a program learns its frame only after it is first shown, as under KWin, fluxbox and
Window Maker. Like them it places a frame by the client's window gravity (ICCCM).

On the test's message _KWIRLO_TEST_MOVE it moves every frame by MOVE_OFFSET, as a user's drag
or a pager does, telling each client its new place in a synthetic ConfigureNotify (ICCCM).
It also takes _NET_WM_STATE requests to maximise a window along either axis or make it full
screen, and to put it back, as every EWMH window manager does.

Modes, each what some window manager does:
  --maximise           maps every window maximised (_NET_WM_STATE and the whole screen) and
                       publishes the frame only once the window is mapped
  --maximise-at-once   the same, with the frame published before the window is mapped
  --maximise-vertically  maximised along one axis only: the screen's height
  --fullscreen         maps every window full screen, without a frame to see
  --absurd=EDGE        publishes a frame no window manager draws, each edge EDGE pixels
  --late-extents       publishes the frame only once the window is mapped (KWin)
  --short-extents      publishes only two of the four edges
  --extents-format=N   publishes the edges as N-bit values (which, misread as 32-bit ones, tell
                       a frame twice as wide)
  --silent             publishes no frame and does not list _NET_FRAME_EXTENTS (blackbox, pekwm)
  --lists-request      lists _NET_REQUEST_FRAME_EXTENTS but never answers it (fluxbox)
  --answers-request=MS lists _NET_REQUEST_FRAME_EXTENTS and answers it MS milliseconds after
                       the request, as a window manager on a busy machine does, going on with
                       its other events meanwhile
  --client-at-request  places the client, not the frame, where the window asks to be (pekwm)
  --plate              holds the client in a plate with an X border inside the frame (blackbox)
  --border=N           gives the frame window an X border N pixels wide
  --panel=N            a panel N pixels high along the top: _NET_WORKAREA starts below it
  --virtual-root       puts the frames in a virtual root that covers the screen
                       (_NET_VIRTUAL_ROOTS), as some desktops with several workspaces do
  --tabs               on the test's message _KWIRLO_TEST_REGROUP, moves a window's plate into a
                       new frame REGROUP_OFFSET further on, as a window manager that groups
                       windows in tabs does, and keeps the old frame (with --plate)

Usage: framing_wm.py DISPLAY [mode...] (runs until killed)"""

import select
import sys
import time

from Xlib import X, Xatom, Xutil, display
from Xlib.protocol import event as xevent

BORDER, TITLE = 4, 18
PLATE_BORDER = 1
REGROUP_OFFSET = (100, 50)
MOVE_OFFSET = (60, 30)


def options(arguments):
    """The modes given, each with its value (True for a plain flag)."""
    chosen = {}
    for argument in arguments:
        name, _, value = argument.lstrip("-").partition("=")
        chosen[name] = int(value) if value else True
    return chosen


class FramingWm:
    def __init__(self, name, mode):
        self.mode = mode
        self.conn = display.Display(name)
        self.root = self.conn.screen().root
        self.root.change_attributes(
            event_mask=X.SubstructureRedirectMask | X.SubstructureNotifyMask)
        atom = self.atom = self.conn.intern_atom
        supported = [] if "silent" in mode else [atom("_NET_FRAME_EXTENTS")]
        if "lists-request" in mode or "answers-request" in mode:
            supported.append(atom("_NET_REQUEST_FRAME_EXTENTS"))
        self.answers_due = []  # (when, window) for each frame request not yet answered
        self.root.change_property(atom("_NET_SUPPORTED"), Xatom.ATOM, 32, supported)
        screen = self.root.get_geometry()
        self.screen = (screen.width, screen.height)
        if "panel" in mode:
            panel = mode["panel"]
            self.root.change_property(atom("_NET_WORKAREA"), Xatom.CARDINAL, 32,
                                      [0, panel, screen.width, screen.height - panel])
        self.border = mode.get("border", 0)
        self.parent = self.root
        if "virtual-root" in mode:
            self.parent = self.root.create_window(
                0, 0, screen.width, screen.height, 0, X.CopyFromParent, background_pixel=0x224466,
                event_mask=X.SubstructureRedirectMask | X.SubstructureNotifyMask)
            self.parent.map()
            self.root.change_property(atom("_NET_VIRTUAL_ROOTS"), Xatom.WINDOW, 32,
                                      [self.parent.id])
        # Announced last, once every list is in place: a program started as soon as the check
        # window is named never sees a window manager half announced.
        check = self.root.create_window(-10, -10, 1, 1, 0, X.CopyFromParent)
        check.change_property(atom("_NET_WM_NAME"), atom("UTF8_STRING"), 8, b"framing-wm")
        check.change_property(atom("_NET_SUPPORTING_WM_CHECK"), Xatom.WINDOW, 32, [check.id])
        self.root.change_property(atom("_NET_SUPPORTING_WM_CHECK"), Xatom.WINDOW, 32, [check.id])
        self.conn.sync()
        self.frames = {}  # client id: (frame, the window the client sits in)
        self.old_frames = []
        self.normal = {}  # client id: (frame x, frame y, client width, height) before a large state

    def edges(self):
        """The frame's edges around the client (left, right, top, bottom), X borders included."""
        inset = self.border + (PLATE_BORDER if "plate" in self.mode else 0)
        return (BORDER + inset, BORDER + inset, TITLE + inset, BORDER + inset)

    def frame_corner(self, client, x, y):
        """Where the frame's outer corner goes for a client asking to be at (x, y), by the
        client's window gravity: its own corner stays there under static gravity, the frame's
        under any other (north-west, the default; the others are not needed here)."""
        left, _, top, _ = self.edges()
        hints = client.get_wm_normal_hints()
        static = hints and hints.flags & Xutil.PWinGravity and hints.win_gravity == X.StaticGravity
        if static or "client-at-request" in self.mode:
            return x - left, y - top
        return x, y

    def publish(self, client):
        if "silent" in self.mode:
            return
        atom = self.atom
        if "absurd" in self.mode:
            edges = [self.mode["absurd"] if self.mode["absurd"] is not True else 0xFFFFFFFF] * 4
        elif "fullscreen" in self.mode:
            edges = [0, 0, 0, 0]
        else:
            edges = list(self.edges())
        if "short-extents" in self.mode:
            edges = edges[:2]
        format_ = self.mode.get("extents-format", 32)
        if format_ != 32:
            # laid out so that, misread as 32-bit values, they tell a frame twice as wide
            units = 32 // format_
            edges = [unit for edge in edges
                     for unit in [2 * edge] + [0] * (units - 1)]
        client.change_property(atom("_NET_FRAME_EXTENTS"), Xatom.CARDINAL, format_, edges)

    def outer_size(self, width, height):
        left, right, top, bottom = self.edges()
        return width + left + right - 2 * self.border, height + top + bottom - 2 * self.border

    def map_request(self, client):
        atom = self.atom
        if client.id in self.frames:
            client.map()
            return
        g = client.get_geometry()
        x, y = self.frame_corner(client, g.x, g.y)
        width, height = g.width, g.height
        states = []
        if "maximise" in self.mode or "maximise-at-once" in self.mode:
            states = ["_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ"]
        elif "maximise-vertically" in self.mode:
            states = ["_NET_WM_STATE_MAXIMIZED_VERT"]
        elif "fullscreen" in self.mode:
            states = ["_NET_WM_STATE_FULLSCREEN"]
        if states:
            # the state first, so the program knows it before anything else of its window
            client.change_property(atom("_NET_WM_STATE"), Xatom.ATOM, 32,
                                   [atom(state) for state in states])
            self.conn.sync()
            left, right, top, bottom = self.edges()
            if "fullscreen" in self.mode:
                x, y, width, height = 0, 0, *self.screen
            else:
                y, height = 0, self.screen[1] - top - bottom
                if "maximise-vertically" not in self.mode:
                    x, width = 0, self.screen[0] - left - right
            client.configure(width=width, height=height)
        fullscreen = "fullscreen" in self.mode
        outer = (width, height) if fullscreen else self.outer_size(width, height)
        border = 0 if fullscreen else self.border
        frame = self.new_frame(x, y, outer, border)
        holder = frame
        left, top = (0, 0) if fullscreen else (BORDER, TITLE)
        if "plate" in self.mode:
            holder = frame.create_window(
                BORDER, TITLE, width, height, PLATE_BORDER, X.CopyFromParent,
                event_mask=X.SubstructureRedirectMask | X.SubstructureNotifyMask)
            holder.map()
            left, top = 0, 0
        self.frames[client.id] = (frame, holder)
        client.change_save_set(X.SetModeInsert)
        client.reparent(holder, left, top)
        delayed = "maximise" in self.mode or "late-extents" in self.mode
        if not delayed:
            self.publish(client)
        client.map()
        frame.map()
        if delayed:
            self.conn.sync()
            self.publish(client)

    def new_frame(self, x, y, outer, border):
        return self.parent.create_window(
            x, y, outer[0], outer[1], border, X.CopyFromParent, background_pixel=0x336699,
            event_mask=X.SubstructureRedirectMask | X.SubstructureNotifyMask)

    def move_all(self):
        for client_id, (frame, holder) in self.frames.items():
            g = frame.get_geometry()
            x, y = g.x + MOVE_OFFSET[0], g.y + MOVE_OFFSET[1]
            frame.configure(x=x, y=y)
            client = self.conn.create_resource_object("window", client_id)
            c = client.get_geometry()
            left, _, top, _ = self.edges()
            notice = xevent.ConfigureNotify(
                event=client, window=client, above_sibling=X.NONE, x=x + left, y=y + top,
                width=c.width, height=c.height, border_width=0, override=False)
            client.send_event(notice, event_mask=X.StructureNotifyMask)

    def regroup(self):
        """Moves each plate into a new frame further on; the old frame stays, unmapped, as the
        frame of the other tabs would."""
        for client_id, (frame, holder) in list(self.frames.items()):
            if holder == frame:
                continue
            g = frame.get_geometry()
            tab = self.new_frame(g.x + REGROUP_OFFSET[0], g.y + REGROUP_OFFSET[1],
                                 (g.width, g.height), g.border_width)
            holder.reparent(tab, BORDER, TITLE)
            tab.map()
            frame.unmap()
            self.frames[client_id] = (tab, holder)
            self.old_frames.append(frame)

    def change_state(self, event):
        """Adds (1), removes (0) or toggles (2) up to two states, and sizes the frame to match:
        the whole screen along a maximised axis, all of it full screen, as it was otherwise."""
        client = event.window
        framed = self.frames.get(client.id)
        if framed is None:
            return
        frame, holder = framed
        atom = self.atom
        action, first, second = event.data[1][:3]
        prop = client.get_full_property(atom("_NET_WM_STATE"), Xatom.ATOM)
        states = list(prop.value) if prop else []
        for state in (first, second):
            if not state:
                continue
            if action == 1 or (action == 2 and state not in states):
                states = states + [state] if state not in states else states
            elif state in states:
                states.remove(state)
        client.change_property(atom("_NET_WM_STATE"), Xatom.ATOM, 32, states)
        if client.id not in self.normal:
            f, c = frame.get_geometry(), client.get_geometry()
            self.normal[client.id] = (f.x, f.y, c.width, c.height)
        x, y, width, height = self.normal[client.id]
        left, right, top, bottom = self.edges()
        if atom("_NET_WM_STATE_FULLSCREEN") in states:
            x, y, width, height = 0, 0, self.screen[0] - left - right, self.screen[1] - top - bottom
        if atom("_NET_WM_STATE_MAXIMIZED_HORZ") in states:
            x, width = 0, self.screen[0] - left - right
        if atom("_NET_WM_STATE_MAXIMIZED_VERT") in states:
            y, height = 0, self.screen[1] - top - bottom
        if not states:
            self.normal.pop(client.id)
        client.configure(width=width, height=height)
        if holder != frame:
            holder.configure(width=width, height=height)
        outer = self.outer_size(width, height)
        frame.configure(x=x, y=y, width=outer[0], height=outer[1])

    def configure_request(self, event):
        client = event.window
        framed = self.frames.get(client.id)
        values = {}
        if event.value_mask & X.CWWidth:
            values["width"] = event.width
        if event.value_mask & X.CWHeight:
            values["height"] = event.height
        if framed is None:
            if event.value_mask & X.CWX:
                values["x"] = event.x
            if event.value_mask & X.CWY:
                values["y"] = event.y
            client.configure(**values)
            return
        frame, holder = framed
        client.configure(**values)
        g = client.get_geometry()
        if holder != frame:
            holder.configure(width=g.width, height=g.height)
        move = {}
        # a frame placed once follows north-west gravity, also where it first did not
        x, y = (event.x, event.y) if "client-at-request" in self.mode else \
            self.frame_corner(client, event.x, event.y)
        if event.value_mask & X.CWX:
            move["x"] = x
        if event.value_mask & X.CWY:
            move["y"] = y
        width, height = self.outer_size(g.width, g.height)
        frame.configure(width=width, height=height, **move)

    def answer_request(self, event):
        delay = self.mode["answers-request"]
        delay = 0 if delay is True else delay
        self.answers_due.append((time.monotonic() + delay / 1000, event.window))

    def answer_due_requests(self):
        """Publishes the frame of each window whose request is due, and returns how long until
        the next one is, or None where none waits."""
        now = time.monotonic()
        for due in [due for due in self.answers_due if due[0] <= now]:
            self.answers_due.remove(due)
            try:
                self.publish(due[1])
            except Exception:
                pass  # the window is gone
        self.conn.sync()
        return min((when - now for when, _ in self.answers_due), default=None)

    def next_event(self):
        """The next event, answering due frame requests while none comes."""
        while True:
            wait = self.answer_due_requests()
            if self.conn.pending_events():
                return self.conn.next_event()
            select.select([self.conn.fileno()], [], [], wait)

    def run(self):
        while True:
            event = self.next_event()
            if event.type == X.MapRequest:
                self.map_request(event.window)
            elif event.type == X.ConfigureRequest:
                self.configure_request(event)
            elif event.type == X.UnmapNotify and event.window.id in self.frames:
                self.frames[event.window.id][0].unmap()
            elif event.type == X.DestroyNotify and event.window.id in self.frames:
                self.frames.pop(event.window.id)[0].destroy()
            elif (event.type == X.ClientMessage
                  and event.client_type == self.atom("_NET_WM_STATE")):
                self.change_state(event)
            elif (event.type == X.ClientMessage and "answers-request" in self.mode
                  and event.client_type == self.atom("_NET_REQUEST_FRAME_EXTENTS")):
                self.answer_request(event)
            elif (event.type == X.ClientMessage
                  and event.client_type == self.atom("_KWIRLO_TEST_MOVE")):
                self.move_all()
            elif (event.type == X.ClientMessage and "tabs" in self.mode
                  and event.client_type == self.atom("_KWIRLO_TEST_REGROUP")):
                self.regroup()
            self.conn.sync()


if __name__ == "__main__":
    FramingWm(sys.argv[1], options(sys.argv[2:])).run()
