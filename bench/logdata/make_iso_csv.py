#!/usr/bin/python3
"""Writes a CSV file of the common ISO layout: "date,s1,...,sN" with
"2010-01-01T01:00:00" timestamps, one line every STEP seconds for DAYS
days, values with one decimal that wander like a stall's climate.

usage: make_iso_csv.py OUT.csv [DAYS=365] [SERIES=32] [STEP=300]
"""
import datetime
import random
import sys


def main():
    out = sys.argv[1]
    given = [int(a) for a in sys.argv[2:5]]
    days, series, step = given + [365, 32, 300][len(given):]
    rng = random.Random(2010)
    levels = [rng.uniform(15, 80) for _ in range(series)]
    start = datetime.datetime(2010, 1, 1, 1, 0, 0)
    count = days * 86400 // step
    with open(out, "w", newline="") as f:
        f.write("date," + ",".join(f"s{k + 1}" for k in range(series)) + "\n")
        for n in range(count):
            for k in range(series):
                levels[k] = min(99.9, max(10.0, levels[k] + rng.uniform(-0.5, 0.5)))
            stamp = (start + datetime.timedelta(seconds=n * step)).strftime("%Y-%m-%dT%H:%M:%S")
            f.write(stamp + "," + ",".join(f"{v:.1f}" for v in levels) + "\n")


if __name__ == "__main__":
    main()
