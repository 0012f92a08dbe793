#!/usr/bin/env python3
"""Draws the benchmarks' cost per item against the number of items as an SVG.

    build-bench/bench/suslik_bench --csv=curve.csv
    tools/plot_bench.py curve.csv docs/performance-curve.svg

Reads the CSV that suslik_bench writes with --csv (figure, size, seconds,
floor_seconds, per_item_ns, floor_per_item_ns) and plots, on logarithmic
axes, each figure's cost per item (solid) and its floor's (dashed, where the
floor is per item too). A flat line grows linearly in total; a falling one,
less than linearly. Python's standard library only.
"""

import csv
import math
import sys
from collections import OrderedDict

WIDTH, HEIGHT = 760, 460
LEFT, RIGHT, TOP, BOTTOM = 70, 250, 30, 50
COLOURS = ["#1f77b4", "#d62728", "#2ca02c", "#9467bd", "#ff7f0e", "#8c564b", "#e377c2", "#17becf"]
# Floors that are not a per-item cost of the same work: drawn as lines of
# their own would mislead.
WHOLE_FLOORS = {"full repaint (per trophy)", "frame after a tick"}


def read(path):
    series = OrderedDict()
    with open(path, newline="") as source:
        for row in csv.DictReader(source):
            entry = series.setdefault(row["figure"], [])
            entry.append((int(row["size"]), float(row["per_item_ns"]), float(row["floor_per_item_ns"])))
    return series


def plot(series):
    values = [v for points in series.values() for _, v, f in points] + [
        f for name, points in series.items() if name not in WHOLE_FLOORS for _, _, f in points
    ]
    sizes = sorted({s for points in series.values() for s, _, _ in points})
    low = 10 ** math.floor(math.log10(min(v for v in values if v > 0)))
    high = 10 ** math.ceil(math.log10(max(values)))
    x0, x1 = math.log10(sizes[0]), math.log10(sizes[-1])

    def x(size):
        return LEFT + (math.log10(size) - x0) / (x1 - x0) * (WIDTH - LEFT - RIGHT)

    def y(value):
        return TOP + (math.log10(high) - math.log10(value)) / (math.log10(high) - math.log10(low)) * (
            HEIGHT - TOP - BOTTOM
        )

    out = [
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{WIDTH}" height="{HEIGHT}" '
        f'font-family="DejaVu Sans, sans-serif" font-size="12">',
        f'<rect width="{WIDTH}" height="{HEIGHT}" fill="white"/>',
        f'<text x="{LEFT}" y="18" font-size="14">Cost per item (ns, log scale) against items (log scale)</text>',
    ]
    decade = low
    while decade <= high:
        out.append(f'<line x1="{LEFT}" x2="{WIDTH - RIGHT}" y1="{y(decade):.1f}" y2="{y(decade):.1f}" stroke="#ddd"/>')
        out.append(f'<text x="{LEFT - 6}" y="{y(decade) + 4:.1f}" text-anchor="end">{decade:g}</text>')
        decade *= 10
    for size in sizes:
        out.append(f'<line x1="{x(size):.1f}" x2="{x(size):.1f}" y1="{TOP}" y2="{HEIGHT - BOTTOM}" stroke="#ddd"/>')
        out.append(f'<text x="{x(size):.1f}" y="{HEIGHT - BOTTOM + 18}" text-anchor="middle">{size:,}</text>')
    out.append(f'<text x="{(LEFT + WIDTH - RIGHT) / 2}" y="{HEIGHT - 10}" text-anchor="middle">'
               "susliks (trophies for the full repaint)</text>")
    for index, (name, points) in enumerate(series.items()):
        colour = COLOURS[index % len(COLOURS)]
        line = " ".join(f"{x(s):.1f},{y(v):.1f}" for s, v, _ in points)
        out.append(f'<polyline points="{line}" fill="none" stroke="{colour}" stroke-width="2"/>')
        for s, v, _ in points:
            out.append(f'<circle cx="{x(s):.1f}" cy="{y(v):.1f}" r="3" fill="{colour}"/>')
        if name not in WHOLE_FLOORS:
            floor = " ".join(f"{x(s):.1f},{y(f):.1f}" for s, _, f in points)
            out.append(f'<polyline points="{floor}" fill="none" stroke="{colour}" stroke-dasharray="5,4"/>')
        legend = TOP + 10 + index * 20
        out.append(f'<line x1="{WIDTH - RIGHT + 15}" x2="{WIDTH - RIGHT + 40}" y1="{legend}" y2="{legend}" '
                   f'stroke="{colour}" stroke-width="2"/>')
        out.append(f'<text x="{WIDTH - RIGHT + 46}" y="{legend + 4}">{name}</text>')
    legend = TOP + 10 + len(series) * 20 + 10
    out.append(f'<line x1="{WIDTH - RIGHT + 15}" x2="{WIDTH - RIGHT + 40}" y1="{legend}" y2="{legend}" '
               'stroke="black" stroke-dasharray="5,4"/>')
    out.append(f'<text x="{WIDTH - RIGHT + 46}" y="{legend + 4}">its floor, per item</text>')
    out.append("</svg>")
    return "\n".join(out) + "\n"


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: plot_bench.py CURVE.csv OUT.svg")
    with open(sys.argv[2], "w") as target:
        target.write(plot(read(sys.argv[1])))


if __name__ == "__main__":
    main()
