#!/usr/bin/env python3
"""The picture gallery: tools/screenshots.py takes a picture of every example's window, each a
PNG of the window's size with more than one colour in it."""
import os
import shutil
import subprocess
import sys
import tempfile
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def png_pixels(path):
    """Width, height and the set of distinct scanline bytes of an 8-bit PNG (enough to tell a
    blank picture from a drawn one)."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise AssertionError(f"{path} is no PNG")
    pos, width, height, idat = 8, 0, 0, b""
    while pos < len(data):
        length = int.from_bytes(data[pos:pos + 4], "big")
        kind = data[pos + 4:pos + 8]
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height = int.from_bytes(body[0:4], "big"), int.from_bytes(body[4:8], "big")
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    return width, height, len(set(zlib.decompress(idat)))


def main():
    exe = os.path.abspath(sys.argv[1])
    examples = os.path.join(ROOT, "examples")
    out = tempfile.mkdtemp(prefix="quirb-shots-")
    try:
        done = subprocess.run([sys.executable, os.path.join(ROOT, "tools", "screenshots.py"), exe, examples, out],
                              capture_output=True, text=True, timeout=300)
        if done.returncode != 0:
            print(done.stdout + done.stderr)
            return 1
        failures = []
        for name in sorted(f[:-2] for f in os.listdir(examples) if f.endswith(".q")):
            path = os.path.join(out, name + ".png")
            if not os.path.exists(path):
                failures.append(f"no picture of {name}")
                continue
            width, height, values = png_pixels(path)
            if width < 100 or height < 80 or values < 3:
                failures.append(f"{name}: a {width}x{height} picture with {values} byte values")
        if failures:
            print("\n".join(failures))
            return 1
        return 0
    finally:
        shutil.rmtree(out, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
