#!/usr/bin/env python3
"""Runs every example of the guide and compares what it prints with what the guide shows.

  check_guide.py QUIRB-VIEW GUIDE.md [NUMBER...]

Fenced blocks whose info string starts with "quirb" are examples (NUMBERs pick some by their
position among the examples, counted from 1):

  ```quirb          a console session when its first line starts with ">> ": the ">> " lines are
                    typed into the console, every other line is what the console answers
                    (standard output and standard error together)
  ```quirb          otherwise a script (a header is added when it has none), run in a fresh
                    folder; the next fenced block, when its info string is "output", is exactly
                    what it prints on standard output and standard error; without one it prints
                    nothing
  ```quirb gui      a script that opens windows and closes them itself, run under Xvfb
  ```quirb net      a script that talks to 127.0.0.1: port 8000 there is a web server that this
                    checker starts (GET /hello.txt answers "Hello from the loopback server."), and
                    port 8001 is free for the example's own listener; both numbers are replaced by
                    free ports before the script runs
  ```quirb norun    shown but not run; the guide says why next to it

Blanks at the ends of lines are not compared: the guide cannot show them.
"""
import http.server
import os
import re
import shutil
import socket
import subprocess
import sys
import tempfile
import threading

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "view"))
from run_view_test import start_xvfb  # noqa: E402  (the View tests' private X server)

BANNER = "QUIRB 2 clone -- 2.7.8.3.1 (demo25-2026-11-14)\n"
HELLO = b"Hello from the loopback server.\n"
TIMEOUT = 60


class Example:
    def __init__(self, number, line, kind, code, expected):
        self.number, self.line, self.kind, self.code, self.expected = number, line, kind, code, expected


def examples(path):
    """The examples of the guide with what they are expected to print."""
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    blocks, i = [], 0
    while i < len(lines):
        fence = re.match(r"^```(.*)$", lines[i])
        if not fence:
            i += 1
            continue
        start, body = i + 1, []
        i += 1
        while i < len(lines) and lines[i] != "```":
            body.append(lines[i])
            i += 1
        if i == len(lines):
            sys.exit(f"{path}:{start}: unterminated fenced block")
        blocks.append((start, fence.group(1).split(), body))
        i += 1
    found = []
    for n, (start, info, body) in enumerate(blocks):
        if not info or info[0] != "quirb":
            continue
        kind = info[1] if len(info) > 1 else "script"
        if kind not in ("script", "gui", "net", "norun"):
            sys.exit(f"{path}:{start}: unknown example kind {kind!r}")
        code = "\n".join(body) + "\n"
        if kind == "script" and body and body[0].startswith(">> "):
            kind = "console"
            expected = code
        elif n + 1 < len(blocks) and blocks[n + 1][1] == ["output"]:
            expected = "\n".join(blocks[n + 1][2]) + "\n"
        else:
            expected = ""
        found.append(Example(len(found) + 1, start, kind, code, expected))
    return found


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Page(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        found = self.path == "/hello.txt"
        body = HELLO if found else b"Not here.\n"
        self.send_response(200 if found else 404)
        self.send_header("Content-Type", "text/plain")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, *args):
        pass


def run_console(exe, example, folder):
    typed = [line[3:] for line in example.code.splitlines() if line.startswith(">> ")]
    done = subprocess.run([exe], input="\n".join(typed) + "\n", stdout=subprocess.PIPE,
                          stderr=subprocess.STDOUT, text=True, cwd=folder, timeout=TIMEOUT)
    out = done.stdout
    if not out.startswith(BANNER):
        return out
    # The answer to each typed line runs up to the next prompt.
    answers = out[len(BANNER):].split(">> ")
    transcript = ""
    for n, line in enumerate(typed):
        transcript += ">> " + line + "\n" + (answers[n + 1] if n + 1 < len(answers) else "")
    return transcript


def run_script(exe, example, folder, port_map, display):
    code = example.code
    for shown, real in port_map.items():
        code = code.replace(str(shown), str(real))
    if not re.match(r"\s*QUIRB\s*\[", code):
        code = 'QUIRB [title: "Guide example"]\n' + code
    script = os.path.join(folder, "example.q")
    with open(script, "w", encoding="utf-8") as f:
        f.write(code)
    env = dict(os.environ)
    if display:
        env["DISPLAY"] = display
    else:
        env.pop("DISPLAY", None)
        env.pop("WAYLAND_DISPLAY", None)
    done = subprocess.run([exe, script], stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, cwd=folder,
                          env=env, timeout=TIMEOUT)
    out = done.stdout
    for shown, real in port_map.items():
        out = out.replace(str(real), str(shown))
    return out[len(BANNER):] if out.startswith(BANNER) else out


def trim_lines(text):
    return "\n".join(line.rstrip() for line in text.split("\n"))


def diff(expected, actual):
    import difflib
    return "".join(difflib.unified_diff(expected.splitlines(True), actual.splitlines(True), "guide", "program"))


def main():
    exe, guide = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    chosen = {int(n) for n in sys.argv[3:]}
    all_examples = [e for e in examples(guide) if not chosen or e.number in chosen]
    if not all_examples:
        sys.exit(f"no examples found in {guide}")
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Page)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    xvfb = display = None
    failures = []
    try:
        for example in all_examples:
            if example.kind == "norun":
                continue
            if example.kind == "gui" and not xvfb:
                xvfb, display = start_xvfb()
            folder = tempfile.mkdtemp(prefix="quirb-guide-")
            try:
                if example.kind == "console":
                    actual = run_console(exe, example, folder)
                else:
                    ports = {8000: server.server_address[1], 8001: free_port()} if example.kind == "net" else {}
                    actual = run_script(exe, example, folder, ports, display if example.kind == "gui" else None)
            except subprocess.TimeoutExpired:
                actual = f"(no end within {TIMEOUT} seconds)\n"
            finally:
                shutil.rmtree(folder, ignore_errors=True)
            if trim_lines(actual) != trim_lines(example.expected):
                failures.append(f"example {example.number} ({example.kind}, {os.path.basename(guide)} line "
                                f"{example.line}):\n{diff(example.expected, actual)}")
    finally:
        server.shutdown()
        if xvfb:
            xvfb.kill()
    if failures:
        print("\n".join(failures))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
