#!/usr/bin/env python3
"""The expected digits of the chart's worked cases, worked out from the chart's formulas with
exact rational arithmetic: every operation rounded to a 64-bit significand, every store to
single precision, every written number as seven significant digits. Independent of the
program's own code, so that the tables in the tests check it rather than restate it. Also the
marked f-numbers, the thin-lens limits and aperture, the focus stack's frames, the sensors'
circles, the pictures' 3-digit labels and the lens card's cells.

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
    sixteen, then to seven; no 0 before the point; exponent notation outside the plain range."""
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
    if exponent > 7 or exponent - len(digits) < -7:
        # d.ddddddE+XX: the last digit more than seven places after the point, or the value
        # 10 000 000 or more.
        mantissa = digits[0] + ("." + digits[1:] if len(digits) > 1 else "")
        shown = exponent - 1
        return f"{sign}{mantissa}E{'-' if shown < 0 else '+'}{abs(shown):02d}"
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


# The f-numbers a lens is marked with, as the decimals a camera shows.
MARKED = {
    1: "1 1.4 2 2.8 4 5.6 8 11 16 22 32 45 64 90 128",
    2: "1 1.2 1.4 1.7 2 2.4 2.8 3.3 4 4.8 5.6 6.7 8 9.5 11 13 16 19 22 27 32 38 45 54 64 76 90 "
       "107 128",
    3: "1 1.1 1.2 1.4 1.6 1.8 2 2.2 2.5 2.8 3.2 3.5 4 4.5 5 5.6 6.3 7.1 8 9 10 11 13 14 16 18 20 "
       "22 25 29 32 36 40 45 51 57 64 72 80 90 102 114 128",
}


def marked_series(n):
    """Each marked decimal to the single nearest to it."""
    return [store(F(text)) for text in MARKED[n].split()]


def apertures(widest, smallest, n, marked=False):
    widest, smallest = store(F(str(widest))), store(F(str(smallest)))
    out, aperture, k = [], widest, 0
    members = marked_series(n) if marked else series(n, 120)
    while aperture is not None and smallest + 1 > aperture:
        out.append(aperture)
        while True:
            k += 1
            if k > len(members):  # the marked series ends at 128
                aperture = None
                break
            aperture = members[k - 1]
            if aperture <= widest or widest * STOP_MIN_RATIO > aperture:
                continue
            break
    return out


def thin_lens_row(focal_mm, aperture, s, c):
    """far (s / (D - (s - f) c)) D, near (s / (D + (s - f) c)) D, hyperfocal D / c + f."""
    f = store(ext(store(focal_mm) / MM_PER_INCH))
    d = store(ext(f / aperture))
    spread = ext(ext(s - f) * c)
    far = store(ext(ext(s / ext(d - spread)) * d))
    near = store(ext(ext(s / ext(d + spread)) * d))
    hyper = store(ext(ext(d / c) + f))
    return near, far, hyper


def chart(focal_mm, widest, smallest, distance, unit="in", coc_mm=None, n=1, marked=False,
          thin=False):
    s = to_inches(store(F(str(distance))), unit)
    c = angle(focal_mm, None if coc_mm is None else F(str(coc_mm)))
    print(f"dof {focal_mm} {widest} {smallest} {distance} --unit {unit} --coc {coc_mm} "
          f"--stops {n}{' --marked' if marked else ''}{' --thin-lens' if thin else ''}: "
          f"focus {fmt(from_inches(s, unit))} ({fmt(s)} inches)")
    for a in apertures(widest, smallest, n, marked):
        near, far, hyper = (thin_lens_row if thin else row)(focal_mm, a, s, c)
        far_text = "INFINITY" if far < 0 else fmt(from_inches(far, unit))
        print(f"  {fmt(a)}: {fmt(from_inches(near, unit))} {far_text} "
              f"{fmt(from_inches(hyper, unit))}")


