"""The standard lot: a main aisle across the screen, a bay row above it and a wider row below,
shaped so that nothing inside it lies under the on-screen controls at any supported window
shape (see playfield.py). Walls stand just outside the drivable area."""

VIEW_CENTER = (0.0, 0.0)
VIEW_SIZE = (40.0, 27.0)
T = 0.5  # wall thickness

AISLE = (-19.3, -2.8, 19.3, 8.6)  # x0, y0, x1, y1
CAP = (-7.6, 8.6, 12.7, 13.0)
STEM = (-9.6, -13.0, 5.8, -2.8)


def _box(name, x0, y0, x1, y1):
    return (name, ((x0 + x1) / 2, (y0 + y1) / 2), (x1 - x0, y1 - y0))


def walls():
    """(name, centre, size) of every outer wall."""
    a, c, s = AISLE, CAP, STEM
    return [
        _box("wallLeft", a[0] - T, a[1] - T, a[0], a[3] + T),
        _box("wallRight", a[2], a[1] - T, a[2] + T, a[3] + T),
        _box("wallNorthWest", a[0] - T, a[3], c[0], a[3] + T),
        _box("wallNorthEast", c[2], a[3], a[2] + T, a[3] + T),
        _box("wallBayWest", c[0] - T, c[1], c[0], c[3] + T),
        _box("wallBayEast", c[2], c[1], c[2] + T, c[3] + T),
        _box("wallTop", c[0] - T, c[3], c[2] + T, c[3] + T),
        _box("wallSouthWest", a[0] - T, a[1] - T, s[0], a[1]),
        _box("wallSouthEast", s[2], a[1] - T, a[2] + T, a[1]),
        _box("wallLowWest", s[0] - T, s[1] - T, s[0], a[1]),
        _box("wallLowEast", s[2], s[1] - T, s[2] + T, a[1]),
        _box("wallBottom", s[0] - T, s[1] - T, s[2] + T, s[1]),
    ]


def inside(x, y):
    return any(r[0] <= x <= r[2] and r[1] <= y <= r[3] for r in (AISLE, CAP, STEM))
