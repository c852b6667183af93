#!/usr/bin/env python3
"""The guide quotes the program exactly: every message it quotes is one the program shows, in the
same code page 932 bytes, and every message the program can show is quoted.

The program's messages are the non-ASCII string literals of its sources (every folder of the tree
but the tests and the build), less the few that are no message; each must also sit in the built exe
as those very bytes, and every Japanese text among the exe's literals must be one of them. A new
Japanese literal therefore fails here until the guide explains it, in a new folder too. The guide
also names the version of the resource script, names only buttons and windows that the program has
and every push button of the main dialog, every dialog's caption and every menu item (a label with
a & mnemonic in the form it shows: "(&A)" as "(A)"), numbers its headings in order, links only to
its own headings, each by the heading's own words (in print they stand for the link), gives each
picture a text and its real size, and shows every picture of docs/screenshots but those named here,
each named by the numbering rule. Every error number that the program gives of its own, rather than
passing on the system's, is in one of the guide's tables of error numbers: each ERROR_ name in its
code, as the compiler of the shipped build reads it. Those tables hold no other number than these and
the system's, which are named here, and the contact table labels each value by what it is. The
section on the main window names its close box only if the dialog has one, and then names it.
Usage: guide_test.py SOURCE_TREE EXE
"""
import html
import re
import struct
import subprocess
import sys
from pathlib import Path

from faults import report

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "tools"))
from program_version import program_version  # noqa: E402

# Headings that carry no number, by id.
UNNUMBERED = {"toc"}
# The system's errors that the guide's tables explain and the program passes on as the system gives
# them, by name: each number that the guide prints must be the one that the system gives for it.
PASSED_ON = ["ERROR_FILE_NOT_FOUND", "ERROR_PATH_NOT_FOUND", "ERROR_ACCESS_DENIED", "ERROR_WRITE_PROTECT",
             "ERROR_NOT_READY", "ERROR_CRC", "ERROR_GEN_FAILURE", "ERROR_SHARING_VIOLATION", "ERROR_UNEXP_NET_ERR",
             "ERROR_NETNAME_DELETED", "ERROR_DISK_FULL", "ERROR_IO_DEVICE", "ERROR_DEVICE_NOT_CONNECTED",
             "ERROR_FILE_CORRUPT", "ERROR_DEVICE_REMOVED"]
# The label of each row of the contact table, by the value of docs/deployment.txt that the row shows.
CONTACT_LABELS = {"contact.name": "窓口", "contact.phone": "電話", "contact.mail": "メール",
                  "contact.hours": "受付時間"}
# Their literals are what the tests expect, not what the program shows.
NOT_SOURCES = {"tests"}
NOT_MESSAGES = {
    # The registry root, never shown.
    "アプリケーション ウィザードで生成されたローカル アプリケーション",
    # The picker's file types, shown by the file dialog.
    "PFXファイル(*.pfx)\0*.pfx\0すべてのファイル(*.*)\0*.*\0",
}
# The pictures' names, N-what (tests/e2e/WalkThroughTest.cpp gives them): N counts them in the order
# in which the walk-through first made them, the pictures of one step share it and count on after a
# dash (3-start-message-1, 3-start-message-2), and a new picture takes the next free number wherever
# the guide shows it, so that no picture that the guide or a test names is renamed.
PICTURE_NAME = re.compile(r"([1-9][0-9]*)-([a-z0-9]+(?:-[a-z0-9]+)*?)(?:-([1-9][0-9]*))?\.png")
# Pictures that the guide does not show: for the maintainers (CONTRIBUTING.md, Screenshots).
NOT_SHOWN = {
    # Windows 11 under another locale: the guide says that it looks as the main window's picture does.
    "5-main-dialog-non-japanese-locale.png",
}
TOKEN = re.compile(r'"(?:\\.|[^"\\\n])*"|//[^\n]*|/\*.*?\*/|\'(?:\\.|[^\'\\\n])*\'', re.S)
ESCAPES = {"n": "\n", "0": "\0", "t": "\t", "\\": "\\", '"': '"', "'": "'"}
SLOT = "\x01"  # stands for one formatted value, in the program's texts and the guide's alike
CONVERSION = re.compile(r"%[-+ #0]*[0-9]*(?:\.[0-9]+)?(?:hh|h|ll|l)?([diuxXsc])")
JAPANESE = re.compile(r"[\u3040-\u30ff\u4e00-\u9fff]")
NUMBERS = {"d": r"-?[0-9]+", "i": r"-?[0-9]+", "u": r"[0-9]+", "x": r"[0-9a-f]+", "X": r"[0-9A-F]+"}


def unescape(literal: str) -> str:
    return re.sub(r"\\(.)", lambda m: ESCAPES[m.group(1)], literal[1:-1])


