#!/usr/bin/env python3
"""A static server of the page's folder that sends one file badly.

    faulty_page_server.py FOLDER FILE FAULT

FAULT is one of
  stall  the file's full length announced, its first half sent, then nothing
  drop   the file's full length announced, its first half sent, then the
         connection closed
  cut    the first half sent as if it were the whole file

Every other file is served as it is. Prints "port N" once it listens on
127.0.0.1.
"""
import functools
import http.server
import os
import sys
import threading


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        '.wasm': 'application/wasm',
        '.webmanifest': 'application/manifest+json',
    }

    def __init__(self, *args, faulty, fault, **kwargs):
        self.faulty = faulty
        self.fault = fault
        super().__init__(*args, **kwargs)

    def log_message(self, *args):
        pass

    def do_GET(self):
        if self.path.split('?')[0].lstrip('/') != self.faulty:
            return super().do_GET()
        with open(os.path.join(self.directory, self.faulty), 'rb') as file:
            data = file.read()
        half = data[:len(data) // 2]
        self.send_response(200)
        self.send_header('Content-Type', self.guess_type(self.faulty))
        self.send_header('Content-Length', str(len(half) if self.fault == 'cut' else len(data)))
        self.send_header('Cache-Control', 'no-store')
        self.end_headers()
        self.wfile.write(half)
        self.wfile.flush()
        if self.fault == 'stall':
            threading.Event().wait()
        self.close_connection = True


def main():
    folder, faulty, fault = sys.argv[1:4]
    assert fault in ('stall', 'drop', 'cut'), fault
    handler = functools.partial(Handler, directory=folder, faulty=faulty, fault=fault)
    server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), handler)
    server.daemon_threads = True
    print('port', server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == '__main__':
    main()
