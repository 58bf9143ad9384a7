"""A static web server on 127.0.0.1 for the page's tests, which logs every
file it sends whole, can be pointed at another folder, and stopped."""
import functools
import http.server
import threading


class PageServer:
    def __init__(self, folder):
        self.folder = folder
        self.sent = []  # the paths answered 200, in order
        server = self

        class Handler(http.server.SimpleHTTPRequestHandler):
            extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, '.wasm': 'application/wasm'}

            def __init__(self, *args, **kwargs):
                super().__init__(*args, directory=server.folder, **kwargs)

            def log_request(self, code='-', size='-'):
                if str(code) == '200':
                    path = self.path.split('?')[0].lstrip('/')
                    server.sent.append(path or 'index.html')

            def log_message(self, *args):
                pass

        self.httpd = http.server.ThreadingHTTPServer(('127.0.0.1', 0), Handler)
        self.port = self.httpd.server_address[1]
        self.url = 'http://127.0.0.1:%d/' % self.port
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()

    def count(self, path):
        return self.sent.count(path)

    def stop(self):
        if self.thread.is_alive():
            self.httpd.shutdown()
            self.httpd.server_close()
