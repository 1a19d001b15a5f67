"""A private X desktop for end-to-end tests: its own Xvfb, an optional window manager, the real
program in a fresh directory, real pointer and key events through XTest, and the screen's pixels.

Everything started here is ended in close(), also when a test fails: by its process id, and then
every process that still carries the desktop's mark in its environment, daemons that left their
parent included (the test adopts those, as a subreaper). A test ended by a signal, or about to
be ended by ctest's timeout, closes its desktops first."""

import atexit
import ctypes
import math
import os
import re
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
import faulthandler

from Xlib import X, XK, Xatom, display, protocol
from Xlib.ext import xtest

def _project_version():
    """The version CMake gives the project, which the window's title carries."""
    top = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "CMakeLists.txt")
    with open(top, encoding="utf-8") as f:
        return re.search(r"project\(kwirlo VERSION ([0-9.]+)", f.read()).group(1)


# The window's title and outer size as designed.
TITLE = f"Kwirlo V{_project_version()}"
OUTER_SIZE = (689, 496)
# Has the program log what each tick of its timer records ("kwirlo.record: tick: ...").
RECORD_RULES = "kwirlo.record.debug=true"
RECORD_PREFIX = b"kwirlo.record: tick: "
ERROR_BOX_TITLE = "kwirlo"
DEADLINE = 10.0


class Timeout(AssertionError):
    pass


# What the test waits for now; named by the watchdog when the test runs too long.
WAITING_FOR = []
# The desktops not closed yet, closed at the latest when the test ends, however it ends.
OPEN_DESKTOPS = []
# The environment variable that marks every process a desktop starts, with the desktop's home.
DESKTOP_MARK = "KWIRLO_TEST_DESKTOP"


def wait_until(condition, what, deadline=DEADLINE, interval=0.02):
    """Polls condition until it returns a true value, which is returned; fails after deadline."""
    end = time.monotonic() + deadline
    WAITING_FOR.append(what)
    try:
        while True:
            value = condition()
            if value:
                return value
            if time.monotonic() > end:
                raise Timeout("timed out waiting for " + what)
            time.sleep(interval)
    finally:
        WAITING_FOR.pop()


def close_open_desktops():
    for desktop in reversed(list(OPEN_DESKTOPS)):
        desktop.close()


def watchdog(seconds):
    """Shortly before a test's time is up (ctest's timeout, which kills the test outright), says
    what it waits for and where each thread stands, so a hung test leaves a trace, and ends it
    with everything it started."""
    def bark():
        print(f"\nSTILL RUNNING after {seconds} s; waiting for: {WAITING_FOR or 'nothing'}",
              file=sys.stderr, flush=True)
        faulthandler.dump_traceback(sys.stderr)
        close_open_desktops()
        os._exit(1)
    timer = threading.Timer(seconds, bark)
    timer.daemon = True
    timer.start()


def end_on_signals():
    """A test ended by a signal unwinds as on a failure, so that its desktops are closed."""
    def leave(number, frame):
        raise SystemExit(128 + number)
    for number in (signal.SIGTERM, signal.SIGHUP, signal.SIGINT):
        signal.signal(number, leave)
    atexit.register(close_open_desktops)


def adopt_orphans():
    """Makes this process the one that daemons started beneath it fall to when their parent ends
    (PR_SET_CHILD_SUBREAPER), so that they stay where the desktop can find and end them."""
    try:
        ctypes.CDLL(None, use_errno=True).prctl(36, 1, 0, 0, 0)
    except (OSError, AttributeError):
        pass


def marked_processes(mark):
    """The ids of the processes whose environment holds mark ("NAME=value")."""
    wanted = mark.encode()
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit() or int(entry) == os.getpid():
            continue
        try:
            with open(f"/proc/{entry}/environ", "rb") as f:
                if wanted in f.read().split(b"\0"):
                    found.append(int(entry))
        except OSError:
            pass
    return found


def end_marked(mark, grace=5.0):
    """Ends every process that carries mark: SIGTERM, then SIGKILL to those still there after
    grace seconds; reaps those that were left to this process."""
    pids = marked_processes(mark)
    for number in (signal.SIGTERM, signal.SIGKILL):
        for pid in pids:
            try:
                os.kill(pid, number)
            except ProcessLookupError:
                pass
        end = time.monotonic() + grace
        while pids and time.monotonic() < end:
            reap_adopted(pids)
            pids = [pid for pid in pids if os.path.exists(f"/proc/{pid}")
                    and not _zombie(pid)]
            if pids:
                time.sleep(0.02)
    reap_adopted(pids)


def _zombie(pid):
    try:
        with open(f"/proc/{pid}/stat", "rb") as f:
            return f.read().rsplit(b")", 1)[1].split()[0] == b"Z"
    except (OSError, IndexError):
        return False


def reap_adopted(pids):
    """Collects the exit status of those of the processes that are this one's children (adopted
    daemons) and have ended; the children the test started itself are left to their Popen."""
    for pid in pids:
        try:
            os.waitpid(pid, os.WNOHANG)
        except ChildProcessError:
            pass


