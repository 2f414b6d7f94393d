#!/usr/bin/env python3
"""Ratios of the peers table (bench/peers.sh) from its CSV of runs: per file, quillpad's time
until ready against each peer's in the same round (median and range over the rounds), and
quillpad's peak memory above its own start-up footprint (the 1-line file) against the file.
Usage: peers_ratios.py RUNS.csv DATA_DIR"""
import csv, os, statistics, sys

runs, data = sys.argv[1], sys.argv[2]
ok = [r for r in csv.DictReader(open(runs)) if r["status"] == "ok"]
at = {(r["editor"], r["file"], r["run"].rsplit("-", 1)[1]): r for r in ok}
peers = sorted({r["editor"] for r in ok} - {"quillpad"})
files = sorted({r["file"] for r in ok}, key=lambda f: os.path.getsize(os.path.join(data, f)))


def spread(values):
    if not values:
        return "-"
    return f"{statistics.median(values):.2f} ({min(values):.2f}-{max(values):.2f})"


def peaks(name):
    return [float(r["peak_mib"]) for r in ok if r["editor"] == "quillpad" and r["file"] == name and r["peak_mib"]]


footprint = statistics.median(peaks(files[0])) if peaks(files[0]) else None
print(f"{'file':<22} " + " ".join(f"{'ready vs ' + p:>22}" for p in peers) + f" {'(peak - start-up) / file':>26}")
for name in files:
    cells = []
    for peer in peers:
        ratios = [float(q["ready"]) / float(p["ready"])
                  for (e, f, k), q in at.items() if e == "quillpad" and f == name
                  for p in [at.get((peer, name, k))] if p and float(p["ready"]) > 0]
        cells.append(f"{spread(ratios):>22}")
    mib = os.path.getsize(os.path.join(data, name)) / 2**20
    growth = [(p - footprint) / mib for p in peaks(name)] if footprint is not None and name != files[0] else []
    print(f"{name:<22} " + " ".join(cells) + f" {spread(growth):>26}")
print(f"quillpad start-up footprint (peak on {files[0]}): " + (f"{footprint:.0f} MiB" if footprint else "-"))
