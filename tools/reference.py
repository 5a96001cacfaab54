#!/usr/bin/env python3
"""Writes the word reference as one HTML page.

  reference.py QUIRB-VIEW OUT.html

The interpreter itself lists its words with their help texts (tools/reference.q); this script
groups them by the subjects of tools/reference-subjects.txt (words not listed there are placed by
their kind) and lays them out. It fails when the interpreter reports an error or says nothing.
"""
import html
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
BANNER_START = "QUIRB 2 clone -- "


def text(field):
    """A text field: its bytes in hexadecimal."""
    return bytes.fromhex(field).decode("utf-8", "replace")


class Word:
    def __init__(self, name, type_name, kind):
        self.name, self.type_name, self.kind = name, type_name, kind
        self.doc = ""
        self.args = []  # (name, types, doc)
        self.refinements = []  # (name, doc, [(name, types, doc)])
        self.value = None


def dump(exe):
    env = dict(os.environ)
    for name in ("Q2_EXTRA_MODULE", "Q2_SKIP_VIEW", "Q2_LOOP_LIMIT"):
        env.pop(name, None)
    proc = subprocess.run([exe, os.path.join(HERE, "reference.q")], capture_output=True,
                          env=env, timeout=120)
    out = proc.stdout.decode("utf-8", "replace")
    err = proc.stderr.decode("utf-8", "replace")
    if proc.returncode != 0 or "** " in err:
        sys.exit(f"reference.py: the interpreter failed (status {proc.returncode}):\n{err}")
    lines = out.split("\n")
    if not lines or not lines[0].startswith(BANNER_START):
        sys.exit("reference.py: no banner from the interpreter")
    version = lines[0][len(BANNER_START):]
    words = []
    for line in lines[1:]:
        if not line:
            continue
        fields = line.split("\t")
        tag, rest = fields[0], [text(f) for f in fields[1:]]
        if tag == "word":
            words.append(Word(*rest[:3]))
        elif not words:
            sys.exit(f"reference.py: record before any word: {line!r}")
        elif tag == "doc":
            words[-1].doc = rest[0]
        elif tag == "arg":
            words[-1].args.append(tuple(rest))
        elif tag == "ref":
            words[-1].refinements.append((rest[0], rest[1], []))
        elif tag == "refarg":
            words[-1].refinements[-1][2].append(tuple(rest))
        elif tag == "value":
            words[-1].value = rest[0]
        else:
            sys.exit(f"reference.py: unknown record {line!r}")
    if not words:
        sys.exit("reference.py: the interpreter listed no words")
    return version, words


def read_subjects():
    subjects = []  # (title, [names])
    with open(os.path.join(HERE, "reference-subjects.txt"), encoding="utf-8") as f:
        for line in f:
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            if line.startswith("= "):
                subjects.append((line[2:].strip(), []))
            elif subjects:
                subjects[-1][1].extend(line.split())
    return subjects


def group(words):
    """Subjects in page order, each with its words; every word lands in exactly one."""
    by_name = {w.name: w for w in words}
    datatype_names = {w.name for w in words if w.type_name == "datatype!" or w.name.endswith("!")}
    groups, placed = [], set()
    for title, names in read_subjects():
        members = [by_name[n] for n in names if n in by_name and n not in placed]
        placed.update(w.name for w in members)
        groups.append((title, members))
    rules = [
        ("Datatypes and type tests", lambda w: w.name in datatype_names or w.name == "type?"
         or (w.name.endswith("?") and (w.name[:-1] + "!" in datatype_names
                                       or w.name.startswith("any-")))),
        ("Making and converting values", lambda w: w.name.startswith("to-")),
        ("Infix operators", lambda w: w.kind == "op"),
        ("Graphics and colours", lambda w: w.kind == "value" and w.type_name == "tuple!"),
        ("Other functions", lambda w: w.kind != "value"),
        ("Other values", lambda w: True),
    ]
    for title, test in rules:
        members = sorted((w for w in words if w.name not in placed and test(w)),
                         key=lambda w: w.name.lower())
        placed.update(w.name for w in members)
        for existing_title, existing in groups:
            if existing_title == title:
                existing.extend(members)
                break
        else:
            groups.append((title, members))
    return [(title, members) for title, members in groups if members]


