#!/usr/bin/python3
"""Stages the test payloads of large entries.

"large": one entry of 64 MiB between two small ones. The large entry is made of
4096-byte blocks, block k being "%08u:" % k, 4086 times the letter 'a' + k % 26
and a newline; tests rebuild it the same way.
"bcj2": a program, a large program (64 copies of it, about 12 MiB) and a text
file, to be packed behind the BCJ2 filter with a small dictionary.
"noise": 4 MiB that do not compress (seeded pseudo-random bytes) and a text file,
so that the packed streams are megabytes long too.
Usage: StageLargePayload.py large STAGE_DIRECTORY
       StageLargePayload.py bcj2 STAGE_DIRECTORY PROGRAM
       StageLargePayload.py noise STAGE_DIRECTORY
"""
import os
import random
import shutil
import sys

BLOCKS = 16384

kind, stage = sys.argv[1], sys.argv[2]
shutil.rmtree(stage, ignore_errors=True)
folder = os.path.join(stage, "InstallDir")
os.makedirs(folder)
if kind == "bcj2":
    with open(sys.argv[3], "rb") as f:
        program = f.read()
    with open(os.path.join(folder, "Quor.exe"), "wb") as f:
        f.write(program)
    with open(os.path.join(folder, "large.exe"), "wb") as f:
        f.write(program * 64)
    with open(os.path.join(folder, "z-after.txt"), "w") as f:
        f.write("after the large program\n")
    sys.exit(0)
if kind == "noise":
    with open(os.path.join(folder, "noise.bin"), "wb") as f:
        f.write(random.Random(7).randbytes(4 << 20))
    with open(os.path.join(folder, "z-after.txt"), "w") as f:
        f.write("after the noise\n")
    sys.exit(0)
with open(os.path.join(folder, "a-before.txt"), "w") as f:
    f.write("before the large entry\n")
with open(os.path.join(folder, "large.bin"), "wb") as f:
    for k in range(BLOCKS):
        f.write(b"%08u:" % k + bytes([ord("a") + k % 26]) * 4086 + b"\n")
with open(os.path.join(folder, "z-after.txt"), "w") as f:
    f.write("after the large entry\n")
