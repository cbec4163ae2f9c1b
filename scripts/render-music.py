#!/usr/bin/env python3
"""Renders one piece of content/music/ (*.notes) to Ogg Vorbis.

The note data becomes a standard MIDI file, FluidSynth plays it through a General
MIDI SoundFont into a WAV file, and oggenc encodes it. A looping piece (its form
has a '|') is rendered as intro, body, body: the file keeps the intro, then a
body that was preceded by a body, so the reverb and releases that ring across
the loop point are in the file and the loop continues the waveform. The first
few milliseconds of the body crossfade from the intro's ringing into the loop's,
and the loop starts after that crossfade (LOOPSTART/LOOPLENGTH comments, in
sample frames). A one-shot piece (a stinger) keeps 1.5 s of its ringing, faded out.

  usage: render-music.py NOTES OUT.ogg SOUNDFONT [--midi OUT.mid] [--wav OUT.wav]
The format is described in content/music/README.md. Standard library only.
"""
import array
import os
import re
import struct
import subprocess
import sys
import tempfile
import wave
from fractions import Fraction

RATE = 44100
PPQ = 480
CROSSFADE = 2205  # frames, 50 ms
NAMES = {"c": 0, "d": 2, "e": 4, "f": 5, "g": 7, "a": 9, "b": 11}
DRUMS = {"kick": 36, "snare": 38, "rim": 37, "clap": 39, "hat": 42, "phat": 44, "ohat": 46, "crash": 49,
         "ride": 51, "bell": 53, "tamb": 54, "splash": 55, "cow": 56, "tom1": 50, "tom2": 47, "tom3": 45,
         "tom4": 41, "shaker": 70, "conga": 63, "lconga": 64, "clave": 75, "tri": 81}


class NoteError(Exception):
    pass


def pitch_of(token, where):
    if token in DRUMS:
        return DRUMS[token]
    m = re.fullmatch(r"([a-gA-G])([#b]?)(-?\d)", token)
    if not m:
        raise NoteError(f"{where}: '{token}' is neither a note (C4, F#3, Bb2) nor a drum name")
    n = NAMES[m.group(1).lower()] + (1 if m.group(2) == "#" else -1 if m.group(2) == "b" else 0)
    return 12 * (int(m.group(3)) + 1) + n


def parse(path):
    piece = {"tempo": 120, "gain": 0.5, "tracks": {}, "patterns": {}, "sections": {}, "form": None}
    block = None
    for number, raw in enumerate(open(path, encoding="utf-8"), 1):
        line = re.sub(r"(^|\s)#.*", "", raw).strip()  # "#" after a space starts a comment (F#4 is a note)
        where = f"{os.path.basename(path)}:{number}"
        if not line:
            continue
        words = line.split()
        if block is not None:
            if words[0] == "end":
                block = None
            elif block[0] == "pattern":
                name, _, events = line.partition(":")
                if not _:
                    raise NoteError(f"{where}: a pattern line is 'track: notes'")
                block[1]["lines"].append((name.strip(), events.split(), where))
            else:
                block[1].append((words, where))
            continue
        key = words[0]
        if key == "tempo":
            piece["tempo"] = Fraction(words[1])
        elif key == "gain":
            piece["gain"] = float(words[1])
        elif key == "track":
            opts = dict(zip(words[2::2], words[3::2]))
            drums = "drums" in words[2:]
            opts.pop("drums", None)
            piece["tracks"][words[1]] = {
                "channel": 9 if drums else len([t for t in piece["tracks"].values() if t["channel"] != 9]),
                "program": int(opts.get("program", 0)), "volume": int(opts.get("volume", 100)),
                "pan": int(opts.get("pan", 64)), "reverb": int(opts.get("reverb", 40)),
                "chorus": int(opts.get("chorus", 0)), "drums": drums}
            if piece["tracks"][words[1]]["channel"] >= 9 and not drums:
                piece["tracks"][words[1]]["channel"] += 1
        elif key == "pattern":
            pat = {"beats": Fraction(words[2]), "lines": []}
            piece["patterns"][words[1]] = pat
            block = ("pattern", pat)
        elif key == "section":
            piece["sections"][words[1]] = []
            block = ("section", piece["sections"][words[1]])
        elif key == "form":
            piece["form"] = words[1:]
        else:
            raise NoteError(f"{where}: unknown line '{key}'")
    if not piece["form"]:
        raise NoteError(f"{path}: no form line")
    return piece


