#!/usr/bin/env python3
"""What a recording of the sound server's monitor holds of the recordings a
program was to play, in the order it was to play them.

    sound-heard.py CAPTURE.raw WAV...

CAPTURE.raw is the monitor as `parec --format=s16le --rate=16000
--channels=1 --raw` writes it. For each WAV, in order, the capture is searched
after the end of the previous one for the place where its loudness over time
(10 ms windows) matches best; there the recording counts as heard in full when
every 10 ms window in which the file itself sounds also sounds in the capture.
One line per recording:

    <file> <length ms> <sounding ms> heard <sounding ms heard> at <s> full|CUT|MISSING

and exit status 1 when any recording is not heard in full. A recording cut
off at its end, one played twice over, or silence where the program believed
it played all show here, which no log of the program can.
"""
import array
import sys
import wave

WINDOW_S = 0.01
# Sound, as opposed to the digital silence of a null sink: about -50 dBFS.
LOUD_RMS = 100.0
# A match must explain most of the file's loudness pattern.
MIN_MATCH = 0.6


def envelope(samples, rate):
    n = int(rate * WINDOW_S)
    env = []
    for i in range(0, len(samples) - n + 1, n):
        w = samples[i:i + n]
        env.append((sum(x * x for x in w) / n) ** 0.5)
    return env


def read_wav(path):
    with wave.open(path, "rb") as w:
        if w.getsampwidth() != 2:
            raise SystemExit(f"{path}: only 16-bit PCM is handled")
        channels, rate = w.getnchannels(), w.getframerate()
        data = array.array("h", w.readframes(w.getnframes()))
    if sys.byteorder != "little":
        data.byteswap()
    if channels > 1:
        data = array.array("h", (sum(data[i:i + channels]) // channels for i in range(0, len(data), channels)))
    return data, rate


def correlation(a, b):
    n = len(a)
    ma, mb = sum(a) / n, sum(b) / n
    num = sum((x - ma) * (y - mb) for x, y in zip(a, b))
    da = sum((x - ma) ** 2 for x in a) ** 0.5
    db = sum((y - mb) ** 2 for y in b) ** 0.5
    return num / (da * db) if da and db else 0.0


def main():
    if len(sys.argv) < 3:
        raise SystemExit(__doc__)
    capture = array.array("h", open(sys.argv[1], "rb").read())
    if sys.byteorder != "little":
        capture.byteswap()
    cap = envelope(capture, 16000)
    # Lenient on level, strict on presence: a null sink's silence is zeros.
    cap_loud = [v > LOUD_RMS / 4 for v in cap]
    cap_log = [min(v, 30000.0) ** 0.5 for v in cap]
    files = []
    for path in sys.argv[2:]:
        data, rate = read_wav(path)
        env = envelope(data, rate)
        # Loudness on a compressed scale matches across the server's resampling
        # and channel mixing, which change levels a little.
        log_env = [min(v, 30000.0) ** 0.5 for v in env]
        scores = [correlation(log_env, cap_log[at:at + len(env)]) for at in range(len(cap) - len(env) + 1)]
        files.append((path, data, rate, env, scores))
    # The places, in the order played and not overlapping, that match best in
    # all: a recording mostly missing must not take the place of the next one.
    best = [[None] * (len(cap) + 1) for _ in files]  # best[i][t]: (sum, offsets) with file i ending by t
    for i, (_, _, _, env, scores) in enumerate(files):
        run = None
        for t in range(len(cap) + 1):
            at = t - len(env)
            if at >= 0 and at < len(scores):
                before = (0.0, []) if i == 0 else best[i - 1][at]
                if before is not None:
                    cand = (before[0] + scores[at], before[1] + [at])
                    if run is None or cand[0] > run[0]:
                        run = cand
            best[i][t] = run
    chosen = best[-1][len(cap)][1] if files and best[-1][len(cap)] else [None] * len(files)
    all_full = True
    for (path, data, rate, env, scores), at in zip(files, chosen):
        length_ms = round(1000 * len(data) / rate)
        loud = [v > LOUD_RMS for v in env]
        sounding = sum(loud)
        name = path.rsplit("/", 1)[-1]
        if at is None or scores[at] < MIN_MATCH:
            heard = 0 if at is None else sum(1 for i, l in enumerate(loud) if l and cap_loud[at + i])
            print(f"{name} {length_ms} {sounding * 10} heard {heard * 10} at - MISSING")
            all_full = False
            continue
        # A window off either way: the capture's windows do not line up with the file's.
        heard = sum(1 for i, l in enumerate(loud)
                    if l and any(cap_loud[j] for j in range(max(0, at + i - 1), min(len(cap), at + i + 2))))
        full = heard == sounding
        all_full &= full
        print(f"{name} {length_ms} {sounding * 10} heard {heard * 10} at {at * WINDOW_S:.2f} "
              f"{'full' if full else 'CUT'}")
    sys.exit(0 if all_full else 1)


if __name__ == "__main__":
    main()
