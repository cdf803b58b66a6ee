#!/usr/bin/env python3
"""Cross-checks the spoken texts of the recordings.

    check_texts.py FV_TSV FW_TSV FVITEMS_CPP

fv_items.tsv and the C++ table in FvItems.cpp must name the same twelve items
and three examples, every answer must really be its name with the initial
sounds exchanged, and fw_entries.tsv must follow the fifteen phoneme-deletion
entries word for word. Prints one line per fault; exit status 1 on any fault.

With --durations, reads "file<TAB>seconds" lines on stdin and checks that the
length of each recording fits the length of its text, which catches a voice
that produced nothing, only a beep, or the wrong text.
"""
import re
import sys

# The fifteen entries of the phoneme-deletion phase: the word with the part
# the child leaves out in square brackets, in entry order.
FW_ENTRIES = [
    ("FWv01", "vb1: voet[bal]"),
    ("FWv02", "vb2: [avond]eten"),
    ("FWv03", "vb3: k[at]"),
    ("FWi01", "i1: [krui]wagen"),
    ("FWi02", "i2: d[ak]"),
    ("FWi03", "i3: kraa[l]"),
    ("FWi04", "i4: [v]lag"),
    ("FWi05", "i5: [i]glo"),
    ("FWi06", "i6: spi[n]"),
    ("FWi07", "i7: [t]roep"),
    ("FWi08", "i8: kloo[f]"),
    ("FWi09", "i9: schel[p]"),
    ("FWi10", "i10: [b]ord"),
    ("FWi11", "i11: kor[s]t"),
    ("FWi12", "i12: st[r]eek"),
]

# How a single sound is written so that espeak-ng (voice nl) names it right:
# a lone "v" comes out as "fee", so it is spelled as its letter name.
SPOKEN_LETTER = {"v": "vee"}

VOWELS = set("aeiouy")

faults = []


def fault(msg):
    faults.append(msg)


def read_tsv(path):
    """Returns [(file, text, preceding comment lines)]."""
    rows = []
    comments = []
    with open(path, encoding="utf-8") as f:
        for lineno, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if line.endswith("\r"):
                fault(f"{path}:{lineno}: CR LF line end")
                line = line[:-1]
            if not line.strip():
                continue
            if line.startswith("#"):
                comments.append(line[1:].strip())
                continue
            parts = line.split("\t")
            if len(parts) != 2 or not parts[1].strip():
                fault(f"{path}:{lineno}: expected 'file<TAB>text', got {line!r}")
                continue
            if parts[1] != parts[1].strip():
                fault(f"{path}:{lineno}: text has blanks at its ends")
            rows.append((parts[0], parts[1], comments))
            comments = []
    return rows


def onset(word):
    i = 0
    while i < len(word) and word[i].lower() not in VOWELS:
        i += 1
    return word[:i], word[i:]


def exchange(name):
    """'Bas Vink' -> 'Vas Bink': the initial consonants change places, each
    word keeping its own capital."""
    words = name.split()
    if len(words) != 2:
        return None
    (o1, r1), (o2, r2) = onset(words[0]), onset(words[1])
    if not o1 or not o2:
        return None

    def cap(o):
        return o[:1].upper() + o[1:].lower()

    return f"{cap(o2)}{r1} {cap(o1)}{r2}"


def parse_cpp_table(src, name, count):
    m = re.search(name + r"\s*\{\{(.*?)\}\};", src, re.S)
    if not m:
        fault(f"FvItems.cpp: table {name} not found")
        return []
    body = re.sub(r"//[^\n]*", "", m.group(1))
    rows = re.findall(r'\{\s*(\d+)\s*,\s*"([^"\\]*)"\s*,\s*"([^"\\]*)"\s*\}', body)
    leftover = re.sub(r'\{\s*\d+\s*,\s*"[^"\\]*"\s*,\s*"[^"\\]*"\s*\}', "", body)
    if leftover.replace(",", "").strip():
        fault(f"FvItems.cpp: {name} holds something other than {{nr, \"name\", \"answer\"}} rows")
    if len(rows) != count:
        fault(f"FvItems.cpp: {name} has {len(rows)} rows, expected {count}")
    out = []
    for i, (nr, naam, antwoord) in enumerate(rows, 1):
        if int(nr) != i:
            fault(f"FvItems.cpp: {name} row {i} is numbered {nr}")
        out.append((naam, antwoord))
    return out


