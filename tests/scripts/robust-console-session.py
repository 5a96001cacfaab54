#!/usr/bin/env python3
"""Writes robust-console.session and robust-console.out: the console fed random bytes and lines
of 100 000 characters must keep prompting.

The input is built so that its standard output follows from the console rules alone:
- random lines start with an undefined word, so the whole line of random bytes (any byte but a
  line feed) goes through the scanner and evaluation stops at once with an error on standard
  error; standard output shows only the prompt;
- random text inside an unterminated brace string after `length?` prints "== " and its length,
  which counts the line feed the console keeps at the end of the line;
- a line longer than 8191 characters arrives in pieces of 8191 characters, each taken as a line
  of its own.
Run it again only to change the input; it is deterministic.
"""
import random

PIECE = 8191
rng = random.Random(20)
session = bytearray()
out = []


def line(text, *outputs):
    """One console line shorter than a piece, with the text it prints after its prompt."""
    assert len(text) + 1 <= PIECE and b"\n" not in text
    session.extend(text + b"\n")
    out.append(">> " + "".join(outputs))


for _ in range(40):
    garbage = bytes(rng.choice([b for b in range(256) if b != 10]) for _ in range(rng.randrange(0, 7000)))
    line(b"zz-nowhere " + garbage)
for _ in range(10):
    allowed = [b for b in range(1, 256) if b not in b"\n{}^"]
    text = bytes(rng.choice(allowed) for _ in range(rng.randrange(0, 7000)))
    line(b"length? {" + text, "== %d\n" % (len(text) + 1))  # the string runs on to the line feed
line(b"")

# 100 000 characters: twelve pieces of 8191 characters and a last one of 1708 and the line feed.
def long_line(text, *piece_outputs):
    assert len(text) == 100000
    session.extend(text + b"\n")
    pieces = (len(text) + 1 + PIECE - 1) // PIECE
    assert pieces == 13 and len(piece_outputs) == pieces
    out.extend(">> " + o for o in piece_outputs)

# "1 1 1 ...": every piece holds ones and evaluates to 1.
long_line(b"1 " * 50000, *["== 1\n"] * 13)
# A comment, then pieces of one long word each: errors, nothing on standard output.
long_line(b";" + b"x" * 99999, *[""] * 13)
# An unterminated string runs to the end of the first piece (8191 - 15 characters).
long_line(b'print length? "' + b"a" * (100000 - 15), "%d\n" % (PIECE - 15), *[""] * 12)

line(b'print "still prompting"', "still prompting\n")
out.append(">> ")  # the prompt before the end of input

with open("robust-console.session", "wb") as f:
    f.write(bytes(session))
with open("robust-console.out", "w", encoding="latin-1") as f:
    f.write("".join(out))
