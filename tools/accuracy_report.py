#!/usr/bin/env python3
"""Writes the accuracy report (Markdown) from the comparison CSV of
`ulmclock-eclipses --compare`: how well the clock's eclipse windows match
the real eclipses of the five-millennium canons; from the CSV of
`ulmclock-eclipses --sky --seen`, how many of those seen from Ulm the clock
named; and from the tables the canon sweeps of the tests write
(ULM_CANON_TABLE), how the real sky's shadow matches the canons; from the
table of the moon hand's error (ULM_HANDS_TABLE), how far the real new and
full moons stand from the clock's.

    tools/accuracy_report.py COMPARE.csv SKY.csv SHADOW.md HANDS.csv REPORT.md
"""
import csv
import statistics
import sys

# The clock's label that matches each real kind; the clock has no annular
# or hybrid class, its total solar eclipse stands for all central ones.
MATCHING_LABEL = {
    ("solar", "T"): "total-solar",
    ("solar", "A"): "total-solar",
    ("solar", "H"): "total-solar",
    ("solar", "P"): "partial-solar",
    ("lunar", "T"): "total-lunar",
    ("lunar", "P"): "partial-lunar",
    ("lunar", "N"): "penumbral",
}
KIND_NAMES = {
    ("solar", "T"): "solar total",
    ("solar", "A"): "solar annular",
    ("solar", "H"): "solar hybrid",
    ("solar", "P"): "solar partial",
    ("lunar", "T"): "lunar total",
    ("lunar", "P"): "lunar partial",
    ("lunar", "N"): "lunar penumbral",
}