def required(focal_mm, near, far, unit="in", coc_mm=None, thin=False):
    n, f = to_inches(store(F(str(near))), unit), to_inches(store(F(str(far))), unit)
    c = angle(focal_mm, None if coc_mm is None else F(str(coc_mm)))
    focal_in = store(ext(store(focal_mm) / MM_PER_INCH))
    t1 = ext(n + f); t2 = ext(2 / t1); t3 = ext(t2 * n); s = store(ext(t3 * f))
    if thin:
        u1 = ext(s - n); u2 = ext(s - focal_in); u3 = ext(n * u2); u4 = ext(u3 * c)
        u5 = ext(u1 / u4)
        aperture = store(ext(u5 * focal_in))
    else:
        u1 = ext(s - n); u2 = ext(n * s); u3 = ext(u2 * c); u4 = ext(u1 / u3)
        aperture = store(ext(u4 * focal_in))
    print(f"aperture {focal_mm} {near} {far} --unit {unit} --coc {coc_mm}"
          f"{' --thin-lens' if thin else ''}: near "
          f"{fmt(from_inches(n, unit))} far {fmt(from_inches(f, unit))} focus "
          f"{fmt(from_inches(s, unit))} f/{fmt(aperture)}")


def stack(focal_mm, aperture, near, far=None, unit="in", coc_mm=None):
    """Frame k focused at H / (2k - 1), sharp from H / (2k) to H / (2k - 2); nearest first from
    the first k whose near limit is at or below NEAR, back to frame 1 or to the first frame whose
    far limit reaches FAR."""
    c = angle(focal_mm, None if coc_mm is None else F(str(coc_mm)))
    focal_in = store(ext(store(focal_mm) / MM_PER_INCH))
    d = store(ext(focal_in / store(F(str(aperture)))))
    h = store(ext(d / c))
    n = to_inches(store(F(str(near))), unit)
    fa = None if far is None else to_inches(store(F(str(far))), unit)
    k = 1
    while store(ext(h / (2 * k))) > n:
        k += 1
    frames = []
    while True:
        far_k = None if k == 1 else store(ext(h / (2 * k - 2)))
        frames.append((store(ext(h / (2 * k - 1))), store(ext(h / (2 * k))), far_k))
        if k == 1 or (fa is not None and far_k >= fa):
            break
        k -= 1
    print(f"stack {focal_mm} {aperture} {near} {far} --unit {unit} --coc {coc_mm}: "
          f"H {fmt(from_inches(h, unit))}, {len(frames)} frames")
    for i, (focus, near_k, far_k) in enumerate(frames, 1):
        far_text = "INFINITY" if far_k is None else fmt(from_inches(far_k, unit))
        print(f"  {i}: {fmt(from_inches(focus, unit))} {fmt(from_inches(near_k, unit))} {far_text}")


def thin_stack(focal_mm, aperture, near, far=None, unit="in", coc_mm=None, overlap=0,
               quiet=False):
    """The thin-lens stack in exact arithmetic from the stored lens values: H = D / c + f;
    frame at s sharp from s (H - f) / (H + s - 2f) to s (H - f) / (H - s); the first near limit
    NEAR, each next the previous far limit less the overlap's share of the previous depth; a
    near limit at or beyond H / 2 focuses at H, the last frame; the plan ends with the first far
    limit whose written digits, read back, reach FAR as typed. Every written value is the exact
    one stored once, then converted to the unit as the program converts it; only the near limit
    carried from frame to frame is rounded, to 256 bits."""
    c = angle(focal_mm, None if coc_mm is None else F(str(coc_mm)))
    f = store(ext(store(focal_mm) / MM_PER_INCH))
    d = store(ext(f / store(F(str(aperture)))))
    a = d / c
    h = a + f
    target = to_inches(store(F(str(near))), unit)
    typed_far = None if far is None else store(F(str(far)))
    p = store(F(str(overlap))) / 100
    frames, previous = [], None
    while len(frames) <= 100000:
        if target >= h / 2:
            frames.append((h, h / 2, None, None if previous is None else h - previous))
            break
        s = target * (a - f) / (a - target)
        near_s = s * a / (a + s - f)
        far_s = s * a / (h - s)
        frames.append((s, near_s, far_s, None if previous is None else s - previous))
        if typed_far is not None and \
                store(F(fmt(from_inches(store(far_s), unit)))) >= typed_far:
            break
        previous = s
        # Carried to 256 bits, far beyond the program's 64, so that the fractions stay small.
        target = round_bits(far_s - p * (far_s - near_s), 256)

    def written(x):
        return fmt(from_inches(store(x), unit))
    if quiet:
        return frames, written
    print(f"thin-lens stack {focal_mm} {aperture} {near} {far} --unit {unit} --coc {coc_mm} "
          f"--overlap {overlap}: H {written(h)}, {len(frames)} frames")
    for i, (focus, near_k, far_k, step) in enumerate(frames, 1):
        print(f"  {i}: {written(focus)} {written(near_k)} "
              f"{'INFINITY' if far_k is None else written(far_k)} "
              f"{'-' if step is None else written(step)}")
    return frames, written


