"""What parts of the screen show, judged from their pixels (xsession.Screenshot)."""


def is_dark(pixel):
    return sum(pixel) < 3 * 96


def is_highlight(pixel):
    """The selection's highlight: blue well above red, as the desktop's highlight colours are."""
    red, _, blue = pixel
    return blue - red > 60


def row_pattern(screen, y, left, width, face):
    """One row as text: # for a dark pixel, . for the face colour, ? for anything else."""
    return "".join(
        "#" if is_dark(pixel) else "." if pixel == face else "?"
        for pixel in screen.row(y, left, left + width)
    )


def inked_rows(screen, left, top, width, height, face):
    """{y: pattern} of the rows in the area that show anything but the face colour."""
    rows = {}
    for y in range(top, top + height):
        pattern = row_pattern(screen, y, left, width, face)
        if pattern != "." * width:
            rows[y] = pattern
    return rows


def count(screen, left, top, width, height, wanted):
    return sum(
        1
        for y in range(top, top + height)
        for pixel in screen.row(y, left, left + width)
        if wanted(pixel)
    )


def ink_box(screen, left, top, width, height):
    """left, top, right, bottom (exclusive) of the dark pixels in the area, or None."""
    xs, ys = [], []
    for y in range(top, top + height):
        for offset, pixel in enumerate(screen.row(y, left, left + width)):
            if is_dark(pixel):
                xs.append(left + offset)
                ys.append(y)
    if not xs:
        return None
    return min(xs), min(ys), max(xs) + 1, max(ys) + 1
