"""The sound run: the game's mix captured by SDL's disk audio driver and measured.

The title music is replaced by a short piece of four organ notes, one a second (A4, C5, D#5,
F#5), and the effects by plain tones far above them, so that each window of the capture says
which note and which effect sound in it. The run stays on the title for two loops of the
piece, rides a whole race, and waits on the result for the music to come back.
"""

import itertools
import math
import os
import shutil
import struct
import subprocess
import time

import screens as S
import play_game as P
from xsession import fail

RATE = 44100
NOTES = (69, 72, 75, 78)
NOTE_HZ = tuple(440.0 * 2 ** ((n - 69) / 12) for n in NOTES)
PIECE_S = 4.0
STATUS_INTERVAL_S = 1.0
EFFECT_HZ = {"Snd_00.dat": 2900.0, "Snd_01.dat": 3300.0, "Snd_02.dat": 3700.0, "Snd_99.dat": 4100.0}
EFFECT_S = {"Snd_00.dat": 0.6, "Snd_01.dat": 0.4, "Snd_02.dat": 0.4, "Snd_99.dat": 0.5}
WINDOW = 2205  # 50 ms
HEARD = 150.0  # amplitude (of 32767) from which a tone counts as sounding


# ---- the test's own music and effects ----

def var_length(n):
    out = [n & 0x7F]
    n >>= 7
    while n:
        out.insert(0, (n & 0x7F) | 0x80)
        n >>= 7
    return bytes(out)


def make_piece():
    """A format-0 file at 960 ticks a second: church organ, four notes of one second each."""
    events = [(0, b"\xff\x51\x03" + (1000000).to_bytes(3, "big")), (0, b"\xc0\x13")]
    for i, note in enumerate(NOTES):
        events.append((960 * i, bytes([0x90, note, 100])))
        events.append((960 * (i + 1), bytes([0x80, note, 0])))
    events.sort(key=lambda e: (e[0], e[1][0] != 0x80))
    track, now = b"", 0
    for at, data in events:
        track += var_length(at - now) + data
        now = at
    track += b"\x00\xff\x2f\x00"
    return b"MThd" + struct.pack(">IHHH", 6, 0, 1, 960) + b"MTrk" + struct.pack(">I", len(track)) + track


def make_tone(hz, seconds):
    frames = int(RATE * seconds)
    fade = int(RATE * 0.01)
    samples = bytearray()
    for i in range(frames):
        envelope = min(1.0, i / fade, (frames - 1 - i) / fade)
        v = int(9000 * envelope * math.sin(2 * math.pi * hz * i / RATE))
        samples += struct.pack("<hh", v, v)
    header = b"RIFF" + struct.pack("<I", 36 + len(samples)) + b"WAVE"
    header += b"fmt " + struct.pack("<IHHIIHH", 16, 1, 2, RATE, RATE * 4, 4, 16)
    return header + b"data" + struct.pack("<I", len(samples)) + bytes(samples)


# ---- measuring the capture ----

def mono(raw):
    count = len(raw) // 4
    both = struct.unpack("<%dh" % (2 * count), raw[:4 * count])
    return [(both[2 * i] + both[2 * i + 1]) * 0.5 for i in range(count)]


class Analysis:
    """Per 50 ms window: the amplitude of each note and each effect tone."""

    def __init__(self, samples):
        hann = [0.5 - 0.5 * math.cos(2 * math.pi * i / (WINDOW - 1)) for i in range(WINDOW)]
        freqs = list(NOTE_HZ) + list(EFFECT_HZ.values())
        tables = []
        for f in freqs:
            w = 2 * math.pi * f / RATE
            tables.append(([h * math.cos(w * i) for i, h in enumerate(hann)],
                           [h * math.sin(w * i) for i, h in enumerate(hann)]))
        self.notes, self.effects, self.rms = [], [], []
        for start in range(0, len(samples) - WINDOW + 1, WINDOW):
            block = samples[start:start + WINDOW]
            amps = []
            for cos_t, sin_t in tables:
                re = sum(map(float.__mul__, block, cos_t))
                im = sum(map(float.__mul__, block, sin_t))
                amps.append(4.0 * math.hypot(re, im) / WINDOW)  # a sine of amplitude A reads A
            self.notes.append(amps[:len(NOTE_HZ)])
            self.effects.append(dict(zip(EFFECT_HZ, amps[len(NOTE_HZ):])))
            self.rms.append(math.sqrt(sum(v * v for v in block) / WINDOW))

    def note(self, w):
        """The note sounding in window w (0..3), or None."""
        amps = self.notes[w]
        best = max(range(len(amps)), key=lambda i: amps[i])
        return best if amps[best] > HEARD else None

    def effect_heard(self, w, name):
        return self.effects[w][name] > HEARD


