#!/usr/bin/env python3
"""Writes a copy of CertSetup.exe whose manifest no longer sets the code page, for the picture of
what older Windows show under another system locale. Never shipped.

The setting is turned into an XML comment of the same length, so that nothing else in the exe moves.
Usage: without-code-page.py EXE OUT
"""
import re
import sys
from pathlib import Path


def main(exe: str, out: str) -> None:
    data = Path(exe).read_bytes()
    settings = re.findall(rb"<activeCodePage [^>]*>[^<]*</activeCodePage>", data)
    if len(settings) != 1:
        sys.exit(f"without-code-page: {exe} holds {len(settings)} code-page settings, not one")
    setting = settings[0]
    comment = b"<!--" + setting[4:-3] + b"-->"
    Path(out).write_bytes(data.replace(setting, comment))


if __name__ == "__main__":
    main(*sys.argv[1:])