def soft_share(focal_mm, aperture, near, far, unit, coc_mm):
    """The chart's stack (frames on H / (2k - 1)) judged by the thin-lens limits: the share of
    the range no frame covers."""
    c = angle(focal_mm, F(str(coc_mm)))
    f = store(ext(store(focal_mm) / MM_PER_INCH))
    d = store(ext(f / store(F(str(aperture)))))
    a = d / c
    h_chart = d / c
    n = to_inches(store(F(str(near))), unit)
    fa = to_inches(store(F(str(far))), unit)
    k = math.ceil(h_chart / (2 * n))
    covered = []
    while True:
        s = h_chart / (2 * k - 1)
        covered.append((s * a / (a + s - f), s * a / (a + f - s) if a + f > s else None))
        if k == 1 or h_chart / (2 * k - 2) >= fa:
            break
        k -= 1
    soft, edge = F(0), n
    for lo, hi in covered:
        if lo > edge:
            soft += min(lo, fa) - edge
        edge = max(edge, hi if hi is not None else fa)
        if edge >= fa:
            break
    print(f"chart stack {focal_mm} f/{aperture} {near}-{far} {unit}: {len(covered)} frames, "
          f"{float(soft / (fa - n)) * 100:.0f}% of the range soft")


AIRY_MM_PER_F_NUMBER = store(F("0.001342"))  # 2.44 x 550 nm, the single nearest


