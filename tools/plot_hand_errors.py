#!/usr/bin/env python3
"""Plots the moon hand's error against the real Moon as time: the hours by
which the real new or full moon comes later (positive) or earlier than the
clock's, from the CSV that the test HandErrors.OverTheCanonsYears writes
with ULM_HANDS_TABLE=FILE. Above, the year 2026 every three hours; below,
each year of the canons' -1999 to 3000: its least and greatest error
(shaded) and the mean of 19 years around it (line). Written small (a palette PNG), since the
page's reading guide shows it too.

    tools/plot_hand_errors.py HANDS.csv PLOT.png
"""
import csv
import io
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
from PIL import Image  # noqa: E402  (python3-pil, which matplotlib needs)

MOON = "#b8860b"
EPOCH_YEAR = 2015.2
# The yearly means swing by a few hours with the Moon's perigee (8.85 years)
# and nodes (18.6 years): their mean over 19 years shows the drift.
SPAN = 19


def running_mean(values):
    """The mean of each value and its neighbours within SPAN // 2 (fewer at
    the ends)."""
    half = SPAN // 2
    out = []
    for i in range(len(values)):
        window = values[max(0, i - half) : i + half + 1]
        out.append(sum(window) / len(window))
    return out


def main():
    source, target = sys.argv[1], sys.argv[2]
    year_2026, years = [], []
    with open(source, newline="") as f:
        for r in csv.DictReader(f):
            if r["series"] == "2026":
                year_2026.append((float(r["x"]), float(r["least"])))
            else:
                years.append(
                    (int(r["x"]), float(r["least"]), float(r["mean"]), float(r["greatest"]))
                )

    fig, (top, bottom) = plt.subplots(2, 1, figsize=(8, 6), dpi=80)
    top.axhline(0, color="#888888", linewidth=0.6)
    top.plot([d for d, _ in year_2026], [h for _, h in year_2026], color=MOON, linewidth=0.9)
    top.set_xlim(0, 365)
    top.set_xticks([0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334])
    top.set_xticklabels(["Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct",
                         "Nov", "Dec"])
    top.set_ylabel("hours")
    top.set_title("2026: the real new or full moon later (+) or earlier (-) than the clock's",
                  fontsize=10)
    top.grid(True, linewidth=0.3, alpha=0.5)

    x = [y for y, _, _, _ in years]
    bottom.axhline(0, color="#888888", linewidth=0.6)
    bottom.fill_between(x, [lo for _, lo, _, _ in years], [hi for _, _, _, hi in years],
                        color=MOON, alpha=0.3, linewidth=0, label="least to greatest in the year")
    bottom.plot(x, running_mean([m for _, _, m, _ in years]), color="#5a4300", linewidth=1.2,
                label=f"the mean, over {SPAN} years")
    bottom.axvline(EPOCH_YEAR, color="#1b6ec2", linewidth=0.8, linestyle="--",
                   label="the clock's epoch (2015)")
    bottom.set_xlim(-2000, 3000)
    bottom.set_xlabel("year (astronomical numbering)")
    bottom.set_ylabel("hours")
    bottom.set_title("-1999 to 3000: each year's range, and the mean", fontsize=10)
    bottom.legend(loc="lower left", fontsize=8)
    bottom.grid(True, linewidth=0.3, alpha=0.5)
    fig.tight_layout()

    # A palette of 32 colours keeps the picture a few tens of kilobytes.
    buffer = io.BytesIO()
    fig.savefig(buffer, format="png")
    buffer.seek(0)
    picture = Image.open(buffer).convert("RGB").quantize(colors=32)
    picture.save(target, optimize=True)


if __name__ == "__main__":
    main()
