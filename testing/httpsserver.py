#!/usr/bin/python3
# An HTTPS server for tests, on 127.0.0.1 with a port the system picks, reported through
# loopbackhelper once it listens (it exits when its standard input closes). It serves:
#   /report            200 with the report file's bytes
#   /html              200 with an HTML page (a captive portal's sign-in page)
#   /empty             200 with no body
#   /big               200 with the report followed by blanks, past 1 MiB
#   /stall             200 announcing the report's length, half of it, then nothing
#   /status/<code>     that status with a short text body
#   /redirect/<n>      302 to /redirect/<n-1> on https, and /redirect/0 to /report
#   /redirect-http     302 to the same server's /report over plain http
#   /trickle           200 announcing the report's length, then its bytes one at a time with a
#                      pause between (never a stall, never an end)
#   /gzip-broken       200 "Content-Encoding: gzip" with a body that is no gzip stream
#   /gzip-bomb         200 "Content-Encoding: gzip": some kilobytes that unpack to BOMB_SIZE bytes
# and, when a record file is given:
#   /record            200 with the record file's bytes
#   /record-cut        200 with the record cut in the middle of its last line (a cut file, whole)
#   /record-stall      200 announcing the record's length, half of it, then nothing
# Usage: httpsserver.py CERT KEY REPORT [RECORD]
import http.server
import ssl
import sys
import time
import zlib

import loopbackhelper

CERT, KEY, REPORT = sys.argv[1], sys.argv[2], sys.argv[3]
RECORD = sys.argv[4] if len(sys.argv) > 4 else None
# How much of the record's last line /record-cut leaves out.
CUT_BYTES = 20
BIG_SIZE = 1024 * 1024 + 4096
STALL_SECONDS = 30
# The trickle's pause between two bytes, and how long it goes on at most.
TRICKLE_PAUSE = 0.1
TRICKLE_SECONDS = 30
# What the gzip bomb unpacks to: far past the report's and the forecast's caps (and past the
# 10 MiB from which Qt looks for bombs itself).
BOMB_SIZE = 16 * 1024 * 1024

with open(REPORT, "rb") as f:
    report = f.read()
record = b""
if RECORD:
    with open(RECORD, "rb") as f:
        record = f.read()


def gzip_bomb():
    """BOMB_SIZE zero bytes as one gzip stream of about 16 KiB."""
    packer = zlib.compressobj(9, zlib.DEFLATED, 16 + zlib.MAX_WBITS)
    megabyte = bytes(1024 * 1024)
    return b"".join(packer.compress(megabyte) for _ in range(BOMB_SIZE // len(megabyte))) + packer.flush()


bomb = gzip_bomb()


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, fmt, *args):
        sys.stderr.write("%s\n" % (fmt % args))

    def answer(self, code, body, content_type="text/plain", length=None):
        self.send_response(code)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body) if length is None else length))
        self.end_headers()
        self.wfile.write(body)
        self.wfile.flush()

    def gzipped(self, body):
        self.send_response(200)
        self.send_header("Content-Type", "text/plain")
        self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)
        self.wfile.flush()

    def trickle(self, body):
        self.send_response(200)
        self.send_header("Content-Type", "text/plain")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        end = time.monotonic() + TRICKLE_SECONDS
        try:
            for i in range(len(body)):
                if time.monotonic() > end:
                    break
                self.wfile.write(body[i:i + 1])
                self.wfile.flush()
                time.sleep(TRICKLE_PAUSE)
        except OSError:
            pass  # the client went away
        self.close_connection = True

    def redirect(self, location):
        self.send_response(302)
        self.send_header("Location", location)
        self.send_header("Content-Length", "0")
        self.end_headers()

    def do_GET(self):
        port = self.server.server_address[1]
        path = self.path
        if path == "/report":
            self.answer(200, report)
        elif path == "/html":
            self.answer(200, b"<!DOCTYPE html>\n<html><head><title>Sign in</title></head>"
                             b"<body>Accept the terms to go on.</body></html>\n", "text/html")
        elif path == "/empty":
            self.answer(200, b"")
        elif path == "/big":
            self.answer(200, report + b" " * (BIG_SIZE - len(report)))
        elif path == "/stall":
            self.answer(200, report[: len(report) // 2], length=len(report))
            time.sleep(STALL_SECONDS)
        elif path.startswith("/status/"):
            code = int(path[len("/status/"):])
            self.answer(code, b"status %d\n" % code)
        elif path.startswith("/redirect/"):
            left = int(path[len("/redirect/"):])
            target = "/report" if left == 0 else "/redirect/%d" % (left - 1)
            self.redirect("https://127.0.0.1:%d%s" % (port, target))
        elif path == "/record" and RECORD:
            self.answer(200, record)
        elif path == "/record-cut" and RECORD:
            self.answer(200, record[: len(record) - CUT_BYTES])
        elif path == "/record-stall" and RECORD:
            self.answer(200, record[: len(record) // 2], length=len(record))
            time.sleep(STALL_SECONDS)
        elif path == "/redirect-http":
            self.redirect("http://127.0.0.1:%d/report" % port)
        elif path == "/trickle":
            self.trickle(report)
        elif path == "/gzip-broken":
            self.gzipped(b"\x1f\x8b\x08\x00 this is no deflate stream " * 8)
        elif path == "/gzip-bomb":
            self.gzipped(bomb)
        else:
            self.answer(404, b"no such path\n")


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True


server = Server(("127.0.0.1", 0), Handler)
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(CERT, KEY)
server.socket = context.wrap_socket(server.socket, server_side=True)
loopbackhelper.announce(server.server_address[1])
server.serve_forever()
