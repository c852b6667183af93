#!/usr/bin/env python3
"""Prints the program's version, which the version block of res/CertSetup.rc alone gives: the
package's name (tools/dist.sh) and the guide's check (tests/release/guide_test.py) both take it from
here. Fails, naming the field, unless each of the block's four fields is on one line of the shape
read here and all four agree, so that a field written otherwise is never left unread.
Usage: program_version.py [SOURCE_TREE]
"""
import re
import sys
from pathlib import Path

NUMBER = r"([0-9]+)"
FIELDS = {
    "FILEVERSION": rf"^ *FILEVERSION {NUMBER},{NUMBER},{NUMBER},{NUMBER} *$",
    "PRODUCTVERSION": rf"^ *PRODUCTVERSION {NUMBER},{NUMBER},{NUMBER},{NUMBER} *$",
    "FileVersion": rf'^ *VALUE "FileVersion", "{NUMBER}\.{NUMBER}\.{NUMBER}\.{NUMBER}" *$',
    "ProductVersion": rf'^ *VALUE "ProductVersion", "{NUMBER}\.{NUMBER}\.{NUMBER}\.{NUMBER}" *$',
}


def program_version(tree: Path) -> str:
    script = (tree / "res/CertSetup.rc").read_text("utf-8")
    versions = {}
    for name, pattern in FIELDS.items():
        found = re.findall(pattern, script, re.M)
        if len(found) != 1:
            sys.exit(f"program_version: res/CertSetup.rc has {len(found)} lines of {name} in the shape "
                     f"{pattern!r}, not one")
        versions[name] = ".".join(found[0])
    if len(set(versions.values())) != 1:
        sys.exit(f"program_version: the fields of res/CertSetup.rc's version block disagree: {versions}")
    return versions["FILEVERSION"]


if __name__ == "__main__":
    print(program_version(Path(sys.argv[1] if len(sys.argv) > 1 else ".")))