# The section on the real sky's shadow, around the tables of the sweeps.
SHADOW_TEXT = [
    "## The shadow against the canon",
    "",
    "The real sky also computes each eclipse for the whole Earth (`src/sky/solar_shadow.h`,",
    "`src/sky/lunar_shadow.h`). The canon sweeps of the tests hold every eclipse from 1000",
    "to 3000 to the canon's own columns; `scripts/accuracy` runs both over the whole",
    "canon for the tables below (`tests/sky_shadow_canon_test.cpp` for the solar",
    "eclipses, `tests/sky_lunar_shadow_test.cpp`, which says how each lunar difference",
    "is measured, for the lunar ones).",
    "",
    "How the solar eclipse is computed:",
    "",
    "- The Sun from ERFA's `eraEpv00` and the Moon from `eraMoon98`, each one light time",
    "  earlier, over four hours either side of the canon's greatest instant (the span: the",
    "  Sun on a conic, the Moon interpolated between five positions to under a kilometre),",
    "  turned onto the Earth's axes by IAU 2000B precession-nutation and the Earth rotation",
    "  angle at UT1 = TT - Delta T.",
    "- The shadow's cones are tangent to the Sun and to the Moon: the Sun's radius 959.63\"",
    "  at 1 au as in the canon (the IAU's nominal radius is 0.04 % smaller and moves",
    "  central magnitudes by 0.0004 and durations by two seconds); the Moon's k = 0.2725076",
    "  for the penumbra and k = 0.272281 for the umbra and antumbra, as the canon takes",
    "  them. The Earth is the WGS84 ellipsoid.",
    "- Gamma is the axis's least distance from the Earth's centre in equatorial radii,",
    "  signed north; greatest eclipse is that instant. Its point is where the axis meets",
    "  the Earth on the Sun's side, or for an eclipse whose axis misses, the Earth's",
    "  point nearest the axis (on the Earth's outline seen along the axis). The magnitude",
    "  is the ratio of the apparent diameters there for a central eclipse, the fraction of",
    "  the Sun's diameter covered for a partial one.",
    "- The path's width is the umbra's footprint on the plane tangent to the Earth at the",
    "  greatest point, swept along the shadow's track there, measured across the track.",
    "  Where the path grazes the Earth's limb this local width grows large and is no",
    "  longer the distance between the limits on the curved Earth; the sweep compares",
    "  widths where |gamma| < 0.9. The central duration is the time the greatest point,",
    "  carried by the Earth, spends in the umbra or antumbra.",
    "- Delta T is the canon's, corrected from the canon's lunar acceleration (n-dot",
    "  -25.858\"/cy^2, its ELP-2000/82) to eraMoon98's (-25.7076\"/cy^2, from the T^2 term",
    "  of Meeus's mean longitude): -0.91072 (n-dot' - n-dot) u^2 s, u centuries from 1955",
    "  (Morrison & Stephenson 2004, Espenak & Meeus 2006); -214 s at -1999, under a tenth",
    "  of a second today. Without it the instants drift by -0.165 u^2 - 0.53 u s.",
    "",
    "How the lunar eclipse is computed, from the same span:",
    "",
    "- The Earth's shadow by Danjon's rule as the canon takes it: its cones tangent to the",
    "  Sun (959.63\" at 1 au) and to an Earth of 1.01 equatorial radii (1/85 for the",
    "  atmosphere, less the flattening; the mean radius grown by 1/85 made the umbral",
    "  magnitudes 0.0014 too large), cut at the Moon's distance square to the axis.",
    "- Gamma is the least distance of the Moon's centre from the axis in the Earth's",
    "  equatorial radii, signed towards the celestial pole of date; greatest eclipse is",
    "  that instant. The magnitudes are the shares of the Moon's diameter (k = 0.2725076)",
    "  within the penumbra's and the umbra's edge then; the contacts P1, U1 to U4 and P4",
    "  are where the Moon's limb meets them. The sub-lunar point is where the geocentric",
    "  Moon stands in the zenith (its declination as the latitude).",
    "- Near a grazing contact a phase's duration goes with the square root of its depth:",
    "  a difference in the least distance well within the magnitudes' tolerance (an",
    "  arcsecond of eraMoon98's latitude, two kilometres at the Moon) changes it by",
    "  minutes. The sweep holds the durations to the canon's once ours are taken to the",
    "  canon's depth (the chord of the contact circle at the canon's least distance) and",
    "  only measures them as computed.",
]
SHADOW_REMAINS = [
    "What remains before 1000: the quadratic drift of the instants is down to a sixth,",
    "and a linear part of about -0.5 s per century is left (the fit under the solar",
    "table; the lunar instants differ as much). The linear part is what the Moon's",
    "longitude gains from precession rates 0.30\"/cy apart, such as IAU 1976's",
    "(5029.0966\"/cy) in a mean longitude of date against the IAU 2006 precession with",
    "which eraMoon98 turns it to the GCRS: turning the Moon back by 0.30\" per century",
    "removes it in a trial, but the quadratic rest (-0.028 u^2 s), which it partly",
    "offsets before 1000, then stands alone (from -1999 to -1500 a mean of -41 s instead",
    "of -20 s), so the program leaves it. Gamma's differences grow to 0.015 at -1999",
    "although gamma depends neither on Delta T nor on the Earth's rotation: they are",
    "eraMoon98's series against the canon's ELP-2000/82 (the lunar gammas and magnitudes",
    "grow alike), which ERFA gives for 1950-2100 (2.9\" RMS there). The greatest point",
    "follows both; where the axis meets the Earth within 1 % of its limb (|gamma| from",
    "0.99 to 1) a gamma difference of 0.0005 moves it 30 to 180 km, and the sweep checks",
    "gamma there instead. The sub-lunar point stays within 0.9 degrees but for two",
    "eclipses of -1999 and -1998 (00002, 00003), whose canon point lies some 15 degrees",
    "of longitude from the one their own instant and Delta T give (an hour of the",
    "Earth's turning).",
]


def year_of(ut):
    """The year of a "YYYY-MM-DDTHH:MM" time (astronomical numbering)."""
    return int(ut[: ut.index("-", 1)])


def percent(part, whole):
    return f"{100.0 * part / whole:.1f} %" if whole else "-"


def hours(values, q):
    if not values:
        return "-"
    if q == 0.5:
        return f"{statistics.median(values):.1f}"
    ordered = sorted(values)
    return f"{ordered[min(len(ordered) - 1, int(q * len(ordered)))]:.1f}"