def pattern_notes(piece, name, where):
    """(beat, beats, track, pitch, velocity) of one pattern, and its length in beats."""
    pat = piece["patterns"].get(name)
    if pat is None:
        raise NoteError(f"{where}: no pattern '{name}'")
    notes = []
    cursors = {}  # label -> (beat, duration, velocity): a label's next line goes on from its last
    for label, events, at in pat["lines"]:
        track = label.split(".")[0]
        if track not in piece["tracks"]:
            raise NoteError(f"{at}: no track '{track}'")
        t, dur, vel = cursors.get(label, (Fraction(0), Fraction(1), 90))
        last = []
        for ev in events:
            if ev.startswith("@"):
                vel = int(ev[1:])
                continue
            body, slash, d = ev.partition("/")
            if slash:
                dur = Fraction(d)
            if body == "~":  # tie: the notes before sound on
                for n in last:
                    n[1] += dur
            elif body != ".":
                last = []
                for p in body.split("+"):
                    accent = p.endswith("!")
                    p = p.rstrip("!")
                    n = [t, dur, track, pitch_of(p, at), min(127, vel + 20) if accent else vel]
                    notes.append(n)
                    last.append(n)
            else:
                last = []
            t += dur
        cursors[label] = (t, dur, vel)
        if t > pat["beats"]:
            raise NoteError(f"{at}: {t} beats in a {pat['beats']}-beat pattern")
    return notes, pat["beats"]


def section_notes(piece, name):
    notes, t = [], Fraction(0)
    if name not in piece["sections"]:
        raise NoteError(f"no section '{name}'")
    for line, where in piece["sections"][name]:
        # "a x2 +5 & b": patterns joined by '&' start together; the line lasts as long as the longest.
        # "with a": a starts here and the next line starts here too (a melody over the bars that follow).
        overlay = line[0] == "with"
        if overlay:
            line = line[1:]
        longest = Fraction(0)
        for group in " ".join(line).split("&"):
            words = group.split()
            times, shift, at = 1, 0, t
            for w in words[1:]:
                if w.startswith("x"):
                    times = int(w[1:])
                elif w[0] in "+-":
                    shift = int(w)
            for _ in range(times):
                pat, beats = pattern_notes(piece, words[0], where)
                for b, d, tr, p, v in pat:
                    if not piece["tracks"][tr]["drums"]:
                        p += shift
                    notes.append((at + b, d, tr, p, v))
                at += beats
            longest = max(longest, at - t)
        if not overlay:
            t += longest
    return notes, t


def sequence(piece, names):
    out, t = [], Fraction(0)
    for name in names:
        notes, beats = section_notes(piece, name)
        out += [(t + b, d, tr, p, v) for b, d, tr, p, v in notes]
        t += beats
    return out, t


def vlq(n):
    b = [n & 0x7F]
    n >>= 7
    while n:
        b.append((n & 0x7F) | 0x80)
        n >>= 7
    return bytes(reversed(b))


def write_midi(piece, notes, end_beats, path):
    events = []  # (tick, order, bytes)
    tempo = int(round(60_000_000 / float(piece["tempo"])))
    events.append((0, 0, b"\xff\x51\x03" + tempo.to_bytes(3, "big")))
    for t in piece["tracks"].values():
        ch = t["channel"]
        if not t["drums"]:
            events.append((0, 1, bytes([0xC0 | ch, t["program"]])))
        for cc, value in ((7, t["volume"]), (10, t["pan"]), (91, t["reverb"]), (93, t["chorus"])):
            events.append((0, 1, bytes([0xB0 | ch, cc, value])))
    for b, d, tr, p, v in notes:
        ch = piece["tracks"][tr]["channel"]
        on = int(b * PPQ)
        off = max(on + 1, int((b + d) * PPQ) - 6)  # a hair of air between repeated notes
        events.append((on, 3, bytes([0x90 | ch, p, v])))
        events.append((off, 2, bytes([0x80 | ch, p, 0])))
    events.append((int(end_beats * PPQ), 4, b"\xff\x2f\x00"))
    events.sort(key=lambda e: (e[0], e[1]))
    data, last = bytearray(), 0
    for tick, _, ev in events:
        data += vlq(tick - last) + ev
        last = tick
    with open(path, "wb") as f:
        f.write(b"MThd" + struct.pack(">IHHH", 6, 0, 1, PPQ))
        f.write(b"MTrk" + struct.pack(">I", len(data)) + data)


