#!/usr/bin/env python3
"""Takes a picture of each example program's window for the README.

  tools/screenshots.py EXE EXAMPLES_DIR OUT_DIR [NAME...]

Starts a private X server (Xvfb), runs each EXAMPLES_DIR/NAME.q (all of them when no NAME is
given) with EXE, waits until its window has drawn itself and looks the same twice in a row, saves
the window as OUT_DIR/NAME.png and stops the program. A program whose window does not appear
within 15 seconds fails the run.
"""
import os
import subprocess
import sys
import time

import xvfb

WAIT = 15.0


def start_xvfb():
    try:
        return xvfb.start_xvfb(WAIT)
    except RuntimeError as e:
        sys.exit(f"screenshots: {e}")


def title_of(script):
    """The window title the program's view gives its window: its header's title."""
    with open(script, encoding="latin-1") as f:
        head = f.read(2000)
    start = head.find('title: "')
    if start < 0:
        return None
    start += len('title: "')
    return "QUIRB - " + head[start:head.index('"', start)]


def shoot(exe, script, out, env):
    title = title_of(script)
    if not title:
        raise RuntimeError(f"{script} has no title in its header")
    proc = subprocess.Popen([exe, os.path.basename(script)], cwd=os.path.dirname(script), env=env,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        deadline = time.time() + WAIT
        window = None
        while time.time() < deadline and not window:
            found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^" + title + "$"], env=env,
                                   capture_output=True, text=True).stdout.split()
            window = found[-1] if found else None
            if not window:
                time.sleep(0.1)
        if not window:
            raise RuntimeError(f"no window {title!r} from {script}")
        # A window fills itself in after it appears: wait until two pictures agree.
        last = None
        while time.time() < deadline:
            picture = subprocess.run(["import", "-silent", "-window", window, "png:-"], env=env,
                                     capture_output=True).stdout
            if picture and picture == last:
                with open(out, "wb") as f:
                    f.write(picture)
                return
            last = picture
            time.sleep(0.3)
        raise RuntimeError(f"the window of {script} did not settle")
    finally:
        proc.kill()
        proc.wait()


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    exe, examples, out_dir = (os.path.abspath(a) for a in sys.argv[1:4])
    names = sys.argv[4:] or sorted(f[:-2] for f in os.listdir(examples) if f.endswith(".q"))
    os.makedirs(out_dir, exist_ok=True)
    xvfb, display = start_xvfb()
    env = dict(os.environ, DISPLAY=display, NO_AT_BRIDGE="1", GSETTINGS_BACKEND="memory", GDK_BACKEND="x11")
    env.pop("WAYLAND_DISPLAY", None)
    try:
        for name in names:
            target = os.path.join(out_dir, name + ".png")
            shoot(exe, os.path.join(examples, name + ".q"), target, env)
            print(f"screenshots: {target}")
    except RuntimeError as e:
        sys.exit(f"screenshots: {e}")
    finally:
        xvfb.terminate()
        xvfb.wait()


if __name__ == "__main__":
    main()
