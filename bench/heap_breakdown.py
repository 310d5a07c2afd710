#!/usr/bin/env python3
"""Reads heaptrack_print's list of the allocations still live when the program
was stopped (each with its whole backtrace) and adds them up by the first
frame of the program's own code, so that the live heap reads as a short list
of who holds it. Usage: heaptrack_print ... --merge-backtraces 0 | heap_breakdown.py N
"""
import collections
import re
import sys

OWN = re.compile(r"^[A-Z][A-Za-z0-9]*(::[A-Za-z0-9_~]+)+\(")
LIBRARY = re.compile(r"^(Q[A-Z]|QT_|std::|nlohmann::)")
UNITS = {"": 1, "K": 1024, "M": 1024**2, "G": 1024**3}


def size(text):
    number, unit = re.match(r"([0-9.]+)([KMG]?)", text).groups()
    return float(number) * UNITS[unit]


def main():
    shown = int(sys.argv[1]) if len(sys.argv) > 1 else 12
    holders = collections.Counter()
    total = 0.0
    block = []
    for line in sys.stdin.read().split("\n") + [""]:
        if line and not line[0].isspace():
            take(block, holders)
            block = [line]
            if line.startswith("total memory leaked:"):
                total = size(line.split(":")[1].strip())
        elif line.strip():
            block.append(line.strip())
    take(block, holders)
    print(f"  live heap {total / 1024**2:.1f} MiB; the largest holders:")
    largest = holders.most_common(shown)
    for holder, amount in largest:
        print(f"  {amount / 1024**2:6.2f} MiB  {holder}")
    rest = sum(holders.values()) - sum(amount for _, amount in largest)
    print(f"  {rest / 1024**2:6.2f} MiB  in {max(0, len(holders) - shown)} smaller holders")


def take(block, holders):
    if not block or "leaked over" not in block[0]:
        return
    amount = size(block[0].split()[0])
    frames = [f for f in block[1:] if not f.startswith(("at ", "in "))]
    own = [f for f in frames if OWN.match(f) and not LIBRARY.match(f)]
    what = frames[0].split("(")[0] if frames else "?"
    holders[f"{own[0].split('(')[0]} ({what})" if own else f"(Qt and the libraries) {what}"] += amount


main()