def anchor(name):
    return "w-" + "".join(c if c.isalnum() or c == "-" else "_%02X" % ord(c) for c in name)


def code(text):
    return "<code>" + html.escape(text) + "</code>"


def describe(word):
    out = [f'<section class="word" id="{anchor(word.name)}">',
           f'<h3>{code(word.name)} <span class="kind">{html.escape(word.type_name)}</span></h3>']
    if word.kind == "value":
        value = word.value or ""
        if len(value) > 400:
            value = value[:400] + " ..."
        if word.type_name == "object!":
            out.append("<p>An object with the fields:</p>")
        out.append(f"<pre>{html.escape(value)}</pre>")
        out.append("</section>")
        return "\n".join(out)
    usage = [word.name] + [a[0] for a in word.args]
    for ref, _, ref_args in word.refinements:
        usage.append(ref)
        usage.extend(a[0] for a in ref_args)
    out.append(f'<p class="usage">{code(" ".join(usage))}</p>')
    out.append(f"<p>{html.escape(word.doc)}</p>" if word.doc else
               '<p class="none">No description.</p>')
    rows = [(name, types, doc, "") for name, types, doc in word.args]
    for ref, doc, ref_args in word.refinements:
        rows.append((ref, "", doc, ""))
        rows.extend((name, types, arg_doc, "sub") for name, types, arg_doc in ref_args)
    if rows:
        out.append("<table>")
        for name, types, doc, cls in rows:
            kind = "" if types in ("", "none") else html.escape(types.strip("[]"))
            out.append(f'<tr class="{cls}"><td>{code(name)}</td><td class="types">{kind}</td>'
                       f"<td>{html.escape(doc)}</td></tr>")
        out.append("</table>")
    out.append("</section>")
    return "\n".join(out)


STYLE = """
body { font-family: sans-serif; max-width: 60em; margin: auto; padding: 0 1em; line-height: 1.4; }
code, pre { font-family: monospace; }
pre { white-space: pre-wrap; background: #f4f4f4; padding: 0.4em; }
.kind, .types { color: #666; font-size: 85%; font-weight: normal; }
.usage { background: #f4f4f4; padding: 0.3em; }
.none { color: #888; font-style: italic; }
section.word { border-top: 1px solid #ddd; }
table { border-collapse: collapse; }
td { padding: 0.1em 0.8em 0.1em 0; vertical-align: top; }
tr.sub td:first-child { padding-left: 1.5em; }
nav.index a { margin-right: 0.6em; white-space: nowrap; }
"""


def page(version, groups):
    out = ["<!DOCTYPE html>", '<html lang="en"><head><meta charset="utf-8">',
           "<title>QUIRB word reference</title>", f"<style>{STYLE}</style></head><body>",
           "<h1>QUIRB word reference</h1>",
           f"<p>QUIRB 2 clone {html.escape(version)}. Every word that start-up defines, with the "
           "help text of its function (what <code>help word</code> prints at the console) or "
           "its value. The interpreter wrote this page itself.</p>",
           "<h2>Subjects</h2>", "<ul>"]
    for i, (title, members) in enumerate(groups):
        out.append(f'<li><a href="#s-{i}">{html.escape(title)}</a></li>')
    out.append("</ul>")
    for i, (title, members) in enumerate(groups):
        out.append(f'<h2 id="s-{i}">{html.escape(title)}</h2>')
        out.append('<nav class="index">' + " ".join(
            f'<a href="#{anchor(w.name)}">{code(w.name)}</a>' for w in members) + "</nav>")
        out.extend(describe(w) for w in members)
    everything = sorted((w for _, members in groups for w in members), key=lambda w: w.name.lower())
    out.append('<h2 id="index">All words</h2>')
    out.append('<nav class="index">' + " ".join(
        f'<a href="#{anchor(w.name)}">{code(w.name)}</a>' for w in everything) + "</nav>")
    out.append("</body></html>")
    return "\n".join(out) + "\n"


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    version, words = dump(sys.argv[1])
    text = page(version, group(words))
    os.makedirs(os.path.dirname(os.path.abspath(sys.argv[2])), exist_ok=True)
    with open(sys.argv[2], "w", encoding="utf-8") as f:
        f.write(text)


if __name__ == "__main__":
    main()