def kind_table(rows):
    lines = [
        "| kind | eclipses | within 12 h | within 1 day | within 2 days | missed "
        "| median abs. offset (h) | 90th pct. abs. offset (h) | label matches |",
        "| --- | ---: | ---: | ---: | ---: | ---: | ---: | ---: | ---: |",
    ]
    groups = [(k, [r for r in rows if (r["family"], r["type"]) == k]) for k in MATCHING_LABEL]
    groups.append((("all", ""), rows))
    for key, group in groups:
        caught = [r for r in group if r["offset_hours"]]
        offsets = [abs(float(r["offset_hours"])) for r in caught]
        matches = sum(
            1 for r in caught if MATCHING_LABEL[(r["family"], r["type"])] == r["clock_kind"]
        )
        name = KIND_NAMES.get(key, "**all**")
        lines.append(
            f"| {name} | {len(group)} | {percent(sum(o <= 12 for o in offsets), len(group))} "
            f"| {percent(sum(o <= 24 for o in offsets), len(group))} "
            f"| {percent(len(offsets), len(group))} "
            f"| {percent(len(group) - len(caught), len(group))} "
            f"| {hours(offsets, 0.5)} | {hours(offsets, 0.9)} "
            f"| {percent(matches, len(caught))} |"
        )
    return lines


def false_alarm_table(alarms, real, spans):
    lines = [
        "| span | solar false alarms | solar real eclipses | lunar false alarms "
        "| lunar real eclipses |",
        "| --- | ---: | ---: | ---: | ---: |",
    ]
    for name, lo, hi in spans:
        def count(rows, family, field):
            return sum(
                1 for r in rows if r["family"] == family and lo <= year_of(r[field]) <= hi
            )

        lines.append(
            f"| {name} | {count(alarms, 'solar', 'window_start_ut')} "
            f"| {count(real, 'solar', 'greatest_ut')} "
            f"| {count(alarms, 'lunar', 'window_start_ut')} "
            f"| {count(real, 'lunar', 'greatest_ut')} |"
        )
    return lines


def signed_median(real, lo, hi):
    return hours(
        [
            float(r["offset_hours"])
            for r in real
            if r["offset_hours"] and lo <= year_of(r["greatest_ut"]) <= hi
        ],
        0.5,
    )


def trend_table(real):
    lines = [
        "| years | eclipses | within 12 h | within 1 day | missed | median signed offset (h) |",
        "| --- | ---: | ---: | ---: | ---: | ---: |",
    ]
    for lo in range(-1999, 3000, 500):
        hi = lo + 499
        block = [r for r in real if lo <= year_of(r["greatest_ut"]) <= hi]
        signed = [float(r["offset_hours"]) for r in block if r["offset_hours"]]
        lines.append(
            f"| {lo} to {hi} | {len(block)} | {percent(sum(abs(o) <= 12 for o in signed), len(block))} "
            f"| {percent(sum(abs(o) <= 24 for o in signed), len(block))} "
            f"| {percent(len(block) - len(signed), len(block))} | {hours(signed, 0.5)} |"
        )
    return lines


# The clock's labels that name an eclipse seen as this kind; a solar
# eclipse seen partial from Ulm may be a central one elsewhere, so either
# solar label names it.
SEEN_LABELS = {
    ("solar", "total"): {"total-solar"},
    ("solar", "annular"): {"total-solar"},
    ("solar", "partial"): {"total-solar", "partial-solar"},
    ("lunar", "total"): {"total-lunar"},
    ("lunar", "partial"): {"partial-lunar"},
    ("lunar", "penumbral"): {"penumbral"},
}


def seen_table(rows):
    lines = [
        "| seen from Ulm | eclipses | named within 1 day | with the kind seen |",
        "| --- | ---: | ---: | ---: |",
    ]
    groups = [(k, [r for r in rows if (r["body"], r["seen"]) == k]) for k in SEEN_LABELS]
    groups.append((("all", ""), rows))
    for (body, seen), group in groups:
        named = [r for r in group if r["clock"]]
        matching = [r for r in named if r["clock"] in SEEN_LABELS.get((r["body"], r["seen"]), ())]
        name = f"{body} {seen}".strip()
        lines.append(
            f"| {name} | {len(group)} | {len(named)} ({percent(len(named), len(group))}) "
            f"| {len(matching)} ({percent(len(matching), len(group))}) |"
        )
    return lines


