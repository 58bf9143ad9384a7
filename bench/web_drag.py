#!/usr/bin/python3
"""A drag in the web page against the same drag in the desktop program: the
pointer stream of bench/whole_process.cpp (a press on vertex A, 500 moves
10 ms apart once round a circle of 100 px, a release), sent to the page in
Chromium headless (software WebGL) through the DevTools protocol's input at
each device pixel ratio given. For each ratio it prints the CPU time a move
of Chromium's renderer, GPU and browser processes (utime + stime from
/proc, from before the stream until a second after it, divided by 500) and
of the renderer's main thread for the page (Performance.getMetrics'
TaskDuration), and what the page's own script counted on that thread (a
probe laid into the page before it loads): the uploads of pixels to the
canvas a move (WebGL's texSubImage2D or a 2D canvas's putImageData) and
their pixels, the time in them, the animation frames Qt composes in
and the time in their callbacks (the repaint's upload and the composition);
then the desktop program's CPU a move from build/bin/orvane-whole-process
in the same run, and the ratio renderer/desktop. The browser process's
figure includes its work for the DevTools commands that carry the stream.
With --trace, a run more at each ratio, not in the medians, is traced
(Chromium's tracing) and the events that took most time a move are listed
per process and thread, each with the time of the events inside it.

usage: web_drag.py PAGE_FOLDER [--ratios 1,2] [--runs N] [--trace]
"""
import argparse
import json
import math
import os
import re
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from web_download import Browser, serve  # noqa: E402

CPU = ("renderer", "gpu", "browser", "main thread")
MOVES = 500
INTERVAL_S = 0.010
VERTEX_A = (10 + 450, 50 + 200)  # in the window
RADIUS = 100


def circle():
    path = []
    for i in range(1, MOVES + 1):
        t = 2 * math.pi * i / MOVES
        path.append((VERTEX_A[0] + round(RADIUS * math.sin(t)), VERTEX_A[1] + round(RADIUS * (1 - math.cos(t)))))
    return path


def descendants(root):
    children = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
            children.setdefault(int(fields[1]), []).append(int(entry))
        except OSError:
            continue
    found, todo = [], [root]
    while todo:
        pid = todo.pop()
        found.append(pid)
        todo.extend(children.get(pid, []))
    return found


def kind(pid):
    # Chromium's child processes rewrite their command line as one string.
    try:
        with open(f"/proc/{pid}/cmdline", "rb") as f:
            line = f.read().replace(b"\0", b" ").decode(errors="replace")
    except OSError:
        return None
    match = re.search(r"--type=(\S+)", line)
    if not match:
        return "browser"
    return {"renderer": "renderer", "gpu-process": "gpu"}.get(match.group(1), "other")


