"""Wine on a private X desktop: a prefix of its own, copied from a template made before, drawing
on an Xvfb at a display scale of 96 or 144 dpi, and the screen's pixels. Everything started in the
prefix ends with close()."""

import array
import os
import subprocess
import sys

from designed import RECORD_RULES
from desktop import Desktop
from processes import start_process

SCREEN = (1280, 1024)
# Wine's virtual desktop the program runs on
DESKTOP_NAME = "Kwirlo"
# The desktop and the title bars in colours the window never shows, so pixels tell them apart.
BACKGROUND = (0xFF, 0x00, 0xFF)
CAPTION = (0x00, 0x00, 0x80)
WINE_SETTINGS = """REGEDIT4

[HKEY_CURRENT_USER\\Software\\Wine\\Drivers]
"Graphics"=-

[HKEY_CURRENT_USER\\Control Panel\\Desktop]
"LogPixels"=dword:{dpi:08x}

[HKEY_CURRENT_USER\\Control Panel\\Colors]
"Background"="255 0 255"
"ActiveTitle"="0 0 128"
"GradientActiveTitle"="0 0 128"
"InactiveTitle"="0 0 128"
"GradientInactiveTitle"="0 0 128"
"TitleText"="255 255 255"
"InactiveTitleText"="255 255 255"
"""


class WineDesktop:
    """An Xvfb with a Wine prefix of its own (a copy of the template) drawing on it at dpi, where
    kwirlo.exe is the program exe."""

    def __init__(self, exe, template, dpi):
        self.exe = exe
        self.desktop = Desktop(width=SCREEN[0], height=SCREEN[1])
        try:
            self.prefix = os.path.join(self.desktop.home, "prefix")
            # a whole copy: Wine rewrites files of its prefix in place
            subprocess.run(["cp", "-a", template, self.prefix], check=True)
            # the program logs what its timer records, which Wine hands no QT_* variable to switch
            # on; Wine's log shows what the program hands the debugger
            rules = self.user_folder("AppData", "Local", "QtProject")
            os.makedirs(rules, exist_ok=True)
            with open(os.path.join(rules, "qtlogging.ini"), "w") as f:
                f.write(f"[Rules]\n{RECORD_RULES}\n")
            settings = os.path.join(self.desktop.home, "settings.reg")
            with open(settings, "w") as f:
                f.write(WINE_SETTINGS.replace("{dpi:08x}", f"{dpi:08x}"))
            self.wine(["regedit", "/S", settings])
        except BaseException:
            self.close()
            raise

    def environment(self):
        # Wine logs what the program hands the debugger as a warning, and the calls it does not
        # carry out, such as the reason a window gives the session to wait, as "fixme"
        env = self.desktop.environment()
        env.update(WINEPREFIX=self.prefix, WINEDEBUG="-all,warn+seh,fixme+graphics",
                   WINEDLLOVERRIDES="mscoree,mshtml=")
        return env

    def wine(self, argv, check=True):
        """Runs a Windows program to its end; returns its exit code."""
        return subprocess.run(["wine"] + argv, env=self.environment(), check=check,
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                              timeout=120).returncode

    def start(self, workdir, command=None):
        """kwirlo.exe in workdir (its working directory, as a shortcut's "Start in" gives it), or
        another command, in a virtual desktop as large as the screen."""
        proc = start_process(["wine", "explorer", f"/desktop={DESKTOP_NAME},{SCREEN[0]}x{SCREEN[1]}"]
                             + (command or [self.exe]), log=self.desktop.log("program.log"),
                             cwd=workdir, env=self.environment())
        self.desktop.processes.append(proc)
        return proc

    def user_folder(self, *parts):
        """A folder of the Windows user's, in the prefix."""
        users = os.path.join(self.prefix, "drive_c", "users")
        user = next(name for name in os.listdir(users) if name != "Public")
        return os.path.join(users, user, *parts)

    def registry_has(self, key):
        return subprocess.run(["wine", "reg", "query", key], env=self.environment(),
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode == 0

    def close(self):
        # everything still running in the prefix, then the X server
        subprocess.run(["wineserver", "-k"], env=self.environment(), stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)
        self.desktop.close()


class Screen:
    """The screen's pixels, read at once."""

    def __init__(self, desktop):
        self.data = desktop.region(0, 0, *SCREEN)

    def at(self, x, y):
        i = (y * SCREEN[0] + x) * 4
        return self.data[i + 2], self.data[i + 1], self.data[i]

    def window_rect(self):
        """(left, top, width, height) of all that is not the desktop: the one window's frame."""
        background = self.data[-4:]
        rows = [y for y in range(SCREEN[1]) if self.data[y * SCREEN[0] * 4:(y + 1) * SCREEN[0] * 4]
                .count(background) != SCREEN[0]]
        if not rows:
            return None
        top, bottom = rows[0], rows[-1]
        middle = (top + bottom) // 2
        columns = [x for x in range(SCREEN[0]) if self.at(x, middle) != BACKGROUND]
        return columns[0], top, columns[-1] - columns[0] + 1, bottom - top + 1


    def count_of(self, colour):
        """How many pixels of the screen have that colour."""
        # each pixel one word, counted with its fourth byte (unused, but not always 0) cleared
        words = bytearray(self.data)
        words[3::4] = bytes(len(words) // 4)
        pixel = bytes((colour[2], colour[1], colour[0], 0))
        return array.array("I", words).count(int.from_bytes(pixel, sys.byteorder))

    def centre_of(self, colour):
        """The middle of all the pixels of that colour (one control's fill), or None."""
        pixel = bytes((colour[2], colour[1], colour[0]))
        found = [i // 4 for i in range(0, len(self.data), 4) if self.data[i:i + 3] == pixel]
        if not found:
            return None
        return ((min(i % SCREEN[0] for i in found) + max(i % SCREEN[0] for i in found)) // 2,
                (found[0] // SCREEN[0] + found[-1] // SCREEN[0]) // 2)
