#!/usr/bin/env python3
"""Generates the game's own music loops and sound effects into assets/Sound/.

Everything is synthesised from a fixed seed with the standard library only, so running the script
again gives the same files byte for byte. Files are mono 22050 Hz 16-bit WAV:

  Sound/BGM/<track>.wav               seamless music loops (Intro, World, Phase1-4, EventMap1)
  Sound/Effect/UI/<effect>.wav        interface effects, one per E_EffectSoundList member
  Sound/Effect/BulletFire/<name>.wav  tank fire and hit sounds named by the tank table

Usage: tools/make_sounds.py [assets folder]   (default: the assets folder next to tools/)
"""
import math
import os
import random
import struct
import sys
import wave

RATE = 22050
TAU = 2.0 * math.pi


# ---- basic signals -------------------------------------------------------------------------

def note_hz(name):
    """'A4' -> 440.0; sharps as 'C#4'."""
    steps = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    base, octave = name[:-1], int(name[-1])
    semis = steps[base[0]] + (1 if base.endswith("#") else 0) + 12 * (octave - 4)
    return 440.0 * 2.0 ** (semis / 12.0)


def osc(shape, phase):
    p = phase % 1.0
    if shape == "sine":
        return math.sin(TAU * p)
    if shape == "tri":
        return 4.0 * abs(p - 0.5) - 1.0
    if shape == "square":
        return 0.6 if p < 0.5 else -0.6
    if shape == "saw":
        return 0.7 * (2.0 * p - 1.0)
    raise ValueError(shape)


def envelope(i, n, attack, release):
    """Linear attack, exponential-ish fall to zero at n samples."""
    a = max(1, int(attack * RATE))
    if i < a:
        return i / a
    rest = (n - i) / max(1, n - a)
    return rest ** release


def tone(buf, start, seconds, hz, volume, shape="sine", attack=0.005, release=2.0, glide=0.0, wrap=False):
    """Adds a note into buf at sample `start`; with wrap the tail folds to the loop's start."""
    n = int(seconds * RATE)
    phase = 0.0
    for i in range(n):
        f = hz * (1.0 + glide * i / n)
        phase += f / RATE
        s = osc(shape, phase) * envelope(i, n, attack, release) * volume
        j = start + i
        if wrap:
            buf[j % len(buf)] += s
        elif j < len(buf):
            buf[j] += s


def noise(buf, start, seconds, volume, rng, release=3.0, lowpass=0.0, wrap=False):
    """White noise burst; lowpass 0..1 smooths it (0 = bright, 0.95 = dull rumble)."""
    n = int(seconds * RATE)
    last = 0.0
    for i in range(n):
        raw = rng.uniform(-1.0, 1.0)
        last = lowpass * last + (1.0 - lowpass) * raw
        s = last * envelope(i, n, 0.002, release) * volume
        j = start + i
        if wrap:
            buf[j % len(buf)] += s
        elif j < len(buf):
            buf[j] += s


def kick(buf, start, volume, wrap=True):
    n = int(0.18 * RATE)
    phase = 0.0
    for i in range(n):
        f = 110.0 * (1.0 - 0.6 * i / n)
        phase += f / RATE
        s = math.sin(TAU * phase) * (1.0 - i / n) ** 2 * volume
        j = start + i
        buf[j % len(buf) if wrap else j] += s


def to_wav(path, buf, peak=0.8):
    top = max(1e-9, max(abs(s) for s in buf))
    gain = peak / top
    frames = b"".join(struct.pack("<h", int(round(max(-1.0, min(1.0, s * gain)) * 32767))) for s in buf)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames)


def silence(seconds):
    return [0.0] * int(seconds * RATE)


# ---- music ---------------------------------------------------------------------------------

# Each track: tempo, chords (one per bar, root first), lead shape, drum pattern, brightness.
TRACKS = {
    "Intro": dict(bpm=96, chords=[["C3", "E4", "G4"], ["A2", "C4", "E4"]], lead="tri", drums="soft", seed=1),
    "World": dict(bpm=104, chords=[["F2", "A3", "C4"], ["G2", "B3", "D4"]], lead="sine", drums="soft", seed=2),
    "Phase1": dict(bpm=120, chords=[["A2", "C4", "E4"], ["F2", "A3", "C4"]], lead="square", drums="march", seed=3),
    "Phase2": dict(bpm=126, chords=[["D3", "F4", "A4"], ["C3", "E4", "G4"]], lead="saw", drums="march", seed=4),
    "Phase3": dict(bpm=132, chords=[["E2", "G3", "B3"], ["C3", "E3", "G3"]], lead="square", drums="drive", seed=5),
    "Phase4": dict(bpm=140, chords=[["B2", "D4", "F#4"], ["G2", "B3", "D4"]], lead="saw", drums="drive", seed=6),
    "EventMap1": dict(bpm=116, chords=[["G2", "B3", "D4"], ["E2", "G3", "B3"]], lead="tri", drums="march", seed=7),
}


