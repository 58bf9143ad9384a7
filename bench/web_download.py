#!/usr/bin/python3
"""The web page's first visit as a school meets it: the page's folder served
on 127.0.0.1 twice, once as a server that does not compress sends it (as
python3 -m http.server) and once as one that compresses with gzip -9, each
visited by Chromium with a fresh profile and its network held to a school's
line (10 Mbit/s, 100 ms latency). Prints, per server, the bytes each file
took on the wire (counted by the server, the service worker's downloads
with them), their sum, the time from the request to the first drawn window
as measured, and the time the bytes alone need on that line plus the
round trips (request of the page, then of its files, then of whatever the
program fetches next): the figure a slower machine cannot beat.

usage: web_download.py PAGE_FOLDER [--runs N]
"""
import argparse
import functools
import gzip
import http.server
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time

BITS_PER_SECOND = 10_000_000
LATENCY_S = 0.100
ROUND_TRIPS = 3  # the connection, the page, the page's files


class CountingHandler(http.server.SimpleHTTPRequestHandler):
    """Serves the folder and counts the bytes of each response's body, as
    gzip -9 where the browser takes gzip and the server compresses."""

    compress = False
    sent = None  # path -> bytes
    lock = threading.Lock()

    def log_message(self, *args):
        pass

    def send_head(self):
        path = self.translate_path(self.path)
        if not self.compress or os.path.isdir(path) and not os.path.exists(os.path.join(path, "index.html")):
            return self.counted(super().send_head())
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        if "gzip" not in self.headers.get("Accept-Encoding", "") or not os.path.isfile(path):
            return self.counted(super().send_head())
        modified = self.date_time_string(int(os.stat(path).st_mtime))
        if self.headers.get("If-Modified-Since") == modified:
            self.send_response(304)
            self.end_headers()
            return None
        with open(path, "rb") as file:
            body = gzip.compress(file.read(), 9)
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Last-Modified", modified)
        self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.count(len(body))
        return _Bytes(body)

    def counted(self, file):
        if file is not None:
            self.count(os.fstat(file.fileno()).st_size if hasattr(file, "fileno") else 0)
        return file

    def count(self, size):
        name = self.path.split("?")[0]
        with self.lock:
            self.sent[name] = self.sent.get(name, 0) + size


class _Bytes:
    def __init__(self, body):
        self.body = body

    def read(self, *args):
        body, self.body = self.body, b""
        return body

    def close(self):
        pass


class QuietServer(http.server.ThreadingHTTPServer):
    def handle_error(self, request, client_address):
        # A browser that goes away in the middle of a download is no fault here.
        if not isinstance(sys.exc_info()[1], ConnectionError):
            super().handle_error(request, client_address)


def serve(folder, compress):
    handler = type("Handler", (CountingHandler,), {"compress": compress, "sent": {}})
    server = QuietServer(("127.0.0.1", 0), functools.partial(handler, directory=folder))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server, handler


class Browser:
    """Chromium headless, driven over its DevTools pipe."""

    def __init__(self):
        self.profile = tempfile.mkdtemp(prefix="orvane-bench-")
        commands_r, self.commands = os.pipe()
        self.answers, answers_w = os.pipe()
        args = [shutil.which("chromium"), "--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                "--disable-background-networking", "--disable-component-update", "--disable-sync",
                "--window-size=1280,900", "--user-data-dir=" + self.profile, "--remote-debugging-pipe",
                "about:blank"]
        if os.geteuid() == 0:
            args.insert(1, "--no-sandbox")

        def descriptors():
            os.dup2(commands_r, 3)
            os.dup2(answers_w, 4)

        self.process = subprocess.Popen(args, pass_fds=(3, 4), preexec_fn=descriptors,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(commands_r)
        os.close(answers_w)
        self.pending = b""
        self.next_id = 0
        self.session = None
        self.on_event = None  # called with each event the browser sends
        for target in self.call("Target.getTargets")["targetInfos"]:
            if target["type"] == "page":
                self.session = self.call("Target.attachToTarget", targetId=target["targetId"],
                                         flatten=True)["sessionId"]
                break

    def call(self, method, **params):
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params}
        if self.session and not method.startswith("Target."):
            message["sessionId"] = self.session
        os.write(self.commands, json.dumps(message).encode() + b"\0")
        while True:
            while b"\0" not in self.pending:
                chunk = os.read(self.answers, 65536)
                if not chunk:
                    raise RuntimeError("the browser went away")
                self.pending += chunk
            raw, self.pending = self.pending.split(b"\0", 1)
            answer = json.loads(raw)
            if "method" in answer and self.on_event:
                self.on_event(answer)
            if answer.get("id") == self.next_id:
                if "error" in answer:
                    raise RuntimeError(f"{method}: {answer['error']}")
                return answer.get("result", {})

    def evaluate(self, expression):
        return self.call("Runtime.evaluate", expression=expression, returnByValue=True,
                         awaitPromise=True)["result"].get("value")

    def close(self):
        os.close(self.commands)
        self.process.terminate()
        try:
            self.process.wait(10)
        except subprocess.TimeoutExpired:
            self.process.kill()
        os.close(self.answers)
        shutil.rmtree(self.profile, ignore_errors=True)


def visit(url):
    """One first visit: the seconds to the first drawn window (the page's
    note gives way to the window when the program has shown it)."""
    browser = Browser()
    try:
        browser.call("Network.enable")
        browser.call("Network.emulateNetworkConditions", offline=False, latency=LATENCY_S * 1000,
                     downloadThroughput=BITS_PER_SECOND / 8, uploadThroughput=BITS_PER_SECOND / 8)
        start = time.monotonic()
        browser.call("Page.navigate", url=url)
        shown = None
        while time.monotonic() - start < 180:
            if browser.evaluate("(() => { const n = document.getElementById('note');"
                                " return !!n && n.hidden && !!document.querySelector('#screen canvas'); })()"):
                shown = time.monotonic() - start
                break
            time.sleep(0.02)
        # The service worker's own downloads belong to the first visit too.
        browser.evaluate("'serviceWorker' in navigator ? navigator.serviceWorker.ready.then(() => true)"
                         " : Promise.resolve(true)")
        time.sleep(1)
        return shown
    finally:
        browser.close()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("folder")
    parser.add_argument("--runs", type=int, default=3)
    args = parser.parse_args()
    print(f"web_download: {args.folder}, {BITS_PER_SECOND / 1e6:g} Mbit/s and {LATENCY_S * 1000:g} ms latency,"
          f" median of {args.runs} first visits")
    for compress in (False, True):
        server, handler = serve(args.folder, compress)
        url = f"http://127.0.0.1:{server.server_address[1]}/"
        times = []
        for run in range(args.runs):
            handler.sent.clear()
            times.append(visit(url))
        server.shutdown()
        label = "gzip -9" if compress else "no compression"
        total = sum(handler.sent.values())
        for path, size in sorted(handler.sent.items()):
            print(f"  {label:15} {path:28} {size:10d} bytes")
        model = ROUND_TRIPS * LATENCY_S + total * 8 / BITS_PER_SECOND
        measured = [t for t in times if t is not None]
        shown = f"{statistics.median(measured):.2f} s" if measured else "never"
        print(f"web_download: {label}: first visit {total} bytes ({total / 1048576:.2f} MiB),"
              f" first window {shown} measured, {model:.2f} s from the bytes")


if __name__ == "__main__":
    main()