def literals(path: Path):
    for token in TOKEN.findall(path.read_text(encoding="utf-8")):
        if token.startswith('"'):
            yield unescape(token)


def source_files(tree: Path, exe: Path) -> list:
    folders = [
        d for d in sorted(tree.iterdir())
        if d.is_dir() and not d.name.startswith(".") and d.name not in NOT_SOURCES and d not in exe.parents
    ]
    return [p for d in folders for p in sorted(d.rglob("*")) if p.suffix in (".cpp", ".h")]


def program_messages(tree: Path, exe: Path) -> dict:
    """Each message as it is formatted, keyed by its text with the values as slots."""
    found = {}
    for path in source_files(tree, exe):
        for text in literals(path):
            if text.isascii() or text in NOT_MESSAGES:
                continue
            found[CONVERSION.sub(SLOT, text)] = text
    return found


def error_numbers(tree: Path, source: str, names: list) -> dict:
    """The number that each name stands for at the end of the source, as the compiler of the shipped
    build reads it; what the name expands to where that is no number."""
    toolchain = (tree / "cmake/i686-mingw32.cmake").read_text("utf-8")
    compiler = re.search(r"^set\(CMAKE_CXX_COMPILER (\S+)\)$", toolchain, re.M)[1]
    # The names at the source's end, one a line, where every header and definition of its own has
    # been read.
    probe = source + "\n" + "\n".join(names) + "\n"
    expanded = subprocess.run([compiler, "-E", "-P", "-x", "c++", "-I", str(tree), "-"], input=probe,
                              capture_output=True, text=True, timeout=60, check=True).stdout
    lines = [line for line in expanded.splitlines() if line.strip()][-len(names):]
    numbers = {}
    for name, line in zip(names, lines):
        value = "".join(line.split())
        number = re.fullmatch(r"\(*([0-9]+)[lLuU]*\)*", value)
        numbers[name] = int(number[1]) if number else value
    return numbers


def own_error_numbers(tree: Path, exe: Path) -> dict:
    """Each ERROR_ name in the program's code but ERROR_SUCCESS, with the number it stands for."""
    numbers = {}
    for path in source_files(tree, exe):
        source = path.read_text("utf-8")
        code = TOKEN.sub(lambda token: '""' if token[0][0] in "\"'" else " ", source)
        names = sorted(set(re.findall(r"\bERROR_[A-Z0-9_]+\b", code)) - {"ERROR_SUCCESS"})
        if names:
            numbers.update(error_numbers(tree, source, names))
    return numbers


def listed_error_numbers(guide: str) -> set:
    """The numbers in the first cell of each row of the guide's tables of error numbers."""
    tables = [t for t in re.findall(r"<table[^>]*>(.*?)</table>", guide, re.S) if '<th class="number">' in t]
    return {int(n) for t in tables for cell in re.findall(r"<tr><td[^>]*>(.*?)</td>", t, re.S)
            for n in re.findall(r"[0-9]+", text_of(cell))}


def read_only_data(image: bytes) -> bytes:
    """The exe's .rdata section, where its string literals lie."""
    header = struct.unpack_from("<I", image, 0x3C)[0]
    sections = struct.unpack_from("<H", image, header + 6)[0]
    table = header + 24 + struct.unpack_from("<H", image, header + 20)[0]
    for i in range(sections):
        name, _, _, size, start = struct.unpack_from("<8sIIII", image, table + 40 * i)
        if name.rstrip(b"\0") == b".rdata":
            return image[start : start + size]
    return b""


def exe_texts(image: bytes) -> set:
    """The Japanese texts among the exe's literals, each as far as its NUL."""
    texts = set()
    for run in re.findall(rb"[^\0]{4,}(?=\0)", read_only_data(image)):
        try:
            text = run.decode("cp932")
        except UnicodeDecodeError:
            continue
        if len(JAPANESE.findall(text)) >= 2:
            texts.add(text)
    return texts


def shown(label: str) -> str:
    """A label as it is shown: the letter after a & is underlined, and && is one &."""
    return re.sub(r"&(.)", r"\1", label)


def program_labels(tree: Path) -> set:
    labels = {unescape(t) for t in re.findall(r'"(?:\\.|[^"\\\n])*"', (tree / "res/CertSetup.rc").read_text("utf-8"))}
    for text in NOT_MESSAGES:
        labels.update(text.split("\0"))
    return labels | {shown(label) for label in labels}


def main_dialog_buttons(tree: Path) -> list:
    """The labels of the main dialog's push buttons, in the .rc's order."""
    rc = (tree / "res/CertSetup.rc").read_text("utf-8")
    block = re.search(r"^IDD_CERTSETUP_DIALOG DIALOGEX .*?^BEGIN$(.*?)^END$", rc, re.S | re.M)
    if not block:
        return []
    return [unescape(t) for t in re.findall(r'^\s*(?:DEF)?PUSHBUTTON\s+("(?:\\.|[^"\\\n])*")', block[1], re.M)]


