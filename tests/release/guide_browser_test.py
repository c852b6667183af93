#!/usr/bin/python3
"""The guide as the package delivers it, opened in headless Chromium: every picture loads, nothing is
wider than a window of 800 or 1280 pixels, and the page prints. Full-page pictures and the PDF stay
in BUILD/guide-check for people to look at.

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


class Timeout(Exception):
    pass


def on_alarm(signum, frame):
    raise Timeout(f"the test took more than {TOTAL_SECONDS} s")


def unpacked_guide(build: Path, work: Path) -> Path:
    """Packs the release as make dist does and unpacks it; the guide is wherever the zip holds it."""
    dist = work / "dist"
    subprocess.run(["tools/dist.sh"], cwd=REPO, env={**os.environ, "BUILD": str(build), "DIST": str(dist)},
                   check=True, stdout=subprocess.DEVNULL, timeout=300)
    (zip_path,) = dist.glob("CertSetup-*.zip")
    with zipfile.ZipFile(zip_path) as archive:
        archive.extractall(work / "unpacked")
    guides = sorted((work / "unpacked").rglob("manual.html"))
    if len(guides) != 1:
        raise AssertionError(f"the package holds {len(guides)} manual.html, not one")
    return guides[0]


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


def check_page(tools: DevTools, guide: Path, out: Path) -> list:
    faults = []
    tools.call("Page.enable")
    tools.call("Page.navigate", url=guide.as_uri())
    tools.wait_for("Page.loadEventFired")

    pictures = tools.evaluate(PICTURES)
    if not pictures:
        faults.append("the guide shows no picture")
    faults += [f"the picture {src} did not load" for src, loaded in pictures if not loaded]
    print(f"guide in chromium: {sum(loaded for _, loaded in pictures)} of {len(pictures)} pictures loaded")

    for width in WIDTHS:
        tools.call("Emulation.setDeviceMetricsOverride", width=width, height=900, deviceScaleFactor=1, mobile=False)
        layout = tools.evaluate(OVERFLOW)
        if layout["scrollWidth"] > layout["width"]:
            faults.append(f"at {width} px the page is {layout['scrollWidth']} px wide, the window {layout['width']}")
        faults += [f"at {width} px {element}" for element in layout["beyond"]]
        height = tools.call("Page.getLayoutMetrics")["cssContentSize"]["height"]
        shot = tools.call("Page.captureScreenshot", format="png", captureBeyondViewport=True,
                          clip={"x": 0, "y": 0, "width": width, "height": height, "scale": 1})
        (out / f"manual-{width}.png").write_bytes(base64.b64decode(shot["data"]))
        print(f"guide in chromium: at {width} px, {layout['scrollWidth']} px wide in a window of "
              f"{layout['width']}, {round(height)} px high")
    tools.call("Emulation.clearDeviceMetricsOverride")

    # A4, as the offices print it.
    pdf = base64.b64decode(tools.call("Page.printToPDF", paperWidth=8.27, paperHeight=11.69)["data"])
    (out / "manual.pdf").write_bytes(pdf)
    pages = len(re.findall(rb"/Type\s*/Page(?![a-zA-Z])", pdf))
    if pages == 0:
        faults.append("the printed guide has no page")
    print(f"guide in chromium: printed to {pages} A4 pages")
    return faults


def run(build: Path, work: Path, out: Path) -> list:
    guide = unpacked_guide(build, work)
    with (work / "chromium.log").open("w") as log:
        browser = start_browser(work / "profile", log)
        try:
            return check_page(DevTools(page_socket(browser, work / "profile")), guide, out)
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
