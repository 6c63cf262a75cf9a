#!/usr/bin/env python3
"""RTMP test server: Debian's nginx with its rtmp module, fed by Debian's ffmpeg.

Usage: rtmp_server.py MEDIA_FILE

nginx runs from a generated configuration in a temporary prefix and listens on
an ephemeral 127.0.0.1 port; ffmpeg publishes MEDIA_FILE to it in a loop at real
time. Once the stream is published the server prints one line,
"READY rtmp://127.0.0.1:PORT/live/stream", and it tears everything down when
its standard input closes or it receives SIGTERM.
"""
import os
import select
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time

MODULE = "/usr/lib/nginx/modules/ngx_rtmp_module.so"
CONFIG = """load_module {module};
daemon off;
master_process off;
worker_processes 1;
error_log {prefix}/error.log info;
pid {prefix}/nginx.pid;
events {{ worker_connections 64; }}
rtmp {{
    server {{
        listen 127.0.0.1:{port};
        application live {{
            live on;
            record off;
        }}
    }}
}}
"""


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def log_has(prefix, text):
    try:
        with open(os.path.join(prefix, "error.log"), errors="replace") as f:
            return text in f.read()
    except FileNotFoundError:
        return False


def wait_for(predicate, seconds):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if predicate():
            return True
        time.sleep(0.05)
    return False


def stop(proc):
    if proc and proc.poll() is None:
        proc.terminate()
        try:
            proc.wait(3)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()


def start_nginx(prefix):
    # The port is chosen before nginx binds it: retry when another process won.
    for _ in range(5):
        port = free_port()
        with open(os.path.join(prefix, "nginx.conf"), "w") as f:
            f.write(CONFIG.format(module=MODULE, prefix=prefix, port=port))
        nginx = subprocess.Popen(
            ["nginx", "-p", prefix, "-e", os.path.join(prefix, "error.log"),
             "-c", os.path.join(prefix, "nginx.conf")],
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

        def listening():
            try:
                socket.create_connection(("127.0.0.1", port), 0.2).close()
                return True
            except OSError:
                return False

        if wait_for(lambda: nginx.poll() is not None or listening(), 5) and nginx.poll() is None:
            return nginx, port
        stop(nginx)
    raise RuntimeError("nginx did not start")


def main():
    media = sys.argv[1]
    prefix = tempfile.mkdtemp(prefix="zm-rtmp-")
    nginx = ffmpeg = None
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
    try:
        nginx, port = start_nginx(prefix)
        url = "rtmp://127.0.0.1:%d/live/stream" % port
        env = dict(os.environ)
        env.pop("LD_LIBRARY_PATH", None)
        ffmpeg = subprocess.Popen(
            ["/usr/bin/ffmpeg", "-nostdin", "-hide_banner", "-loglevel", "error",
             "-re", "-stream_loop", "-1", "-i", media, "-c", "copy", "-f", "flv", url],
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
            stderr=open(os.path.join(prefix, "ffmpeg.log"), "w"), env=env)
        if not wait_for(lambda: ffmpeg.poll() is not None or log_has(prefix, "publish:"), 10) \
                or ffmpeg.poll() is not None:
            raise RuntimeError("ffmpeg did not publish")
        print("READY " + url, flush=True)
        while True:
            ready, _, _ = select.select([sys.stdin], [], [], 0.5)
            if ready and not sys.stdin.buffer.read1(4096):
                break
            if nginx.poll() is not None or ffmpeg.poll() is not None:
                break
    finally:
        stop(ffmpeg)
        stop(nginx)
        shutil.rmtree(prefix, ignore_errors=True)


if __name__ == "__main__":
    main()
