"""The processes a desktop test starts, and waiting on a condition with a deadline. Everything a
test starts is ended, also when it fails: by its process id, and then every process that still
carries a mark in its environment, daemons that left their parent included (the test adopts
those, as a subreaper). A test ended by a signal, or about to be ended by ctest's timeout, closes
what it holds open first. Importing does nothing; begin() sets this up for a test's process."""

import atexit
import ctypes
import faulthandler
import os
import signal
import subprocess
import sys
import threading
import time

# How long a test waits on a condition; longer where the machine is slow by design (an emulated
# PC sets KWIRLO_TEST_DEADLINE).
DEADLINE = float(os.environ.get("KWIRLO_TEST_DEADLINE", "10"))


class Timeout(AssertionError):
    pass


# What the test waits for now; named by the watchdog when the test runs too long.
WAITING_FOR = []
# What the test holds open (desktops), closed at the latest when the test ends, however it ends.
HELD_OPEN = []
# Called while a wait goes on longer than NUDGE_AFTER, and then every NUDGE_AFTER again: a desktop
# whose window manager can leave an event unread wakes it (Desktop.wake_window_manager). Each wait
# that called them is recorded in NUDGED: what it waited for, how often it nudged, how long it took.
WHILE_WAITING = []
NUDGE_AFTER = 0.5
NUDGED = []


def wait_until(condition, what, deadline=DEADLINE, interval=0.02):
    """Polls condition until it returns a true value, which is returned; fails after deadline."""
    start = time.monotonic()
    end = start + deadline
    nudge_at = start + NUDGE_AFTER
    nudges = 0
    WAITING_FOR.append(what)
    try:
        while True:
            value = condition()
            if value:
                return value
            now = time.monotonic()
            if now > end:
                raise Timeout("timed out waiting for " + what)
            if WHILE_WAITING and now >= nudge_at:
                for nudge in WHILE_WAITING:
                    nudge()
                nudges += 1
                nudge_at = now + NUDGE_AFTER
            time.sleep(interval)
    finally:
        WAITING_FOR.pop()
        if nudges:
            NUDGED.append((what, nudges, time.monotonic() - start))


def close_held_open():
    for thing in reversed(list(HELD_OPEN)):
        thing.close()


def watchdog(seconds):
    """Shortly before a test's time is up (ctest's timeout, which kills the test outright), says
    what it waits for and where each thread stands, so a hung test leaves a trace, and ends it
    with everything it started."""
    def bark():
        print(f"\nSTILL RUNNING after {seconds} s; waiting for: {WAITING_FOR or 'nothing'}",
              file=sys.stderr, flush=True)
        faulthandler.dump_traceback(sys.stderr)
        close_held_open()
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
    atexit.register(close_held_open)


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


def begin():
    """Sets up the test's process: it adopts orphans, closes what it holds open when it ends or is
    signalled, and, where ctest tells it its time (KWIRLO_TEST_TIMEOUT), says where it stands and
    ends 20 seconds before that time is up."""
    adopt_orphans()
    end_on_signals()
    if os.environ.get("KWIRLO_TEST_TIMEOUT"):
        watchdog(max(1, int(os.environ["KWIRLO_TEST_TIMEOUT"]) - 20))
