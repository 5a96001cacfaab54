#!/usr/bin/env python3
"""Runs one View test: a script that opens real windows on a private X server (Xvfb), driven
like a user would with xdotool, with pixels read from screenshots.

  NAME.q      the script (run with tests/view as the current directory)
  NAME.steps  what the driver does, one step a line (lines starting with "#" are comments):
      window TITLE            wait for a window of that exact title; it becomes the current one
      gone TITLE              wait until no window of that title is shown
      output TEXT             wait until the script has printed the line TEXT
      click X Y               left click at (X, Y) of the current window, after focusing it
      press X Y / release X Y left button down / up at (X, Y)
      move X Y                move the pointer to (X, Y) of the current window
      wheel X Y N             turn the mouse wheel N notches at (X, Y): down the text when N > 0
      type TEXT               type the text with the keyboard
      key KEY...              press keys (xdotool names: Return, ctrl+c, F5, ...)
      close                   ask the current window to close, as a window manager does
      resize W H              resize the current window
      geometry X Y W H        wait until the current window is at (X, Y) on the screen, W x H big
      pixel X Y R G B [TOL]   wait until the pixel at (X, Y) of the current window has that colour
                              (each channel within TOL, default 0)
      ink X Y W H R G B       wait until some pixel of the rectangle is within 60 of that colour
      noink X Y W H R G B     the rectangle has no pixel within 60 of that colour
      aligned X1 Y1 W1 H1 X2 Y2 W2 H2 R G B
                              wait until the pixels within 60 of that colour (text, say) reach
                              from the same top row to the same bottom row in both rectangles
                              (within a pixel), and both have some
      steady                  wait until the current window looks the same twice in a row, 0.3
                              seconds apart (dialogs fill themselves in after they appear)
      exit                    wait for the script to end by itself
  "{tmp}" in a step stands for a fresh directory that the script finds in $TEST_TMP.
  NAME.out    exact standard output after the banner line
  NAME.err    lines that must each appear on standard error (optional)
  NAME.env    extra environment variables, one KEY=VALUE a line (optional)
  NAME.trace  with Q2_VIEW_DEBUG on: each line starts some bracket-tagged trace line that the
              script printed; those lines are left out of the comparison with NAME.out
Each wait gives up after 15 seconds; the whole test after 90. The X server, the script and
everything else the driver started are stopped when it ends.
"""
import ctypes
import ctypes.util
import os
import re
import select
import shutil
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
import xvfb  # noqa: E402

BANNER = "QUIRB 2 clone -- 2.7.8.3.1 (demo25-2026-11-14)\n"
WAIT = 15.0
TEXT_STEPS = ("window", "gone", "output", "type")  # the rest of the line is one text
TOTAL = 90.0


class Failure(Exception):
    pass


def read(path, default=None):
    if not os.path.exists(path):
        return default
    with open(path, "rb") as f:
        return f.read().decode("latin-1")


def start_xvfb():
    try:
        return xvfb.start_xvfb(WAIT)
    except RuntimeError as e:
        raise Failure(str(e))