def captions_and_menu_items(tree: Path) -> list:
    """Every dialog's caption, then every menu item: a menu's own, or a text of the string table,
    which holds the texts that the program puts into menus."""
    rc = (tree / "res/CertSetup.rc").read_text("utf-8")
    literal = r'("(?:\\.|[^"\\\n])*")'
    found = re.findall(r"^CAPTION\s+" + literal, rc, re.M) + re.findall(r"^\s*MENUITEM\s+" + literal, rc, re.M)
    for block in re.findall(r"^STRINGTABLE\b.*?^BEGIN$(.*?)^END$", rc, re.S | re.M):
        found += re.findall(literal, block)
    return [unescape(t) for t in found]


def close_box_faults(tree: Path, guide: str) -> list:
    """A close box comes with the system menu (WS_SYSMENU): the section on the main window tells
    the users that there is none while the dialog lacks it, and never while it has one."""
    rc = (tree / "res/CertSetup.rc").read_text("utf-8")
    head = re.search(r"^IDD_CERTSETUP_DIALOG DIALOGEX .*?^BEGIN$", rc, re.S | re.M)
    style = re.search(r"^STYLE ([A-Z_]+(?: \| [A-Z_]+)*)$", head[0], re.M) if head else None
    section = re.search(r'<h3 id="main-window">.*?(?=<h[23] )', guide, re.S)
    if not style or not section:
        return ["res/CertSetup.rc holds no IDD_CERTSETUP_DIALOG STYLE of names joined by |, "
                "or the guide no section main-window"]
    has_one = "WS_SYSMENU" in style[1].split(" | ")
    text = text_of(section[0])
    named, denied = text.count("閉じるボタン"), text.count("閉じるボタン（×）はありません")
    if has_one and (denied or not named):
        return ["the main dialog has a close box (WS_SYSMENU): the guide's section main-window must name it "
                "and not say that there is none"]
    if not has_one and named > denied:
        return ["the guide's section main-window names a close box, which the main dialog lacks (no WS_SYSMENU)"]
    return []


def picture_faults(pictures: list, shown: set) -> list:
    """Each picture of docs/screenshots (by name) is one that the guide shows (by its src) and is
    named by the numbering rule: a number that no other step has, and a count of its own within its
    step."""
    faults = [f"docs/screenshots/{name} is a picture that the guide does not show"
              for name in pictures if f"screenshots/{name}" not in shown and name not in NOT_SHOWN]
    steps = {}
    for name in pictures:
        parts = PICTURE_NAME.fullmatch(name)
        if not parts:
            faults.append(f"docs/screenshots/{name} is not named N-what.png by the numbering rule")
        else:
            steps.setdefault(int(parts[1]), []).append(parts)
    for number, named in sorted(steps.items()):
        if len(named) > 1 and (len({parts[2] for parts in named}) > 1 or not all(parts[3] for parts in named)):
            faults.append(f"the pictures {', '.join(parts[0] for parts in named)} share the number {number}, "
                          "which only the counted pictures of one step may")
    return faults


def png_size(path: Path) -> tuple:
    with path.open("rb") as picture:
        header = picture.read(24)
    return struct.unpack(">II", header[16:24])


def text_of(markup: str) -> str:
    return html.unescape(re.sub(r"<[^>]+>", "", markup))


def numbering_faults(guide: str) -> list:
    """The h2 headings count 1., 2., ... and then 付録A, 付録B, ...; the h3 under each count on from its
    label (4.1, A.1). On paper a section is found by its number, and the links, which read as their
    headings, carry it."""
    faults = []
    numbers, letters, label, sub = 0, 0, "", 0
    for level, key, markup in re.findall(r'<h([23]) id="([^"]+)">(.*?)</h\1>', guide, re.S):
        text = text_of(markup)
        if key in UNNUMBERED:
            continue
        if level == "3":
            sub += 1
            wanted = f"{label}.{sub} "
        elif text.startswith("付録"):
            letters += 1
            label, sub = chr(ord("A") + letters - 1), 0
            wanted = f"付録{label} "
        elif letters:
            faults.append(f"the heading {text!r} follows the appendix")
            continue
        else:
            numbers += 1
            label, sub = str(numbers), 0
            wanted = f"{label}. "
        if not text.startswith(wanted):
            faults.append(f"the heading {text!r} does not start with {wanted!r}")
    return faults


