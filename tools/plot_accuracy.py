#!/usr/bin/env python3
"""Plots the signed offset (real greatest eclipse minus the middle of the
clock's window, hours) of every real eclipse against the year, from the
comparison CSV of `ulmclock-eclipses --compare`. Solar and lunar in two
colours, misses marked along the top, the +-1 day band shaded.

    tools/plot_accuracy.py COMPARE.csv PLOT.png
"""
import csv
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

COLOURS = {"solar": "#d95f02", "lunar": "#1b6ec2"}
MISS_ROW = 52.0


def decimal_year(ut):
    """ "YYYY-MM-DDTHH:MM" as a year with a fraction (close enough to plot)."""
    cut = ut.index("-", 1)
    month, day = int(ut[cut + 1 : cut + 3]), int(ut[cut + 4 : cut + 6])
    return int(ut[:cut]) + ((month - 1) * 30.44 + day - 1) / 365.25


def main():
    source, target = sys.argv[1], sys.argv[2]
    with open(source, newline="") as f:
        real = [r for r in csv.DictReader(f) if r["catalogue"]]

    fig, ax = plt.subplots(figsize=(11, 5.5), dpi=110)
    ax.axhspan(-24, 24, color="#dddddd", zorder=0, label="within 1 day")
    ax.axhline(0, color="#888888", linewidth=0.6, zorder=1)
    for family in ("solar", "lunar"):
        caught = [r for r in real if r["family"] == family and r["offset_hours"]]
        missed = [r for r in real if r["family"] == family and not r["offset_hours"]]
        ax.scatter(
            [decimal_year(r["greatest_ut"]) for r in caught],
            [float(r["offset_hours"]) for r in caught],
            s=1.5,
            color=COLOURS[family],
            alpha=0.5,
            linewidths=0,
            label=f"{family} ({len(caught)} caught)",
            zorder=2,
        )
        ax.scatter(
            [decimal_year(r["greatest_ut"]) for r in missed],
            [MISS_ROW + (1.5 if family == "lunar" else 0) for _ in missed],
            s=12,
            marker="|",
            color=COLOURS[family],
            linewidths=0.7,
            label=f"{family} missed ({len(missed)})",
            zorder=3,
        )
    ax.set_xlim(-2000, 3000)
    ax.set_ylim(-50, 56)
    ax.set_yticks([-48, -36, -24, -12, 0, 12, 24, 36, 48, MISS_ROW + 0.75])
    ax.set_yticklabels(["-48", "-36", "-24", "-12", "0", "12", "24", "36", "48", "missed"])
    ax.set_xlabel("year (astronomical numbering)")
    ax.set_ylabel("real greatest eclipse minus clock window middle (hours)")
    ax.set_title("The clock's eclipses against the five-millennium canons")
    ax.legend(loc="lower right", fontsize=8, markerscale=3, ncol=2)
    ax.grid(True, linewidth=0.3, alpha=0.5)
    fig.text(
        0.01,
        0.01,
        "Eclipse Predictions by Fred Espenak, NASA's GSFC",
        fontsize=7,
        color="#555555",
    )
    fig.tight_layout()
    fig.savefig(target)


if __name__ == "__main__":
    main()
