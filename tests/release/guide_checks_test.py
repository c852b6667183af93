#!/usr/bin/python3
"""The guide's checks on made-up input, where each rule must find the fault it is there for: the
page rules of guide_browser_test.py on small printed page lists, guide_test.py's reading of the
error numbers that the program gives of its own on a small tree of sources, and its rules on the
pictures on lists of names.
Usage: guide_checks_test.py
"""
import shutil
import sys
import tempfile
from pathlib import Path

import guide_browser_test
import guide_test
from faults import report

REPO = Path(__file__).resolve().parents[2]

# A print: pages apart by form feeds, lines apart by spaces, each line as printed_lines gives it,
# without its spaces. The quick start alone on page 1, the contents under their heading on page 2,
# a heading with as few lines under it at a page's foot as it may have, the contact section whole.
HEADINGS = [("quick", "1. Quick start"), (guide_browser_test.AFTER_PAGE_ONE, "Contents"), ("steps", "2. Steps"),
            ("faq", "3. Questions"), (guide_browser_test.KEPT_WHOLE[0], "4. Contact")]
CONTENTS = ["1. Quick start", "2. Steps", "3. Questions", "4. Contact"]
PRINT = ("Title 1.Quickstart q q q q\f"
         "Contents 1.Quickstart 2.Steps 3.Questions 4.Contact 2.Steps s s s s s s 3.Questions a a a\f"
         "a a a 4.Contact c c c c c c c c")
# What the case does to the print, and the faults it must give, by their telling words.
PAGE_CASES = [
    ("the print as it should be", [], []),
    ("a heading with 2 lines under it at a page's foot", [("3.Questions a a a\f", "3.Questions a a\fa ")],
     ["the heading 3. Questions has 2 lines under it at the foot of page 2"]),
    ("a heading that ends a page, with its entry in the contents on that page",
     [("3.Questions a a a\f", "3.Questions\fa a a ")], ["the heading 3. Questions ends page 2"]),
    ("the quick start running on to page 2", [("q q q q\fContents", "q q q\fq Contents")],
     ["the quick start runs on to page 2"]),
    ("the contents beside the quick start on page 1",
     [("q q q q\fContents", "q q q q Contents"), ("2.Steps s s s s s s", "2.Steps s s s\fs s s")],
     ["the quick start shares page 1 with Contents"]),
    ("the contact section over two pages", [("4.Contact c c c c c c c c", "4.Contact c c c\fc c c c c c c c c c")],
     ["the section 4. Contact runs from page 3 to page 4"]),
    ("a last page of 9 lines", [("c c c c c c c c", "c c c c c")], ["the last page, 3, holds only 9 lines"]),
    ("contents out of order", [("Contents 1.Quickstart 2.Steps", "Contents 2.Steps 1.Quickstart")],
     ["the printed table of contents does not follow its heading"]),
]

# A tree of sources, each file with one ERROR_ name of the program's own (one of them defined in the
# tree), and names that are none: in a comment, in a string, in the tests and in the build's folder.
SOURCES = {
    "app/Refusal.cpp": "#include <windows.h>\n// ERROR_IN_A_COMMENT\nDWORD Refused() { return ERROR_ACCESS_DENIED; }\n",
    "copy/Copy.h": "#pragma once\n#define ERROR_OF_ITS_OWN 4242\n",
    "copy/Copy.cpp": ('#include <windows.h>\n#include "copy/Copy.h"\nconst char* kText = "ERROR_IN_A_STRING";\n'
                      "DWORD Read(bool end) { return end ? ERROR_HANDLE_EOF : ERROR_SUCCESS; }\n"),
    "tests/CopyTest.cpp": "#include <windows.h>\nDWORD Expected() { return ERROR_NOT_READY; }\n",
    "build/win32/Generated.cpp": "#include <windows.h>\nDWORD Generated() { return ERROR_CRC; }\n",
}
OWN_NUMBERS = {"ERROR_ACCESS_DENIED": 5, "ERROR_OF_ITS_OWN": 4242, "ERROR_HANDLE_EOF": 38}

# Pictures that the guide shows, named by the rule; each case adds one, shown by the guide or not, and
# the faults it must give, by their telling words.
PICTURES = ["1-main-dialog.png", "3-start-message-1.png", "3-start-message-2.png", "4-base64-result.png"]
PICTURE_CASES = [
    ("a new picture with the next free number", ("7-about-box.png", True), []),
    ("a picture that the guide does not show", ("7-about-box.png", False), ["does not show"]),
    ("a picture without its number", ("about-box.png", True), ["is not named N-what.png"]),
    ("a picture named in capitals", ("7-About-Box.png", True), ["is not named N-what.png"]),
    ("a picture with the number of another step", ("3-about-box.png", True), ["share the number 3"]),
    ("an uncounted picture in a counted step", ("3-start-message.png", True), ["share the number 3"]),
]


def made_up_print(text: str) -> list:
    return [(number, line) for number, page in enumerate(text.split("\f"), 1) for line in page.split()]


def page_faults() -> list:
    faults = []
    for what, edits, expected in PAGE_CASES:
        text = PRINT
        for old, new in edits:
            if text.count(old) != 1:
                faults.append(f"{what}: the print holds {old!r} {text.count(old)} times, not once")
            text = text.replace(old, new)
        found = guide_browser_test.page_rule_faults(made_up_print(text), HEADINGS, CONTENTS, "made-up")
        if len(found) != len(expected) or not all(any(e in f for f in found) for e in expected):
            faults.append(f"{what}: the page rules find {found}, not {expected}")
    return faults


def error_number_faults() -> list:
    with tempfile.TemporaryDirectory() as name:
        tree = Path(name)
        (tree / "cmake").mkdir()
        shutil.copy(REPO / "cmake/i686-mingw32.cmake", tree / "cmake")
        for path, text in SOURCES.items():
            (tree / path).parent.mkdir(parents=True, exist_ok=True)
            (tree / path).write_text(text, "utf-8")
        found = guide_test.own_error_numbers(tree, tree / "build/win32/CertSetup.exe")
    if found != OWN_NUMBERS:
        return [f"the program's own error numbers read {found}, not {OWN_NUMBERS}"]
    return []


def picture_faults() -> list:
    faults = []
    for what, (name, shown), expected in PICTURE_CASES:
        shown_names = PICTURES + ([name] if shown else [])
        found = guide_test.picture_faults(PICTURES + [name], {f"screenshots/{p}" for p in shown_names})
        if len(found) != len(expected) or not all(any(e in f for f in found) for e in expected):
            faults.append(f"{what}: the picture rules find {found}, not {expected}")
    return faults


def main() -> int:
    faults = page_faults() + error_number_faults() + picture_faults()
    return report(faults, f"guide checks: {len(PAGE_CASES)} prints, a tree of sources and {len(PICTURE_CASES)} "
                          f"sets of pictures, {len(faults)} faults")


if __name__ == "__main__":
    sys.exit(main())
