#!/usr/bin/env python3
"""Scripted HTTP/HTTPS test server.

Usage: http_server.py [--root DIR] [--routes FILE.json] [--log FILE]
                      [--cert PEM --key PEM]

Listens on an ephemeral 127.0.0.1 port and prints one line,
"READY http://127.0.0.1:PORT" (https with --cert), then serves until its
standard input closes or it receives SIGTERM.

Paths not in the routes are files under --root (with Range support). The
routes file maps a path to a behaviour object; its keys, applied in the order
of BEHAVIOURS:
  "fail": [n, status]  answer status (404 when omitted) the first n requests
  "auth": "user:pass"  Basic authentication, 401 without it
  "redirect": "/to"    answer "status" (302) with that Location
  "status": n          answer n, with "body" when given, else an empty body
  "refuse": true       reset the connection without an answer
  "body": "text" | "size": n | "file": "name"
                       the content; "size" is a byte pattern (i % 251)
  "chunked": true      send the content chunked, no Content-Length
  "drop_after": n      close the connection after n bytes of the body
  "stall": seconds     after the headers (or drop_after bytes), send nothing
                       for that long (bounded by the server's life)
  "drip": [n, seconds] send the content n bytes at a time, pausing between
  "endless": true      answer 200 with a chunked body that never ends

Every request is appended to the log as one JSON line: time (monotonic
seconds), method, path, status, the request headers and the body of a request
that has one ("body", or "body_not_utf8": true), before the answer goes out.

Another behaviour is a function (handler, route) -> bool added to BEHAVIOURS;
it returns True once it answered the request.
"""
import argparse
import base64
import json
import os
import re
import signal
import socket
import ssl
import struct
import sys
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

STOP = threading.Event()


class Server(ThreadingHTTPServer):
    daemon_threads = True
    allow_reuse_address = False

    def __init__(self, args):
        super().__init__(("127.0.0.1", 0), Handler)
        self.root = args.root
        self.routes = {}
        if args.routes:
            with open(args.routes) as f:
                self.routes = json.load(f)
        self.log_path = args.log
        self.lock = threading.Lock()
        self.counts = {}

    def count(self, path):
        with self.lock:
            self.counts[path] = self.counts.get(path, 0) + 1
            return self.counts[path]

    def log_request_line(self, entry):
        if not self.log_path:
            return
        with self.lock, open(self.log_path, "a") as f:
            f.write(json.dumps(entry) + "\n")


def pattern(size):
    block = bytes(i % 251 for i in range(251 * 64))
    out = bytearray()
    while len(out) < size:
        out += block
    return bytes(out[:size])


def content_of(handler, route):
    if "body" in route:
        return route["body"].encode()
    if "size" in route:
        return pattern(route["size"])
    name = route.get("file", handler.path_only.lstrip("/"))
    root = os.path.realpath(handler.server.root or ".")
    path = os.path.realpath(os.path.join(root, name))
    if not path.startswith(root + os.sep) or not os.path.isfile(path):
        return None
    with open(path, "rb") as f:
        return f.read()


def behave_fail(handler, route):
    if "fail" not in route:
        return False
    n = route["fail"][0]
    status = route["fail"][1] if len(route["fail"]) > 1 else 404
    if handler.request_number > n:
        return False
    handler.answer(status)
    return True


def behave_auth(handler, route):
    if "auth" not in route:
        return False
    expected = "Basic " + base64.b64encode(route["auth"].encode()).decode()
    if handler.headers.get("Authorization") == expected:
        return False
    handler.answer(401, {"WWW-Authenticate": 'Basic realm="test"'})
    return True


def behave_redirect(handler, route):
    if "redirect" not in route:
        return False
    handler.answer(route.get("status", 302), {"Location": route["redirect"]})
    return True


def behave_status(handler, route):
    if "status" not in route:
        return False
    if "body" not in route:
        handler.answer(route["status"])
        return True
    body = route["body"].encode()
    handler.start(route["status"], {"Content-Length": str(len(body))})
    try:
        handler.wfile.write(body)
    except (BrokenPipeError, ConnectionResetError):
        pass
    return True


def behave_endless(handler, route):
    if not route.get("endless"):
        return False
    handler.start(200, {"Transfer-Encoding": "chunked"})
    handler.close_connection = True
    piece = pattern(4096)
    try:
        while not STOP.is_set():
            handler.wfile.write(b"%x\r\n%s\r\n" % (len(piece), piece))
            handler.wfile.flush()
    except (BrokenPipeError, ConnectionResetError):
        pass
    return True


