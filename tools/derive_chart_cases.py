#!/usr/bin/env python3
"""The expected digits of the chart's worked cases, worked out from the chart's formulas with
exact rational arithmetic: every operation rounded to a 64-bit significand, every store to
single precision, every written number as seven significant digits. Independent of the
program's own code, so that the tables in the tests check it rather than restate it.

Run: python3 tools/derive_chart_cases.py
"""
from fractions import Fraction as F
import math


def round_bits(x, bits):
    """x rounded to `bits` significant bits, ties to even."""
    if x == 0:
        return F(0)
    sign = -1 if x < 0 else 1
    x = abs(x)
    e = math.floor(math.log2(x.numerator) - math.log2(x.denominator))
    while F(2) ** e > x:
        e -= 1
    while F(2) ** (e + 1) <= x:
        e += 1
    scale = F(2) ** (bits - 1 - e)
    scaled = x * scale
    whole = scaled.numerator // scaled.denominator
    rest = scaled - whole
    if rest > F(1, 2) or (rest == F(1, 2) and whole % 2 == 1):
        whole += 1
    return sign * F(whole) / scale


def ext(x):  # one extended-precision operation
    return round_bits(F(x), 64)


def store(x):  # a store to single precision (normal range only: the cases stay there)
    return round_bits(F(x), 24)


MM_PER_INCH = F(0x41CB3333 & 0x7FFFFF | 0x800000, 2 ** 23) * 2 ** 4  # 25.399999618530273
COC_ANGLE = F(0x3A18825C & 0x7FFFFF | 0x800000, 2 ** 23) / 2 ** 11  # 0.0005817764904350042
STOP_MIN_RATIO = F(0x3F866666 & 0x7FFFFF | 0x800000, 2 ** 23)  # 1.0499999523162842
assert float(MM_PER_INCH) == 25.399999618530273
assert float(COC_ANGLE) == 0.0005817764904350042
assert float(STOP_MIN_RATIO) == 1.0499999523162842


