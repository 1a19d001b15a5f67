"""A private X desktop for end-to-end tests: its own Xvfb, an optional window manager, a session
bus, real pointer and key events through XTest, and the screen's pixels. Everything it starts
carries its mark and is ended in close()."""

import os
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time

from Xlib import X, XK, Xatom, display, protocol
from Xlib.ext import xtest

from processes import (DEADLINE, HELD_OPEN, NUDGED, WHILE_WAITING, Timeout, end_marked,
                       end_process, start_process, wait_until)

# The environment variable that marks every process a desktop starts, with the desktop's home.
DESKTOP_MARK = "KWIRLO_TEST_DESKTOP"


class SessionBus:
    """A session bus of its own, optionally with the accessibility bus launched on it. Each runs in
    a process group of its own, ended by its id with everything it started. Every desktop has one:
    without it, a program's accessibility bridge would have libdbus launch a bus of its own
    (dbus-launch), which forks away and outlives the program."""

    def __init__(self, environment, accessibility=False):
        self.groups = []
        daemon = self._start(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                             environment, stdout=subprocess.PIPE)
        with daemon.stdout:
            self.address = daemon.stdout.readline().decode().strip()
        if not self.address:
            raise RuntimeError("the session bus did not start")
        if accessibility:
            environment = dict(environment, DBUS_SESSION_BUS_ADDRESS=self.address)
            self._start(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"], environment)

    def _start(self, command, environment, **kwargs):
        proc = subprocess.Popen(command, env=environment, start_new_session=True,
                                stderr=subprocess.DEVNULL, **kwargs)
        self.groups.append(proc)
        return proc

    def close(self):
        for proc in reversed(self.groups):
            try:
                os.killpg(proc.pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
            try:
                proc.wait(5)
            except subprocess.TimeoutExpired:
                os.killpg(proc.pid, signal.SIGKILL)
                proc.wait()
        self.groups.clear()


# How each window manager is started; all of them talk to the desktop's own session bus. KWin
# runs without compositing, which Xvfb cannot give it.
WINDOW_MANAGERS = {
    "openbox": ["openbox", "--sm-disable"],
    "xfwm4": ["xfwm4", "--compositor=off", "--sm-client-disable"],
    "icewm": ["icewm"],
    "metacity": ["metacity", "--sm-disable", "--no-composite"],
    "kwin_x11": ["env", "KWIN_COMPOSE=N", "kwin_x11", "--replace"],
    "fluxbox": ["fluxbox"],
    "wmaker": ["wmaker", "--no-dock", "--no-clip", "--dont-restore"],
    "evilwm": ["evilwm"],
    "blackbox": ["blackbox"],
    "pekwm": ["pekwm"],
}
# How long a window manager may take to come up before it is started again: KWin on Xvfb sometimes
# takes tens of seconds, and now and then does not come up at all.
WINDOW_MANAGER_DEADLINE = 30.0
WINDOW_MANAGER_ATTEMPTS = 3
NAMELESS_WINDOW_MANAGERS = {"evilwm"}
# Window managers that name themselves before their event loop runs, and can leave a request read
# during their start unanswered (openbox): a desktop waits until such a one maps a window.
NAMED_BEFORE_READY = {"openbox"}
# Window managers that flush their requests after looking for events and before they wait on
# their connection (pekwm 0.1.18): an event read while flushing waits unread until the next one
# arrives, a click held by their grab, a window they were asked to map. While a test waits on
# such a one, it is sent an event now and then, which lets it read the one it left.
LOSES_WAKEUPS = {"pekwm"}


class Desktop:
    """An Xvfb of its own, announced through -displayfd, optionally with a window manager on it,
    at a display scale set as desktops set it (Xft.dpi, which Qt follows)."""

    def __init__(self, window_manager=None, width=1280, height=1024, scale=1, accessibility=False,
                 monitors=None, screen=0):
        self.processes = []
        self.recorders = []
        self.bus = None
        self.home = tempfile.mkdtemp(prefix="kwirlo-desktop-")
        self.mark = f"{DESKTOP_MARK}={self.home}"
        self.width, self.height = width, height
        self.scale = scale
        HELD_OPEN.append(self)
        try:
            # a second X screen beside the first, and everything on it (DISPLAY=:N.1)
            self._start_server(screens=screen + 1)
            if screen:
                self.name += f".{screen}"
            self.conn = display.Display(self.name)
            self.root = self.conn.screen().root
            if scale != 1:
                # kept by -noreset when the last client goes
                self.root.change_property(self.atom("RESOURCE_MANAGER"), Xatom.STRING, 8,
                                          b"Xft.dpi:\t%d\n" % round(96 * scale))
                self.conn.sync()
            if monitors:
                self.set_monitors(monitors)
            self.bus = SessionBus(self.environment(), accessibility)
            self.window_manager = window_manager
            if window_manager:
                self._start_window_manager(window_manager)
                if window_manager in LOSES_WAKEUPS:
                    WHILE_WAITING.append(self.wake_window_manager)
        except BaseException:
            self.close()
            raise

    def _start_server(self, screens=1):
        read_end, write_end = os.pipe()
        size = [arg for number in range(screens)
                for arg in ("-screen", str(number), f"{self.width}x{self.height}x24")]
        # Only the abstract socket, which clients try first: a socket file is unlinked by its
        # server as it ends, which may already be another server's that took the same number.
        try:
            server = subprocess.Popen(
                ["Xvfb", "-displayfd", str(write_end)] + size
                + ["-nolisten", "tcp", "-nolisten", "unix", "-noreset"],
                pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                start_new_session=True, env=dict(os.environ, **{DESKTOP_MARK: self.home}))
        finally:
            os.close(write_end)
        self.processes.append(server)
        number = b""
        end = time.monotonic() + DEADLINE
        with os.fdopen(read_end, "rb") as announced:
            while not number.endswith(b"\n"):
                if time.monotonic() > end or server.poll() is not None:
                    raise RuntimeError("Xvfb did not start")
                ready, _, _ = select.select([announced], [], [], 0.1)
                if ready:
                    chunk = os.read(announced.fileno(), 16)
                    if not chunk:
                        raise RuntimeError("Xvfb closed -displayfd without a display number")
                    number += chunk
        self.name = ":" + number.decode().strip()

    def set_monitors(self, monitors):
        """Splits the screen into RandR monitors, each (x, y, width, height) in device pixels, the
        first of them primary, as a desktop with several monitors shows it to its programs."""
        for i, (x, y, width, height) in enumerate(monitors):
            # the first takes the screen's output, which replaces the monitor the server made
            subprocess.run(["xrandr", "--setmonitor", f"M{i}",
                            f"{width}/{width // 4}x{height}/{height // 4}+{x}+{y}",
                            "screen" if i == 0 else "none"],
                           env=self.environment(), check=True, stdout=subprocess.DEVNULL)
        subprocess.run(["xrandr", "--output", "screen", "--primary"], env=self.environment(),
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.monitors = list(monitors)

    def environment(self):
        env = {key: value for key, value in os.environ.items()
               if not key.startswith(("QT_", "WAYLAND", "XDG_", "DBUS_SESSION"))}
        runtime = os.path.join(self.home, "runtime")
        os.makedirs(runtime, mode=0o700, exist_ok=True)
        env.update(DISPLAY=self.name, QT_QPA_PLATFORM="xcb", HOME=self.home,
                   XDG_RUNTIME_DIR=runtime, XDG_CONFIG_HOME=os.path.join(self.home, "config"),
                   LC_ALL="C.UTF-8")
        env[DESKTOP_MARK] = self.home
        env.pop("XAUTHORITY", None)
        if getattr(self, "bus", None):
            env["DBUS_SESSION_BUS_ADDRESS"] = self.bus.address
        return env

    def _start_window_manager(self, name):
        """One of WINDOW_MANAGERS, or "framing" with its modes after a colon ("framing:plate",
        "framing:absurd=1025,border=3"): the minimal window manager beside this file. Started
        again, by its process id, when it does not come up."""
        if name.startswith("framing"):
            here = os.path.dirname(os.path.abspath(__file__))
            modes = name.partition(":")[2]
            argv = [sys.executable, os.path.join(here, "framing_wm.py"), self.name]
            argv += ["--" + mode for mode in modes.split(",") if mode]
        else:
            argv = WINDOW_MANAGERS[name]
        for attempt in range(WINDOW_MANAGER_ATTEMPTS):
            # a window manager that ended leaves its mark on the root: each attempt is judged by
            # its own
            self.root.delete_property(self.atom("_NET_SUPPORTING_WM_CHECK"))
            self.conn.sync()
            proc = start_process(argv, log=self.log(f"{name}.log"), env=self.environment())
            self.processes.append(proc)
            try:
                wait_until(lambda: proc.poll() is None and self.window_manager_ready(),
                           f"the window manager {name}", deadline=WINDOW_MANAGER_DEADLINE)
                if name in NAMED_BEFORE_READY:
                    self._wait_until_windows_are_mapped(name)
                return
            except Timeout:
                end_process(proc)
                self.processes.remove(proc)
                if attempt + 1 == WINDOW_MANAGER_ATTEMPTS:
                    raise

    def _wait_until_windows_are_mapped(self, name):
        """Waits until the window manager maps a window that asks to be: its event loop runs.
        A request read while it still starts up waits unanswered in its queue until some later
        event wakes it; a program started at once can then wait for its first window for ever.
        Each look asks with a new window, whose request wakes the loop where an earlier one waits
        unread."""
        probes = []

        def mapped():
            for probe in probes:
                if probe.get_attributes().map_state == X.IsViewable:
                    return True
            probe = self.root.create_window(0, 0, 64, 64, 0, X.CopyFromParent)
            probe.map()
            self.conn.sync()
            probes.append(probe)
            return False

        try:
            wait_until(mapped, f"the window manager {name} to map a window",
                       deadline=WINDOW_MANAGER_DEADLINE, interval=0.1)
        finally:
            for probe in probes:
                probe.destroy()
            self.conn.sync()

    def window_manager_ready(self):
        """Whether the window manager runs: it names itself on the root window, or (evilwm, which
        does not) it holds the root window's substructure redirection."""
        check = self.root_property("_NET_SUPPORTING_WM_CHECK")
        if check:
            # the window it names must be there
            try:
                self.conn.create_resource_object("window", check[0]).get_geometry()
                return True
            except Exception:
                return False
        if self.window_manager not in NAMELESS_WINDOW_MANAGERS:
            return False
        probe = display.Display(self.name)
        try:
            refused = []
            probe.screen().root.change_attributes(event_mask=X.SubstructureRedirectMask,
                                                  onerror=lambda *error: refused.append(error))
            probe.sync()
            return bool(refused)
        finally:
            probe.close()

    def wake_window_manager(self):
        """Sends the window manager an event of no meaning, to the window it names itself by, so
        that it reads what it left unread; no other client sees it."""
        check = self.root_property("_NET_SUPPORTING_WM_CHECK")
        if not check:
            return
        window = self.conn.create_resource_object("window", check[0])
        event = protocol.event.ClientMessage(window=window, client_type=self.atom("_KWIRLO_WAKE"),
                                             data=(32, [0] * 5))
        window.send_event(event, event_mask=0)
        self.conn.flush()

    def log(self, name):
        """A file in the desktop's home for a process's output, shown when the desktop closes."""
        return os.path.join(self.home, name)

    def show_logs(self):
        """The output of the program, the window manager and any other process the test started,
        as ctest shows a failing test's output."""
        for name in sorted(os.listdir(self.home)):
            path = os.path.join(self.home, name)
            if not name.endswith(".log") or not os.path.isfile(path) or not os.path.getsize(path):
                continue
            with open(path, "rb") as f:
                lines = f.read().decode(errors="replace").splitlines()
            print(f"\n--- {name} (last {min(len(lines), 60)} of {len(lines)} lines)",
                  file=sys.stderr)
            print("\n".join(lines[-60:]), file=sys.stderr, flush=True)
        if NUDGED:
            print("\n--- waits in which the window manager was woken (what, times, seconds)",
                  file=sys.stderr)
            print("\n".join(f"{what}, {times}, {seconds:.2f}" for what, times, seconds in NUDGED),
                  file=sys.stderr, flush=True)

    def close(self):
        """Ends everything the desktop started, each step whatever became of the ones before."""
        if self in HELD_OPEN:
            HELD_OPEN.remove(self)
        if self.wake_window_manager in WHILE_WAITING:
            WHILE_WAITING.remove(self.wake_window_manager)
        try:
            # the test's own connections first, while their server is there to take them
            for recorder in self.recorders:
                recorder.close()
            self.recorders.clear()
            if getattr(self, "conn", None):
                close_quietly(self.conn)
                self.conn = None
            for proc in reversed(self.processes):
                end_process(proc)
            self.processes.clear()
            if os.path.isdir(self.home):
                self.show_logs()
        finally:
            try:
                if self.bus:
                    self.bus.close()
                    self.bus = None
            finally:
                # whatever the desktop's processes started and left behind
                end_marked(self.mark)
                shutil.rmtree(self.home, ignore_errors=True)

    # --- X properties and windows

    def atom(self, name):
        return self.conn.intern_atom(name)

    def property(self, window, name, kind=X.AnyPropertyType):
        try:
            reply = window.get_full_property(self.atom(name), kind)
        except Exception:
            return None
        return reply.value if reply else None

    def root_property(self, name):
        return self.property(self.root, name)

    def descendants(self):
        """Every window beneath the root with its parent, depth first; a window gone meanwhile is
        left out with what was beneath it."""
        def walk(window):
            try:
                children = window.query_tree().children
            except Exception:
                return
            for child in children:
                yield child, window
                yield from walk(child)
        yield from walk(self.root)

    def windows_of(self, pid):
        """What the X server knows of a process's windows: for each its id, title, map state (0
        unmapped, 1 unviewable, 2 viewable), geometry, parent and WM_STATE, as a failure tells
        it."""
        described = []
        for window, parent in self.descendants():
            owner = self.property(window, "_NET_WM_PID")
            if not owner or owner[0] != pid:
                continue
            try:
                g = window.get_geometry()
                described.append((hex(window.id), window.get_wm_name(),
                                  window.get_attributes().map_state,
                                  (g.x, g.y, g.width, g.height), hex(parent.id),
                                  self.property(window, "WM_STATE")))
            except Exception:
                continue
        return described

    def top_windows(self, title, pid=None):
        """Viewable client windows with the given title (of process pid, when given)."""
        found = []
        for window, _ in self.descendants():
            try:
                name = window.get_wm_name()
                net_name = self.property(window, "_NET_WM_NAME")
                if isinstance(net_name, bytes):
                    name = net_name.decode("utf-8", "replace")
                viewable = window.get_attributes().map_state == X.IsViewable
            except Exception:
                continue
            owner = self.property(window, "_NET_WM_PID")
            if name == title and viewable and (pid is None or (owner and owner[0] == pid)):
                found.append(window)
        return found

    def roots(self):
        """The root and the virtual roots a window manager lists, which cover the screen."""
        return {self.root.id} | set(self.root_property("_NET_VIRTUAL_ROOTS") or [])

    def frame_of(self, window):
        """The window's ancestor that is a child of the root or of a virtual root: the frame
        under a window manager."""
        roots = self.roots()
        while True:
            parent = window.query_tree().parent
            if parent is None or parent.id in roots:
                return window
            window = parent

    def outer_geometry(self, window):
        """(left, top, width, height) of the window's outer frame on the screen."""
        frame = self.frame_of(window)
        g = frame.get_geometry()
        origin = frame.query_tree().parent.id in self.roots() and (g.x, g.y) or (0, 0)
        border = g.border_width
        return (origin[0], origin[1], g.width + 2 * border, g.height + 2 * border)

    def client_origin(self, window):
        t = self.root.translate_coords(window, 0, 0)
        return t.x, t.y

    # --- pixels

    def pixel(self, x, y):
        """(r, g, b) of the screen at (x, y)."""
        data = self.root.get_image(x, y, 1, 1, X.ZPixmap, 0xFFFFFFFF).data
        return data[2], data[1], data[0]

    def region(self, x, y, width, height):
        return self.root.get_image(x, y, width, height, X.ZPixmap, 0xFFFFFFFF).data

    # --- input through XTest

    def move_pointer(self, x, y):
        xtest.fake_input(self.conn, X.MotionNotify, x=x, y=y)
        self.conn.sync()

    def button(self, number, press):
        xtest.fake_input(self.conn, X.ButtonPress if press else X.ButtonRelease, number)
        self.conn.sync()

    def clicks(self, number, count=1):
        """Clicks the button count times, all presses and releases sent to the server at once,
        so that a double-click stays one however busy the machine is."""
        for _ in range(count):
            xtest.fake_input(self.conn, X.ButtonPress, number)
            xtest.fake_input(self.conn, X.ButtonRelease, number)
        self.conn.sync()

    def pointer_free(self):
        """Whether no client holds the pointer: a window manager that grabbed a click (to focus
        or raise) has passed it on, so keys sent now arrive after it."""
        status = self.root.grab_pointer(False, 0, X.GrabModeAsync, X.GrabModeAsync, X.NONE,
                                        X.NONE, X.CurrentTime)
        if status != X.GrabSuccess:
            return False
        self.conn.ungrab_pointer(X.CurrentTime)
        self.conn.sync()
        return True

    def key(self, keysym_name, press):
        keycode = self.conn.keysym_to_keycode(XK.string_to_keysym(keysym_name))
        if not keycode:
            raise ValueError("no key for " + keysym_name)
        xtest.fake_input(self.conn, X.KeyPress if press else X.KeyRelease, keycode)
        self.conn.sync()

    def tap(self, keysym_name, *modifiers):
        for modifier in modifiers:
            self.key(modifier, True)
        self.key(keysym_name, True)
        self.key(keysym_name, False)
        for modifier in reversed(modifiers):
            self.key(modifier, False)

    def type_text(self, text):
        """Types text key by key; characters that need Shift get it."""
        for char in text:
            keysym = XK.string_to_keysym(char) or ord(char)
            if char == " ":
                keysym = XK.XK_space
            codes = list(self.conn.keysym_to_keycodes(keysym))
            if not codes:
                raise ValueError(f"no key for {char!r}")
            keycode, index = min(codes, key=lambda c: c[1])
            shift = index % 2 == 1
            if shift:
                self.key("Shift_L", True)
            xtest.fake_input(self.conn, X.KeyPress, keycode)
            xtest.fake_input(self.conn, X.KeyRelease, keycode)
            if shift:
                self.key("Shift_L", False)
            self.conn.sync()

    # --- messages a window manager or pager sends

    def client_message(self, window, name, data, to_root=False):
        event = protocol.event.ClientMessage(
            window=window, client_type=self.atom(name), data=(32, (data + [0] * 5)[:5]))
        target = self.root if to_root else window
        mask = (X.SubstructureRedirectMask | X.SubstructureNotifyMask) if to_root else 0
        target.send_event(event, event_mask=mask)
        self.conn.sync()


def close_quietly(connection):
    """Closes a connection to an X server, which may have gone already."""
    try:
        connection.close()
    except Exception:
        pass


