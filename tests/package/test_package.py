#!/usr/bin/env python3
"""Builds the Debian package and uses it as an installed program.

  test_package.py BUILD_DIR SOURCE_DIR

1. cpack makes quirb_*.deb from the build; its control fields are checked, and every library that
   the program and its modules link must be provided by a package named in Depends (the
   dependencies are computed, not written by hand).
2. The package is unpacked into a temporary root and its binary runs a script that needs each
   module: HTTP from a server on 127.0.0.1 (libcurl), a sound played to a file (SDL); then the
   installed form example runs under Xvfb, driven like the View tests drive it (GTK).
3. The man page renders without warnings.
4. `cmake --install` (what `make install` runs) into PREFIX under DESTDIR gives a tree that still
   works after it is moved: the modules are found relative to the program.
"""
import http.server
import os
import re
import shutil
import subprocess
import sys
import tempfile
import threading

BANNER = "QUIRB 2 clone -- 2.7.8.3.1 (demo25-2026-11-14)\n"
MODULES = ("quirb-gtk.so", "quirb-curl.so", "quirb-sdl.so")
failures = []


def check(ok, message):
    if not ok:
        failures.append(message)
    return ok


def run(args, **kw):
    return subprocess.run(args, capture_output=True, text=True, timeout=kw.pop("timeout", 300), **kw)


def build_package(build, out):
    done = run(["cpack", "-G", "DEB", "-B", out, "--config", os.path.join(build, "CPackConfig.cmake")])
    debs = [f for f in os.listdir(out) if re.fullmatch(r"quirb_[^_]+_[^_]+\.deb", f)]
    if done.returncode != 0 or len(debs) != 1:
        sys.exit(f"cpack failed ({done.returncode}):\n{done.stdout}\n{done.stderr}")
    return os.path.join(out, debs[0])


def field(deb, name):
    return run(["dpkg-deb", "-f", deb, name]).stdout.strip()


def depends_names(depends):
    names = set()
    for clause in depends.split(","):
        for alternative in clause.split("|"):
            names.add(alternative.strip().split(" ")[0].split(":")[0])
    return names


def providers(soname):
    """The installed packages that ship a file named soname."""
    done = run(["dpkg-query", "-S", "*/" + soname])
    return {line.split(":")[0].strip() for line in done.stdout.splitlines() if ":" in line}


def check_control(deb, root):
    check(field(deb, "Package") == "quirb", "Package is not quirb")
    check(field(deb, "Version") == "2.7.8.3.1", f"Version is {field(deb, 'Version')!r}")
    depends = field(deb, "Depends")
    names = depends_names(depends)
    for expected in ("libc6", "libgc1", "libgtk-3-0", "libcurl4", "libsdl2-2.0-0"):
        check(expected in names, f"Depends lacks {expected}: {depends}")
    elves = [os.path.join(root, "usr/bin/quirb-view")] + [os.path.join(root, "usr/lib/quirb", m) for m in MODULES]
    for elf in elves:
        if not check(os.path.exists(elf), f"the package lacks {os.path.relpath(elf, root)}"):
            continue
        dynamic = run(["objdump", "-p", elf]).stdout
        for soname in re.findall(r"^\s*NEEDED\s+(\S+)", dynamic, re.M):
            found = providers(soname)
            check(found & names, f"{os.path.basename(elf)} needs {soname} from {sorted(found)}, not in Depends")
        check(not re.search(r"R(UN)?PATH", dynamic), f"{os.path.basename(elf)} carries an RPATH")
    listing = run(["dpkg-deb", "-c", deb]).stdout
    check(all(" root/root " in line for line in listing.splitlines()), "files not owned by root/root")
    return depends


class Page(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        body = b"hello from loopback\n" if self.path == "/hello.txt" else b"missing\n"
        self.send_response(200 if self.path == "/hello.txt" else 404)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, *args):
        pass


SCRIPT = """QUIRB [title: "Package check"]
print system/script/title
print 1 + 2 * 3
probe parse "a,b,,c" ","
prin read to-url rejoin ["http://127.0.0.1:" get-env "PAGE_PORT" "/hello.txt"]
p: open sound://
samples: copy #{}
loop 400 [append samples #{0100FEFF}]
insert p make object! [type: 'sound rate: 8000 channels: 1 bits: 16 volume: 0.5 data: samples]
wait p
close p
print (size? to-file get-env "SDL_DISKAUDIOFILE") >= 1600
"""
EXPECTED = 'Package check\n9\n["a" "b" "" "c"]\nhello from loopback\ntrue\n'


