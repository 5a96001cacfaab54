"""Tab at the console completes the words of the system, fields along a path of objects, and
file names after %."""
import os
import sys
import tempfile

from terminal import ENTER, TAB, Terminal, report, temp_home


def main(exe):
    cwd = tempfile.mkdtemp(prefix="quirb-files-")
    files = {"notes-file.txt": "hello", "sub-dir/inner.txt": "inside", "sub-dir/.inner-hidden": "secret",
             "with-dash.txt": "dash", "with space.txt": "space"}
    for name, text in files.items():
        os.makedirs(os.path.dirname(os.path.join(cwd, name)), exist_ok=True)
        with open(os.path.join(cwd, name), "w") as f:
            f.write(text)

    t = Terminal(exe, temp_home(), cwd)
    t.line("my-own-counter: 42")
    # Keys typed (each Tab waits for the editor) and the result the completed line gives.
    cases = [
        (["lengt", TAB, '"abc"'], '== 3'),                               # a native, space added
        (["'LENGT", TAB], '== length?'),                                 # any case, lit-word kept
        (["my-own-c", TAB], '== 42'),                                    # a word defined at the console
        (["system/vers", TAB], '== 2.7.8.3.1'),                          # a field of an object
        (["system/options/ho", TAB], '== "./"'),                         # fields along a path
        (["read %not", TAB], '== "hello"'),                              # a file
        (["read %sub", TAB, "inn", TAB], '== "inside"'),                 # a directory, then in it
        (["read %sub-dir/", TAB], '== "inside"'),                        # hidden files left out
        (["read %sub-dir/.in", TAB], '== "secret"'),                     # ... unless asked for
        (["read %with", TAB], '== "dash"'),                              # a name with a space is skipped
    ]
    failures = []
    for keys, result in cases:
        for k in keys:
            t.send(k)
        t.send(ENTER)
        m = t.expect(r"(?s)(.*?)\n>> $")
        if result not in m.group(1):
            failures.append(f"{keys!r}: expected {result!r}, got {m.group(1)!r}")

    # Several matches: the first Tab completes what they share, the second lists them.
    t.send("pri")
    t.send(TAB)
    t.send(TAB)
    t.expect(r"prin\s+print")
    t.send("t 7" + ENTER)
    if "\n7\n" not in t.expect(r"(?s).*\n>> $").group(0):
        failures.append("pri<Tab><Tab>t 7 did not print 7")
    # Nothing matches: the word stays as typed.
    t.send("zz-no-such-word")
    t.send(TAB)
    t.send(ENTER)
    t.expect(r"not-defined zz-no-such-word")
    t.expect(">> $")
    return report(t, failures)


if __name__ == "__main__":
    sys.exit(main(os.path.abspath(sys.argv[1])))
