"""Runs the installed Orca with what it speaks and what it shows on the braille display written to a
file as it happens, line by line: the lines "SPEECH OUTPUT: '...'" and "BRAILLE LINE:  '...'" of
Orca's own speech and braille logs, which its regression tests read. (Its debug file holds the
same lines, but is written in blocks, so a test would read them late.)

Usage: orca_speech.py FILE [orca arguments]"""

import logging
import runpy
import sys

handler = logging.FileHandler(sys.argv[1], encoding="utf-8")
handler.setFormatter(logging.Formatter("%(message)s"))
for log in ("speech", "braille"):
    logging.getLogger(log).addHandler(handler)
sys.argv = ["orca"] + sys.argv[2:]
runpy.run_path("/usr/bin/orca", run_name="__main__")
