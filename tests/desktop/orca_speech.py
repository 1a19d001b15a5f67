"""Runs the installed Orca with what it speaks written to a file as it speaks it, line by line: the
lines "SPEECH OUTPUT: '...'" of Orca's own speech log, which its regression tests read. (Its debug
file holds the same lines, but is written in blocks, so a test would read them late.)

Usage: orca_speech.py FILE [orca arguments]"""

import logging
import runpy
import sys

handler = logging.FileHandler(sys.argv[1], encoding="utf-8")
handler.setFormatter(logging.Formatter("%(message)s"))
logging.getLogger("speech").addHandler(handler)
sys.argv = ["orca"] + sys.argv[2:]
runpy.run_path("/usr/bin/orca", run_name="__main__")