def hands_text(source):
    """The paragraph under the picture of the moon hand's error, with its
    figures from the table of HandErrors.OverTheCanonsYears."""
    year_2026, years = [], {}
    with open(source, newline="") as f:
        for r in csv.DictReader(f):
            if r["series"] == "2026":
                year_2026.append(float(r["least"]))
            else:
                years[int(r["x"])] = (float(r["least"]), float(r["mean"]), float(r["greatest"]))

    def mean_around(year):
        window = [years[y][1] for y in range(year - 9, year + 10) if y in years]
        return sum(window) / len(window)

    def worst(first, last):
        return max(max(-years[y][0], years[y][2]) for y in range(first, last + 1))

    return [
        "## The moon hand against the real Moon",
        "",
        "![The hours by which the real new or full moon comes later or earlier than the "
        "clock's, in 2026 and from -1999 to 3000](hand-errors.png)",
        "",
        "The clock's moon hand turns at the Moon's mean rate; the real Moon runs ahead of its",
        "mean place and behind it (the orbit's eccentricity, up to 6.3 degrees, and the Sun's",
        "pull), and so does the real Sun (up to 1.9 degrees). The picture shows what that does to",
        "the clock's new and full moons: the hours by which the real one (the real moon hand on",
        "the real sun hand, or opposite it: `ulmclock-eclipses --at` prints the same figure for",
        "any moment) comes later (+) or earlier (-) than the clock's, the difference of the",
        "moon hand's angle from the sun hand's, real against clock, at the mean 12.19 degrees a",
        f"day. In 2026 it runs from {-min(year_2026):.1f} hours earlier to "
        f"{max(year_2026):.1f} hours later,",
        "a swing with the anomalistic month (27.55 days) that the Sun's pull widens and narrows:",
        "this is the day by which the clock can be off. The clock's epoch, the total solar",
        "eclipse of 20 March 2015, was a real new moon, so there the error is small; the mean",
        f"over the years around it is {mean_around(2015):.1f} hours, because at that new moon",
        "the inequalities of the Moon and the Sun added up to 0.7 degrees: the mean Moon stood",
        "that far from the mean Sun. From 1900 to 2100 the error stays within",
        f"{worst(1900, 2100):.1f} hours. Over the millennia the mean drifts: the hands",
        "keep one constant month in days of UT, while the real month in UT changes with the",
        "Earth's slowing rotation (Delta T) and the Moon's tidal deceleration. The mean over 19",
        f"years is {mean_around(-1990):.1f} hours at -1999 and {mean_around(2991):.1f} hours "
        "at 3000,",
        f"the error at worst {worst(-1999, 3000):.1f} hours over the five millennia: the same",
        "drift as the eclipses' median offset above. The figures come from the test",
        "`HandErrors.OverTheCanonsYears` (one sample a day, 2026 every three hours) with",
        "`ULM_HANDS_TABLE` set; the real Sun and Moon are ERFA's with the canons' Delta T",
        "(`src/sky/real_hands.h`).",
    ]