def window_of(frame):
    return frame // WINDOW


def seconds(w):
    return w * WINDOW / RATE


def starts_of_piece(a, first, last):
    """Windows where the piece begins again: its first note after silence or after its last
    note (a restart can follow the end at once)."""
    return [w for w in range(max(first, 1), last)
            if a.note(w) == 0 and a.note(w - 1) in (None, len(NOTES) - 1)]


def last_note_window(a, first, last):
    sounding = [w for w in range(first, last) if a.note(w) is not None]
    return sounding[-1] if sounding else None


# ---- the run ----

def sound(x):
    with open(x.data_path("Bgm_00.dat"), "wb") as f:
        f.write(make_piece())
    for name, hz in EFFECT_HZ.items():
        with open(x.data_path(name), "wb") as f:
            f.write(make_tone(hz, EFFECT_S[name]))
    capture = os.path.join(x.game_dir, "out.raw")

    def frame_now():
        return os.path.getsize(capture) // 4 if os.path.exists(capture) else 0

    P.first_start(x)
    x.wait_until(lambda: frame_now() > RATE * (2 * PIECE_S + 2 * STATUS_INTERVAL_S + 1), 20,
                 "two loops of the title music have played")
    card, k, player = P.to_race_card(x, keep=False)
    suspended = frame_now()
    ready = P.start_race(x)
    race_shown = frame_now()
    r = P.ride(x, ready)
    result_shown = frame_now()
    x.wait_until(lambda: frame_now() > result_shown + RATE * (PIECE_S + STATUS_INTERVAL_S + 1.5), 20,
                 "the music has played on after the result")
    quitting = frame_now()
    P.quit_with_alt_f4(x)

    with open(capture, "rb") as f:
        samples = mono(f.read())
    a = Analysis(samples)
    total = len(a.notes)
    w_suspend, w_race, w_result = window_of(suspended), window_of(race_shown), window_of(result_shown)
    print("capture: %.1f s; race card left at %.1f s, race screen %.1f s, result %.1f s"
          % (seconds(total), seconds(w_suspend), seconds(w_race), seconds(w_result)), flush=True)

    # The title music is audible, and it loops: each start of the piece comes no later than one
    # status interval after the end of the one before.
    heard = [w for w in range(w_suspend) if a.note(w) is not None]
    if not heard:
        fail("no music on the title (loudest window %.0f rms)" % max(a.rms[:w_suspend] or [0]))
    loud = max(a.rms[w] for w in heard)
    if loud < 1000:
        fail("the title music is barely audible: %.0f rms at its loudest" % loud)
    first = heard[0]
    order = [a.note(w) for w in range(first, first + int(PIECE_S / seconds(1)) - 2) if a.note(w) is not None]
    # Rendered with FluidR3, the held F# now and then reads as D# for one lone 50 ms window
    # (two runs in five here); no ear hears a note that short: runs of two windows or more count.
    runs = [[n, sum(1 for _ in group)] for n, group in itertools.groupby(order)]
    heard_notes = [n for n, length in runs if length >= 2]
    if [n for i, n in enumerate(heard_notes) if i == 0 or n != heard_notes[i - 1]] != [0, 1, 2, 3]:
        fail("the piece's notes come as %s, not A C D# F#" % order)
    starts = [first] + starts_of_piece(a, first + 1, w_suspend)
    if len(starts) < 3:
        fail("the title piece started %d times before the race, not three" % len(starts))
    for earlier, later in zip(starts, starts[1:]):
        end = seconds(earlier) + PIECE_S
        gap = seconds(later) - end
        if not -0.15 <= gap <= STATUS_INTERVAL_S + 0.2:
            fail("the title piece started again %.2f s after its end (at %.2f s), not within %.1f s"
                 % (gap, seconds(later), STATUS_INTERVAL_S))
        print("title piece: ended at %.2f s, started again %.2f s later" % (end, gap), flush=True)

    # The result screen opens with its sound: that is when the race ended (the screenshot that
    # saw the result came later, by seconds on a busy machine; nothing else plays that tone).
    exit_sound = [w for w in range(max(w_race, w_result - 100), min(total, w_result + 10))
                  if a.effect_heard(w, "Snd_99.dat")]
    if not exit_sound:
        fail("no result sound when the result showed")
    w_end = exit_sound[0]

    # The race: no music from "Race Start" to the result, while the race's effects sound. The
    # click that suspends the music comes some time after `suspended` was read (xdotool, then the
    # game's loop, on a busy machine), but before the race screen was drawn; what was already
    # mixed and the fade sound for at most a device buffer and 40 ms after it.
    for w in range(w_race + 2, w_end):
        if a.note(w) is not None:
            fail("music (note %d) at %.2f s, during the race" % (a.note(w), seconds(w)))
    # The screen came between the click (the race card left) and the screenshot that saw it,
    # however slow that screenshot was: the start sound comes 1.5 s after some moment in there.
    # The capture is the audio thread's clock, which a busy machine can hold up for a while:
    # what it puts between two sounds is less than the game's own time by as much, so the
    # bounds below say "after a pause", "not at once", with room for that.
    start_effect = [w for w in range(w_suspend + 10, w_end) if a.effect_heard(w, "Snd_00.dat")]
    if not start_effect or not (seconds(start_effect[0] - w_suspend) >= 1.0
                                and seconds(start_effect[0] - w_race) <= 3.0):
        fail("the start sound does not come 1.5 s after the race screen (%s)"
             % ("%.2f s after the click, %.2f s after the screenshot"
                % (seconds(start_effect[0] - w_suspend), seconds(start_effect[0] - w_race))
                if start_effect else "never"))
    gallop = [w for w in range(w_race, w_end) if a.effect_heard(w, "Snd_01.dat")]
    home = [w for w in range(w_race, w_end) if a.effect_heard(w, "Snd_02.dat")]
    if not gallop or seconds(gallop[0] - start_effect[0]) < 0.5:
        fail("the gallop loop does not start a second after the start sound (%s)"
             % ("%.2f s after it" % seconds(gallop[0] - start_effect[0]) if gallop else "never"))
    if not home or home[0] < gallop[-1] - 1:
        fail("the final-stretch loop does not take over from the gallop")
    span = home[-1] - gallop[0] + 1
    if len(gallop) + len(home) < 0.8 * span:
        fail("the race's loops are silent in %d of %d windows" % (span - len(gallop) - len(home), span))
    print("race: start sound at +%.2f s, gallop from +%.2f s, final stretch from +%.2f s, no music"
          % (seconds(start_effect[0] - w_race), seconds(gallop[0] - w_race), seconds(home[0] - w_race)),
          flush=True)

    # The result: the exit sound, and the piece goes on from where the race card left it. The
    # click may come in the silence between two rounds of the piece: the note before it counts.
    paused_on = [a.note(w) for w in range(w_suspend - 30, w_suspend) if a.note(w) is not None]
    resumed = [w for w in range(w_end, total) if a.note(w) is not None]
    if not paused_on or not resumed:
        fail("cannot tell where the music paused (%s) or resumed (%s)" % (paused_on, resumed[:1]))
    # The synthesiser can take a moment to pick the piece up again on a busy machine (1.05 s
    # was seen at a load of 55 on 15 cores); a piece started again from its top, or left
    # until its next loop, fails the note check below.
    if seconds(resumed[0] - w_end) > 2.0:
        fail("the music came back %.2f s after the result sound" % seconds(resumed[0] - w_end))
    if a.note(resumed[0]) not in (paused_on[-1], (paused_on[-1] + 1) % 4):
        fail("the music paused on note %d and came back on note %d: it did not go on where it stopped"
             % (paused_on[-1], a.note(resumed[0])))
    after = starts_of_piece(a, resumed[0] + 1, total)
    if not after:
        fail("the piece did not loop after the race")
    end = last_note_window(a, resumed[0], after[0])
    if seconds(after[0] - end) > STATUS_INTERVAL_S + 0.3:
        fail("after the race the piece started again %.2f s after its last note" % seconds(after[0] - end))
    print("result: the music paused on note %d and went on with note %d; looped %.2f s after its last note"
          % (paused_on[-1], a.note(resumed[0]), seconds(after[0] - end)), flush=True)

    # Alt+F4: the leaving sound is heard to its end before the game is gone.
    leaving = [w for w in range(max(0, window_of(quitting) - 2), total) if a.effect_heard(w, "Snd_99.dat")]
    if seconds(len(leaving)) < EFFECT_S["Snd_99.dat"] - 0.1:
        fail("the leaving sound after Alt+F4 was heard for %.2f s of its %.2f s"
             % (seconds(len(leaving)), EFFECT_S["Snd_99.dat"]))
    print("Alt+F4: the leaving sound heard for %.2f s" % seconds(len(leaving)), flush=True)