def check_fv(tsv_path, cpp_path):
    rows = read_tsv(tsv_path)
    expected = [f"FVn{i:02d}.wav" for i in range(1, 6)] + [f"FVi{i:02d}.wav" for i in range(1, 13)]
    names = [r[0] for r in rows]
    if names != expected:
        fault(f"{tsv_path}: files {names} differ from {expected}")
    text = {r[0]: r[1] for r in rows}

    with open(cpp_path, encoding="utf-8") as f:
        src = f.read()
    items = parse_cpp_table(src, "fvItemTable", 12)
    examples = parse_cpp_table(src, "fvExampleTable", 3)

    for i, (naam, antwoord) in enumerate(items, 1):
        spoken = text.get(f"FVi{i:02d}.wav")
        if spoken is not None and spoken != naam:
            fault(f"item {i}: FvItems.cpp says {naam!r}, fv_items.tsv says {spoken!r}")
    for i, (naam, antwoord) in enumerate(examples, 1):
        spoken = text.get(f"FVn{i + 1:02d}.wav", "")
        a = spoken.find(naam)
        b = spoken.find(antwoord, a + len(naam)) if a >= 0 else -1
        if a < 0 or b < 0:
            fault(f"example {i}: FVn{i + 1:02d}.wav does not say {naam!r} and then {antwoord!r}: {spoken!r}")

    seen = set()
    for kind, table in (("item", items), ("example", examples)):
        for i, (naam, antwoord) in enumerate(table, 1):
            want = exchange(naam)
            if want is None:
                fault(f"{kind} {i}: {naam!r} is not two words that each begin with a consonant")
            elif antwoord != want:
                fault(f"{kind} {i}: answer {antwoord!r}, but exchanging the initial sounds gives {want!r}")
            words = naam.split()
            if len(words) == 2 and onset(words[0])[0].lower() == onset(words[1])[0].lower():
                fault(f"{kind} {i}: {naam!r} has the same initial sound twice, nothing to exchange")
            if naam.lower() in seen:
                fault(f"{kind} {i}: {naam!r} is used twice")
            seen.add(naam.lower())


def spoken_part(part):
    if len(part) == 1:
        return "de " + SPOKEN_LETTER.get(part, part)
    return part


def check_fw(tsv_path):
    rows = read_tsv(tsv_path)
    expected = [f"FWn{i:02d}.wav" for i in range(1, 6)]
    for stem, _ in FW_ENTRIES:
        expected += [stem + "a.wav", stem + "b.wav"]
    names = [r[0] for r in rows]
    if names != expected:
        fault(f"{tsv_path}: files {names} differ from {expected}")
        return
    by_name = {r[0]: r for r in rows}
    for stem, desc in FW_ENTRIES:
        a_file, a_text, a_comments = by_name[stem + "a.wav"]
        b_text = by_name[stem + "b.wav"][1]
        if desc not in a_comments:
            fault(f"{a_file}: expected the comment line '# {desc}' above it")
        m = re.fullmatch(r"\w+: (\w*)\[(\w+)\](\w*)", desc)
        word = m.group(1) + m.group(2) + m.group(3)
        part = m.group(2)
        if not re.search(rf"\b{word}\b", a_text, re.I):
            fault(f"{a_file}: {a_text!r} does not say the word {word!r}")
        if re.search(r"\bzonder\b", a_text, re.I):
            fault(f"{a_file}: part a must not yet say what to leave out: {a_text!r}")
        want = rf"\b{word}\b.*\bzonder {spoken_part(part)}\b"
        if not re.search(want, b_text, re.I):
            fault(f"{stem}b.wav: {b_text!r} does not say {word!r} ... 'zonder {spoken_part(part)}'")


def check_durations(tsv_paths):
    texts = {}
    for p in tsv_paths:
        for name, text, _ in read_tsv(p):
            texts[name] = text
    for line in sys.stdin:
        name, secs = line.split("\t")
        secs = float(secs)
        if name not in texts:
            continue
        letters = sum(ch.isalpha() for ch in texts[name])
        per = secs / max(letters, 1)
        # espeak-ng at -s 140 speaks about 0.08..0.13 s per letter here; a
        # wide band still catches silence, a beep or a different text.
        if secs < 0.3 or not 0.05 <= per <= 0.25:
            fault(f"{name}: {secs:.2f} s for {letters} letters ({per:.3f} s per letter) does not fit its text")


def main(argv):
    if len(argv) >= 2 and argv[1] == "--durations":
        check_durations(argv[2:])
    elif len(argv) == 4:
        check_fv(argv[1], argv[3])
        check_fw(argv[2])
    else:
        print(__doc__, file=sys.stderr)
        return 2
    for f in faults:
        print("FAULT: " + f)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