def music(spec):
    beat = 60.0 / spec["bpm"]
    bars = len(spec["chords"])
    buf = silence(bars * 4 * beat)
    rng = random.Random(spec["seed"])
    for bar, chord in enumerate(spec["chords"]):
        bar_start = bar * 4 * beat
        root = note_hz(chord[0])
        # Bass on every beat, an octave jump on the off-beats.
        for b in range(4):
            at = int((bar_start + b * beat) * RATE)
            tone(buf, at, beat * 0.9, root, 0.35, "tri", release=1.5, wrap=True)
            tone(buf, at + int(beat * 0.5 * RATE), beat * 0.4, root * 2, 0.12, "tri", wrap=True)
        # Arpeggio in eighths over the chord's upper notes.
        upper = [note_hz(n) for n in chord[1:]] + [note_hz(chord[1]) * 2]
        for k in range(8):
            at = int((bar_start + k * beat * 0.5) * RATE)
            hz = upper[(k + rng.randrange(2)) % len(upper)]
            tone(buf, at, beat * 0.45, hz, 0.16, spec["lead"], release=2.5, wrap=True)
        # A held pad under it all.
        for n in chord[1:]:
            tone(buf, int(bar_start * RATE), 4 * beat, note_hz(n) / 2, 0.05, "sine", attack=0.3, release=0.7, wrap=True)
        # Drums.
        for b in range(4):
            at = int((bar_start + b * beat) * RATE)
            if spec["drums"] == "soft":
                if b % 2 == 0:
                    kick(buf, at, 0.25)
                noise(buf, at + int(beat * 0.5 * RATE), 0.05, 0.04, rng, wrap=True)
            else:
                kick(buf, at, 0.45)
                if b % 2 == 1:
                    noise(buf, at, 0.14, 0.2, rng, release=4.0, lowpass=0.3, wrap=True)
                hats = 2 if spec["drums"] == "march" else 4
                for h in range(hats):
                    noise(buf, at + int(beat * h / hats * RATE), 0.03, 0.06, rng, wrap=True)
    return buf


# ---- interface effects ---------------------------------------------------------------------

def effect_button_click(rng):
    buf = silence(0.07)
    tone(buf, 0, 0.05, 1800, 0.6, "square", attack=0.001, release=4)
    noise(buf, 0, 0.02, 0.2, rng)
    return buf


def effect_tank_seat(rng):
    buf = silence(0.2)
    tone(buf, 0, 0.18, 160, 0.8, "sine", attack=0.002, release=3, glide=-0.4)
    noise(buf, 0, 0.06, 0.25, rng, lowpass=0.7)
    return buf


def effect_count_down(rng):
    buf = silence(0.25)
    tone(buf, 0, 0.22, 880, 0.6, "square", attack=0.003, release=1.5)
    return buf


def effect_level_up(rng):
    buf = silence(0.75)
    for k, n in enumerate(["C5", "E5", "G5", "C6"]):
        tone(buf, int(k * 0.11 * RATE), 0.35, note_hz(n), 0.45, "tri", release=2)
    return buf


def effect_reward(rng):
    buf = silence(0.6)
    for k, n in enumerate(["E6", "B5", "G#6"]):
        tone(buf, int(k * 0.07 * RATE), 0.45, note_hz(n), 0.35, "sine", release=3)
    return buf


def effect_stage_clear(rng):
    buf = silence(1.3)
    for k, (n, d) in enumerate([("G4", 0.15), ("C5", 0.15), ("E5", 0.15), ("G5", 0.8)]):
        tone(buf, int(k * 0.15 * RATE), d + 0.1, note_hz(n), 0.45, "square", release=1.5)
        tone(buf, int(k * 0.15 * RATE), d + 0.1, note_hz(n) / 2, 0.25, "tri", release=1.5)
    return buf


def effect_stage_fail(rng):
    buf = silence(1.3)
    for k, n in enumerate(["G4", "F#4", "F4", "E4"]):
        tone(buf, int(k * 0.25 * RATE), 0.4 if k < 3 else 0.55, note_hz(n), 0.45, "saw", release=1.2)
    return buf


EFFECTS = {
    "ButtonClick": effect_button_click,
    "TankSeat": effect_tank_seat,
    "CountDown": effect_count_down,
    "LevelUp": effect_level_up,
    "Reward": effect_reward,
    "StageClear": effect_stage_clear,
    "StageFail": effect_stage_fail,
}


# ---- tank fire and hit sounds --------------------------------------------------------------

def boom(seconds, pitch, rng, rumble=0.9):
    buf = silence(seconds)
    tone(buf, 0, seconds, pitch, 0.8, "sine", attack=0.001, release=2.5, glide=-0.6)
    noise(buf, 0, seconds, 0.6, rng, release=2.5, lowpass=rumble)
    return buf


