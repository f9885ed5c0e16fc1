"""The page in a real browser: a static file server on 127.0.0.1 and Debian's Chromium, headless,
driven through chromedriver with Selenium (chromium, chromium-driver, python3-selenium). Used by
the page's tests, the README's screenshot and the benchmarks.

    with StaticServer(site) as server, Browser() as browser:
        browser.driver.get(server.url)

The server answers from one folder only, records the path of every request, can hold back the
answer for given paths or answer them "404 Not Found" as if they were missing, can send text
and WebAssembly gzip-compressed as a web server would, and can be stopped and started again on
the same port. Each Browser runs in a fresh profile folder of its own,
removed afterwards, with no network beyond what the page asks of 127.0.0.1.
"""

import gzip
import http.server
import os
import shutil
import sys
import tempfile
import threading
import time

CHROMIUM = "/usr/bin/chromium"
CHROMEDRIVER = "/usr/bin/chromedriver"

TYPES = {".wasm": "application/wasm", ".webmanifest": "application/manifest+json",
         ".woff2": "font/woff2", ".js": "text/javascript", ".svg": "image/svg+xml"}
# What a web server compresses; PNG and WOFF2 are compressed already.
COMPRESSED_TYPES = {"text/html", "text/javascript", "text/css", "image/svg+xml",
                    "application/manifest+json", "application/wasm"}


class QuietServer(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def handle_error(self, request, client_address):
        # A browser that quits while its service worker still fetches drops the connection.
        if not isinstance(sys.exc_info()[1], ConnectionError):
            super().handle_error(request, client_address)


class StaticServer:
    def __init__(self, folder, port=0, delays=None, missing=(), compress=False):
        self.folder = folder
        self.port = port
        self.requests = []
        self.delays = delays or {}  # seconds before answering, by path
        self.missing = set(missing)  # paths answered as missing
        self.compress = compress
        self.httpd = None

    def _handler(self):
        server = self

        class Handler(http.server.SimpleHTTPRequestHandler):
            extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES)

            def __init__(self, *args, **kwargs):
                super().__init__(*args, directory=server.folder, **kwargs)

            def do_GET(self):
                server.requests.append(self.path)
                time.sleep(server.delays.get(self.path, 0))
                if self.path in server.missing:
                    self.send_error(404)
                elif not (server.compress and self.send_compressed()):
                    super().do_GET()

            def send_compressed(self):
                """Sends the file asked for with gzip, where the browser takes it and a web server
                would compress it; False for anything else, which goes the plain way."""
                if "gzip" not in self.headers.get("Accept-Encoding", ""):
                    return False
                path = self.translate_path(self.path)
                if os.path.isdir(path) and self.path.split("?")[0].endswith("/"):
                    path = os.path.join(path, "index.html")
                content_type = self.guess_type(path)
                if not os.path.isfile(path) or content_type not in COMPRESSED_TYPES:
                    return False
                with open(path, "rb") as source:
                    body = gzip.compress(source.read(), 6)
                self.send_response(200)
                self.send_header("Content-Type", content_type)
                self.send_header("Content-Encoding", "gzip")
                self.send_header("Content-Length", str(len(body)))
                self.send_header("Vary", "Accept-Encoding")
                self.end_headers()
                self.wfile.write(body)
                return True

            def end_headers(self):
                # Every answer fresh from here: what is kept is the service worker's to keep.
                self.send_header("Cache-Control", "no-store")
                super().end_headers()

            def log_message(self, *args):
                pass

        return Handler

    def start(self):
        self.httpd = QuietServer(("127.0.0.1", self.port), self._handler())
        self.port = self.httpd.server_address[1]
        threading.Thread(target=self.httpd.serve_forever, daemon=True).start()
        return self

    def stop(self):
        if self.httpd is not None:
            self.httpd.shutdown()
            self.httpd.server_close()
            self.httpd = None

    @property
    def url(self):
        return f"http://127.0.0.1:{self.port}/"

    def __enter__(self):
        return self.start()

    def __exit__(self, *exc):
        self.stop()


class Browser:
    def __init__(self, language="en-US", width=600, height=400, extra_arguments=(),
                 page_load_strategy="normal"):
        from selenium import webdriver
        from selenium.webdriver.chrome.service import Service

        self.profile = tempfile.mkdtemp(prefix="varnosk-chromium-")
        options = webdriver.ChromeOptions()
        options.binary_location = CHROMIUM
        # "eager": a page counts as opened once its document is parsed, not when it has loaded.
        options.page_load_strategy = page_load_strategy
        for argument in ("--headless", "--no-sandbox", "--disable-gpu",
                         "--disable-background-networking", "--disable-component-update",
                         "--disable-sync", "--no-first-run", "--disable-dev-shm-usage",
                         f"--user-data-dir={self.profile}", f"--window-size={width},{height}",
                         f"--lang={language}", "--force-device-scale-factor=1",
                         "--hide-scrollbars", *extra_arguments):
            options.add_argument(argument)
        options.add_experimental_option("prefs", {"intl.accept_languages": language})
        options.set_capability("goog:loggingPrefs", {"performance": "ALL"})
        try:
            self.driver = webdriver.Chrome(service=Service(CHROMEDRIVER), options=options)
        except Exception:
            shutil.rmtree(self.profile, ignore_errors=True)
            raise

    def close(self):
        try:
            self.driver.quit()
        finally:
            shutil.rmtree(self.profile, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


def site_folder(build_dir):
    return os.path.join(build_dir, "site")
