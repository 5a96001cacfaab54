"""Drives the console on a pseudo-terminal, the way a person at a terminal uses it."""
import os
import pty
import re
import select
import signal
import tempfile
import termios
import time

ANSI = re.compile(rb"\x1b\[[0-9;?]*[A-Za-z]|\x07|\r")
TAB, ENTER, CTRL_D, UP = "\t", "\r", "\x04", "\x1b[A"


class Terminal:
    """One console session. `home` is the HOME it sees; `cwd` its working directory."""

    def __init__(self, exe, home, cwd=None, env=None):
        self.output = b""
        self.mark = 0  # expect() looks at the cleaned output from here on
        pid, fd = pty.fork()
        if pid == 0:
            if cwd:
                os.chdir(cwd)
            environment = {k: v for k, v in os.environ.items() if k in ("PATH", "ASAN_OPTIONS", "UBSAN_OPTIONS")}
            environment.update({"TERM": "xterm", "Q2_SKIP_VIEW": "1"})
            if home is not None:
                environment["HOME"] = home
            environment.update(env or {})
            os.execve(exe, [exe], environment)
        self.pid, self.fd = pid, fd
        self.expect(">> ")

    def _read(self, timeout):
        ready, _, _ = select.select([self.fd], [], [], timeout)
        if not ready:
            return False
        try:
            data = os.read(self.fd, 4096)
        except OSError:  # the child has gone
            return None
        if not data:
            return None
        self.output += data
        return True

    def text(self):
        """The output so far with escape sequences, bells and carriage returns removed."""
        return ANSI.sub(b"", self.output).decode("latin-1")

    def expect(self, pattern, timeout=15):
        """Waits until the output since the last match matches the pattern; returns the match."""
        deadline = time.time() + timeout
        while True:
            m = re.compile(pattern).search(self.text(), self.mark)
            if m:
                self.mark = m.end()
                return m
            left = deadline - time.time()
            if left <= 0 or self._read(left) is None:
                raise AssertionError(f"no {pattern!r} in output:\n{self.text()[self.mark:]!r}")

    def send(self, keys):
        """Types keys once the line editor reads the terminal key by key: the prompt appears
        before the editor leaves line mode, and a Ctrl-D typed in line mode arrives as a NUL."""
        deadline = time.time() + 15
        while termios.tcgetattr(self.fd)[3] & termios.ICANON:
            if time.time() > deadline:
                raise AssertionError("the console does not read keys:\n" + self.text()[self.mark:])
            time.sleep(0.01)
        os.write(self.fd, keys.encode("latin-1"))

    def line(self, text):
        """Types a line and waits for the next prompt (">> " or the continuation prompt)."""
        self.send(text + ENTER)
        return self.expect(r"(>>|\.\.) $")

    def finish(self, timeout=15):
        """Ends the session with Ctrl-D at an empty prompt; returns the exit status."""
        self.send(CTRL_D)
        return self.wait(timeout)

    def wait(self, timeout=15):
        deadline = time.time() + timeout
        while time.time() < deadline:
            pid, status = os.waitpid(self.pid, os.WNOHANG)
            if pid:
                while self._read(0.1):
                    pass
                os.close(self.fd)
                return os.waitstatus_to_exitcode(status)
            self._read(0.1)
        os.kill(self.pid, signal.SIGKILL)
        raise AssertionError("the console did not end:\n" + self.text())


def report(t, failures):
    """Ends the session and reports: each failure on a line of its own, then the exit code for
    the test (a session must end with status 0)."""
    status = t.finish()
    if status != 0:
        failures.append(f"exit status {status}")
    for f in failures:
        print(f)
    return 1 if failures else 0


def temp_home():
    return tempfile.mkdtemp(prefix="quirb-home-")