def zap(seconds, start_hz, glide, shape, rng, grit=0.0):
    buf = silence(seconds)
    tone(buf, 0, seconds, start_hz, 0.7, shape, attack=0.001, release=2, glide=glide)
    if grit:
        noise(buf, 0, seconds, grit, rng, release=2)
    return buf


def whoosh(seconds, rng, lowpass=0.85, rise=True):
    buf = silence(seconds)
    n = len(buf)
    last = 0.0
    for i in range(n):
        x = i / n
        shape = math.sin(math.pi * (x if rise else 1 - x) ** 0.7) ** 2
        last = lowpass * last + (1 - lowpass) * rng.uniform(-1, 1)
        buf[i] = last * shape
    return buf


def twang(rng):
    buf = silence(0.22)
    tone(buf, 0, 0.2, 330, 0.7, "saw", attack=0.001, release=3, glide=-0.1)
    noise(buf, 0, 0.03, 0.3, rng)
    return buf


def crystal(rng, seconds=0.3):
    buf = silence(seconds)
    for hz in (1760, 2637, 3520):
        tone(buf, 0, seconds, hz, 0.3, "sine", attack=0.001, release=3)
    noise(buf, 0, 0.05, 0.2, rng)
    return buf


def bubbles(rng):
    buf = silence(0.35)
    for k in range(5):
        tone(buf, int(k * 0.06 * RATE), 0.08, 300 + 90 * rng.random(), 0.5, "sine", release=2, glide=0.8)
    return buf


def double_shot(rng):
    buf = silence(0.32)
    for k in range(2):
        shot = zap(0.14, 700, -0.5, "square", rng, grit=0.2)
        for i, s in enumerate(shot):
            buf[int(k * 0.15 * RATE) + i] += s
    return buf


def crackle(rng):
    buf = silence(0.3)
    for _ in range(14):
        at = rng.randrange(len(buf) - 400)
        noise(buf, at, 0.015, 0.8, rng)
    tone(buf, 0, 0.25, 1200, 0.2, "square", release=3, glide=0.3)
    return buf


def bonk(rng):
    buf = silence(0.3)
    tone(buf, 0, 0.28, 520, 0.6, "tri", attack=0.001, release=2, glide=-0.5)
    tone(buf, int(0.05 * RATE), 0.2, 900, 0.25, "sine", release=2)
    return buf


def catapult(rng):
    buf = silence(0.38)
    creak = zap(0.12, 180, 0.3, "saw", rng)
    for i, s in enumerate(creak):
        buf[i] += s * 0.5
    thump = boom(0.22, 90, rng)
    for i, s in enumerate(thump):
        buf[int(0.14 * RATE) + i] += s
    return buf


TANK_SOUNDS = {
    "fire_cannon": lambda r: boom(0.35, 120, r),
    "fire_bow": twang,
    "fire_ice": lambda r: crystal(r, 0.3),
    "fire_missile": lambda r: whoosh(0.4, r, 0.8),
    "fire_poison": bubbles,
    "fire_hammer": lambda r: boom(0.25, 70, r, rumble=0.95),
    "fire_rocket": lambda r: whoosh(0.45, r, 0.7),
    "fire_throw": lambda r: whoosh(0.25, r, 0.6, rise=False),
    "fire_bolt": lambda r: zap(0.25, 1400, -0.7, "saw", r, grit=0.3),
    "fire_wind": lambda r: whoosh(0.4, r, 0.92),
    "fire_catapult": catapult,
    "fire_laser": lambda r: zap(0.3, 2000, -0.75, "square", r),
    "fire_dual": double_shot,
    "hit_blast": lambda r: boom(0.5, 80, r, rumble=0.8),
    "hit_ice": lambda r: crystal(r, 0.35),
    "hit_small": lambda r: boom(0.15, 200, r, rumble=0.5),
    "hit_stun": bonk,
    "hit_spark": crackle,
    # The tornado a wind tank raises.
    "23934 spooky wind blow-full": lambda r: whoosh(1.2, r, 0.95),
}


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")
    sound = os.path.join(root, "Sound")
    for name, spec in TRACKS.items():
        to_wav(os.path.join(sound, "BGM", name + ".wav"), music(spec), peak=0.7)
    for k, (name, make) in enumerate(EFFECTS.items()):
        to_wav(os.path.join(sound, "Effect", "UI", name + ".wav"), make(random.Random(100 + k)))
    for k, (name, make) in enumerate(TANK_SOUNDS.items()):
        to_wav(os.path.join(sound, "Effect", "BulletFire", name + ".wav"), make(random.Random(200 + k)))
    count = len(TRACKS) + len(EFFECTS) + len(TANK_SOUNDS)
    print(f"wrote {count} sounds under {os.path.normpath(sound)}")


if __name__ == "__main__":
    main()
