#!/usr/bin/python3
"""Stages the "large" test payload: one entry of 64 MiB between two small ones.

The large entry is made of 4096-byte blocks, block k being "%08u:" % k, 4086
times the letter 'a' + k % 26 and a newline; tests rebuild it the same way.
Usage: StageLargePayload.py STAGE_DIRECTORY
"""
import os
import shutil
import sys

BLOCKS = 16384

stage = sys.argv[1]
shutil.rmtree(stage, ignore_errors=True)
folder = os.path.join(stage, "InstallDir")
os.makedirs(folder)
with open(os.path.join(folder, "a-before.txt"), "w") as f:
    f.write("before the large entry\n")
with open(os.path.join(folder, "large.bin"), "wb") as f:
    for k in range(BLOCKS):
        f.write(b"%08u:" % k + bytes([ord("a") + k % 26]) * 4086 + b"\n")
with open(os.path.join(folder, "z-after.txt"), "w") as f:
    f.write("after the large entry\n")