def frames_at(piece, beats):
    return int(round(float(beats) * 60.0 / float(piece["tempo"]) * RATE))


def read_wav(path):
    with wave.open(path, "rb") as w:
        assert w.getnchannels() == 2 and w.getsampwidth() == 2 and w.getframerate() == RATE, path
        a = array.array("h")
        a.frombytes(w.readframes(w.getnframes()))
    return a


def write_wav(path, samples):
    with wave.open(path, "wb") as w:
        w.setnchannels(2)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(samples.tobytes())


def main(argv):
    args = argv[1:]
    opts = {}
    for flag in ("--midi", "--wav"):
        if flag in args:
            i = args.index(flag)
            opts[flag] = args[i + 1]
            del args[i:i + 2]
    if len(args) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    notes_path, out_path, soundfont = args
    piece = parse(notes_path)
    form = piece["form"]
    looping = "|" in form
    intro = form[:form.index("|")] if looping else []
    body = form[form.index("|") + 1:] if looping else form
    _, intro_beats = sequence(piece, intro)
    _, body_beats = sequence(piece, body)
    names = intro + body + body if looping else body
    notes, total = sequence(piece, names)
    tail = Fraction(piece["tempo"] * 3, 60)  # three seconds of ringing past the last note
    with tempfile.TemporaryDirectory() as tmp:
        mid = opts.get("--midi") or os.path.join(tmp, "piece.mid")
        write_midi(piece, notes, total + tail, mid)
        raw = os.path.join(tmp, "raw.wav")
        subprocess.run(["fluidsynth", "-q", "-n", "-i", "-g", str(piece["gain"]), "-r", str(RATE), "-O", "s16",
                        "-T", "wav", "-F", raw, "-o", "synth.reverb.active=1", "-o", "synth.chorus.active=1",
                        soundfont, mid], check=True, stdout=subprocess.DEVNULL)
        r = read_wav(raw)
        if looping:
            a = frames_at(piece, intro_beats)
            n = frames_at(piece, body_beats)
            steady = r[2 * (a + n):2 * (a + 2 * n)]  # the body as heard after a body
            if len(steady) < 2 * n:
                raise NoteError("the render is shorter than its notes")
            out = r[:2 * a]
            fade = array.array("h", bytes(4 * CROSSFADE))
            for i in range(2 * CROSSFADE):
                k = (i // 2) / CROSSFADE
                fade[i] = int(round(r[2 * a + i] * (1 - k) + steady[i] * k))
            out += fade
            out += steady[2 * CROSSFADE:]
            out += steady[:2 * CROSSFADE]  # the loop runs from the end of the crossfade
            loop_start, loop_length = a + CROSSFADE, n
        else:
            # The ringing is kept for at most 1.5 s past the last note, fading over its last 0.4 s.
            end = min(len(r) // 2, frames_at(piece, total) + RATE * 3 // 2)
            while end > 0 and max(abs(r[2 * end - 2]), abs(r[2 * end - 1])) < 32:
                end -= 1
            out = r[:2 * end]
            fade = min(RATE * 2 // 5, end)
            for f in range(fade):
                k = f / fade
                for c in (0, 1):
                    i = 2 * (end - 1 - f) + c
                    out[i] = int(out[i] * k)
            loop_start, loop_length = 0, 0
        wav = opts.get("--wav") or os.path.join(tmp, "piece.wav")
        write_wav(wav, out)
        tmp_ogg = out_path + ".part"
        subprocess.run(["oggenc", "-Q", "-q", "0", "-c", f"LOOPSTART={loop_start}", "-c", f"LOOPLENGTH={loop_length}",
                        "-o", tmp_ogg, wav], check=True)
        os.replace(tmp_ogg, out_path)
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main(sys.argv))
    except NoteError as e:
        print(f"render-music: {e}", file=sys.stderr)
        sys.exit(1)
