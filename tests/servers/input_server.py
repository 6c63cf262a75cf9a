#!/usr/bin/env python3
"""The scripted HTTP server (http_server.py) with behaviours the input tests need.

Usage and output as http_server.py. Extra route keys, checked before the others:
  "referer": "text"    answer 403 unless the request's Referer is exactly this
  "blackhole": true    read the request, never answer; hold the connection until
                       the client closes it (or the server stops)
  "live": "name" | ["a", "b", ...]
                       a live stream: the n-th request served gets the n-th file
                       (cycling), "burst" bytes at once, then "rate" bytes a second,
                       until the file ends or the route goes down
  "live_control": "down" | "up"
                       take the live route "path" (every live route without one)
                       down, cutting its streams and resetting new requests, or bring
                       it back; answers 204
"""
import os
import socket
import struct
import sys
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import http_server  # noqa: E402

SLICE_SECONDS = 0.05
LOCK = threading.Lock()
DOWN = set()       # live paths taken down; "*" for all
SERVED = {}        # live path -> streams served so far


def is_up(path):
    with LOCK:
        return path not in DOWN and "*" not in DOWN


def reset(handler):
    handler.status = 0
    handler.connection.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
    handler.close_connection = True
    handler.connection.close()


def behave_referer(handler, route):
    if "referer" not in route or handler.headers.get("Referer") == route["referer"]:
        return False
    handler.answer(403)
    return True


def behave_blackhole(handler, route):
    if not route.get("blackhole"):
        return False
    handler.status = 0
    handler.close_connection = True
    handler.connection.settimeout(SLICE_SECONDS)
    while not http_server.STOP.is_set():
        try:
            if not handler.connection.recv(4096):
                break
        except socket.timeout:
            continue
        except OSError:
            break
    return True


def behave_live_control(handler, route):
    if "live_control" not in route:
        return False
    path = route.get("path", "*")
    with LOCK:
        if route["live_control"] == "down":
            DOWN.add(path)
        elif path == "*":
            DOWN.clear()
        else:
            DOWN.discard(path)
    handler.answer(204)
    return True


def behave_live(handler, route):
    if "live" not in route:
        return False
    path = handler.path_only
    if not is_up(path):
        reset(handler)
        return True
    names = route["live"] if isinstance(route["live"], list) else [route["live"]]
    with LOCK:
        served = SERVED.get(path, 0)
        SERVED[path] = served + 1
    name = names[served % len(names)]
    data = http_server.content_of(handler, {"file": name})
    if data is None:
        handler.answer(404)
        return True
    # No length: a live stream has no end the client could know.
    handler.start(200, {"Content-Type": "application/octet-stream", "Connection": "close"})
    handler.close_connection = True
    sent = min(route.get("burst", 0), len(data))
    step = max(1, int(route.get("rate", 64000) * SLICE_SECONDS))
    try:
        handler.wfile.write(data[:sent])
        handler.wfile.flush()
        while sent < len(data) and is_up(path) and not http_server.STOP.is_set():
            time.sleep(SLICE_SECONDS)
            handler.wfile.write(data[sent:sent + step])
            handler.wfile.flush()
            sent += step
    except (BrokenPipeError, ConnectionResetError):
        return True
    if not is_up(path):
        reset(handler)
    return True


http_server.BEHAVIOURS[0:0] = [behave_referer, behave_blackhole, behave_live_control, behave_live]

if __name__ == "__main__":
    http_server.main()
