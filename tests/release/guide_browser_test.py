#!/usr/bin/python3
"""The guide as the package delivers it, opened in headless Chromium: every picture loads, nothing is
wider than a window of 800 or 1280 pixels, and it prints on A4 by its own page rule, with the quick
start alone on page 1, no heading left at the foot of a page, the contact section whole on one page
and no stray block alone on the last page. The same for the guide of a signed package, made beside
it. Full-page pictures and the PDFs stay in BUILD/guide-check for people to look at.

Debian's interpreter: python3-websocket installs for it. The browser is driven through its DevTools
protocol, so no driver of a matching version is needed.
Usage: guide_browser_test.py BUILD
"""
import base64
import json
import os
import re
import signal
import subprocess
import sys
import tempfile
import time
import urllib.request
import zipfile
from pathlib import Path

import websocket

from faults import report

REPO = Path(__file__).resolve().parents[2]
WIDTHS = (800, 1280)
# A heading with fewer lines than this under it on its page, while its section goes on overleaf,
# is stranded at the page's foot.
LINES_UNDER_HEADING = 3
# Sections that the print must keep on one page, by their heading's id.
KEPT_WHOLE = ("contact",)
# The heading that the quick start's page ends before: all of the quick start is on page 1.
AFTER_PAGE_ONE = "toc"
# A last page with fewer lines than this holds a stray block that the page before should have taken.
LAST_PAGE_LINES = 10
# Any signer will do; a long publisher shows whether the signed guide's pages still break well, and
# thumbprints as long as real ones whether they fit.
SAMPLE_SIGNER = ("publisher = 株式会社サンプル・ソフトウェア開発 コード署名\n"
                 f"signer.sha256 = {'A0' * 32}\nsigner.sha1 = {'B1' * 20}\n"
                 "signer.not_before = 2026年12月1日 9:00:00\nsigner.not_after = 2029年12月1日 8:59:59\n")
STEP_SECONDS = 60
# The whole run, the package included; a hung browser fails the test instead of stopping make test.
TOTAL_SECONDS = 600

# The element (tag, id, a little text) of everything whose right edge lies beyond the window.
OVERFLOW = """(() => {
  const width = document.documentElement.clientWidth;
  const beyond = [];
  for (const e of document.body.getElementsByTagName('*')) {
    const r = e.getBoundingClientRect();
    if (r.width > 0 && r.right > width)
      beyond.push(e.tagName + (e.id ? '#' + e.id : '') + ' to ' + Math.round(r.right) + ': ' +
                  (e.getAttribute('src') || e.textContent).trim().slice(0, 40));
  }
  return {width: width, scrollWidth: document.documentElement.scrollWidth, beyond: beyond};
})()"""
PICTURES = "Array.from(document.images).map(i => [i.getAttribute('src'), i.complete && i.naturalWidth > 0])"
HEADINGS = "Array.from(document.querySelectorAll('h1, h2, h3')).map(h => [h.id, h.textContent])"
CONTENTS = "Array.from(document.querySelectorAll('ul.toc a')).map(a => a.textContent)"
# What the IT desk types from the printed page, one command a line.
COMMANDS = "Array.from(document.querySelectorAll('pre.command, code.command')).map(c => c.textContent)"


class Timeout(Exception):
    pass


def on_alarm(signum, frame):
    raise Timeout(f"the test took more than {TOTAL_SECONDS} s")


def unpacked_guides(build: Path, work: Path) -> list:
    """Packs the release as make dist does and unpacks it; the guide is wherever the zip holds it.
    Beside it goes the guide that a signed package would hold, so that both find the pictures."""
    dist = work / "dist"
    subprocess.run(["tools/dist.sh"], cwd=REPO, env={**os.environ, "BUILD": str(build), "DIST": str(dist)},
                   check=True, stdout=subprocess.DEVNULL, timeout=300)
    (zip_path,) = dist.glob("CertSetup-*.zip")
    with zipfile.ZipFile(zip_path) as archive:
        archive.extractall(work / "unpacked")
    guides = sorted((work / "unpacked").rglob("manual.html"))
    if len(guides) != 1:
        raise AssertionError(f"the package holds {len(guides)} manual.html, not one")
    signed = guides[0].with_name("manual-signed.html")
    signer = work / "signer.txt"
    signer.write_text(SAMPLE_SIGNER, encoding="utf-8")
    subprocess.run([sys.executable, "tools/packaged_guide.py", "docs/manual.html", "docs/deployment.txt",
                    guides[0].parent.name.removesuffix("-unsigned"), str(signed), str(signer)],
                   cwd=REPO, check=True, stdout=subprocess.DEVNULL, timeout=STEP_SECONDS)
    return [guides[0], signed]


def start_browser(profile: Path, log) -> subprocess.Popen:
    flags = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
             "--disable-component-update", "--disable-sync", f"--user-data-dir={profile}",
             "--remote-debugging-port=0"]
    # Chromium's sandbox refuses to run as root, as CI does.
    if os.geteuid() == 0:
        flags.append("--no-sandbox")
    return subprocess.Popen(["chromium", *flags, "about:blank"], stdout=log, stderr=log, start_new_session=True)


