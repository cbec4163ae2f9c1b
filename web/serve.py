#!/usr/bin/python3
"""Serves the browser build's page (BUILD/site) on the loopback address only.

Each file goes out gzip-compressed when the browser accepts that (web/package.sh
leaves NAME.gz beside NAME); only the four files of the page are served, never
anything else on the disk.

usage: serve.py SITE_DIR [PORT]   (PORT 0 or absent: any free port; the address is printed)
"""
import http.server
import os
import sys

FILES = {
    "/": ("index.html", "text/html; charset=utf-8"),
    "/index.html": ("index.html", "text/html; charset=utf-8"),
    "/zorvane.js": ("zorvane.js", "text/javascript"),
    "/zorvane.wasm": ("zorvane.wasm", "application/wasm"),
    "/zorvane.data": ("zorvane.data", "application/octet-stream"),
}


class Handler(http.server.BaseHTTPRequestHandler):
    site = "."

    def do_GET(self):
        path = self.path.split("?", 1)[0]
        if path not in FILES:
            self.send_error(404)
            return
        name, kind = FILES[path]
        gz = "gzip" in self.headers.get("Accept-Encoding", "") and os.path.exists(os.path.join(self.site, name + ".gz"))
        try:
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

    def log_message(self, *args):
        pass


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    Handler.site = sys.argv[1]
    port = int(sys.argv[2]) if len(sys.argv) > 2 else 0
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), Handler)
    print(f"Zorvane in the browser: http://127.0.0.1:{server.server_address[1]}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
