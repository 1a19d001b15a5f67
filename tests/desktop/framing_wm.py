"""A minimal reparenting window manager for the desktop tests: it frames every window that asks
to be mapped (a border and a title strip), follows configure requests, and publishes
_NET_FRAME_EXTENTS once a window is framed, but does not answer _NET_REQUEST_FRAME_EXTENTS: the
case where a program learns its frame only after it is first shown.

Usage: framing_wm.py DISPLAY (runs until killed)"""

import sys

from Xlib import X, Xatom, display

BORDER, TITLE = 4, 18


def main(name):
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
            frame = root.create_window(g.x, g.y, g.width + 2 * BORDER, g.height + TITLE + BORDER,
                                       0, X.CopyFromParent, background_pixel=0x336699,
                                       event_mask=X.SubstructureRedirectMask)
            frames[client.id] = frame
            client.change_save_set(X.SetModeInsert)
            client.reparent(frame, BORDER, TITLE)
            client.change_property(atom("_NET_FRAME_EXTENTS"), Xatom.CARDINAL, 32,
                                   [BORDER, BORDER, TITLE, BORDER])
            client.map()
            frame.map()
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
                if event.value_mask & X.CWX:
                    move["x"] = event.x
                if event.value_mask & X.CWY:
                    move["y"] = event.y
                frame.configure(width=g.width + 2 * BORDER, height=g.height + TITLE + BORDER,
                                **move)
        elif event.type == X.UnmapNotify and event.window.id in frames:
            frames[event.window.id].unmap()
        elif event.type == X.DestroyNotify and event.window.id in frames:
            frames.pop(event.window.id).destroy()
        conn.sync()


if __name__ == "__main__":
    main(sys.argv[1])
