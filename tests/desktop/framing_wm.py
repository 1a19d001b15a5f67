"""A minimal reparenting window manager for the desktop tests: it frames every window that asks
to be mapped (a border and a title strip), follows configure requests, lets the frame go with its
window (so a window id the server hands out again is framed afresh), and publishes
_NET_FRAME_EXTENTS once a window is framed, but never answers _NET_REQUEST_FRAME_EXTENTS: the
case where a program learns its frame only after it is first shown, as under KWin, fluxbox and
Window Maker. Like them it places a frame by the client's window gravity (ICCCM). With
--maximise it maps every window maximised (_NET_WM_STATE and the whole screen), as a window
manager with such a rule or for small screens does, and publishes the frame only once the window
is mapped. With --absurd it publishes a frame no window manager draws (each edge 4294967295
pixels), as a broken one might.

Usage: framing_wm.py DISPLAY [--maximise | --absurd] (runs until killed)"""

import sys

from Xlib import X, Xatom, Xutil, display

BORDER, TITLE = 4, 18


def frame_corner(client, x, y):
    """Where the frame's outer corner goes for a client asking to be at (x, y), by the client's
    window gravity: its own corner stays there under static gravity, the frame's under any other
    (north-west, the default; the others are not needed here)."""
    hints = client.get_wm_normal_hints()
    if hints and hints.flags & Xutil.PWinGravity and hints.win_gravity == X.StaticGravity:
        return x - BORDER, y - TITLE
    return x, y


def main(name, maximise, absurd):
    conn = display.Display(name)
    root = conn.screen().root
    root.change_attributes(event_mask=X.SubstructureRedirectMask | X.SubstructureNotifyMask)
    atom = conn.intern_atom
    check = root.create_window(-10, -10, 1, 1, 0, X.CopyFromParent)
    check.change_property(atom("_NET_WM_NAME"), atom("UTF8_STRING"), 8, b"framing-wm")
    root.change_property(atom("_NET_SUPPORTING_WM_CHECK"), Xatom.WINDOW, 32, [check.id])
    check.change_property(atom("_NET_SUPPORTING_WM_CHECK"), Xatom.WINDOW, 32, [check.id])
    root.change_property(atom("_NET_SUPPORTED"), Xatom.ATOM, 32, [atom("_NET_FRAME_EXTENTS")])
    conn.sync()
    frames = {}
    while True:
        event = conn.next_event()
        if event.type == X.MapRequest:
            client = event.window
            if client.id in frames:
                client.map()
                continue
            g = client.get_geometry()
            x, y, width, height = g.x, g.y, g.width, g.height
            x, y = frame_corner(client, x, y)
            if maximise:
                # the state first, so the program knows it before anything else of its window
                client.change_property(atom("_NET_WM_STATE"), Xatom.ATOM, 32,
                                       [atom("_NET_WM_STATE_MAXIMIZED_VERT"),
                                        atom("_NET_WM_STATE_MAXIMIZED_HORZ")])
                conn.sync()
                screen = root.get_geometry()
                x, y = 0, 0
                width, height = screen.width - 2 * BORDER, screen.height - TITLE - BORDER
                client.configure(width=width, height=height)
            frame = root.create_window(x, y, width + 2 * BORDER, height + TITLE + BORDER,
                                       0, X.CopyFromParent, background_pixel=0x336699,
                                       event_mask=X.SubstructureRedirectMask
                                       | X.SubstructureNotifyMask)
            frames[client.id] = frame
            client.change_save_set(X.SetModeInsert)
            client.reparent(frame, BORDER, TITLE)
            if absurd:
                client.change_property(atom("_NET_FRAME_EXTENTS"), Xatom.CARDINAL, 32,
                                       [0xFFFFFFFF] * 4)
            elif not maximise:
                client.change_property(atom("_NET_FRAME_EXTENTS"), Xatom.CARDINAL, 32,
                                       [BORDER, BORDER, TITLE, BORDER])
            client.map()
            frame.map()
            if maximise:
                conn.sync()
                client.change_property(atom("_NET_FRAME_EXTENTS"), Xatom.CARDINAL, 32,
                                       [BORDER, BORDER, TITLE, BORDER])
        elif event.type == X.ConfigureRequest:
            client = event.window
            frame = frames.get(client.id)
            values = {}
            if event.value_mask & X.CWWidth:
                values["width"] = event.width
            if event.value_mask & X.CWHeight:
                values["height"] = event.height
            if frame is None:
                if event.value_mask & X.CWX:
                    values["x"] = event.x
                if event.value_mask & X.CWY:
                    values["y"] = event.y
                client.configure(**values)
            else:
                client.configure(**values)
                g = client.get_geometry()
                move = {}
                x, y = frame_corner(client, event.x, event.y)
                if event.value_mask & X.CWX:
                    move["x"] = x
                if event.value_mask & X.CWY:
                    move["y"] = y
                frame.configure(width=g.width + 2 * BORDER, height=g.height + TITLE + BORDER,
                                **move)
        elif event.type == X.UnmapNotify and event.window.id in frames:
            frames[event.window.id].unmap()
        elif event.type == X.DestroyNotify and event.window.id in frames:
            frames.pop(event.window.id).destroy()
        conn.sync()


if __name__ == "__main__":
    main(sys.argv[1], "--maximise" in sys.argv[2:], "--absurd" in sys.argv[2:])
