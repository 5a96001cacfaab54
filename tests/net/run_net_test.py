#!/usr/bin/env python3
"""Runs one network test against peers on 127.0.0.1 only.

  NAME.q      the script; port numbers reach it through environment variables
  NAME.out    exact standard output after the banner line
  NAME.err    lines that must each appear on standard error (optional)
  NAME.env    extra environment variables, one KEY=VALUE a line (optional)
  NAME.peers  what the driver provides, one "KIND VARIABLE" a line (optional):
      free VAR         a port number nothing listens on (for listeners, or to be refused)
      tcp-echo VAR     a TCP server: each line received is sent back; the line "close" ends
                       the connection and "burst N" is answered with N bytes and no line end
      tcp-greet VAR    a TCP server that sends "greetings" CR LF and closes
      udp-echo VAR     a UDP server that answers each datagram with "echo:" and the datagram
      udp-ticker VAR   sends a "tick" datagram to that (free) port every 20 ms
      load-clients VAR the script is a server on that (free) port: once it has written "ready"
                       the driver runs 1000 echo clients one after another and 50 that drop
                       mid-message, checks that the server's descriptor count is back where
                       it was, and ends the server by sending "quit"
      soak-clients VAR the script is an echo server on that (free) port: once it has written
                       "ready" the driver sends it three rounds of 3000 requests from 20 clients
                       at a time, and checks that the last round is served about as fast as the
                       first and that the server's resident size stays flat; then "quit"
      http, https, ftp, smtp, pop, imap, ... VAR
                       protocol servers run by proto_peers.py (its doc string lists them), in a
                       Python that has pyftpdlib, aiosmtpd and twisted
  NAME.noerr  texts that must not appear on standard error or output (optional)
Every peer is stopped when the test ends.
"""
import os
import socket
import socketserver
import struct
import subprocess
import sys
import threading
import time
import importlib.util

BANNER = "QUIRB 2 clone -- 2.7.8.3.1 (demo25-2026-11-14)\n"
HOST = "127.0.0.1"


def read(path, default=None):
    if not os.path.exists(path):
        return default
    with open(path, "rb") as f:
        return f.read().decode("latin-1")


def free_port(kind=socket.SOCK_STREAM):
    with socket.socket(socket.AF_INET, kind) as s:
        s.bind((HOST, 0))
        return s.getsockname()[1]


class EchoHandler(socketserver.BaseRequestHandler):
    def handle(self):
        pending = b""
        while True:
            try:
                data = self.request.recv(4096)
            except OSError:
                return
            if not data:
                return
            pending += data
            while b"\n" in pending:
                line, pending = pending.split(b"\n", 1)
                text = line.rstrip(b"\r")
                if text == b"close":
                    return
                if text.startswith(b"burst "):
                    n = int(text[6:])
                    self.request.sendall(bytes(48 + i % 10 for i in range(n)))
                else:
                    self.request.sendall(line + b"\n")


class GreetHandler(socketserver.BaseRequestHandler):
    def handle(self):
        self.request.sendall(b"greetings\r\n")


class UdpEchoHandler(socketserver.BaseRequestHandler):
    def handle(self):
        data, sock = self.request
        sock.sendto(b"echo:" + data, self.client_address)


class TcpServer(socketserver.ThreadingTCPServer):
    daemon_threads = True


class UdpServer(socketserver.ThreadingUDPServer):
    daemon_threads = True


PROTO_KINDS = ("http", "https", "https-self-signed", "ftp", "ftp-legacy", "smtp", "smtp-auth", "smtp-login",
               "smtp-helo", "pop", "imap", "silent", "endless", "imap-hostile")


def proto_python():
    """This Python when it has the protocol server packages, else the system's (Debian's) one."""
    if all(importlib.util.find_spec(m) for m in ("pyftpdlib", "aiosmtpd", "twisted")):
        return sys.executable
    return "/usr/bin/python3"