def end_process(proc, grace=5.0):
    """Ends a child started in a session of its own, with everything it started: SIGTERM to its
    process group, then SIGKILL after grace seconds."""
    if proc is None:
        return
    def signal_group(number):
        try:
            os.killpg(proc.pid, number)
        except (ProcessLookupError, PermissionError):
            # not a group of its own, or gone with all it started
            if proc.poll() is None:
                proc.send_signal(number)
    if proc.poll() is None:
        signal_group(signal.SIGTERM)
        try:
            proc.wait(grace)
        except subprocess.TimeoutExpired:
            signal_group(signal.SIGKILL)
            proc.wait()
    # helpers it started may outlive it
    signal_group(signal.SIGKILL)


def start_process(argv, log=None, **kwargs):
    """Starts a child in a session of its own, its output appended to the log file if given."""
    if log is None:
        return subprocess.Popen(argv, start_new_session=True, stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL, **kwargs)
    with open(log, "ab") as out:
        return subprocess.Popen(argv, start_new_session=True, stdout=out,
                                stderr=subprocess.STDOUT, **kwargs)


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
        OPEN_DESKTOPS.append(self)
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

    def close(self):
        """Ends everything the desktop started, each step whatever became of the ones before."""
        if self in OPEN_DESKTOPS:
            OPEN_DESKTOPS.remove(self)
        try:
            # the test's own connections first, while their server is there to take them
            for recorder in self.recorders:
                recorder.close()
            self.recorders.clear()
            if getattr(self, "conn", None):
                _close_quietly(self.conn)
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


def _close_quietly(connection):
    """Closes a connection to an X server, which may have gone already."""
    try:
        connection.close()
    except Exception:
        pass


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
        _close_quietly(self.conn)


def start_framed(desktop, binary, workdir, settings=None):
    """Starts the program in workdir, with a settings file of those bytes where given, and waits
    until its window is framed. Returns the program and its window."""
    if settings is not None:
        with open(os.path.join(workdir, "Quobel.ok"), "wb") as f:
            f.write(settings)
    program = Program(desktop, binary, workdir)
    window = program.window()
    # KWin maps its frame at 1 x 1 in the screen's corner before it places it
    wait_until(lambda: min(desktop.outer_geometry(window)[2:]) > 1, "the window framed")
    return program, window


class Program:
    """The real kwirlo binary started in its own fresh working directory on a Desktop."""

    def __init__(self, desktop, binary, workdir, environment=None, record=True):
        """record: the timer's record is switched on, for the test to wait on; without it the
        program is started as a user starts it."""
        self.desktop = desktop
        self.workdir = workdir
        env = desktop.environment()
        env.pop("QT_LOGGING_RULES", None)
        if record:
            env["QT_LOGGING_RULES"] = RECORD_RULES
        env.update(environment or {})
        # a log of its own, which holds its timer's records
        handle, self.log = tempfile.mkstemp(prefix="program-", suffix=".log", dir=desktop.home)
        os.close(handle)
        self.proc = start_process([binary], log=self.log, cwd=workdir, env=env)
        desktop.processes.append(self.proc)

    def ticks(self):
        """What each tick of the timer recorded so far, in order: (Top, Left), or None for a tick
        that kept the window as the user made it (maximised, say)."""
        with open(self.log, "rb") as f:
            lines = [line[len(RECORD_PREFIX):] for line in f.read().splitlines()
                     if line.startswith(RECORD_PREFIX)]
        records = []
        for line in lines:
            words = line.split()
            records.append((int(words[1]), int(words[3])) if words[:1] == [b"Top"] else None)
        return records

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

    def window(self, title=TITLE):
        def find():
            if self.proc.poll() is not None:
                raise AssertionError(f"the program ended with {self.proc.returncode}")
            windows = self.desktop.top_windows(title, self.proc.pid)
            return windows[0] if windows else None
        try:
            return wait_until(find, f"the window {title!r}")
        except Timeout as timeout:
            windows = self.desktop.windows_of(self.proc.pid)
            raise Timeout(f"{timeout}; the program's windows: {windows}") from None

    def error_box(self):
        return self.window(ERROR_BOX_TITLE)

    def error_box_shown(self):
        return bool(self.desktop.top_windows(ERROR_BOX_TITLE, self.proc.pid))

    def wait_for_exit(self, deadline=DEADLINE):
        try:
            return self.proc.wait(deadline)
        except subprocess.TimeoutExpired:
            raise Timeout("timed out waiting for the program to end") from None

    def alive(self):
        return self.proc.poll() is None

    def output(self):
        """What the program wrote to its terminal (standard output and error) so far."""
        with open(self.log, "rb") as f:
            return f.read()

    def settings(self):
        path = os.path.join(self.workdir, "Quobel.ok")
        try:
            with open(path, "rb") as f:
                return f.read()
        except (FileNotFoundError, IsADirectoryError):
            return None


adopt_orphans()
end_on_signals()
# ctest tells a desktop test its time; 20 seconds before it is up, the test says where it stands
# and ends
if os.environ.get("KWIRLO_TEST_TIMEOUT"):
    watchdog(max(1, int(os.environ["KWIRLO_TEST_TIMEOUT"]) - 20))
