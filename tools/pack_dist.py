#!/usr/bin/env python3
"""Writes the release zip: the exe, the notices of what is linked into it, the guide with the
pictures it shows, and SHA256SUMS over them, all under one folder, so that extracting the zip into a
crowded folder keeps them together.

The same inputs give the same bytes: fixed order, dates and permissions. The zip's comment says
what the package was made from, as a source archive of git does.
Usage: pack_dist.py FOLDER EXE MANUAL.html NOTICES.txt OUT.zip MADE_FROM
"""
import hashlib
import re
import sys
import zipfile
from pathlib import Path

# A picture's name as the zip may hold it: PNG files in folders below the guide's, in letters,
# digits, "-", "_" and ".", no part starting or ending with a dot. No backslash, colon or "..",
# which unpack on Windows as a way out of the folder, onto a drive or into a stream.
PICTURE_NAME = re.compile(r"(?:[A-Za-z0-9_-](?:[A-Za-z0-9._-]*[A-Za-z0-9_-])?/)*[A-Za-z0-9_-][A-Za-z0-9._-]*\.png")
# The earliest date a zip entry can hold; any fixed date keeps the archive reproducible.
FIXED_DATE = (1980, 1, 1, 0, 0, 0)


def pictures(manual: Path) -> list:
    """The pictures the guide shows, as paths relative to it, in page order without repeats."""
    names = re.findall(r'<img [^>]*src="([^"]+)"', manual.read_text(encoding="utf-8"))
    return list(dict.fromkeys(names))


def entry(name: str) -> zipfile.ZipInfo:
    info = zipfile.ZipInfo(name, FIXED_DATE)
    info.compress_type = zipfile.ZIP_DEFLATED
    info.create_system = 0  # MS-DOS, so that no Unix permissions travel with the files
    info.external_attr = 0
    return info


def main(folder: str, exe: str, manual: str, notices: str, out: str, made_from: str) -> None:
    manual_path = Path(manual)
    files = {"CertSetup.exe": Path(exe).read_bytes(), "NOTICES.txt": Path(notices).read_bytes(),
             "manual.html": manual_path.read_bytes()}
    for name in pictures(manual_path):
        if not PICTURE_NAME.fullmatch(name) or ".." in name:
            sys.exit(f"dist: {manual} shows a picture under a name the package cannot hold: {name}")
        picture = manual_path.parent / name
        if not picture.is_file():
            sys.exit(f"dist: {manual} shows a picture that is not beside it: {name}")
        files[name] = picture.read_bytes()
    # Names relative to the folder, so that the sums check from inside it; CRLF, so that Notepad
    # before Windows 10 shows one line for each.
    sums = "".join(f"{hashlib.sha256(data).hexdigest()}  {name}\r\n" for name, data in files.items())
    files["SHA256SUMS"] = sums.encode("ascii")
    with zipfile.ZipFile(out, "w") as archive:
        archive.comment = made_from.encode("ascii")
        for name, data in files.items():
            archive.writestr(entry(f"{folder}/{name}"), data, compresslevel=9)


if __name__ == "__main__":
    main(*sys.argv[1:])