def main():
    source, sky_source, shadow_source, hands_source, target = sys.argv[1:6]
    with open(shadow_source) as f:
        shadow_tables = f.read().rstrip("\n").split("\n")
    with open(source, newline="") as f:
        rows = list(csv.DictReader(f))
    with open(sky_source, newline="") as f:
        seen = [r for r in csv.DictReader(f) if r["seen"] != "none"]
    seen_modern = [r for r in seen if 2001 <= year_of(r["greatest_ut"]) <= 2100]
    real = [r for r in rows if r["catalogue"]]
    alarms = [r for r in rows if not r["catalogue"]]
    modern = [r for r in real if 2001 <= year_of(r["greatest_ut"]) <= 2100]

    out = [
        "# How well the clock's eclipses match the real ones",
        "",
        "The clock shows an eclipse when its hands meet the limits of its simple model; the",
        "introduction warns that it \"shows somewhat too many or too few eclipses, with an",
        "accuracy of about one day\". This report measures that claim against every real",
        "eclipse from -1999 to 3000. It is generated by `scripts/accuracy`, which runs",
        "`ulmclock-eclipses --from -1999 --to 3000 --compare`; do not edit it by hand.",
        "",
        "How the comparison works:",
        "",
        "- The clock's eclipses are its *windows*: runs of consecutive half-hour search steps",
        "  that the clock classifies as an eclipse, on exactly the grid the program's search",
        "  visits from the clock epoch (20 March 2015, 09:45 GMT), forwards and backwards.",
        "- Each real eclipse (greatest eclipse in UT: the canon's TD minus its Delta T) is",
        "  paired with the nearest window of its family (solar or lunar). The *offset* is the",
        "  real greatest eclipse minus the window's middle, in hours; within 48 hours the",
        "  eclipse counts as caught, otherwise as missed.",
        "- A window with no real eclipse of its family within 2 days is a *false alarm*.",
        "- The clock's label is the deepest kind shown in the window. The clock has no",
        "  annular class: its total solar eclipse is compared with real total, annular and",
        "  hybrid ones. \"Label matches\" is the share of caught eclipses with the matching",
        "  label.",
        "- Shares are of all real eclipses of the row; offsets are of the caught ones.",
        "",
        "![Signed offset of every real eclipse against the year](accuracy.png)",
        "",
        "## 2001 to 2100",
        "",
        *kind_table(modern),
        "",
        "## -1999 to 3000",
        "",
        *kind_table(real),
        "",
        "## False alarms",
        "",
        *false_alarm_table(
            alarms, real, [("2001 to 2100", 2001, 2100), ("-1999 to 3000", -1999, 3000)]
        ),
        "",
        "## Trend by 500 years",
        "",
        *trend_table(real),
        "",
        "The clock falls behind the real sky the farther it runs into the past: the median",
        f"signed offset is {signed_median(real, 1501, 2500)} hours from 1501 to 2500 and "
        f"{signed_median(real, -1999, -1500)} hours",
        "from -1999 to -1500, the real eclipse coming earlier than the clock shows it. The",
        "main reason is the Earth's slowing rotation: the clock's hands turn at constant",
        "rates in days of GMT, but the sky keeps uniform time (TD), and UT = TD - Delta T,",
        "where Delta T grows from about a minute today to almost 13 hours at -1999, so the",
        "farther back, the earlier in UT a real eclipse falls. The measured drift (about",
        f"{abs(float(signed_median(real, 1501, 2500)) - float(signed_median(real, -1999, -1500))):.1f}"
        " hours) is smaller than that because the months differ as well, in the other",
        "direction: the real lunar month was slightly shorter in the past (tidal",
        "acceleration), and the clock's month, 360 / (360 - 347.80925) = 29.5305867 days, is",
        "0.18 s shorter than the modern one. Within a fraction of a second per month, over",
        "the 50,000 months back to -1999 these still move the syzygies by a few hours.",
        "(The half-hour step,",
        "slightly longer than 30 minutes in single precision, shifts where the steps fall by",
        "about 1.5 minutes per century; that moves the grid, not the hands.)",
        "",
        *hands_text(hands_source),
        "",
        "## Seen from Ulm",
        "",
        "The eclipses seen from Ulm's town hall (48.3967 N, 9.9925 E, 480 m), computed by",
        "`ulmclock-eclipses --sky --seen` from the Sun and the Moon of ERFA: a solar eclipse",
        "when the Sun stood above the horizon at some instant between first and last contact,",
        "a lunar one in its deepest phase that took place with the Moon above the horizon.",
        "*Named within 1 day*: the clock shows an eclipse of the same family (solar or",
        "lunar) at a search step within a day of the greatest instant; *with the kind seen*:",
        "its deepest label there fits what Ulm saw (for a solar eclipse seen partial, either",
        "solar label, since the eclipse may have been central elsewhere).",
        "",
        "### 2001 to 2100",
        "",
        *seen_table(seen_modern),
        "",
        "### -1999 to 3000",
        "",
        *seen_table(seen),
        "",
        *SHADOW_TEXT,
        "",
        *shadow_tables,
        "",
        *SHADOW_REMAINS,
        "",
        "Data: the NASA/GSFC Five Millennium Canons of Solar and Lunar Eclipses (Espenak and",
        "Meeus), in `data/eclipse-canon/`. Eclipse Predictions by Fred Espenak, NASA's GSFC.",
        "",
    ]
    with open(target, "w") as f:
        f.write("\n".join(out))


if __name__ == "__main__":
    main()
