#!/usr/bin/python3
# An HTTPS server for the now sources' tests, on 127.0.0.1 with a port the system picks, reported
# through loopbackhelper once it listens (it exits when its standard input closes). It serves the
# files of a folder, read anew at each request (a test changes them between requests):
#   /<name>            200 with the file, an ETag (of its bytes) and a Last-Modified (its time);
#                      304 when If-None-Match names that ETag, or If-Modified-Since is not older
#   /etag/<name>       the same with the ETag alone
#   /lm/<name>         the same with the Last-Modified alone
#   /status/<code>     that status with a short text body
# The body is gzip-compressed when the request accepts gzip. Each request is one line on standard
# error: "GET <path> inm=<If-None-Match> ims=<If-Modified-Since> gzip=<0|1> -> <status>".
# Usage: swpcserver.py CERT KEY FOLDER
import email.utils
import gzip
import hashlib
import http.server
import os
import ssl
import sys

import loopbackhelper

CERT, KEY, FOLDER = sys.argv[1], sys.argv[2], sys.argv[3]


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, fmt, *args):
        pass

    def note(self, status, gzipped):
        sys.stderr.write("GET %s inm=%s ims=%s gzip=%d -> %d\n" % (
            self.path, self.headers.get("If-None-Match", ""), self.headers.get("If-Modified-Since", ""),
            1 if gzipped else 0, status))
        sys.stderr.flush()

    def answer(self, code, body, headers=(), gzipped=False):
        self.send_response(code)
        for name, value in headers:
            self.send_header(name, value)
        if gzipped:
            body = gzip.compress(body)
            self.send_header("Content-Encoding", "gzip")
        if code != 304:
            self.send_header("Content-Type", "application/json")
            self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        if code != 304:
            self.wfile.write(body)
        self.wfile.flush()
        self.note(code, gzipped)

    def do_GET(self):
        path = self.path
        wants_gzip = "gzip" in self.headers.get("Accept-Encoding", "")
        if path.startswith("/status/"):
            code = int(path[len("/status/"):])
            self.answer(code, b"status %d\n" % code, gzipped=False)
            return
        etag, last_modified = True, True
        if path.startswith("/etag/"):
            last_modified, path = False, path[len("/etag"):]
        elif path.startswith("/lm/"):
            etag, path = False, path[len("/lm"):]
        name = os.path.basename(path)
        file_path = os.path.join(FOLDER, name)
        if not name or not os.path.isfile(file_path):
            self.answer(404, b"no such file\n")
            return
        with open(file_path, "rb") as f:
            body = f.read()
        mtime = int(os.path.getmtime(file_path))
        tag = '"%s"' % hashlib.sha1(body).hexdigest()[:16]
        headers = []
        if etag:
            headers.append(("ETag", tag))
        if last_modified:
            headers.append(("Last-Modified", email.utils.formatdate(mtime, usegmt=True)))
        not_modified = False
        if etag and self.headers.get("If-None-Match") == tag:
            not_modified = True
        since = self.headers.get("If-Modified-Since")
        if last_modified and since and not self.headers.get("If-None-Match"):
            try:
                not_modified = email.utils.parsedate_to_datetime(since).timestamp() >= mtime
            except (TypeError, ValueError):
                pass
        if not_modified:
            self.answer(304, b"", headers)
        else:
            self.answer(200, body, headers, gzipped=wants_gzip)


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True


server = Server(("127.0.0.1", 0), Handler)
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(CERT, KEY)
server.socket = context.wrap_socket(server.socket, server_side=True)
loopbackhelper.announce(server.server_address[1])
server.serve_forever()
