#!/usr/bin/env python3
"""tools/program_version.py reads the version of a small version block, and refuses one that it
would read wrong: a field on two lines, fields that disagree, a field in a shape it does not read.
Each case runs the tool on a tree of its own that holds only res/CertSetup.rc.
Usage: program_version_test.py
"""
import subprocess
import sys
import tempfile
from pathlib import Path

from faults import report

TOOL = Path(__file__).resolve().parents[2] / "tools/program_version.py"
BLOCK = """VS_VERSION_INFO VERSIONINFO
 FILEVERSION 2,7,1,8
 PRODUCTVERSION 2,7,1,8
BEGIN
    BLOCK "StringFileInfo"
    BEGIN
        BLOCK "041103a4"
        BEGIN
            VALUE "FileVersion", "2.7.1.8"
            VALUE "ProductVersion", "2.7.1.8"
        END
    END
END
"""
# What the case does to the block, and what the tool must print: the version, or the start of its
# refusal.
CASES = [
    ("the block as it is", [], "2.7.1.8"),
    ("FILEVERSION on two lines", [(" FILEVERSION 2,7,1,8\n", " FILEVERSION 2,7,1,8\n FILEVERSION 2,7,1,9\n")],
     "program_version: res/CertSetup.rc has 2 lines of FILEVERSION"),
    ("the ProductVersion string on two lines",
     [('            VALUE "ProductVersion", "2.7.1.8"\n', '            VALUE "ProductVersion", "2.7.1.8"\n' * 2)],
     "program_version: res/CertSetup.rc has 2 lines of ProductVersion"),
    ("PRODUCTVERSION another version", [(" PRODUCTVERSION 2,7,1,8", " PRODUCTVERSION 2,7,1,9")],
     "program_version: the fields of res/CertSetup.rc's version block disagree"),
    ("the ProductVersion string another version", [('"ProductVersion", "2.7.1.8"', '"ProductVersion", "2.7.2.8"')],
     "program_version: the fields of res/CertSetup.rc's version block disagree"),
    ("the ProductVersion string in the shape of the numeric fields",
     [('"ProductVersion", "2.7.1.8"', '"ProductVersion", "2, 7, 1, 8"')],
     "program_version: res/CertSetup.rc has 0 lines of ProductVersion"),
]


def run(block: str) -> tuple:
    """The tool's exit status and what it printed, on a tree whose resource script is the block."""
    with tempfile.TemporaryDirectory() as tree:
        (Path(tree) / "res").mkdir()
        (Path(tree) / "res/CertSetup.rc").write_text(block, "utf-8")
        ran = subprocess.run([sys.executable, str(TOOL), tree], capture_output=True, text=True, timeout=60)
    return ran.returncode, (ran.stdout + ran.stderr).strip()


def main() -> int:
    faults = []
    for what, edits, expected in CASES:
        block = BLOCK
        for old, new in edits:
            if old not in block:
                faults.append(f"{what}: the block holds no {old!r} to change")
            block = block.replace(old, new)
        status, printed = run(block)
        if expected[0].isdigit():
            if (status, printed) != (0, expected):
                faults.append(f"{what}: the tool exited with {status} and printed {printed!r}, not {expected}")
        elif status == 0 or not printed.startswith(expected):
            faults.append(f"{what}: the tool exited with {status} and printed {printed!r}, not a refusal {expected!r}")
    return report(faults, f"program_version: {len(CASES)} blocks, {len(faults)} faults")


if __name__ == "__main__":
    sys.exit(main())