def page_socket(browser: subprocess.Popen, profile: Path) -> str:
    """The DevTools address of the browser's first page, once the browser has written its port."""
    port_file = profile / "DevToolsActivePort"
    deadline = time.monotonic() + STEP_SECONDS
    while not port_file.is_file() or not port_file.read_text().strip():
        if browser.poll() is not None:
            raise AssertionError(f"chromium ended with {browser.returncode} before it listened")
        if time.monotonic() > deadline:
            raise AssertionError("chromium did not listen for DevTools")
        time.sleep(0.1)
    port = port_file.read_text().split()[0]
    with urllib.request.urlopen(f"http://127.0.0.1:{port}/json/list", timeout=STEP_SECONDS) as answer:
        targets = json.load(answer)
    return next(t["webSocketDebuggerUrl"] for t in targets if t["type"] == "page")


class DevTools:
    def __init__(self, address: str):
        self.socket = websocket.create_connection(address, timeout=STEP_SECONDS, suppress_origin=True)
        self.last_id = 0
        self.events = []

    def call(self, method: str, **params):
        self.last_id += 1
        self.socket.send(json.dumps({"id": self.last_id, "method": method, "params": params}))
        while True:
            message = json.loads(self.socket.recv())
            if message.get("id") == self.last_id:
                if "error" in message:
                    raise AssertionError(f"{method}: {message['error']}")
                return message["result"]
            self.events.append(message.get("method"))

    def wait_for(self, event: str):
        while event not in self.events:
            self.events.append(json.loads(self.socket.recv()).get("method"))

    def evaluate(self, expression: str):
        return self.call("Runtime.evaluate", expression=expression, returnByValue=True)["result"]["value"]


def squeezed(text: str) -> str:
    return "".join(text.split())


def printed_lines(pdf: Path) -> list:
    """(page number, line) for each line of text, in print order, without its spaces."""
    text = subprocess.run(["pdftotext", "-raw", "-enc", "UTF-8", str(pdf), "-"], check=True,
                          capture_output=True, text=True, timeout=STEP_SECONDS).stdout
    pages = text.split("\f")[:-1]  # each page ends with a form feed
    return [(number, squeezed(line)) for number, page in enumerate(pages, 1) for line in page.splitlines()
            if line.strip()]


def without_contents(lines: list, title: str, contents: list):
    """The printed lines less the table of contents under its title, whose entries read as the
    headings they lead to; None when they do not follow the title in order."""
    wanted = "".join(squeezed(text) for text in contents)
    for start, (_, text) in enumerate(lines):
        if text != squeezed(title):
            continue
        joined, end = "", start + 1
        while end < len(lines) and len(joined) < len(wanted):
            joined += lines[end][1]
            end += 1
        if joined == wanted:
            return lines[:start + 1] + lines[end:]
    return None


def page_rule_faults(printed: list, headings: list, contents: list, name: str) -> list:
    """The print's faults by the guide's page rule, from its printed lines, its headings (id, text)
    and the entries of its table of contents."""
    lines = without_contents(printed, dict(headings).get(AFTER_PAGE_ONE, ""), contents)
    if lines is None:
        return [f"{name}: the printed table of contents does not follow its heading"]
    return print_faults(lines, headings, name)


def print_faults(lines: list, headings: list, name: str) -> list:
    """Where a heading ends a page, a section that must stay whole is split, the quick start runs
    beyond page 1 or shares it, or the last page holds only a stray block."""
    faults = []
    last = [text for number, text in lines if number == lines[-1][0]] if lines else []
    if len(last) < LAST_PAGE_LINES:
        faults.append(f"{name}: the last page, {lines[-1][0] if lines else 0}, holds only {len(last)} lines")
    at = []
    index = 0
    for _, text in headings:
        while index < len(lines) and lines[index][1] != squeezed(text):
            index += 1
        if index == len(lines):
            return [f"{name}: the printed text lacks the heading {text}, or has it out of order"]
        at.append(index)
        index += 1
    for n, ((key, text), start) in enumerate(zip(headings, at)):
        end = at[n + 1] if n + 1 < len(at) else len(lines)
        page = lines[start][0]
        section = lines[start + 1:end]
        under = sum(1 for number, _ in section if number == page)
        if start + 1 < len(lines) and lines[start + 1][0] != page:
            faults.append(f"{name}: the heading {text} ends page {page}")
        elif section and section[-1][0] != page and under < LINES_UNDER_HEADING:
            faults.append(f"{name}: the heading {text} has {under} lines under it at the foot of page {page}")
        if key == AFTER_PAGE_ONE and lines[start - 1][0] != 1:
            faults.append(f"{name}: the quick start runs on to page {lines[start - 1][0]}")
        if key == AFTER_PAGE_ONE and page == 1:
            faults.append(f"{name}: the quick start shares page 1 with {text}")
        if key in KEPT_WHOLE and section and section[-1][0] != page:
            faults.append(f"{name}: the section {text} runs from page {page} to page {section[-1][0]}")
    return faults


