"""The console keeps what was typed on a terminal in ~/.quirb_history (mode 600, bounded), so a
later session recalls it with the Up key; Ctrl-D at the prompt ends the console with status 0."""
import os
import re
import stat
import sys

from terminal import ENTER, UP, Terminal, temp_home

HISTORY_MAX = 1000


def entries(path):
    """The lines of a history file, undoing the octal escapes it writes for spaces and the like."""
    with open(path) as f:
        lines = f.read().splitlines()
    return [re.sub(r"\\([0-7]{3})", lambda m: chr(int(m.group(1), 8)), line) for line in lines[1:]]


def main(exe):
    failures = []
    home = temp_home()
    path = os.path.join(home, ".quirb_history")

    t = Terminal(exe, home)
    t.line("hist-one: 1")
    t.line("hist-two: 2")
    t.line("")  # blank lines are not kept
    status = t.finish()
    if status != 0:
        failures.append(f"Ctrl-D: exit status {status}")
    if not t.text().endswith(">> \n") and not t.text().endswith("^D\n"):
        failures.append(f"Ctrl-D did not end the line: {t.text()[-20:]!r}")
    if not os.path.exists(path):
        failures.append("no history file")
        return report(failures)
    mode = stat.S_IMODE(os.stat(path).st_mode)
    if mode != 0o600:
        failures.append(f"history file mode {mode:o}")
    if entries(path)[-2:] != ["hist-one: 1", "hist-two: 2"]:
        failures.append(f"history holds {entries(path)!r}")

    # A second session recalls the first one's lines, newest first.
    t = Terminal(exe, home)
    for keys, result in [([UP], "== 2"), ([UP, UP], "== 1")]:
        for k in keys:
            t.send(k)
        t.send(ENTER)
        shown = t.expect(r"(?s)(.*?)\n>> $").group(1)
        if result not in shown:
            failures.append(f"Up x{len(keys)}: expected {result!r}, got {shown!r}")
    t.finish()

    # The file stays bounded: the oldest lines go.
    with open(path, "w") as f:
        f.write("_HiStOrY_V2_\n" + "".join(f"old-{i}\n" for i in range(HISTORY_MAX + 200)))
    t = Terminal(exe, home)
    t.line("newest: 3")
    t.finish()
    kept = entries(path)
    if len(kept) > HISTORY_MAX or kept[-1] != "newest: 3" or "old-0" in kept:
        failures.append(f"bounded history: {len(kept)} entries, last {kept[-1]!r}")

    # Without HOME there is no history file, and the console works as ever.
    t = Terminal(exe, None)
    t.line("1 + 1")
    if t.finish() != 0 or "== 2" not in t.text():
        failures.append("console without HOME")
    return report(failures)


def report(failures):
    for f in failures:
        print(f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(os.path.abspath(sys.argv[1])))
