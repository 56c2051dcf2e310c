"""Comparisons in alternating pairs: each pair runs both sides, the side
that goes first changing from pair to pair, so a machine that gets busier
or quieter during the run weighs on both alike. Figures are medians, never
the best run, with the machine's load beside them."""
import os
import statistics


def load_text():
    one, five, fifteen = os.getloadavg()
    return f"load average {one:.2f} {five:.2f} {fifteen:.2f} on {os.cpu_count()} processors"


def run_pairs(count, ours, theirs):
    """Runs `count` pairs; each callable answers a tuple of figures (wall,
    cpu, ...). Answers the lists of ours and theirs."""
    a, b = [], []
    for i in range(count):
        if i % 2 == 0:
            a.append(ours())
            b.append(theirs())
        else:
            b.append(theirs())
            a.append(ours())
    return a, b


def report(what_ours, what_theirs, a, b):
    """Median of each side and the median of the pairs' ratios (theirs /
    ours: above 1, ours is faster), for wall and processor time."""
    for what, index in (("wall", 0), ("cpu", 1)):
        ours = statistics.median(t[index] for t in a)
        theirs = statistics.median(t[index] for t in b)
        ratio = statistics.median(y[index] / x[index] for x, y in zip(a, b) if x[index] > 0)
        print(f"{what}: {what_ours} {ours * 1000:.0f} ms, {what_theirs} {theirs * 1000:.0f} ms, "
              f"median ratio of {len(a)} pairs {ratio:.2f}")