def check_script(exe, port, tmp):
    script = os.path.join(tmp, "check.q")
    with open(script, "w") as f:
        f.write(SCRIPT)
    env = dict(os.environ, PAGE_PORT=str(port), SDL_AUDIODRIVER="disk", SDL_DISKAUDIODELAY="10",
               SDL_DISKAUDIOFILE=os.path.join(tmp, "played.raw"))
    done = run([exe, script], cwd=tmp, env=env, timeout=120)
    # SDL's disk driver announces itself on standard error; nothing else may appear there.
    check(done.returncode == 0 and done.stdout == BANNER + EXPECTED and "** " not in done.stderr,
          f"{exe} ran the script with status {done.returncode}:\n{done.stdout}\n{done.stderr}")


def check_gui(exe, root, source, tmp):
    """The installed form example, driven as tests/view/vid-form drives it."""
    example = os.path.join(root, "usr/share/doc/quirb/examples/form.q")
    base = os.path.join(tmp, "gui-form")
    with open(base + ".q", "w") as f:
        f.write(f'QUIRB [title: "Form example"]\ndo {"%" + example}\n')
    for suffix in (".steps", ".out"):
        shutil.copy(os.path.join(source, "tests/view/vid-form" + suffix), base + suffix)
    done = run([sys.executable, os.path.join(source, "tests/view/run_view_test.py"), exe, base], timeout=180)
    check(done.returncode == 0, f"the form example under Xvfb failed:\n{done.stdout}\n{done.stderr}")


def check_man(root):
    page = os.path.join(root, "usr/share/man/man1/quirb-view.1.gz")
    if not check(os.path.exists(page), "the package lacks the man page"):
        return
    env = dict(os.environ, MANWIDTH="80", LC_ALL="C.UTF-8")
    env.pop("MAN_KEEP_FORMATTING", None)
    done = run(["man", "--warnings", "-l", page], env=env)
    check(done.returncode == 0 and not done.stderr.strip(), f"man reports:\n{done.stderr}")
    for text in ("quirb-view - interpreter", "SYNOPSIS", "--do code", "ENVIRONMENT", "Q2_TRACE", "FILES",
                 "lib/quirb", "EXIT STATUS"):
        check(text in done.stdout, f"the rendered man page lacks {text!r}")


def check_install(build, port, tmp):
    dest = os.path.join(tmp, "dest")
    done = run(["cmake", "--install", build, "--prefix", "/opt/quirb", "--strip"],
               env=dict(os.environ, DESTDIR=dest))
    if not check(done.returncode == 0, f"cmake --install failed:\n{done.stdout}\n{done.stderr}"):
        return
    moved = os.path.join(tmp, "moved")
    os.rename(os.path.join(dest, "opt/quirb"), moved)
    for path in ["bin/quirb-view", "share/man/man1/quirb-view.1.gz", "share/doc/quirb/guide.md",
                 "share/doc/quirb/reference.html"] + ["lib/quirb/" + m for m in MODULES]:
        check(os.path.exists(os.path.join(moved, path)), f"make install leaves out {path}")
    exe = os.path.join(moved, "bin/quirb-view")
    with open(exe, "rb") as f:
        check(os.path.abspath(build).encode() not in f.read(), "the installed program names the build folder")
    # The curl module reads the page; the GTK module loads and then finds no display.
    code = (f'prin read http://127.0.0.1:{port}/hello.txt '
            'append system/view/screen-face/pane make face [] show system/view/screen-face')
    done = run([exe, "--do", code], env=dict(os.environ, DISPLAY="", WAYLAND_DISPLAY=""))
    check(done.stdout == BANNER + "hello from loopback\n"
          and done.stderr == "** Script error: cannot-open display no display (DISPLAY is not set)\n",
          f"the moved tree could not load its modules:\n{done.stdout}\n{done.stderr}")


def main():
    build, source = map(os.path.abspath, sys.argv[1:3])
    tmp = tempfile.mkdtemp(prefix="quirb-package-")
    server = http.server.HTTPServer(("127.0.0.1", 0), Page)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    port = server.server_address[1]
    try:
        deb = build_package(build, os.path.join(tmp, "out"))
        root = os.path.join(tmp, "root")
        run(["dpkg-deb", "-x", deb, root])
        depends = check_control(deb, root)
        exe = os.path.join(root, "usr/bin/quirb-view")
        check_script(exe, port, tmp)
        check_gui(exe, root, source, tmp)
        check_man(root)
        check_install(build, port, tmp)
        if failures:
            print("\n".join(failures))
            return 1
        print(f"{os.path.basename(deb)}: Depends: {depends}")
        return 0
    finally:
        server.shutdown()
        shutil.rmtree(tmp, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
