"""On a terminal, an entry that leaves a block, paren or braced string open goes on over further
lines with the ".. " prompt and runs as one entry; Ctrl-D there drops it."""
import os
import sys

from terminal import CTRL_D, ENTER, Terminal, report, temp_home


def main(exe):
    t = Terminal(exe, temp_home())
    # Lines typed, and what the last of them prints (each earlier one must get the ".. " prompt).
    cases = [
        (["length? [", "1 2", "3]"], "== 3"),
        (["(1 +", "2)"], "== 3"),
        (["print {one", "two}"], "one\ntwo\n"),
        (["twice: func [x] [", "  x * 2", "]"], None),
        (["twice 21"], "== 42"),
        (["reduce [(1", "+ 1) {a", "b} [", "", "]]"], '== [2 "a^/b" []]'),
        (['print "[" ; (', ], "[\n"),               # brackets in strings and comments do not count
        (['print "abc'], "abc\n"),                  # an open quoted string does not go on
        (["]"], ""),                                # a stray closer ends the entry at once
        (["if true [", "1 / 0", "]"], "** Script error: divide-by-zero"),
    ]
    failures = []
    for lines, shows in cases:
        for i, line in enumerate(lines):
            t.send(line + ENTER)
            prompt = t.expect(r"(?s)(.*?)(>>|\.\.) $")
            wanted = ".." if i < len(lines) - 1 else ">>"
            if prompt.group(2) != wanted:
                failures.append(f"{lines!r}: after {line!r} the prompt is {prompt.group(2)!r}")
        if shows is not None and shows not in prompt.group(1):
            failures.append(f"{lines!r}: expected {shows!r}, got {prompt.group(1)!r}")
        if "** Where" in prompt.group(1):  # typed code comes from no file
            failures.append(f"{lines!r}: an error in typed code names a place: {prompt.group(1)!r}")

    # Ctrl-D at the continuation prompt drops the unfinished entry; the console goes on.
    t.send("dropped: [" + ENTER)
    t.expect(r"\.\. $")
    t.send(CTRL_D)
    t.expect(r">> $")
    t.send("value? 'dropped" + ENTER)
    if "== false" not in t.expect(r"(?s).*>> $").group(0):
        failures.append("an entry dropped with Ctrl-D was run")
    return report(t, failures)


if __name__ == "__main__":
    sys.exit(main(os.path.abspath(sys.argv[1])))