def broken_commands(lines: list, commands: list, name: str) -> list:
    """Each line of a command that the print does not hold on one line: a reader who types it from
    paper would break it where the page broke it."""
    printed = [text for _, text in lines]
    return [f"{name}: the print breaks the command line {line.strip()!r}"
            for command in commands for line in command.splitlines()
            if squeezed(line) and not any(squeezed(line) in text for text in printed)]


def check_page(tools: DevTools, guide: Path, out: Path) -> list:
    faults = []
    name = guide.stem
    tools.call("Page.navigate", url=guide.as_uri())
    tools.wait_for("Page.loadEventFired")
    tools.events.clear()

    pictures = tools.evaluate(PICTURES)
    if not pictures:
        faults.append("the guide shows no picture")
    faults += [f"the picture {src} did not load" for src, loaded in pictures if not loaded]
    print(f"guide in chromium: {name}: {sum(loaded for _, loaded in pictures)} of {len(pictures)} pictures loaded")

    for width in WIDTHS:
        tools.call("Emulation.setDeviceMetricsOverride", width=width, height=900, deviceScaleFactor=1, mobile=False)
        layout = tools.evaluate(OVERFLOW)
        if layout["scrollWidth"] > layout["width"]:
            faults.append(f"at {width} px the page is {layout['scrollWidth']} px wide, the window {layout['width']}")
        faults += [f"at {width} px {element}" for element in layout["beyond"]]
        height = tools.call("Page.getLayoutMetrics")["cssContentSize"]["height"]
        shot = tools.call("Page.captureScreenshot", format="png", captureBeyondViewport=True,
                          clip={"x": 0, "y": 0, "width": width, "height": height, "scale": 1})
        (out / f"{name}-{width}.png").write_bytes(base64.b64decode(shot["data"]))
        print(f"guide in chromium: {name}: at {width} px, {layout['scrollWidth']} px wide in a window of "
              f"{layout['width']}, {round(height)} px high")
    tools.call("Emulation.clearDeviceMetricsOverride")

    # Offered Letter, the guide's own page rule must still make it A4, as the offices print it.
    pdf = out / f"{name}.pdf"
    pdf.write_bytes(base64.b64decode(
        tools.call("Page.printToPDF", paperWidth=8.5, paperHeight=11, preferCSSPageSize=True)["data"]))
    sizes = re.findall(r"^Page +[0-9]+ size: +(.*)$", subprocess.run(
        ["pdfinfo", "-f", "1", "-l", "9999", str(pdf)], check=True, capture_output=True, text=True,
        timeout=STEP_SECONDS).stdout, re.M)
    if not sizes:
        faults.append(f"{name}: the printed guide has no page")
    faults += [f"{name}: page {n} is {size}, not A4" for n, size in enumerate(sizes, 1) if not size.endswith("(A4)")]
    printed = printed_lines(pdf)
    faults += page_rule_faults(printed, tools.evaluate(HEADINGS), tools.evaluate(CONTENTS), name)
    commands = tools.evaluate(COMMANDS)
    if not commands:
        faults.append(f"{name}: the guide shows no command to type")
    faults += broken_commands(printed, commands, name)
    print(f"guide in chromium: {name}: printed to {len(sizes)} A4 pages")
    return faults


def run(build: Path, work: Path, out: Path) -> list:
    guides = unpacked_guides(build, work)
    with (work / "chromium.log").open("w") as log:
        browser = start_browser(work / "profile", log)
        try:
            tools = DevTools(page_socket(browser, work / "profile"))
            tools.call("Page.enable")
            return [fault for guide in guides for fault in check_page(tools, guide, out)]
        finally:
            os.killpg(browser.pid, signal.SIGTERM)
            try:
                browser.wait(timeout=STEP_SECONDS)
            except subprocess.TimeoutExpired:
                os.killpg(browser.pid, signal.SIGKILL)
                browser.wait()


def main(build: str) -> int:
    signal.signal(signal.SIGALRM, on_alarm)
    signal.alarm(TOTAL_SECONDS)
    out = Path(build).resolve() / "guide-check"
    out.mkdir(parents=True, exist_ok=True)
    with tempfile.TemporaryDirectory() as work_name:
        work = Path(work_name)
        try:
            faults = run(Path(build).resolve(), work, out)
        except (AssertionError, Timeout, OSError, ValueError, subprocess.SubprocessError,
                websocket.WebSocketException) as error:
            faults = [f"{type(error).__name__}: {error}"]
            # What the browser said, when it is the browser that failed.
            if (work / "chromium.log").is_file():
                print((work / "chromium.log").read_text()[-2000:])
    return report(faults, f"guide in chromium: {len(faults)} faults; pictures and PDF in {out}")


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
