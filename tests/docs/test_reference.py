#!/usr/bin/env python3
"""The word reference (tools/reference.py) lists every word the interpreter defines.

  test_reference.py QUIRB-VIEW

- Every word of the global context, as the interpreter itself lists them, has exactly one entry,
  and a function's entry carries its description (its title, the doc string help shows).
- Words land under the subjects they belong to.
- A word defined after start-up (here by an extra module) appears by itself, with its help text.
- A start-up that reports an error makes the generator fail instead of writing a partial page.
"""
import html
import os
import re
import shutil
import stat
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
GENERATOR = os.path.join(HERE, "..", "..", "tools", "reference.py")
failures = []

# Each word with its title, hex-encoded: the same listing help and what read.
LIST_WORDS = """foreach w words-of system/words [
    v: get/any w
    t: either any-function? :v [title-of :v] [none]
    print rejoin [enbase/base form w 16 " " either string? t [enbase/base t 16] [""]]
]"""


def check(ok, message):
    if not ok:
        failures.append(message)
    return ok


def words_of(exe):
    done = subprocess.run([exe, "--do", LIST_WORDS], capture_output=True, text=True, timeout=120)
    lines = done.stdout.splitlines()[1:]
    if done.returncode != 0 or done.stderr or not lines:
        sys.exit(f"listing the words failed:\n{done.stdout}\n{done.stderr}")
    words = {}
    for line in lines:
        name, _, title = line.partition(" ")
        words[bytes.fromhex(name).decode("latin-1")] = bytes.fromhex(title).decode("latin-1")
    return words


def generate(exe, out):
    return subprocess.run([sys.executable, GENERATOR, exe, out], capture_output=True, text=True, timeout=300)


def sections(page):
    """{name: (subject, entry html)} and the names listed more than once."""
    found, twice, subject = {}, [], None
    for part in re.split(r'(?=<h2 id="s-\d+">|<section class="word")', page):
        heading = re.match(r'<h2 id="s-\d+">([^<]*)</h2>', part)
        if heading:
            subject = html.unescape(heading.group(1))
            continue
        entry = re.match(r'<section class="word" id="[^"]+">\n<h3><code>([^<]*)</code>', part)
        if entry:
            name = html.unescape(entry.group(1))
            if name in found:
                twice.append(name)
            found[name] = (subject, part.split("</section>")[0])
    return found, twice


def wrapper(tmp, exe, module_text):
    """An executable that runs the interpreter with an extra start-up module."""
    module = os.path.join(tmp, "extra.q")
    with open(module, "w") as f:
        f.write(module_text)
    path = os.path.join(tmp, "quirb-with-extra")
    with open(path, "w") as f:
        f.write(f'#!/bin/sh\nQ2_EXTRA_MODULE="{module}" exec "{exe}" "$@"\n')
    os.chmod(path, os.stat(path).st_mode | stat.S_IXUSR)
    return path


def main():
    exe = os.path.abspath(sys.argv[1])
    tmp = tempfile.mkdtemp(prefix="quirb-reference-")
    try:
        check_reference(exe, tmp)
    finally:
        shutil.rmtree(tmp, ignore_errors=True)
    if failures:
        print("\n".join(failures))
        return 1
    return 0


def check_reference(exe, tmp):
    out = os.path.join(tmp, "reference.html")

    done = generate(exe, out)
    if done.returncode != 0:
        sys.exit(f"the generator failed:\n{done.stdout}\n{done.stderr}")
    with open(out, encoding="utf-8") as f:
        found, twice = sections(f.read())
    check(not twice, f"listed more than once: {twice}")
    words = words_of(exe)
    missing = [w for w in words if w not in found]
    check(not missing, f"words missing from the reference: {missing}")
    check(not [w for w in found if w not in words], "the reference lists words that are not defined")
    for name, title in words.items():
        if title and name in found:
            check(f"<p>{html.escape(title)}</p>" in found[name][1],
                  f"the entry of {name} lacks its description {title!r}")

    # Where words belong: by the subject list, and by their kind when it does not name them.
    for name, subject in [("parse", "PARSE and character sets"), ("foreach", "Conditionals and loops"),
                          ("help", "Console and help"), ("read", "Files and directories"),
                          ("layout", "Windows and faces"), ("integer?", "Datatypes and type tests"),
                          ("integer!", "Datatypes and type tests"),
                          ("to-integer", "Making and converting values"), ("+", "Infix operators"),
                          ("red", "Graphics and colours"), ("system", "Constants and system values")]:
        check(found.get(name, (None,))[0] == subject,
              f"{name} is under {found.get(name, (None,))[0]!r}, expected {subject!r}")
    append = found.get("append", (None, ""))[1]
    check('<code>append series value /only</code>' in append, "the usage line of append is wrong")

    # A word defined after start-up needs no change to the generator.
    extra = wrapper(tmp, exe, 'QUIRB []\nzz-brand-new: func ["Added after start-up." n [integer!] "A count" '
                              '/twice "Doubles it"] [n]\nzz-new-value: 42\n')
    done = generate(extra, out)
    with open(out, encoding="utf-8") as f:
        found, _ = sections(f.read())
    subject, entry = found.get("zz-brand-new", (None, ""))
    check(subject == "Other functions" and "<p>Added after start-up.</p>" in entry
          and '<td><code>n</code></td><td class="types">integer!</td><td>A count</td>' in entry
          and '<td><code>/twice</code></td><td class="types"></td><td>Doubles it</td>' in entry,
          f"the new function is missing or incomplete ({subject!r}):\n{entry}")
    subject, entry = found.get("zz-new-value", (None, ""))
    check(subject == "Other values" and "<pre>42</pre>" in entry, f"the new value is missing ({subject!r})")

    # An error at start-up is not papered over.
    broken = wrapper(tmp, exe, "QUIRB []\nthis-word-is-not-defined\n")
    done = generate(broken, os.path.join(tmp, "broken.html"))
    check(done.returncode != 0 and "not-defined" in done.stderr
          and not os.path.exists(os.path.join(tmp, "broken.html")),
          f"a failing start-up gave status {done.returncode}:\n{done.stderr}")


if __name__ == "__main__":
    sys.exit(main())