def ticks(root):
    """CPU ticks per kind of process."""
    total = {}
    for pid in descendants(root):
        what = kind(pid)
        try:
            with open(f"/proc/{pid}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        total[what] = total.get(what, 0) + int(fields[11]) + int(fields[12])
    return total


# Counts on the page's main thread, laid in before the page's own scripts
# run: every upload of pixels to a canvas, texSubImage2D of WebGL 1 and 2 or
# putImageData of a 2D canvas (calls, pixels, time), every animation frame's
# callback (time).
PROBE = """(() => {
  const probe = window.orvaneProbe = {uploads: 0, pixels: 0, uploadMs: 0, frames: 0, frameMs: 0};
  const count = (prototype, method, pixels) => {
    const upload = prototype[method];
    prototype[method] = function (...args) {
      const start = performance.now();
      try { return upload.apply(this, args); } finally {
        probe.uploadMs += performance.now() - start;
        probe.uploads++;
        probe.pixels += pixels(args);
      }
    };
  };
  for (const context of [window.WebGLRenderingContext, window.WebGL2RenderingContext])
    if (context) count(context.prototype, 'texSubImage2D', (args) => args.length >= 9 ? args[4] * args[5] : 0);
  count(CanvasRenderingContext2D.prototype, 'putImageData', (args) => args[0].width * args[0].height);
  const animationFrame = window.requestAnimationFrame;
  window.requestAnimationFrame = function (callback) {
    return animationFrame.call(window, (time) => {
      const start = performance.now();
      try { return callback(time); } finally { probe.frames++; probe.frameMs += performance.now() - start; }
    });
  };
})();"""


def probe(browser):
    return browser.evaluate("JSON.stringify(window.orvaneProbe)")


def task_duration(browser):
    for metric in browser.call("Performance.getMetrics")["metrics"]:
        if metric["name"] == "TaskDuration":
            return metric["value"]
    return 0.0


TRACE_CATEGORIES = "toplevel,blink,cc,gpu,viz,v8,devtools.timeline,disabled-by-default-devtools.timeline"


class Trace:
    """Chromium's tracing of one drag, summed per process, thread and event."""

    def __init__(self, browser):
        self.browser, self.events, self.complete = browser, [], False
        browser.on_event = self.take
        browser.call("Tracing.start", categories=TRACE_CATEGORIES, transferMode="ReportEvents")

    def take(self, message):
        if message["method"] == "Tracing.dataCollected":
            self.events.extend(message["params"]["value"])
        elif message["method"] == "Tracing.tracingComplete":
            self.complete = True

    def end(self):
        self.browser.call("Tracing.end")
        deadline = time.monotonic() + 60
        while not self.complete and time.monotonic() < deadline:
            self.browser.evaluate("0")
        self.browser.on_event = None

    def main_thread_busy(self):
        """The renderer's main thread's busy time a move: the union of the
        spans of its traced events, each nested event counted once."""
        names = self.names()
        spans = sorted((event["ts"], event["ts"] + event["dur"]) for event in self.events
                       if event.get("ph") == "X" and "dur" in event and names.get(event["pid"]) == "Renderer"
                       and names.get((event["pid"], event["tid"])) == "CrRendererMain")
        busy, end = 0.0, None
        for start, stop in spans:
            if end is None or start > end:
                busy, end = busy + stop - start, stop
            elif stop > end:
                busy, end = busy + stop - end, stop
        return busy / 1000.0 / MOVES

    def names(self):
        names = {}
        for event in self.events:
            if event.get("ph") == "M" and event["name"] in ("process_name", "thread_name"):
                key = event["pid"] if event["name"] == "process_name" else (event["pid"], event["tid"])
                names[key] = event["args"]["name"]
        return names

    def summary(self, lines=30):
        names = self.names()
        totals = {}
        for event in self.events:
            if event.get("ph") == "X" and "dur" in event:
                key = (names.get(event["pid"], "?"), names.get((event["pid"], event["tid"]), "?"), event["name"])
                totals[key] = totals.get(key, 0.0) + event["dur"] / 1000.0 / MOVES
        ranked = sorted(totals.items(), key=lambda item: -item[1])[:lines]
        return "\n".join(f"    {ms:8.3f} ms  {process} / {thread} / {name}" for (process, thread, name), ms in ranked)


def drag_in_page(url, ratio, trace=False):
    browser = Browser()
    tracing = None
    try:
        browser.call("Performance.enable")
        # A viewport where the window is shown at a scale of 1, the page's
        # full-screen button below it.
        browser.call("Emulation.setDeviceMetricsOverride", width=1024, height=735, deviceScaleFactor=ratio,
                     mobile=False)
        browser.call("Page.enable")
        browser.call("Page.addScriptToEvaluateOnNewDocument", source=PROBE)
        browser.call("Page.navigate", url=url)
        deadline = time.monotonic() + 60
        while not browser.evaluate("(() => { const n = document.getElementById('note');"
                                   " return !!n && n.hidden && !!document.querySelector('#screen canvas'); })()"):
            if time.monotonic() > deadline:
                raise RuntimeError("the page did not show the window")
            time.sleep(0.05)
        time.sleep(2)  # start-up and the worker's install settle
        left, top = browser.evaluate("(() => { const b = document.getElementById('screen').getBoundingClientRect();"
                                     " return [b.x, b.y]; })()")

        def mouse(kind_, x, y, buttons):
            browser.call("Input.dispatchMouseEvent", type=kind_, x=left + x, y=top + y, button="left",
                         buttons=buttons, clickCount=1 if kind_ != "mouseMoved" else 0)

        mouse("mouseMoved", *VERTEX_A, 0)
        before, busy_before = ticks(browser.process.pid), task_duration(browser)
        counted_before = json.loads(probe(browser))
        if trace:
            tracing = Trace(browser)
        mouse("mousePressed", *VERTEX_A, 1)
        next_move = time.monotonic()
        for x, y in circle():
            next_move += INTERVAL_S
            time.sleep(max(0.0, next_move - time.monotonic()))
            mouse("mouseMoved", x, y, 1)
        time.sleep(INTERVAL_S)
        mouse("mouseReleased", *circle()[-1], 0)
        time.sleep(1)
        after, busy_after = ticks(browser.process.pid), task_duration(browser)
        counted = json.loads(probe(browser))
        if tracing:
            tracing.end()
        per_tick_ms = 1000.0 / os.sysconf("SC_CLK_TCK")
        figures = {what: (after.get(what, 0) - before.get(what, 0)) * per_tick_ms / MOVES
                   for what in ("renderer", "gpu", "browser")}
        figures["main thread"] = (busy_after - busy_before) * 1000.0 / MOVES
        for what, name in (("uploads", "uploads"), ("pixels", "upload pixels"), ("uploadMs", "in uploads"),
                           ("frames", "frames"), ("frameMs", "in frames")):
            figures[name] = (counted[what] - counted_before[what]) / MOVES
        return figures, tracing
    finally:
        browser.close()


def desktop_cpu_per_move():
    """The desktop program's CPU a move, from the whole-process driver."""
    runtime = tempfile.mkdtemp()
    env = dict(os.environ, QT_QPA_PLATFORM="xcb", XDG_RUNTIME_DIR=runtime)
    env.pop("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", None)
    said = subprocess.run(["xvfb-run", "-a", "-s", "-screen 0 1280x1024x24 -nolisten tcp",
                           "build/bin/orvane-whole-process", "--runs", "1", "build/bin/orvane",
                           "build/bin/orvane-bare-window"], env=env, capture_output=True, text=True, check=True).stdout
    match = re.search(r"^orvane\s+cpu_per_move = ([0-9.]+) ms", said, re.M)
    return float(match.group(1))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("folder")
    parser.add_argument("--ratios", default="1,2")
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--trace", action="store_true")
    args = parser.parse_args()
    server, _ = serve(args.folder, False)
    url = f"http://127.0.0.1:{server.server_address[1]}/"
    print(f"web_drag: {MOVES} moves {INTERVAL_S * 1000:g} ms apart, medians of {args.runs} runs, CPU ms a move")
    desktop = statistics.median(desktop_cpu_per_move() for _ in range(args.runs))
    print(f"  desktop program     {desktop:.3f}")
    for ratio in (float(r) for r in args.ratios.split(",")):
        runs = [drag_in_page(url, ratio)[0] for _ in range(args.runs)]
        medians = {what: statistics.median(run[what] for run in runs) for what in runs[0]}
        print(f"  page at ratio {ratio:g}:  " + "  ".join(f"{what} {medians[what]:.3f}" for what in CPU)
              + f"  renderer/desktop {medians['renderer'] / desktop:.1f}")
        print("    the main thread's script a move:  " +
              "  ".join(f"{what} {medians[what]:.{0 if what == 'upload pixels' else 2}f}"
                        for what in medians if what not in CPU))
        if args.trace:
            figures, tracing = drag_in_page(url, ratio, trace=True)
            print(f"    a run more, traced (main thread {figures['main thread']:.3f}, busy in its traced events"
                  f" {tracing.main_thread_busy():.3f}), inclusive ms a move:\n"
                  + tracing.summary())
    server.shutdown()


if __name__ == "__main__":
    main()