def behave_refuse(handler, route):
    if not route.get("refuse"):
        return False
    handler.log_answer(0)
    handler.connection.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
    handler.close_connection = True
    handler.connection.close()
    return True


def behave_content(handler, route):
    data = content_of(handler, route)
    if data is None:
        handler.answer(404)
        return True
    start, end, status = 0, len(data), 200
    headers = {"Accept-Ranges": "bytes"}
    m = re.match(r"bytes=(\d*)-(\d*)$", handler.headers.get("Range", ""))
    if m and (m.group(1) or m.group(2)):
        if m.group(1):
            start = int(m.group(1))
            end = min(int(m.group(2)) + 1, len(data)) if m.group(2) else len(data)
        else:
            start = max(len(data) - int(m.group(2)), 0)
        if start >= len(data):
            handler.answer(416, {"Content-Range": "bytes */%d" % len(data)})
            return True
        # A range over the whole content is answered as a plain 200.
        if start > 0 or end < len(data):
            status = 206
            headers["Content-Range"] = "bytes %d-%d/%d" % (start, end - 1, len(data))
    body = data[start:end]
    chunked = route.get("chunked", False)
    if chunked:
        headers["Transfer-Encoding"] = "chunked"
    else:
        headers["Content-Length"] = str(len(body))
    handler.start(status, headers)
    limit = route.get("drop_after", len(body))
    sent = body[:limit]
    try:
        if "drip" in route:
            step, pause = route["drip"]
            for i in range(0, len(sent), step):
                if i and STOP.wait(pause):
                    break
                handler.wfile.write(sent[i:i + step])
                handler.wfile.flush()
        elif chunked:
            for i in range(0, len(sent), 4096):
                piece = sent[i:i + 4096]
                handler.wfile.write(b"%x\r\n%s\r\n" % (len(piece), piece))
            if limit >= len(body) and "stall" not in route:
                handler.wfile.write(b"0\r\n\r\n")
        else:
            handler.wfile.write(sent)
        handler.wfile.flush()
        if "stall" in route:
            STOP.wait(route["stall"])
    except (BrokenPipeError, ConnectionResetError):
        pass
    if limit < len(body) or "stall" in route:
        handler.close_connection = True
    return True


BEHAVIOURS = [behave_fail, behave_auth, behave_redirect, behave_status, behave_refuse, behave_endless,
              behave_content]


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, fmt, *args):
        pass

    def answer(self, status, headers=None):
        headers = dict(headers or {})
        headers["Content-Length"] = "0"
        self.start(status, headers)

    def log_answer(self, status):
        # Logged before anything is sent: whoever saw the answer finds it in the log.
        self.entry["status"] = status
        self.server.log_request_line(self.entry)
        self.entry = None

    def start(self, status, headers):
        self.log_answer(status)
        self.send_response(status)
        for key, value in headers.items():
            self.send_header(key, value)
        self.end_headers()

    def handle_any(self):
        self.path_only = self.path.split("?", 1)[0]
        self.request_number = self.server.count(self.path_only)
        self.entry = {"time": time.monotonic(), "method": self.command, "path": self.path,
                      "headers": dict(self.headers.items())}
        length = int(self.headers.get("Content-Length") or 0)
        if length > 0:
            body = self.rfile.read(length)
            try:
                self.entry["body"] = body.decode("utf-8")
            except UnicodeDecodeError:
                self.entry["body_not_utf8"] = True
        route = self.server.routes.get(self.path_only, {})
        try:
            for behave in BEHAVIOURS:
                if behave(self, route):
                    break
        finally:
            if self.entry:
                self.log_answer(None)

    do_GET = handle_any
    do_HEAD = handle_any
    do_POST = handle_any


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root")
    parser.add_argument("--routes")
    parser.add_argument("--log")
    parser.add_argument("--cert")
    parser.add_argument("--key")
    args = parser.parse_args()

    server = Server(args)
    scheme = "http"
    if args.cert:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(args.cert, args.key)
        server.socket = context.wrap_socket(server.socket, server_side=True)
        scheme = "https"
    signal.signal(signal.SIGTERM, lambda *_: STOP.set())
    threading.Thread(target=server.serve_forever, daemon=True).start()
    print("READY %s://127.0.0.1:%d" % (scheme, server.server_address[1]), flush=True)
    # The owner stops the server by closing our standard input.
    threading.Thread(target=lambda: (sys.stdin.read(), STOP.set()), daemon=True).start()
    STOP.wait()
    server.server_close()


if __name__ == "__main__":
    main()
