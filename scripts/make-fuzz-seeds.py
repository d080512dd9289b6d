#!/usr/bin/env python3
"""Writes the fuzz targets' seed corpus: tests/fuzz/corpus/<Signature>/.

Each seed is the 8-byte header the fuzz target decodes (routine, rows code,
columns code, run length, three row-byte paddings) followed by four bytes that
seed the samples.  The seeds cover the awkward shapes every routine is checked
at: 1x1, 64x64, 65x65, 1000x3, 3x1000, the strip edges, padded, odd and upward
row bytes, empty and negative sizes, for every routine of the signature.
"""
import os
import re
import struct
import subprocess

root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
# The manifest's built rows as the compiler reads them: some rows come from
# lists it includes (the Blend8 routines), so it goes through the
# preprocessor rather than being read as text.
rows = subprocess.run(
    [os.environ.get("CXX", "c++"), "-E", "-P", "-x", "c++", "-I", root, "-"],
    input='#define QK_TODO(...)\n#define QK_BUILT(Name, Sig, ...) QK_ROW Sig\n#include "adapters/routines.def"\n',
    capture_output=True, text=True, check=True).stdout
counts = {}
for sig in re.findall(r"QK_ROW (\w+)", rows):
    counts[sig] = counts.get(sig, 0) + 1


def code(n):
    """The dimension code for n: small sizes directly, the listed large ones."""
    large = [255, 256, 257, 511, 513, 1000, 1023, 1025, 2047, 2049, 4096, 4097]
    return n + 3 if n < 197 else 200 + large.index(n)


def pad(p):
    return p & 0xFF


# (rows, columns, run length, paddings)
shapes = [
    (1, 1, 1, (0, 0, 0)),
    (64, 64, 64, (0, 5, 64)),
    (65, 65, 65, (3, -3, 0)),
    (1000, 3, 1000, (0, 1, -1)),
    (3, 1000, 4097, (7, 0, 64)),
    (66, 130, 33, (-5, 2, 0)),
    (7, 33, 17, (1, 1, 1)),
    (130, 97, 15, (0, -64, 5)),
    (0, 5, 0, (0, 0, 0)),
    (-1, 5, -3, (0, 0, 0)),
    (5, -2, 3, (0, 0, 0)),
]

for sig, n in sorted(counts.items()):
    out = os.path.join(root, "tests", "fuzz", "corpus", sig)
    os.makedirs(out, exist_ok=True)
    for old in os.listdir(out):
        os.remove(os.path.join(out, old))
    seeds = []
    for i, (rows, columns, run, pads) in enumerate(shapes):
        seeds.append((i % n, rows, columns, run, pads, i))
    # Every routine of the signature at least once more, at a strip edge.
    for r in range(n):
        seeds.append((r, 65, 64, 31, (0, 3, -3), 100 + r))
    for k, (r, rows, columns, run, pads, salt) in enumerate(seeds):
        data = bytes([r, code(rows), code(columns)]) + struct.pack("<H", run + 4)
        data += bytes(pad(p) for p in pads) + struct.pack("<I", 0x9E3779B9 * (salt + 1) & 0xFFFFFFFF)
        with open(os.path.join(out, "seed-%02d" % k), "wb") as f:
            f.write(data)
print("seeds for %d signatures" % len(counts))
