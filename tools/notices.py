#!/usr/bin/env python3
"""Writes the notices of the toolchain's libraries that the link put into CertSetup.exe: which
files of which Debian package the linker's map shows, then each package's copyright file, as
Debian installs it. UTF-8 with a byte-order mark and CRLF line ends, so that Notepad on Windows XP
shows it right.

Usage: notices.py CertSetup.map OUT.txt
"""
import re
import subprocess
import sys
from pathlib import Path

HEADER = """\
CertSetup.exeに組み込まれているライブラリの著作権表示とライセンス条項です。
The copyright notices and licence terms of the libraries that are linked into CertSetup.exe.

CertSetup.exe holds parts of these files of the toolchain that built it:
"""


def linked_files(map_text: str, build_tree: Path) -> list:
    """The toolchain's files that went into the exe: the archives that gave it a member, and the
    objects that the link loads whole. The project's own, in the build tree, are left out."""
    archives = re.findall(r"^(/[^\s(]+)\(", map_text.split("\nDiscarded input sections", 1)[0], re.M)
    objects = re.findall(r"^LOAD (/\S+\.o)$", map_text, re.M)
    files = {Path(name).resolve() for name in archives + objects}
    return sorted(path for path in files if build_tree not in path.parents)


def packages(files: list) -> dict:
    """Each Debian package with the files of it, in order."""
    owners = {}
    for line in subprocess.run(["dpkg", "-S", *map(str, files)], check=True, capture_output=True,
                               text=True).stdout.splitlines():
        package, path = line.split(": ", 1)
        owners[Path(path)] = package.split(", ")[0].split(":")[0]
    unowned = [str(path) for path in files if path not in owners]
    if unowned:
        sys.exit(f"notices: no package holds {', '.join(unowned)}, so its terms are unknown")
    by_package = {}
    for path in files:
        by_package.setdefault(owners[path], []).append(path.name)
    return dict(sorted(by_package.items()))


def version(package: str) -> str:
    return subprocess.run(["dpkg-query", "-W", "-f=${Version}", package], check=True, capture_output=True,
                          text=True).stdout


def main(map_file: str, out: str) -> None:
    map_path = Path(map_file)
    files = packages(linked_files(map_path.read_text(encoding="utf-8"), map_path.resolve().parent))
    text = HEADER + "\n"
    for package, names in files.items():
        text += f"- {package} {version(package)}: {', '.join(names)}\n"
    text += "\nTheir terms follow, as each Debian package states them in its copyright file.\n"
    # Packages built from one source share one copyright file: it is given once, under all their names.
    terms = {}
    for package in files:
        copyright_file = Path(f"/usr/share/doc/{package}/copyright")
        terms.setdefault(copyright_file.read_text(encoding="utf-8"), []).append(package)
    for copyright_text, names in terms.items():
        text += f"\n\n======== {', '.join(names)} ========\n\n{copyright_text}"
    Path(out).write_bytes("\ufeff".encode() + text.replace("\n", "\r\n").encode("utf-8"))


if __name__ == "__main__":
    main(*sys.argv[1:])
