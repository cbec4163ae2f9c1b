#!/usr/bin/python3
"""Serves the browser build's page (BUILD/site) on the loopback address only.

Each file goes out gzip-compressed when the browser accepts that (web/package.sh
leaves NAME.gz beside NAME); only the files of the page are served, never
anything else on the disk. With --scores URL the page also gets site.json naming
that score service (which must allow this page's origin: zorvane-scores
--allow-origin http://127.0.0.1:PORT), and its index.html names that file, so
the page reads it. With --log FILE each request's status and path are appended
to FILE.

usage: serve.py SITE_DIR [PORT] [--scores URL] [--log FILE]   (PORT 0 or absent: any free port; the address is printed)
"""
import gzip
import http.server
import json
import os
import sys
import threading
import urllib.parse

FILES = {
    "/": ("index.html", "text/html; charset=utf-8"),
    "/index.html": ("index.html", "text/html; charset=utf-8"),
    "/zorvane.js": ("zorvane.js", "text/javascript"),
    "/zorvane.wasm": ("zorvane.wasm", "application/wasm"),
    "/zorvane.data": ("zorvane.data", "application/octet-stream"),
    "/favicon.ico": ("favicon.ico", "image/x-icon"),
    "/icon.png": ("icon.png", "image/png"),
}
SITE_META = '<meta name="zorvane-site" content="">'


class Handler(http.server.BaseHTTPRequestHandler):
    site = "."
    settings = None  # site.json's text, when there is one
    page = None  # index.html naming site.json, and its gzip form, when there is one
    log = None
    log_lock = threading.Lock()

    def do_GET(self):
        path = self.path.split("?", 1)[0]
        if path == "/site.json" and self.settings:
            body = self.settings.encode()
            self.send_response(200)
            self.send_header("Content-Type", "application/json")
            self.send_header("Content-Length", str(len(body)))
            self.send_header("Cache-Control", "no-cache")
            self.end_headers()
            self.wfile.write(body)
            return
        if path not in FILES:
            self.send_error(404)
            return
        name, kind = FILES[path]
        gz = "gzip" in self.headers.get("Accept-Encoding", "") and os.path.exists(os.path.join(self.site, name + ".gz"))
        try:
            if name == "index.html" and self.page:
                body = self.page[1 if gz else 0]
            else:
                with open(os.path.join(self.site, name + (".gz" if gz else "")), "rb") as f:
                    body = f.read()
        except OSError:
            self.send_error(404)
            return
        self.send_response(200)
        self.send_header("Content-Type", kind)
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Cache-Control", "no-cache")
        if gz:
            self.send_header("Content-Encoding", "gzip")
        self.end_headers()
        self.wfile.write(body)

    def log_request(self, code="-", size="-"):
        if self.log:
            with self.log_lock, open(self.log, "a") as f:
                f.write(f"{int(code)} {self.path}\n")

    def log_message(self, *args):
        pass


def main():
    args = sys.argv[1:]
    if "--scores" in args:
        at = args.index("--scores")
        url = args[at + 1] if at + 1 < len(args) else ""
        parts = urllib.parse.urlsplit(url)
        if parts.scheme not in ("http", "https") or not parts.netloc or any(c.isspace() for c in url):
            print(f"serve.py: --scores needs an http:// or https:// address, not '{url}'", file=sys.stderr)
            return 2
        Handler.settings = json.dumps({"scores": url})
        del args[at:at + 2]
    if "--log" in args:
        at = args.index("--log")
        if at + 1 >= len(args):
            print("serve.py: --log needs a file", file=sys.stderr)
            return 2
        Handler.log = args[at + 1]
        del args[at:at + 2]
    if not args:
        print(__doc__)
        return 2
    Handler.site = args[0]
    if Handler.settings:
        with open(os.path.join(Handler.site, "index.html"), encoding="utf-8") as f:
            page = f.read()
        if SITE_META not in page:
            print(f"serve.py: {Handler.site}/index.html has no {SITE_META} to name site.json in", file=sys.stderr)
            return 2
        page = page.replace(SITE_META, SITE_META.replace('content=""', 'content="site.json"')).encode()
        Handler.page = (page, gzip.compress(page, 9, mtime=0))
    port = int(args[1]) if len(args) > 1 else 0
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), Handler)
    print(f"Zorvane in the browser: http://127.0.0.1:{server.server_address[1]}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