def page_faults(tree: Path, guide: str) -> list:
    """The version it names, its links within the page, its pictures' texts and sizes."""
    faults = []
    version = program_version(tree)
    named = set(re.findall(r"[0-9]+\.[0-9]+\.[0-9]+\.[0-9]+", text_of(guide)))
    if named != {version}:
        faults.append(f"the guide names the versions {sorted(named)}, the program is {version}")
    headings = {key: text_of(text) for key, text in re.findall(r'<h[1-6] id="([^"]+)">(.*?)</h[1-6]>', guide, re.S)}
    for target, text in re.findall(r'<a href="#([^"]*)">(.*?)</a>', guide, re.S):
        if target not in headings:
            faults.append(f"the guide links to #{target}, which is none of its headings")
        elif text_of(text) != headings[target]:
            faults.append(f"the link to #{target} reads {text_of(text)!r}, its heading {headings[target]!r}")
    for tag in re.findall(r"<img [^>]*>", guide):
        attributes = dict(re.findall(r'(\w+)="([^"]*)"', tag))
        picture = tree / "docs" / attributes.get("src", "")
        if not attributes.get("alt"):
            faults.append(f"the picture {attributes.get('src')} has no text in place of it")
        if not picture.is_file():
            faults.append(f"the guide shows a picture that docs/ does not hold: {attributes.get('src')}")
        elif (attributes.get("width"), attributes.get("height")) != tuple(map(str, png_size(picture))):
            faults.append(f"the picture {attributes['src']} is {png_size(picture)}, the guide says otherwise")
    return faults


def main(tree: str, exe: str) -> int:
    tree_path = Path(tree).resolve()
    exe_path = Path(exe).resolve()
    guide = (tree_path / "docs/manual.html").read_text(encoding="utf-8")
    image = exe_path.read_bytes()
    messages = program_messages(tree_path, exe_path)
    faults = page_faults(tree_path, guide) + numbering_faults(guide) + close_box_faults(tree_path, guide)
    faults += picture_faults(sorted(p.name for p in (tree_path / "docs/screenshots").iterdir()),
                             set(re.findall(r'<img [^>]*src="([^"]+)"', guide)))
    for shape, text in messages.items():
        if text.encode("cp932") + b"\0" not in image:
            faults.append(f"the exe does not hold the cp932 bytes of {text!r}")
    # The other way round, so that a text written in a shape the reading of the sources does not
    # know (in a macro's argument, in a file of another kind) fails here instead of going unchecked.
    sources = source_files(tree_path, exe_path)
    read = {piece for path in sources for text in literals(path) for piece in text.split("\0")}
    in_exe = exe_texts(image)
    if not in_exe:
        faults.append("the exe's .rdata holds no Japanese text: the exe is not read as it is laid out")
    for text in sorted(in_exe - read):
        faults.append(f"the exe holds {text!r}, which the reading of the sources did not find")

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

    explained = {int(n) for n in re.findall(r'<td class="number">([0-9]+)</td>', guide)}
    own = own_error_numbers(tree_path, exe_path)
    for name, number in own.items():
        if not isinstance(number, int):
            faults.append(f"{name} stands for {number!r} in the program's sources, not a number")
        elif number not in explained:
            faults.append(f"the program gives the error number {number} ({name}) of its own, which none of "
                          "the guide's tables of error numbers explains")
    passed_on = error_numbers(tree_path, "#include <windows.h>", PASSED_ON)
    listed = listed_error_numbers(guide)
    for name, number in passed_on.items():
        if number not in listed:
            faults.append(f"the guide's tables of error numbers lack {number} ({name}), which the program passes on")
    for number in sorted(listed - set(own.values()) - set(passed_on.values())):
        faults.append(f"the guide explains the error number {number}, which is neither the program's own nor "
                      "one that guide_test.py names among those it passes on")

    rows = re.findall(r"<tr><th>(.*?)</th><td>\{\{(contact\.[a-z.]+)\}\}</td></tr>", guide)
    contact = {key: label for label, key in rows}
    for key in sorted(set(contact) | set(CONTACT_LABELS)):
        if contact.get(key) != CONTACT_LABELS.get(key):
            faults.append(f"the contact table shows {key} under {contact.get(key)!r}, not {CONTACT_LABELS.get(key)!r}")

    labels = program_labels(tree_path)
    named = {text_of(label) for label in re.findall(r'<span class="ui">(.*?)</span>', guide, re.S)}
    for label in sorted(named - labels):
        faults.append(f"the guide names a button or window the program does not have: {label!r}")
    # And the other way round: a button that the guide never names is one that users meet unexplained.
    for found, what, statement in (
            (main_dialog_buttons(tree_path), "the main dialog's button",
             "IDD_CERTSETUP_DIALOG block with push buttons"),
            (captions_and_menu_items(tree_path), "the window or menu item", "CAPTION statement")):
        if not found:
            faults.append(f"res/CertSetup.rc holds no {statement} of the shape read here")
        for label in found:
            if shown(label) not in named:
                faults.append(f"the guide never names {what} {shown(label)!r}")

    return report(faults, f"guide: {len(quoted)} of {len(messages)} messages quoted, {len(faults)} faults")


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
