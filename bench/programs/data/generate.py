#!/usr/bin/env python3
"""Writes the input files of the wordfreq and records benchmarks into this folder.

The text is English-like prose: sentences of words drawn from a fixed vocabulary with Zipf-like
frequencies (weight 1/rank), capitalised sentence starts, punctuation, 72-column lines, paragraphs
and chapter headings. The records are a semicolon-separated export with a header line. A generator
of its own (not Python's random) keeps the files identical on every machine and Python version.
bench/run calls this when the files are missing or were made by an older version of it.
"""
import bisect
import os
import sys

VERSION = "1"
HERE = os.path.dirname(os.path.abspath(__file__))
TEXT_WORDS = 1500000
RECORDS = 500000


class Lcg:
    def __init__(self, seed):
        self.state = seed

    def next(self):
        self.state = (self.state * 6364136223846793005 + 1442695040888963407) % (1 << 64)
        return self.state >> 33

    def below(self, n):
        return self.next() % n

    def unit(self):
        return self.next() / float(1 << 31)


COMMON = """the of and to a in that it was he i his is with you for as had her not be but at on she
they which by this all have from so were him my one or said me we there their no an when what would
up out if them been more who into then will could some its time little very your man did any about
now like upon only our two over know see old great well before down such should can must good made
day these much after way went other back people came come eyes head hand long house thought life
away again first through never same under while another place still night world found give last
room something every nothing heart left things without light told yet face young going might mind
work many here own home woman father mother voice door water side often almost together always
enough whole better letter felt words because those open thing once among morning asked evening
country began against answered turned seemed looked himself herself myself round between being
""".split()

SYLLABLES = """ba be bi bo bu ca ce ci co cu da de di do du fa fe fi fo fu ga ge gi go gu la le li lo
lu ma me mi mo mu na ne ni no nu pa pe pi po pu ra re ri ro ru sa se si so su ta te ti to tu va ve vi
vo vu ar er ir or ur an en in on un al el il ol ul""".split()


def vocabulary(rng, size):
    """The common words first (they get the high ranks), then made-up words for the long tail."""
    words, seen = [], set()
    for word in COMMON:
        if word not in seen:
            seen.add(word)
            words.append(word)
    while len(words) < size:
        word = "".join(SYLLABLES[rng.below(len(SYLLABLES))] for _ in range(2 + rng.below(3)))
        if word not in seen:
            seen.add(word)
            words.append(word)
    return words


def write_text(path, nwords):
    rng = Lcg(20240601)
    vocab = vocabulary(rng, 6000)
    cumulative, total = [], 0.0
    for rank in range(1, len(vocab) + 1):
        total += 1.0 / rank
        cumulative.append(total)
    out, line, width = [], [], 0
    chapter, next_chapter, written = 0, 0, 0
    while written < nwords:
        if written >= next_chapter:
            chapter += 1
            next_chapter += 5000 + rng.below(20000)
            out += ["CHAPTER %d." % chapter, ""]
        for _ in range(3 + rng.below(6)):  # sentences of a paragraph
            n = 4 + rng.below(16)
            for k in range(n):
                word = vocab[bisect.bisect_left(cumulative, rng.unit() * total)]
                if k == 0:
                    word = word.capitalize()
                if k == n - 1:
                    word += ".?!."[rng.below(4)]
                elif rng.below(9) == 0:
                    word += ","
                if line and width + 1 + len(word) > 72:
                    out.append(" ".join(line))
                    line, width = [], -1
                line.append(word)
                width += 1 + len(word)
                written += 1
        out += [" ".join(line), ""]
        line, width = [], -1
    with open(path, "w") as f:
        f.write("\n".join(out))


CITIES = ["Lisbon", "Oslo", "Porto", "Quito", "Lima", "Dakar", "Hanoi", "Riga", "Tunis", "Perth",
          "Cusco", "Turin", "Malmo", "Essen", "Graz", "Leeds"]
ITEMS = ["bolt", "nut", "washer", "hinge", "bracket", "spring", "gasket", "rivet", "clamp", "valve"]


def write_records(path, n):
    rng = Lcg(77031)
    out = ["id;item;city;qty;price"]
    for i in range(n):
        cents = 50 + rng.below(99950)
        out.append("%d;%s %s-%d;%s;%d;%d.%02d" % (
            100000 + i, ITEMS[rng.below(len(ITEMS))], "MXZ"[rng.below(3)], rng.below(1000),
            CITIES[rng.below(len(CITIES))], 1 + rng.below(250), cents // 100, cents % 100))
    with open(path, "w") as f:
        f.write("\n".join(out) + "\n")


def ensure(folder=HERE):
    """Writes the files unless this version of the generator already did."""
    stamp = os.path.join(folder, "generated")
    files = [os.path.join(folder, name) for name in ("text.txt", "records.txt")]
    try:
        with open(stamp) as f:
            if f.read().strip() == VERSION and all(os.path.exists(p) for p in files):
                return
    except OSError:
        pass
    print("  writing benchmark data in %s" % folder, file=sys.stderr)
    write_text(files[0], TEXT_WORDS)
    write_records(files[1], RECORDS)
    with open(stamp, "w") as f:
        f.write(VERSION + "\n")


if __name__ == "__main__":
    ensure()