class Peers:
    def __init__(self):
        self.env = {}
        self.stoppers = []
        self.load_var = None
        self.load_kind = None
        self.proto = []

    def start_proto(self):
        """Starts the protocol servers asked for, in one helper process."""
        if not self.proto:
            return
        script = os.path.join(os.path.dirname(os.path.abspath(__file__)), "proto_peers.py")
        child = subprocess.Popen([proto_python(), script, *self.proto], stdin=subprocess.PIPE,
                                 stdout=subprocess.PIPE, text=True)
        self.stoppers.append(lambda: (child.stdin.close(), child.wait(timeout=30)))
        for line in child.stdout:
            line = line.strip()
            if line == "ready":
                break
            name, value = line.split("=", 1)
            self.env[name] = value
        else:
            raise SystemExit("the protocol servers did not start")
        # Loopback traffic must not go through a proxy the environment may name.
        self.env["NO_PROXY"] = self.env["no_proxy"] = "127.0.0.1,localhost"

    def start(self, kind, var):
        if kind == "free":
            self.env[var] = str(free_port())
        elif kind in ("tcp-echo", "tcp-greet", "udp-echo"):
            cls, handler = {"tcp-echo": (TcpServer, EchoHandler), "tcp-greet": (TcpServer, GreetHandler),
                            "udp-echo": (UdpServer, UdpEchoHandler)}[kind]
            server = cls((HOST, 0), handler)
            threading.Thread(target=server.serve_forever, daemon=True).start()
            self.env[var] = str(server.server_address[1])
            self.stoppers.append(lambda: (server.shutdown(), server.server_close()))
        elif kind == "udp-ticker":
            port = free_port(socket.SOCK_DGRAM)
            self.env[var] = str(port)
            stop = threading.Event()

            def tick():
                with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as s:
                    while not stop.wait(0.02):
                        s.sendto(b"tick", (HOST, port))
            threading.Thread(target=tick, daemon=True).start()
            self.stoppers.append(stop.set)
        elif kind in PROTO_KINDS:
            self.proto.append(f"{kind}={var}")
        elif kind in ("load-clients", "soak-clients"):
            self.env[var] = str(free_port())
            self.load_var = var
            self.load_kind = kind
        else:
            raise SystemExit(f"unknown peer kind {kind}")

    def stop(self):
        for stopper in self.stoppers:
            stopper()


def descriptor_count(pid):
    return len(os.listdir(f"/proc/{pid}/fd"))


def exchange(port, message):
    """One client: sends a line and reads the echo; the reply must match."""
    with socket.create_connection((HOST, port), timeout=30) as s:
        s.sendall(message)
        reply = b""
        while not reply.endswith(b"\n"):
            data = s.recv(4096)
            if not data:
                break
            reply += data
    if reply != message:
        raise AssertionError(f"echo of {message!r} came back as {reply!r}")


def drop_mid_message(port, i):
    """A client that sends half a line and goes away, half of them with a reset."""
    s = socket.create_connection((HOST, port), timeout=30)
    s.sendall(b"half a mess")
    if i % 2:
        s.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
    s.close()


def send_quit(port, failures):
    try:
        with socket.create_connection((HOST, port), timeout=30) as s:
            s.sendall(b"quit\n")
    except OSError as e:
        failures.append(f"could not end the server: {e}")