# ---- the levels of the game's own music and sounds ----

def sox_stats(capture, start_s, end_s, effect=()):
    """sox's figures for a stretch of the capture: {"Pk lev dB": .., "RMS lev dB": ..} overall."""
    out = subprocess.run(["sox", "-t", "raw", "-r", str(RATE), "-e", "signed", "-b", "16", "-c", "2", capture,
                          "-n", "trim", "%.3f" % start_s, "=%.3f" % end_s] + list(effect) + ["stats"],
                         capture_output=True, text=True)
    figures = {}
    for line in out.stderr.splitlines():
        for key in ("Pk lev dB", "RMS lev dB"):
            if line.startswith(key):
                figures[key] = float(line[len(key):].split()[0])
    if len(figures) != 2:
        fail("sox could not measure %.1f-%.1f s of the capture: %s" % (start_s, end_s, out.stderr.strip()))
    return figures


def levels(x):
    """The title music, a whole race and the result, with the game's own data: nothing clips,
    nothing peaks above -1 dBFS even between the samples, the music sits near -18 dBFS, and the race's sounds are as loud as the music, on small
    speakers too (a 200 Hz high-pass, as a laptop's)."""
    if shutil.which("sox") is None:
        fail("sox is needed to measure the capture (scripts/install-deps installs it)")
    capture = os.path.join(x.game_dir, "out.raw")

    def frame_now():
        return os.path.getsize(capture) // 4 if os.path.exists(capture) else 0

    P.first_start(x)
    x.wait_until(lambda: frame_now() > RATE * 8, 20, "eight seconds of the title music")
    P.to_race_card(x, keep=False)
    suspended = frame_now()
    ready = P.start_race(x)
    race_shown = frame_now()
    P.ride(x, ready)
    result_shown = frame_now()
    P.quit_with_alt_f4(x)

    with open(capture, "rb") as f:
        raw = f.read()
    both = struct.unpack("<%dh" % (len(raw) // 2), raw[:len(raw) // 2 * 2])
    full = sum(1 for v in both if v >= 32767 or v <= -32768)
    if full:
        fail("%d samples at full scale" % full)
    samples = mono(raw)
    # The start sound: the first sound after the race screen's "Ready!".
    onset = next((i for i in range(race_shown, len(samples) - WINDOW, WINDOW)
                  if math.sqrt(sum(v * v for v in samples[i:i + WINDOW]) / WINDOW) > 300), None)
    if onset is None:
        fail("no start sound in the race")
    race_end = result_shown / RATE - 2.0  # the result's sound and music come before it was seen
    stretches = {
        "music": (1.0, suspended / RATE - 0.5),
        "start": (onset / RATE, onset / RATE + 1.0),
        "race": (onset / RATE + 1.2, race_end),
    }
    plain = {k: sox_stats(capture, *v) for k, v in stretches.items()}
    small = {k: sox_stats(capture, *v, effect=("highpass", "200")) for k, v in stretches.items()}
    whole = sox_stats(capture, 0, len(samples) / RATE)
    # The peak a player's converter rebuilds between the samples, four points per sample.
    true_peak = sox_stats(capture, 0, len(samples) / RATE, effect=("rate", "-v", str(4 * RATE)))["Pk lev dB"]
    for k in stretches:
        print("%-5s %5.1f-%5.1f s: peak %6.2f dBFS, RMS %6.2f dBFS, above 200 Hz %6.2f dBFS"
              % (k, stretches[k][0], stretches[k][1], plain[k]["Pk lev dB"], plain[k]["RMS lev dB"],
                 small[k]["RMS lev dB"]), flush=True)
    print("whole capture: peak %.2f dBFS, true peak %.2f dBFS" % (whole["Pk lev dB"], true_peak), flush=True)
    if whole["Pk lev dB"] > -1.0:
        fail("the capture peaks at %.2f dBFS, above -1" % whole["Pk lev dB"])
    if true_peak > -1.0:
        fail("the capture's true peak is %.2f dBFS, above -1" % true_peak)
    music = plain["music"]["RMS lev dB"]
    if not -20.5 <= music <= -15.5:
        fail("the title music is at %.1f dBFS RMS, not about -18" % music)
    for k in ("start", "race"):
        if abs(plain[k]["RMS lev dB"] - music) > 3.0:
            fail("the %s sound is %.1f dB from the music's loudness" % (k, plain[k]["RMS lev dB"] - music))
    if abs(small["race"]["RMS lev dB"] - small["music"]["RMS lev dB"]) > 3.0:
        fail("on small speakers the race is %.1f dB from the music"
             % (small["race"]["RMS lev dB"] - small["music"]["RMS lev dB"]))


RUN = (sound, {"env": {"SDL_AUDIODRIVER": "disk", "SDL_DISKAUDIOFILE": "out.raw"}})
LEVELS_RUN = (levels, {"env": {"SDL_AUDIODRIVER": "disk", "SDL_DISKAUDIOFILE": "out.raw"}})