class Driver:
    def __init__(self, display, proc, lines):
        self.display = display
        self.proc = proc
        self.lines = lines
        self.window = None
        self.env = dict(os.environ, DISPLAY=display)

    def xdotool(self, *args):
        done = subprocess.run(["xdotool", *map(str, args)], env=self.env, capture_output=True, text=True,
                              timeout=WAIT)
        return done.stdout

    def until(self, what, test):
        deadline = time.time() + WAIT
        while time.time() < deadline:
            result = test()
            if result:
                return result
            if self.proc.poll() is not None and not test():
                raise Failure(f"the script ended while waiting for {what}")
            time.sleep(0.05)
        raise Failure(f"gave up waiting for {what}")

    def find(self, title):
        ids = self.xdotool("search", "--onlyvisible", "--name", "^" + escape_regex(title) + "$").split()
        return ids[-1] if ids else None

    def screenshot(self):
        done = subprocess.run(["import", "-silent", "-window", self.need_window(), "-depth", "8", "ppm:-"], env=self.env,
                              capture_output=True, timeout=WAIT)
        return parse_ppm(done.stdout)

    def need_window(self):
        if not self.window:
            raise Failure("no current window")
        return self.window

    def step(self, words):
        op, args = words[0], words[1:]
        if op == "window":
            title = " ".join(args)
            self.window = self.until(f"window {title!r}", lambda: self.find(title))
        elif op == "gone":
            title = " ".join(args)
            self.until(f"window {title!r} to go", lambda: self.find(title) is None)
        elif op == "output":
            text = " ".join(args)
            self.until(f"output {text!r}", lambda: text in self.lines)
        elif op == "wheel":
            x, y, n = int(args[0]), int(args[1]), int(args[2])
            # The pointer is over the face before the first notch (a slow build may not have
            # seen it arrive yet otherwise, and the notch would go elsewhere).
            self.xdotool("mousemove", "--window", self.need_window(), x, y)
            time.sleep(0.2)
            self.xdotool("click", "--repeat", abs(n), "--delay", "50", "5" if n > 0 else "4")
        elif op in ("click", "press", "release", "move"):
            x, y = int(args[0]), int(args[1])
            if op in ("click", "press"):
                # There is no window manager: give the window the focus a click would give it.
                self.xdotool("windowfocus", self.need_window())
            self.xdotool("mousemove", "--window", self.need_window(), x, y)
            if op == "click":
                self.xdotool("click", "1")
            elif op == "press":
                self.xdotool("mousedown", "1")
            elif op == "release":
                self.xdotool("mouseup", "1")
        elif op == "type":
            self.xdotool("type", "--delay", "20", " ".join(args))
        elif op == "key":
            self.xdotool("key", "--delay", "20", *args)
        elif op == "close":
            send_close(self.display, int(self.need_window()))
        elif op == "resize":
            self.xdotool("windowsize", self.need_window(), args[0], args[1])
        elif op == "geometry":
            want = tuple(int(a) for a in args[:4])
            seen = [None]

            def placed():
                text = self.xdotool("getwindowgeometry", self.need_window())
                nums = [int(n) for n in re.findall(r"-?\d+", text.split("Position:", 1)[-1])]
                seen[0] = (nums[0], nums[1], nums[3], nums[4]) if len(nums) >= 5 else None
                return seen[0] == want

            try:
                self.until(f"geometry {want}", placed)
            except Failure as e:
                raise Failure(f"{e}; last seen {seen[0]}")
        elif op == "pixel":
            x, y, want = int(args[0]), int(args[1]), tuple(int(a) for a in args[2:5])
            tol = int(args[5]) if len(args) > 5 else 0
            last = [None]

            def matches():
                img = self.screenshot()
                last[0] = img.pixel(x, y) if img else None
                return last[0] is not None and all(abs(a - b) <= tol for a, b in zip(last[0], want))

            try:
                self.until(f"pixel ({x}, {y}) = {want}", matches)
            except Failure as e:
                raise Failure(f"{e}; last seen {last[0]}")
        elif op in ("ink", "noink"):
            x, y, w, h = (int(a) for a in args[:4])
            want = tuple(int(a) for a in args[4:7])

            def has_ink():
                img = self.screenshot()
                return img is not None and img.has_colour(x, y, w, h, want, 60)

            if op == "ink":
                self.until(f"colour {want} in ({x}, {y}, {w}, {h})", has_ink)
            elif has_ink():
                raise Failure(f"colour {want} found in ({x}, {y}, {w}, {h})")
        elif op == "aligned":
            a, b, want = [int(v) for v in args[0:4]], [int(v) for v in args[4:8]], tuple(int(v) for v in args[8:11])
            seen = [None]

            def level():
                img = self.screenshot()
                if img is None:
                    return False
                seen[0] = (img.ink_rows(*a, want, 60), img.ink_rows(*b, want, 60))
                ra, rb = seen[0]
                return ra and rb and abs(ra[0] - rb[0]) <= 1 and abs(ra[1] - rb[1]) <= 1

            try:
                self.until(f"ink of {want} level in {a} and {b}", level)
            except Failure as e:
                raise Failure(f"{e}; rows seen {seen[0]}")
        elif op == "steady":
            last = [None]

            def same():
                img = self.screenshot()
                data = img.data if img else None
                stable = data is not None and data == last[0]
                last[0] = data
                if not stable:
                    time.sleep(0.3)
                return stable

            self.until("the window to settle", same)
        elif op == "exit":
            try:
                self.proc.wait(timeout=WAIT)
            except subprocess.TimeoutExpired:
                raise Failure("the script did not end")
        else:
            raise Failure(f"unknown step {op!r}")