def sqrt_exact(x):
    """The square root of a positive fraction to 200 bits, far beyond a single's rounding."""
    scale = 2 ** 400
    return F(math.isqrt(x.numerator * scale // x.denominator), 2 ** 200)


def airy_single(aperture):
    return store(aperture * AIRY_MM_PER_F_NUMBER)


def airy(aperture):
    return airy_single(store(F(str(aperture))))


def settable_stop(aperture):
    """The smallest marked third stop at or above the f-number as written; None above 128."""
    written = store(F(fmt(aperture)))
    for stop in marked_series(3):
        if stop >= written:
            return stop
    return None


def least_blur(focal_mm, near, far, unit="in", coc_mm=None):
    """aperture --diffraction: from the stored focus distance s and limits n, F in inches,
    K = f^2 (F - n) / ((s - f) (F + n)) in mm; N* = sqrt(K / 0.001342), blur sqrt(2 K 0.001342);
    the Airy disc at the required f-number against the circle; the marked stop to set."""
    n, fa = to_inches(store(F(str(near))), unit), to_inches(store(F(str(far))), unit)
    f = store(ext(store(focal_mm) / MM_PER_INCH))
    t1 = ext(n + fa); t2 = ext(2 / t1); t3 = ext(t2 * n); s = store(ext(t3 * fa))
    c = angle(focal_mm, None if coc_mm is None else F(str(coc_mm)))
    u1 = ext(s - n); u2 = ext(n * s); u3 = ext(u2 * c); u4 = ext(u1 / u3)
    required_n = store(ext(u4 * f))
    k = f * f * (fa - n) / ((s - f) * (fa + n)) * MM_PER_INCH
    best = store(sqrt_exact(k / AIRY_MM_PER_F_NUMBER))
    blur_mm = store(sqrt_exact(2 * k * AIRY_MM_PER_F_NUMBER))
    circle = store(F(str(coc_mm))) if coc_mm is not None else store(COC_ANGLE * store(focal_mm))
    disc = airy_single(required_n)
    stop = settable_stop(required_n)
    print(f"aperture {focal_mm} {near} {far} --unit {unit} --coc {coc_mm} --diffraction: "
          f"f/{fmt(required_n)} K {fmt(store(k))} best f/{fmt(best)} blur {fmt(blur_mm)} mm, "
          f"airy {fmt(disc)} mm {'>' if disc > circle else '<='} circle {fmt(circle)}, "
          f"marked {'none' if stop is None else 'f/' + fmt(stop)}")


def blur(focal_mm, aperture, subject, background=None, unit="in", coc_mm=None, width_mm=None):
    """The background's blur disc f^2 |b - s| / (N b (s - f)), or f^2 / (N (s - f)) at
    infinity, in mm; in circles of confusion and as a share of the frame's width."""
    f = store(ext(store(focal_mm) / MM_PER_INCH))
    n = store(F(str(aperture)))
    s = to_inches(store(F(str(subject))), unit)
    if background is None:
        inches = f * f / (n * (s - f))
    else:
        b = to_inches(store(F(str(background))), unit)
        inches = f * f * abs(b - s) / (n * b * (s - f))
    disc = store(inches * MM_PER_INCH)
    circle = store(F(str(coc_mm))) if coc_mm is not None else store(COC_ANGLE * store(focal_mm))
    share = "" if width_mm is None else \
        f", {fmt(store(disc * 100 / store(F(str(width_mm)))))}% of the frame's width"
    print(f"blur {focal_mm} {aperture} {subject} {background} --unit {unit} --coc {coc_mm}: "
          f"{fmt(disc)} mm, {fmt(store(disc / circle))} circles of {fmt(circle)} mm{share}")


def stack_count(focal_mm, aperture, near):
    """How many frames reach from NEAR to infinity: the first k whose near limit H / (2k) is at
    or below NEAR, found from the real quotient and checked on either side."""
    focal_in = store(ext(store(focal_mm) / MM_PER_INCH))
    h = store(ext(store(ext(focal_in / store(F(str(aperture))))) / COC_ANGLE))
    n = store(F(str(near)))
    k = max(1, math.floor(h / (2 * n)) - 2)
    while store(ext(h / (2 * k))) > n:
        k += 1
    assert k == 1 or store(ext(h / (2 * (k - 1)))) > n
    print(f"stack {focal_mm} {aperture} {near}: {k} frames")


def three_digits(x):
    """The exact value of a single to 3 significant digits, ties to even, trailing zeros after
    the point dropped (the pictures' labels)."""
    from decimal import Decimal, ROUND_HALF_EVEN
    value = Decimal(float(x))
    exponent = value.adjusted()
    rounded = value.quantize(Decimal(1).scaleb(exponent - 2), rounding=ROUND_HALF_EVEN)
    if rounded != 0 and not -3 <= rounded.adjusted() < 7:  # 1.23E+07, 4.5E-04
        mantissa = format(rounded.scaleb(-rounded.adjusted()), "f").rstrip("0").rstrip(".")
        return f"{mantissa}E{'-' if rounded.adjusted() < 0 else '+'}{abs(rounded.adjusted()):02d}"
    text = format(rounded, "f")
    if "." in text:
        text = text.rstrip("0").rstrip(".")
    return text


def card(focal_mm, widest, smallest, distances, unit, marked=False):
    """Each cell of a lens card, near and far limit to 3 digits beside their chart digits, and
    the hyperfocal row."""
    print(f"card {focal_mm} {widest} {smallest} {distances} --unit {unit}"
          f"{' --marked' if marked else ''}:")
    for distance in distances:
        s = to_inches(store(F(str(distance))), unit)
        cells = []
        for a in apertures(widest, smallest, 1, marked):
            near, far, hyper = row(focal_mm, a, s, COC_ANGLE)
            near_u = from_inches(near, unit)
            far_text = "INFINITY" if far < 0 else three_digits(from_inches(far, unit))
            cells.append(f"{fmt(a)} {three_digits(near_u)}/{far_text}")
        print(f"  {distance}: " + ", ".join(cells))
    s = to_inches(store(F(str(distances[0]))), unit)
    print("  H: " + ", ".join(three_digits(from_inches(row(focal_mm, a, s, COC_ANGLE)[2], unit))
                            for a in apertures(widest, smallest, 1, marked)))


def frame_thousandths(w, h):
    """The circle of a frame of w by h millimetres in thousandths: diagonal / 1.5 to the nearest
    whole number, a half going up, compared on the squares exactly."""
    square = F(w) ** 2 + F(h) ** 2
    thousandths = 0
    while (F(3, 2) * thousandths + F(3, 4)) ** 2 <= square:
        thousandths += 1
    return thousandths


def frames():
    """--sensor WxH: each side the single its digits read as."""
    for text in ("36x24", "23.5x15.6", "24x36", "28.7x19", "8.8x6.6", "0.75x0.75", "0.5x0.5",
                 "1E3x1E3", "11.25x15", "2.25x3", "6.75x9", "0.375x0.5", "44x33"):
        w, h = (store(F(side) if "E" not in side else F(int(float(side)))) for side in
                text.split("x"))
        t = frame_thousandths(w, h)
        print(f"frame {text}: {t} thousandths, circle {t // 1000}.{t % 1000:03d}")


def sensors():
    """Each format's circle: its diagonal over 1500, to 3 decimals."""
    frames = {"full-frame": (36, 24), "aps-h": (F("28.7"), 19), "aps-c": (F("23.6"), F("15.6")),
              "aps-c-canon": (F("22.3"), F("14.9")), "m43": (F("17.3"), 13),
              "1-inch": (F("13.2"), F("8.8")), "44x33": (44, 33), "645": (56, F("41.5")),
              "6x6": (56, 56),
              "6x7": (56, 70), "4x5": (97, 120)}
    for name, (w, h) in frames.items():
        thousandths = frame_thousandths(w, h)  # diagonal / 1500 to 3 decimals
        print(f"sensor {name} {w} x {h}: {thousandths / 1000:.3f}")


def compare_models(distance_m):
    """100 mm f/8 with a 0.03 mm circle: both models' limits and depth, in metres."""
    s = to_inches(store(F(str(distance_m))), "m")
    c = angle(100, F("0.03"))
    a = store(8)
    for name, worked in (("chart", row), ("thin-lens", thin_lens_row)):
        near, far, hyper = worked(100, a, s, c)
        near_m, far_m = from_inches(near, "m"), from_inches(far, "m")
        depth_mm = store(ext(ext(far_m - near_m) * 1000)) if far >= 0 else None
        print(f"  {distance_m} m {name}: near {fmt(near_m)} far "
              f"{'INFINITY' if far < 0 else fmt(far_m)} depth "
              f"{'INFINITY' if depth_mm is None else float(depth_mm):.4g} mm "
              f"H {fmt(from_inches(hyper, 'm'))}")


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
    chart(50, 1.8, 22, 120, marked=True)
    chart(50, 2.8, 8, 120, n=3, marked=True)
    chart(50, 1.4, 200, 120, n=2, marked=True)
    chart(50, 2.7, 11, 120, marked=True)
    chart(50, 1.4, 4, 120, n=2, marked=True)
    chart(50, 1, 1.4, 120, n=3, marked=True)
    chart(50, 16, 16, 240, thin=True)
    chart(100, 8, 8, 0.3, "m", coc_mm=0.03)
    chart(100, 8, 8, 0.3, "m", coc_mm=0.03, thin=True)
    chart(50, 1.8, 22, 120, thin=True)
    chart(50, 2.8, 4, 3, "m", coc_mm=0.029)  # --sensor full-frame
    required(50, 60, 120, thin=True)
    required(100, 0.29, 0.31, "m", coc_mm=0.03, thin=True)
    required(100, 0.29, 0.31, "m", coc_mm=0.03)
    stack(50, 8, 60)
    stack(50, 8, 60, 240)
    stack(50, 8, 100, 101)
    stack(100, 8, 0.5, 1, "m", coc_mm=0.029)
    stack(50, 8, 211.4755, 1000)
    stack(50, 8, 422.9511)
    stack_count(50, 8, 0.001)
    stack_count(50, 8, 1.0573)
    stack_count(50, 8, 1.0578)
    sensors()
    frames()
    thin_stack(100, 5.6, 0.2, 0.21, "m", coc_mm=0.03)
    thin_stack(50, 8, 60)
    thin_stack(50, 8, 60, 240)
    thin_stack(200, 8, 5, 20, "m", coc_mm=0.029)
    thin_stack(100, 8, 0.5, 1, "m", coc_mm=0.029)
    thin_stack(100, 8, 0.5, 1, "m", coc_mm=0.029, overlap=20)
    thin_stack(50, 8, 2, None, "m", overlap=50)
    thin_stack(100, 2.8, 0.15, 0.155, "m", coc_mm=0.03)
    thin_stack(100, 8, 2.62, None, "m", coc_mm=0.03)
    thin_stack(100, 2.8, 0.101, 0.1011, "m", coc_mm=0.03)
    thin_stack(50, 8, 212.4598)
    thin_stack(50, 8, 212.4597)
    # A far end on a frame's far limit as written needs no frame beyond it.
    thin_stack(100, 5.6, 0.2, 0.2006754, "m", coc_mm=0.03)
    thin_stack(100, 5.6, 0.2, 0.2006755, "m", coc_mm=0.03)
    for range_ in ((100, 8, 0.5, 1), (100, 2.8, 0.3, 0.31), (100, 2.8, 0.15, 0.155)):
        soft_share(*range_, "m", 0.03)
        frames, _ = thin_stack(*range_, "m", coc_mm=0.03, quiet=True)
        print(f"  thin-lens: {len(frames)} frames")
    thin_stack(100, 5.6, 0.2, 0.2013577, "m", coc_mm=0.03)
    thin_stack(100, 5.6, 0.2, 0.2013578, "m", coc_mm=0.03)
    thin_stack(60, 2.8, 0.061, 0.06101, "m", coc_mm=0.03)
    frames, _ = thin_stack(100, 1, 0.2, None, "m", coc_mm=0.001, quiet=True)
    print(f"thin-lens stack 100 1 0.2 --unit m --coc 0.001: {len(frames)} frames")
    print(f"airy at f/8 {fmt(airy(8))}, f/32 {fmt(airy(32))}")
    least_blur(100, 0.29, 0.31, "m", coc_mm=0.03)  # a macro range
    least_blur(24, 1, 1000, "m")  # a landscape range under the 2-minute rule
    least_blur(24, 1, 1000, "m", coc_mm=0.029)
    least_blur(100, 0.29, 0.31, "m", coc_mm=0.001)  # beyond the marked stops
    chart(50, 2.8, 32, 5, "m", coc_mm=0.029)  # card 50 2.8 32 3 5 --sensor full-frame
    blur(85, 1.8, 2, 10, "m", coc_mm=0.029, width_mm=36)
    blur(85, 1.8, 2, None, "m", coc_mm=0.029, width_mm=36)
    blur(50, 1.8, 1.5, None, "m")
    blur(50, 1.8, 1.5, 0.75, "m")  # a foreground at half the distance: as infinity
    blur(200, 2.8, 10, 30, "m", coc_mm=0.023, width_mm=F("28.7"))
    for text in ("1", "0.5", "1.1", "1.12", "5.6", "5.61", "22", "22.4", "25", "28", "29", "128",
                 "127.9", "128.1"):
        stop = settable_stop(store(F(text)))
        print(f"settable stop f/{text}: {'none' if stop is None else 'f/' + fmt(stop)}")
    circle_full_frame = store(F("0.029"))
    print("dof 50 2.8 32 3 --unit m --sensor full-frame --diffraction: airy " +
          ", ".join(f"f/{fmt(a)} {fmt(airy_single(a))}"
                    f"{' limited' if airy_single(a) > circle_full_frame else ''}"
                    for a in apertures(2.8, 32, 1)))
    for near in (0.2333, 0.2332):  # around 1000 frames
        frames, _ = thin_stack(100, 2.8, near, None, "m", coc_mm=0.01, quiet=True)
        print(f"thin-lens stack 100 2.8 {near} --unit m --coc 0.01: {len(frames)} frames")
    card(50, 1.8, 22, [1, 3, 10], "m", marked=True)
    for text in ("47.74648", "1879.783", "0.2978555", "2.5", "0.0155", "9.995", "0.0009995",
                 "0.00045", "12345678", "-0.0456", "1.005", "0", "999.5", "99950", "9999999"):
        print(f"3 digits {text}: {three_digits(store(F(text)))}")
    print("models, 100 mm f/8, circle 0.03 mm:")
    for metres in (0.3, 1, 10):
        compare_models(metres)