def fmt(x):
    """Seven significant digits, as the chart writes a number: exact digits rounded half up to
    sixteen, then to seven; no 0 before the point. Plain range only."""
    x = F(x)
    if x == 0:
        return "0"
    sign = "-" if x < 0 else ""
    x = abs(x)
    exponent = 0
    while x >= 1:
        x /= 10
        exponent += 1
    while x < F(1, 10):
        x *= 10
        exponent -= 1
    for keep in (16, 7):
        # Half up on the first dropped digit only; a carry out of the top adds a digit.
        scaled = x * 10 ** keep
        whole = scaled.numerator // scaled.denominator
        if int((scaled - whole) * 10) >= 5:
            whole += 1
        if len(str(whole)) > keep:
            whole //= 10
            exponent += 1
        x = F(whole, 10 ** keep)
    digits = str(x.numerator * 10 ** 7 // x.denominator).rjust(7, "0").rstrip("0") or "0"
    assert 0 < exponent <= 7 or -2 <= exponent <= 0, "outside the plain range"
    if exponent <= 0:
        return sign + "." + "0" * -exponent + digits
    if len(digits) <= exponent:
        return sign + digits + "0" * (exponent - len(digits))
    return sign + digits[:exponent] + "." + digits[exponent:]


def to_inches(d, unit):
    d = F(d)
    return {"in": lambda: d,
            "ft": lambda: store(ext(d * 12)),
            "mm": lambda: store(ext(d / MM_PER_INCH)),
            "cm": lambda: store(ext(ext(d * 10) / MM_PER_INCH)),
            "m": lambda: store(ext(ext(d * 1000) / MM_PER_INCH))}[unit]()


def from_inches(v, unit):
    return {"in": lambda: v,
            "ft": lambda: store(ext(v / 12)),
            "mm": lambda: store(ext(v * MM_PER_INCH)),
            "cm": lambda: store(ext(ext(v * MM_PER_INCH) / 10)),
            "m": lambda: store(ext(ext(v * MM_PER_INCH) / 1000))}[unit]()


def angle(focal_mm, coc_mm):
    return COC_ANGLE if coc_mm is None else store(ext(store(coc_mm) / store(focal_mm)))


def row(focal_mm, aperture, s, c):
    focal_in = store(ext(store(focal_mm) / MM_PER_INCH))
    diameter = store(ext(focal_in / aperture))
    t1 = ext(s * c); t2 = ext(diameter - t1); t3 = ext(s / t2); t4 = ext(t3 * s); t5 = ext(t4 * c)
    far = store(ext(t5 + s))
    u1 = ext(s * c); u2 = ext(u1 + diameter); u3 = ext(s / u2); u4 = ext(u3 * s); u5 = ext(u4 * c)
    near = store(ext(s - u5))
    hyper = store(ext(diameter / c))
    return near, far, hyper


def nearest_single_to_root(k, n):
    """The single nearest to 2^((k-1)/(2n)), found exactly: the candidate x and its neighbours'
    midpoints m satisfy m_low^(2n) < 2^(k-1) < m_high^(2n)."""
    target = F(2) ** (k - 1)
    guess = store(F(2 ** ((k - 1) / (2 * n))))
    ulp = F(2) ** (math.floor(math.log2(guess)) - 23)
    for candidate in (guess - ulp, guess, guess + ulp):
        low, high = candidate - ulp / 2, candidate + ulp / 2
        if low ** (2 * n) < target < high ** (2 * n):
            return candidate
    raise AssertionError("no nearest single")


def series(n, count):
    """Members 1 to `count`. For n = 1 the chart's sqrt(2^k / 2) in extended precision is the
    same single: exact for odd k, and for even k the single nearest to sqrt(2) 2^m, since the
    extended root lies far closer to the true one than any single's half spacing."""
    return [nearest_single_to_root(k, n) for k in range(1, count + 1)]


def apertures(widest, smallest, n):
    widest, smallest = store(widest), store(smallest)
    out, aperture, k = [], widest, 0
    members = series(n, 120)
    while smallest + 1 > aperture:
        out.append(aperture)
        while True:
            k += 1
            aperture = members[k - 1]
            if aperture <= widest or widest * STOP_MIN_RATIO > aperture:
                continue
            break
    return out


def chart(focal_mm, widest, smallest, distance, unit="in", coc_mm=None, n=1):
    s = to_inches(store(distance), unit)
    c = angle(focal_mm, coc_mm)
    print(f"dof {focal_mm} {widest} {smallest} {distance} --unit {unit} --coc {coc_mm} "
          f"--stops {n}: focus {fmt(from_inches(s, unit))} ({fmt(s)} inches)")
    for a in apertures(widest, smallest, n):
        near, far, hyper = row(focal_mm, a, s, c)
        far_text = "INFINITY" if far < 0 else fmt(from_inches(far, unit))
        print(f"  {fmt(a)}: {fmt(from_inches(near, unit))} {far_text} "
              f"{fmt(from_inches(hyper, unit))}")


def required(focal_mm, near, far, unit="in", coc_mm=None):
    n, f = to_inches(store(near), unit), to_inches(store(far), unit)
    c = angle(focal_mm, coc_mm)
    focal_in = store(ext(store(focal_mm) / MM_PER_INCH))
    t1 = ext(n + f); t2 = ext(2 / t1); t3 = ext(t2 * n); s = store(ext(t3 * f))
    u1 = ext(s - n); u2 = ext(n * s); u3 = ext(u2 * c); u4 = ext(u1 / u3)
    aperture = store(ext(u4 * focal_in))
    print(f"aperture {focal_mm} {near} {far} --unit {unit} --coc {coc_mm}: near "
          f"{fmt(from_inches(n, unit))} far {fmt(from_inches(f, unit))} focus "
          f"{fmt(from_inches(s, unit))} f/{fmt(aperture)}")


if __name__ == "__main__":
    chart(50, 1.8, 22, 120)  # the worked chart, to show the derivation agrees with it
    chart(50, 1.8, 22, 10, "ft")
    chart(50, 1.8, 22, 3, "m")
    chart(50, 1.8, 22, 300, "cm")
    chart(50, 1.8, 22, 3000, "mm")
    chart(50, 1.8, 22, 304.8, "cm")  # 120 inches to the single, as 3048 mm is
    chart(50, 1.8, 22, 3048, "mm")
    chart(50, 1.8, 22, 120, coc_mm=0.03)
    chart(50, 2.8, 16, 3, "m", coc_mm=0.02)
    chart(50, 1.8, 22, 120, n=2)
    chart(50, 2.8, 8, 120, n=3)
    chart(50, 1, 90, 120, n=3)
    required(50, 60, 120)
    required(50, 5, 10, "ft")
    required(50, 1.5, 3, "m")
    required(50, 150, 300, "cm")
    required(50, 1500, 3000, "mm")
    required(50, 60, 120, coc_mm=0.03)
    required(50, 1.5, 3, "m", coc_mm=0.03)
    for n, count in ((2, 9), (3, 13)):
        members = series(n, count)
        bits = []
        for member in members:
            exponent = math.floor(math.log2(member))
            significand = member / F(2) ** exponent * 2 ** 23
            assert significand.denominator == 1
            bits.append(f"0x{(exponent + 127) << 23 | (significand.numerator - 2 ** 23):08X}")
        print(f"series n={n}: " + ", ".join(f"{fmt(m)} {b}" for m, b in zip(members, bits)))
