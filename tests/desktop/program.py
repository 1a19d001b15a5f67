"""The real kwirlo binary, started in a working folder of its own on a Desktop, and what it
records and saves."""

import os
import subprocess
import tempfile

from designed import ERROR_BOX_TITLE, RECORD_RULES, SETTINGS_FILE, TITLE, TimerRecord
from processes import DEADLINE, Timeout, start_process, wait_until


def start_on(desktop, binary, workdir, settings=None, **kwargs):
    """Starts the program in workdir, with a settings file of those bytes where given (else as
    the folder has it); kwargs go to Program."""
    if settings is not None:
        with open(os.path.join(workdir, SETTINGS_FILE), "wb") as f:
            f.write(settings)
    return Program(desktop, binary, workdir, **kwargs)


def start_framed(desktop, binary, workdir, settings=None):
    """Starts the program as start_on does and waits until its window is framed. Returns the
    program and its window."""
    program = start_on(desktop, binary, workdir, settings)
    window = program.window()
    # KWin maps its frame at 1 x 1 in the screen's corner before it places it
    wait_until(lambda: min(desktop.outer_geometry(window)[2:]) > 1, "the window framed")
    return program, window


class Program(TimerRecord):
    """The real kwirlo binary started in its own fresh working directory on a Desktop, and what its
    timer records."""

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
        handle, log = tempfile.mkstemp(prefix="program-", suffix=".log", dir=desktop.home)
        os.close(handle)
        TimerRecord.__init__(self, log)
        self.proc = start_process([binary], log=self.log, cwd=workdir, env=env)
        desktop.processes.append(self.proc)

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
        path = os.path.join(self.workdir, SETTINGS_FILE)
        try:
            with open(path, "rb") as f:
                return f.read()
        except (FileNotFoundError, IsADirectoryError):
            return None
