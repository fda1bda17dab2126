#!/usr/bin/python3
"""Serves the page's directory on a loopback port: each file as its brotli or gzip copy
(FILE.br, FILE.gz, written by scripts/compress-web.sh) when the browser accepts that
encoding, with Content-Encoding and Vary set; the file itself otherwise. Every answer must be
checked again before it is used (no-cache) and carries an ETag, so that a check of a file
that did not change costs no download (the service worker checks the whole build).

    serve-web.py DIR PORT
"""
import http.server
import os
import sys

TYPES = {".html": "text/html; charset=utf-8", ".js": "text/javascript", ".wasm": "application/wasm",
         ".ogg": "audio/ogg", ".data": "application/octet-stream", ".webmanifest": "application/manifest+json",
         ".png": "image/png", ".txt": "text/plain; charset=utf-8", ".otf": "font/otf",
         ".ttf": "font/ttf", ".json": "application/json"}


class Handler(http.server.SimpleHTTPRequestHandler):
    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        if not os.path.isfile(path):
            self.send_error(404)
            return None
        accepted = {e.split(";")[0].strip() for e in self.headers.get("Accept-Encoding", "").split(",")}
        body, encoding = path, None
        for enc, suffix in (("br", ".br"), ("gzip", ".gz")):
            if enc in accepted and os.path.isfile(path + suffix) and \
                    os.path.getmtime(path + suffix) >= os.path.getmtime(path):
                body, encoding = path + suffix, enc
                break
        st = os.stat(body)
        etag = f'"{st.st_mtime_ns:x}-{st.st_size:x}-{encoding or "id"}"'
        if etag in [t.strip() for t in self.headers.get("If-None-Match", "").split(",")]:
            self.send_response(304)
            self.send_header("ETag", etag)
            self.send_header("Vary", "Accept-Encoding")
            self.send_header("Cache-Control", "no-cache")
            self.end_headers()
            return None
        f = open(body, "rb")
        self.send_response(200)
        self.send_header("ETag", etag)
        self.send_header("Content-Type", TYPES.get(os.path.splitext(path)[1], "application/octet-stream"))
        self.send_header("Content-Length", str(os.fstat(f.fileno()).st_size))
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("Cache-Control", "no-cache")
        if encoding:
            self.send_header("Content-Encoding", encoding)
        self.end_headers()
        return f


def main():
    directory, port = sys.argv[1], int(sys.argv[2])
    handler = lambda *a, **k: Handler(*a, directory=directory, **k)  # noqa: E731
    http.server.ThreadingHTTPServer(("127.0.0.1", port), handler).serve_forever()


if __name__ == "__main__":
    main()
