#!/usr/bin/python3
"""Times `smtool import-csv` of a year of 5-minute records of 32 series in
the ISO layout ("date,s1,...,s32", made by make_iso_csv.py when missing)
into a fresh site folder against pandas read_csv(parse_dates=[0]) of the
same file, in alternating pairs in one run (medians, with the machine's
load), and gives our peak memory (max RSS).

usage: pandas_import_compare.py SMTOOL WORKDIR [CSV [PAIRS]]
pandas: Debian's python3-pandas (scripts/install-deps installs it).
"""
import os
import shutil
import subprocess
import sys
import time

import pandas

from pairs import load_text, report, run_pairs


def run_ours(args, env, work):
    """Wall seconds, processor seconds (user + system) and peak RSS in KiB.
    The peak comes from /usr/bin/time: the rusage of a child forked from this
    process would count pandas' memory, held before the exec."""
    rss_file = os.path.join(work, "peak-rss.txt")
    t0 = time.perf_counter()
    process = subprocess.Popen(["/usr/bin/time", "-f", "%M", "-o", rss_file] + args, env=env,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(process.pid, 0)
    wall = time.perf_counter() - t0
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"{' '.join(args)} failed")
    with open(rss_file) as f:
        peak = int(f.read().split()[-1])
    return wall, usage.ru_utime + usage.ru_stime, peak


def main():
    smtool, work = sys.argv[1:3]
    os.makedirs(work, exist_ok=True)
    csv = sys.argv[3] if len(sys.argv) > 3 else os.path.join(work, "year-iso.csv")
    if not os.path.exists(csv):
        here = os.path.dirname(os.path.abspath(__file__))
        subprocess.run([sys.executable, os.path.join(here, "make_iso_csv.py"), csv], check=True)
    env = dict(os.environ, LC_ALL="C", STALLMINDER_REGISTRY=os.path.join(work, "registry.ini"),
               XDG_DATA_HOME=os.path.join(work, "share"))
    site = os.path.join(work, "imported")

    pairs = int(sys.argv[4]) if len(sys.argv) > 4 else 7
    print(f"before: {load_text()}")

    # Wall time, and processor time (user + system), which a busy machine
    # disturbs less; ours is the whole process, writing the site included.
    def ours():
        shutil.rmtree(site, ignore_errors=True)
        return run_ours([smtool, "import-csv", csv, site], env, work)

    shape = [0, 0]

    def theirs():
        t0, c0 = time.perf_counter(), time.process_time()
        frame = pandas.read_csv(csv, parse_dates=[0])
        shape[:] = [len(frame), frame.shape[1] - 1]
        return time.perf_counter() - t0, time.process_time() - c0

    a, b = run_pairs(pairs, ours, theirs)
    files = len([n for n in os.listdir(site) if n.endswith(".smd")])
    print(f"file {os.path.getsize(csv)} bytes, {shape[0]} records, {shape[1]} series; "
          f"{files} data files written")
    report("smtool import-csv (whole process)", "pandas read_csv", a, b)
    print(f"peak memory of smtool import-csv: {max(r[2] for r in a) / 1024:.1f} MiB")
    print(f"after: {load_text()}")

if __name__ == "__main__":
    main()
