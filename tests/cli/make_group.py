#!/usr/bin/env python3
"""Writes the result files of a made-up school group as KSP stores them: for
each administration NAME_FV.vda and NAME_FW.wda, one line each, in
Windows-1252 with CR LF.

    make_group.py FOLDER [CHILDREN] [NUMBER]

The children are born in one school year; those with an even number are
tested at the start and at the end of the year. A few have one subtest only
or an item left unanswered, so that a group overview shows rows of each
kind. The same NUMBER (the random generator's start) gives the same files."""
import os
import random
import sys

folder = sys.argv[1]
children = int(sys.argv[2]) if len(sys.argv) > 2 else 30
rng = random.Random(int(sys.argv[3]) if len(sys.argv) > 3 else 7)
os.makedirs(folder, exist_ok=True)
names = ["Noah", "Emma", "Liam", "Julia", "Lucas", "Mila", "Finn", "Tess", "Sem", "Sophie", "Daan",
         "Zoë", "Levi", "Nora", "Luuk", "Sara", "Milan", "Eva", "Bram", "Anna", "Jesse", "Evi",
         "Thijs", "Lotte", "Max", "Fenna", "Sam", "Lieke", "Ties", "Noor", "Mees", "Roos"]


def line(code, test, sex, birth, date, school, group, leader, state, times, accs, score):
    pairs = []
    if test == "FW":  # three examples first
        for _ in range(3):
            pairs += [str(rng.randint(20, 60)), "1"]
    for t, a in zip(times, accs):
        pairs += [t, a]
    last = str(len(times) + (3 if test == "FW" else 0)) if times else ""
    fields = [code, test, sex, *birth, *date, school, group, leader, last, str(state), *pairs]
    if score is not None:
        fields.append(score)
    return ";".join(fields)


def write(path, text):
    with open(path, "wb") as f:
        f.write((text + "\r\n").encode("cp1252"))


for i in range(children):
    code = names[i % len(names)] + ("" if i < len(names) else str(i // len(names)))
    sex = "meisje" if i % 2 else "jongen"
    birth = (f"{rng.randint(1, 28):02d}", f"{rng.randint(1, 12):02d}", str(2016 + (i % 3 == 0)))
    skill = rng.uniform(0.6, 1.6)
    sessions = [("08", "09", "2025"), ("16", "06", "2026")] if i % 2 == 0 else [("15", "09", "2025")]
    for s, date in enumerate(sessions):
        speed = skill * (0.85 if s else 1.0)
        fv = [str(max(8, int(rng.gauss(45, 12) * speed))) for _ in range(12)]
        fw = [str(max(8, int(rng.gauss(30, 8) * speed))) for _ in range(12)]
        fva = ["1" if rng.random() < 0.8 else "0" for _ in range(12)]
        fwa = ["1" if rng.random() < 0.85 else "0" for _ in range(12)]
        state = 7
        if i == 5:  # phoneme deletion only
            state, fv, fva = 4, [], []
        if i == 9 and s == 0:  # one answer left empty
            fw[4], fwa[4] = "", ""
        name = f"{code}_{'-'.join(date)}"
        common = (sex, birth, date, "De Klimop", "5", "J. Smit")
        write(os.path.join(folder, name + "_FV.vda"),
              line(code, "FV", *common, state, fv, fva, "9,4" if fv else None))
        write(os.path.join(folder, name + "_FW.wda"), line(code, "FW", *common, state, fw, fwa, "10"))
