#!/usr/bin/env python3
"""The guide quotes the program exactly: every message it quotes is one the program shows, in the
same code page 932 bytes, and every message the program can show is quoted.

The program's messages are the non-ASCII string literals of its sources, less the few that are no
message; each must also sit in the built exe as those very bytes. A new Japanese literal therefore
fails here until the guide explains it.
Usage: guide_test.py SOURCE_TREE EXE
"""
import html
import re
import sys
from pathlib import Path

SOURCES = ("app", "placement", "base64", "framework")
NOT_MESSAGES = {
    # The registry root, never shown.
    "アプリケーション ウィザードで生成されたローカル アプリケーション",
    # The picker's file types, shown by the file dialog.
    "PFXファイル(*.pfx)\0*.pfx\0すべてのファイル(*.*)\0*.*\0",
}
TOKEN = re.compile(r'"(?:\\.|[^"\\\n])*"|//[^\n]*|/\*.*?\*/|\'(?:\\.|[^\'\\\n])*\'', re.S)
ESCAPES = {"n": "\n", "0": "\0", "t": "\t", "\\": "\\", '"': '"', "'": "'"}
SLOT = "\x01"  # stands for one formatted value, in the program's texts and the guide's alike
CONVERSION = re.compile(r"%[-+ #0]*[0-9]*(?:\.[0-9]+)?(?:hh|h|ll|l)?([diuxXsc])")
NUMBERS = {"d": r"-?[0-9]+", "i": r"-?[0-9]+", "u": r"[0-9]+", "x": r"[0-9a-f]+", "X": r"[0-9A-F]+"}


def unescape(literal: str) -> str:
    return re.sub(r"\\(.)", lambda m: ESCAPES[m.group(1)], literal[1:-1])


def literals(path: Path):
    for token in TOKEN.findall(path.read_text(encoding="utf-8")):
        if token.startswith('"'):
            yield unescape(token)


def program_messages(tree: Path) -> dict:
    """Each message as it is formatted, keyed by its text with the values as slots."""
    found = {}
    for layer in SOURCES:
        for path in sorted(p for p in (tree / layer).iterdir() if p.suffix in (".cpp", ".h")):
            for text in literals(path):
                if text.isascii() or text in NOT_MESSAGES:
                    continue
                found[CONVERSION.sub(SLOT, text)] = text
    return found


def program_labels(tree: Path) -> set:
    labels = {unescape(t) for t in re.findall(r'"(?:\\.|[^"\\\n])*"', (tree / "res/CertSetup.rc").read_text("utf-8"))}
    for text in NOT_MESSAGES:
        labels.update(text.split("\0"))
    return labels


def text_of(markup: str) -> str:
    return html.unescape(re.sub(r"<[^>]+>", "", markup))


def main(tree: str, exe: str) -> int:
    tree_path = Path(tree)
    guide = (tree_path / "docs/manual.html").read_text(encoding="utf-8")
    image = Path(exe).read_bytes()
    messages = program_messages(tree_path)
    faults = []
    for shape, text in messages.items():
        if text.encode("cp932") + b"\0" not in image:
            faults.append(f"the exe does not hold the cp932 bytes of {text!r}")

    quoted = set()
    for block in re.findall(r'<pre class="message">(.*?)</pre>', guide, re.S):
        values = [text_of(v) for v in re.findall(r"<var>(.*?)</var>", block, re.S)]
        shape = text_of(re.sub(r"<var>.*?</var>", SLOT, block, flags=re.S))
        # Compared as the bytes the program shows, so a look-alike character counts as different.
        match = [s for s in messages if s.encode("cp932") == shape.encode("cp932", "replace")]
        if not match:
            faults.append(f"the guide quotes a message the program never shows: {shape!r}")
            continue
        quoted.add(match[0])
        conversions = CONVERSION.findall(messages[match[0]])
        for value, conversion in zip(values, conversions):
            if conversion in NUMBERS and not re.fullmatch(NUMBERS[conversion], value):
                faults.append(f"the guide shows {value!r} where the program puts a number")
    for shape, text in messages.items():
        if shape not in quoted:
            faults.append(f"the guide does not explain the message {text!r}")

    labels = program_labels(tree_path)
    for label in re.findall(r'<span class="ui">(.*?)</span>', guide, re.S):
        if text_of(label) not in labels:
            faults.append(f"the guide names a button or window the program does not have: {text_of(label)!r}")

    for fault in faults:
        print("FAILED:", fault)
    print(f"guide: {len(quoted)} of {len(messages)} messages quoted, {len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