def escape_regex(text):
    return "".join("\\" + c if c in ".^$*+?()[]{}|\\" else c for c in text)


class Image:
    def __init__(self, width, height, data):
        self.width, self.height, self.data = width, height, data

    def pixel(self, x, y):
        if not (0 <= x < self.width and 0 <= y < self.height):
            return None
        i = (y * self.width + x) * 3
        return tuple(self.data[i:i + 3])

    def ink_rows(self, x, y, w, h, want, tol):
        """The first and last row of the rectangle with a pixel of that colour, or None."""
        rows = [yy for yy in range(max(0, y), min(self.height, y + h)) if self.has_colour(x, yy, w, 1, want, tol)]
        return (rows[0] - y, rows[-1] - y) if rows else None

    def has_colour(self, x, y, w, h, want, tol):
        for yy in range(max(0, y), min(self.height, y + h)):
            for xx in range(max(0, x), min(self.width, x + w)):
                p = self.pixel(xx, yy)
                if all(abs(a - b) <= tol for a, b in zip(p, want)):
                    return True
        return False


def parse_ppm(data):
    fields, pos = [], 0
    while len(fields) < 4 and pos < len(data):
        while pos < len(data) and data[pos:pos + 1].isspace():
            pos += 1
        if data[pos:pos + 1] == b"#":
            pos = data.index(b"\n", pos)
            continue
        start = pos
        while pos < len(data) and not data[pos:pos + 1].isspace():
            pos += 1
        fields.append(data[start:pos])
    if len(fields) < 4 or fields[0] != b"P6":
        return None
    width, height, maxval = int(fields[1]), int(fields[2]), int(fields[3])
    size = 2 if maxval > 255 else 1
    raw = data[pos + 1:pos + 1 + width * height * 3 * size]
    if len(raw) != width * height * 3 * size:
        return None
    if size == 2:
        raw = bytes(int.from_bytes(raw[i:i + 2], "big") * 255 // maxval for i in range(0, len(raw), 2))
    elif maxval != 255:
        raw = bytes(b * 255 // maxval for b in raw)
    return Image(width, height, raw)


def send_close(display, window):
    """WM_DELETE_WINDOW, the polite close request a window manager sends."""
    x11 = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11") or "libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
    x11.XFlush.argtypes = [ctypes.c_void_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]

    class ClientMessage(ctypes.Structure):
        _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                    ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                    ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]

    class Event(ctypes.Union):
        _fields_ = [("xclient", ClientMessage), ("pad", ctypes.c_long * 24)]

    dpy = x11.XOpenDisplay(display.encode())
    if not dpy:
        raise Failure("cannot open the X display")
    ev = Event()
    ev.xclient.type = 33  # ClientMessage
    ev.xclient.window = window
    ev.xclient.message_type = x11.XInternAtom(dpy, b"WM_PROTOCOLS", 0)
    ev.xclient.format = 32
    ev.xclient.data[0] = x11.XInternAtom(dpy, b"WM_DELETE_WINDOW", 0)
    x11.XSendEvent(dpy, window, 0, 0, ctypes.byref(ev))
    x11.XFlush(dpy)
    x11.XCloseDisplay(dpy)


def main():
    exe, base = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    expected_out = read(base + ".out")
    if expected_out is None:
        print(f"missing {base}.out")
        return 1
    expected_err = read(base + ".err", "")
    expected_trace = read(base + ".trace")
    steps = []
    for line in read(base + ".steps", "").splitlines():
        line = line.strip()
        if not line or line.startswith("#"):
            continue
        op, _, rest = line.partition(" ")
        steps.append([op, rest.strip()] if op in TEXT_STEPS else line.split())

    tmp = tempfile.mkdtemp(prefix="quirb-view-")
    steps = [[w.replace("{tmp}", tmp) for w in words] for words in steps]
    xvfb, display = start_xvfb()
    env = dict(os.environ, DISPLAY=display, NO_AT_BRIDGE="1", GSETTINGS_BACKEND="memory", GDK_BACKEND="x11",
               TEST_TMP=tmp)
    env.pop("WAYLAND_DISPLAY", None)
    for line in read(base + ".env", "").splitlines():
        if "=" in line:
            key, value = line.split("=", 1)
            env[key.strip()] = value
    proc = subprocess.Popen([exe, base + ".q"], cwd=os.path.dirname(base), env=env, stdout=subprocess.PIPE,
                            stderr=subprocess.PIPE)
    out_chunks, err_chunks, lines = [], [], []

    def pump(stream, chunks, keep_lines):
        for raw in iter(stream.readline, b""):
            text = raw.decode("latin-1")
            chunks.append(text)
            if keep_lines:
                lines.append(text.rstrip("\n"))

    readers = [threading.Thread(target=pump, args=(proc.stdout, out_chunks, True), daemon=True),
               threading.Thread(target=pump, args=(proc.stderr, err_chunks, False), daemon=True)]
    for t in readers:
        t.start()
    driver = Driver(display, proc, lines)
    failures = []
    started = time.time()
    try:
        for words in steps:
            if time.time() - started > TOTAL:
                raise Failure("the test took too long")
            driver.step(words)
    except Failure as e:
        failures.append(f"step {' '.join(words)!r}: {e}")
    except subprocess.TimeoutExpired as e:
        failures.append(f"step {' '.join(words)!r}: {e}")
    finally:
        if proc.poll() is None:
            proc.kill()
            if not failures:
                failures.append("the script was still running after the last step")
        proc.wait()
        for t in readers:
            t.join(timeout=5)
        xvfb.terminate()  # lets the server remove its lock file and socket
        try:
            xvfb.wait(timeout=WAIT)
        except subprocess.TimeoutExpired:
            xvfb.kill()
            xvfb.wait()
        shutil.rmtree(tmp, ignore_errors=True)

    out, err = "".join(out_chunks), "".join(err_chunks)
    if expected_trace is not None:
        traced = re.compile(r"^\[[a-z-]+\] ")
        traces = [line for line in out.splitlines() if traced.match(line)]
        out = "".join(line for line in out.splitlines(True) if not traced.match(line))
        for want in expected_trace.splitlines():
            if want and not any(t.startswith(want) for t in traces):
                failures.append(f"no trace line starts with {want!r}")
    if not out.startswith(BANNER):
        failures.append("standard output does not start with the banner")
    else:
        out = out[len(BANNER):]
        if out != expected_out and not failures:
            import difflib
            failures.append("standard output differs:\n" + "".join(
                difflib.unified_diff(expected_out.splitlines(True), out.splitlines(True), "expected", "actual")))
    for line in expected_err.splitlines():
        if line and line not in err:
            failures.append(f"standard error lacks: {line!r}")
    if failures:
        print("\n".join(failures))
        print("--- stdout ---\n" + "".join(out_chunks))
        print("--- stderr ---\n" + err)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