def run_load(proc, port, failures):
    line = proc.stdout.readline().decode("latin-1")
    if line != "ready\n":
        failures.append(f"server did not get ready: {line!r}")
        return line
    before = descriptor_count(proc.pid)
    try:
        for i in range(1000):
            exchange(port, b"ping %d\n" % i)
            if i % 20 == 0:
                drop_mid_message(port, i // 20)
        # A last exchange: the server handles connections in turn, so every earlier one is done.
        exchange(port, b"sync\n")
    except (OSError, AssertionError) as e:
        failures.append(f"client failed: {e}")
        return line
    # The server closes the last connection right after answering it.
    deadline = time.monotonic() + 30
    after = descriptor_count(proc.pid)
    while after != before and time.monotonic() < deadline:
        time.sleep(0.05)
        after = descriptor_count(proc.pid)
    if after != before:
        failures.append(f"server holds {after} descriptors, {before} before the clients")
    send_quit(port, failures)
    return line


def resident_kb(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def run_soak(proc, port, failures):
    """Rounds of requests from concurrent clients; the rate and the resident size of the server
    must not drift as requests add up (each one makes objects and functions in the server)."""
    from concurrent.futures import ThreadPoolExecutor
    line = proc.stdout.readline().decode("latin-1")
    if line != "ready\n":
        failures.append(f"server did not get ready: {line!r}")
        return line
    rounds, per_round, clients = 3, 3000, 20
    rates, sizes = [], []
    try:
        with ThreadPoolExecutor(clients) as pool:
            for r in range(rounds):
                start = time.monotonic()
                list(pool.map(lambda i: exchange(port, b"request %d\n" % i), range(per_round)))
                rates.append(per_round / (time.monotonic() - start))
                sizes.append(resident_kb(proc.pid))
    except (OSError, AssertionError) as e:
        failures.append(f"client failed: {e}")
        return line
    # The machine is shared: only a fall to well under the first round's rate is a failure.
    if rates[-1] < rates[0] / 2:
        failures.append("requests per second fell from %.0f to %.0f" % (rates[0], rates[-1]))
    if sizes[-1] - sizes[0] > 30000:
        failures.append(f"resident size grew from {sizes[0]} kB to {sizes[-1]} kB")
    send_quit(port, failures)
    return line


def main():
    exe, base = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    expected_out = read(base + ".out")
    if expected_out is None:
        print(f"missing {base}.out")
        return 1
    expected_err = read(base + ".err", "")
    env = dict(os.environ)
    env.setdefault("Q2_SKIP_VIEW", "1")
    for line in read(base + ".env", "").splitlines():
        if "=" in line:
            key, value = line.split("=", 1)
            env[key.strip()] = value
    peers = Peers()
    failures = []
    try:
        for line in read(base + ".peers", "").splitlines():
            if line.strip():
                kind, var = line.split()
                peers.start(kind, var)
        peers.start_proto()
        env.update(peers.env)
        proc = subprocess.Popen([exe, base + ".q"], stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                stderr=subprocess.PIPE, cwd=os.path.dirname(base), env=env)
        head = ""
        if peers.load_var:
            banner = proc.stdout.readline().decode("latin-1")
            run = run_soak if peers.load_kind == "soak-clients" else run_load
            head = banner + run(proc, int(peers.env[peers.load_var]), failures)
            if failures:
                proc.kill()
        try:
            out, err = proc.communicate(timeout=600)
        except subprocess.TimeoutExpired:
            proc.kill()
            out, err = proc.communicate()
            failures.append("the script did not finish")
    finally:
        peers.stop()
    out = head + out.decode("latin-1")
    err = err.decode("latin-1")
    if not out.startswith(BANNER):
        failures.append("standard output does not start with the banner")
    elif out[len(BANNER):] != expected_out:
        import difflib
        failures.append("standard output differs:\n" + "".join(difflib.unified_diff(
            expected_out.splitlines(True), out[len(BANNER):].splitlines(True), "expected", "actual")))
    for line in expected_err.splitlines():
        if line and line not in err:
            failures.append(f"standard error lacks: {line!r}")
    for line in read(base + ".noerr", "").splitlines():
        if line and (line in err or line in out):
            failures.append(f"output shows what it must not: {line!r}")
    if proc.returncode != 0:
        failures.append(f"exit status {proc.returncode}")
    if failures:
        print("\n".join(failures))
        print("--- stderr ---\n" + err)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
