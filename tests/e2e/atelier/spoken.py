#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# A spoken French sentence as a microphone would give it to SDL's disk capture driver: raw
# signed 16-bit mono samples at RATE, with silence before and after the voice. The speech is
# made by the espeak-ng library (the player's own voice) through ctypes.
# Usage: spoken.py OUTPUT RATE "text"
import array
import ctypes
import sys

AUDIO_OUTPUT_SYNCHRONOUS = 2
POS_CHARACTER = 1
ESPEAK_CHARS_UTF8 = 1

out, rate, text = sys.argv[1], int(sys.argv[2]), sys.argv[3]
lib = ctypes.CDLL("libespeak-ng.so.1")
lib.espeak_Initialize.restype = ctypes.c_int
source_rate = lib.espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, None, 0)
if source_rate <= 0:
    sys.exit("espeak-ng does not start")
samples = array.array("h")

CALLBACK = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.POINTER(ctypes.c_short), ctypes.c_int,
                            ctypes.c_void_p)


def collect(wav, count, _events):
    if wav and count > 0:
        samples.extend(wav[:count])
    return 0


callback = CALLBACK(collect)
lib.espeak_SetSynthCallback(callback)
if lib.espeak_SetVoiceByName(b"fr") != 0:
    sys.exit("no French voice")
data = text.encode("utf-8") + b"\0"
if lib.espeak_Synth(data, len(data), 0, POS_CHARACTER, 0, ESPEAK_CHARS_UTF8, None, None) != 0:
    sys.exit("espeak-ng refused the text")
lib.espeak_Synchronize()
if not samples:
    sys.exit("espeak-ng made no sound")

# Brought to the microphone's rate by linear interpolation.
resampled = array.array("h")
step = source_rate / rate
position = 0.0
while position < len(samples) - 1:
    i = int(position)
    frac = position - i
    resampled.append(int(samples[i] * (1 - frac) + samples[i + 1] * frac))
    position += step
silence = array.array("h", [0]) * int(rate * 0.8)
with open(out, "wb") as f:
    (silence + resampled + silence).tofile(f)
print(f"{len(resampled) / rate:.2f}")
