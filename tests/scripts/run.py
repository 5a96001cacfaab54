#!/usr/bin/env python3
"""Runs one script test, named by its path without a suffix.

  NAME.q       the script, run as `quirb-view NAME.q`
  NAME.session lines fed to the console on standard input (no arguments)
  NAME.out     exact standard output after the banner line (required)
  NAME.err     lines that must each appear on standard error (optional)
  NAME.status  expected exit status (optional, default 0)
  NAME.args    command-line arguments instead of the script's path; "{script}" stands for it
  NAME.env     extra environment variables for this test, one KEY=VALUE a line (optional);
               "{exedir}" in a value stands for the directory of the executable under test,
               where the build also puts the test library quirbtestlib
  NAME.fsize   the most bytes the interpreter may write to any one file (its RLIMIT_FSIZE), as
               `ulimit -f` sets it (optional)
"""
import os
import resource
import shlex
import subprocess
import sys

BANNER = "QUIRB 2 clone -- 2.7.8.3.1 (demo25-2026-11-14)\n"


def read(path, default=None):
    if not os.path.exists(path):
        return default
    with open(path, "rb") as f:
        return f.read().decode("latin-1")


def main():
    exe, base = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    test = base + ".q"
    stdin = b""
    session = read(base + ".session")
    if session is not None:
        args = []
        stdin = session.encode("latin-1")
    else:
        args = [test]
    extra = read(base + ".args")
    if extra is not None:
        args = [a.replace("{script}", test) for a in shlex.split(extra)]
    expected_out = read(base + ".out")
    if expected_out is None:
        print(f"missing {base}.out")
        return 1
    expected_err = read(base + ".err", "")
    expected_status = int(read(base + ".status", "0").strip())

    env = dict(os.environ)
    for line in read(base + ".env", "").splitlines():
        if "=" in line:
            key, value = line.split("=", 1)
            env[key.strip()] = value.replace("{exedir}", os.path.dirname(exe))
    fsize = read(base + ".fsize")
    limit_files = None
    if fsize is not None:
        def limit_files():
            resource.setrlimit(resource.RLIMIT_FSIZE, (int(fsize), int(fsize)))
    proc = subprocess.run([exe] + args, input=stdin, capture_output=True,
                          cwd=os.path.dirname(base), env=env, timeout=600, preexec_fn=limit_files)
    out = proc.stdout.decode("latin-1")
    err = proc.stderr.decode("latin-1")
    failures = []
    if not out.startswith(BANNER):
        failures.append("standard output does not start with the banner")
    else:
        out = out[len(BANNER):]
        if out != expected_out:
            failures.append("standard output differs:\n" + diff(expected_out, out))
    for line in expected_err.splitlines():
        if line and line not in err:
            failures.append(f"standard error lacks: {line!r}")
    if proc.returncode != expected_status:
        failures.append(f"exit status {proc.returncode}, expected {expected_status}")
    if failures:
        print("\n".join(failures))
        print("--- stderr ---\n" + err)
        return 1
    return 0


def diff(expected, actual):
    import difflib
    return "".join(difflib.unified_diff(expected.splitlines(True), actual.splitlines(True),
                                        "expected", "actual"))


if __name__ == "__main__":
    sys.exit(main())
