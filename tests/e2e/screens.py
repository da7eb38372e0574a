"""What each screen of the game shows at fixed coordinates, read from a screenshot."""

from xsession import fail, hex6

WHITE = 0xFFFFFF
BLACK = 0x000000
RED = 0xFF0000
DARK_RED = 0x800000
BLUE = 0x0000FF
FACE = 0xC0C0C0          # a push button's face
INTRO_GROUND = 0xD4D0C8  # the first-run window's light grey

# Brackets of the slots for each last slot in use, and the bracket colours.
BRACKETS = {
    4: "01234",
    5: "012345",
    6: "0123456",
    7: "01234567",
    8: "012345677",
    9: "0123456677",
    10: "01234556677",
    11: "012344556677",
    12: "0123344556677",
    13: "01223344556677",
    14: "011223344556677",
    15: "0011223344556677",
}
BRACKET_COLOUR = [
    0xFFFFFF,  # 0 white
    0x000000,  # 1 black
    0xFF0000,  # 2 red
    0x0000FF,  # 3 blue
    0xFFFF00,  # 4 yellow
    0x008000,  # 5 green
    0xFFA500,  # 6 orange
    0xFF1493,  # 7 pink
]


def bracket_text_colour(bracket):
    return BLACK if bracket in (0, 4) else WHITE


def expect(shot, x, y, colour, what):
    got = shot.px(x, y)
    if got != colour:
        fail("%s: (%d, %d) is %s, not %s" % (what, x, y, hex6(got), hex6(colour)))


def expect_not(shot, x, y, colour, what):
    if shot.px(x, y) == colour:
        fail("%s: (%d, %d) is %s" % (what, x, y, hex6(colour)))


# ---- buttons ----

def button_at(shot, left, top, width, height=33):
    """A raised push button with its edges exactly at this place."""
    x2, y2 = left + width - 1, top + height - 1
    middle = top + height // 2
    return (shot.px(left + 4, middle) == FACE and shot.px(x2 - 4, middle) == FACE
            and shot.px(left, top + 2) == WHITE and shot.px(left + 2, top) == WHITE
            and shot.px(x2, top + height - 3) == BLACK and shot.px(left + 4, y2) == BLACK)


def expect_button(shot, left, top, width, what, height=33):
    x2, y2 = left + width - 1, top + height - 1
    middle = top + height // 2
    for x in (left + 4, x2 - 4):
        expect(shot, x, middle, FACE, what + " face")
    expect(shot, left, top + 2, WHITE, what + " light left edge")
    expect(shot, left + 2, top, WHITE, what + " light top edge")
    expect(shot, x2, top + height - 3, BLACK, what + " dark right edge")
    expect(shot, left + 4, y2, BLACK, what + " dark bottom edge")
    if left > 0:
        expect_not(shot, left - 1, middle, FACE, what + " left of it")
    if x2 + 1 < shot.width:
        expect_not(shot, x2 + 1, middle, FACE, what + " right of it")
    if y2 + 1 < shot.height:
        expect_not(shot, left + 4, y2 + 1, FACE, what + " below it")


def no_button(shot, left, top, width, what, height=33):
    middle = top + height // 2
    if shot.px(left + 4, middle) == FACE and shot.px(left + width - 5, middle) == FACE:
        fail(what + ": a button is there")


TITLE_TOPS = (280, 320, 360, 400, 440)


def is_title(shot):
    return all(shot.px(14, t + 16) == FACE and shot.px(625, t + 16) == FACE and shot.px(10, t + 2) == WHITE
               for t in TITLE_TOPS)


def check_title(shot):
    for top in TITLE_TOPS:
        expect_button(shot, 10, top, 620, "title button at top %d" % top)
    expect_not(shot, 14, 270, FACE, "above the title menu")


def intro_shown(shot):
    left, top = (640 - 389) // 2, (480 - 200) // 2
    return shot.px(left + 12, top + 160 + 16) == FACE and shot.px(left + 3, top + 150) == INTRO_GROUND


# ---- the career screens' framed boxes ----

def check_framed_box(shot, before, x1, y1, x2, y2, blank_points, what):
    """White rings one and three pixels outside the box; the ring between them left as it was;
    black inside (at points where no text is)."""
    def ring(d):
        points = []
        for x in range(x1 - d, x2 + d + 1, 7):
            points += [(x, y1 - d), (x, y2 + d)]
        for y in range(y1 - d, y2 + d + 1, 7):
            points += [(x1 - d, y), (x2 + d, y)]
        points += [(x2 + d, y2 + d)]
        return points

    for x, y in ring(1):
        expect(shot, x, y, WHITE, what + ", inner white ring")
    for x, y in ring(3):
        expect(shot, x, y, WHITE, what + ", outer white ring")
    for x, y in ring(2):
        if shot.px(x, y) != before.px(x, y):
            fail("%s: the ring between the white rings was painted at (%d, %d): %s, before %s"
                 % (what, x, y, hex6(shot.px(x, y)), hex6(before.px(x, y))))
    for x, y in blank_points:
        expect(shot, x, y, BLACK, what + ", inside")


# ---- the race card ----

ROW_SAMPLE_XS = (52, 75, 95, 150, 250, 320, 380, 420, 470, 505)
CARD_SEPARATORS = (68, 108, 308, 348, 408)


def card_row_colour(shot, i):
    """The colour of row i of the card's table, or None when the row is not one colour."""
    colour = shot.px(ROW_SAMPLE_XS[0], 61 + 20 * i)
    for y in (61 + 20 * i, 79 + 20 * i):
        for x in ROW_SAMPLE_XS:
            if shot.px(x, y) != colour:
                return None
    return colour


def card_last_slot(shot):
    """The last slot of the field whose bracket colours the card's rows show, or None."""
    if shot.px(48, 70) != BLACK or shot.px(300, 60) != BLACK:
        return None
    for k in range(15, 3, -1):
        brackets = BRACKETS[k]
        if all(card_row_colour(shot, i) == BRACKET_COLOUR[int(brackets[i])] for i in range(k + 1)) \
                and shot.px(300, 80 + 20 * k) == BLACK:
            return k
    return None


def is_race_card(shot):
    return card_last_slot(shot) is not None and button_at(shot, 10, 440, 620)


def text_pixels(shot, x1, y1, x2, y2, ground, ink, what):
    """Counts the ink pixels of a text on a plain ground; anything else there is a fault."""
    count = 0
    for y in range(y1, y2 + 1):
        for x in range(x1, x2 + 1):
            p = shot.px(x, y)
            if p == ink:
                count += 1
            elif p != ground:
                fail("%s: (%d, %d) is %s on a %s row with %s text" % (what, x, y, hex6(p), hex6(ground), hex6(ink)))
    return count


def check_race_card(shot):
    k = card_last_slot(shot)
    if k is None:
        fail("the race card's rows are not in the bracket colours of any field size")
    brackets = BRACKETS[k]
    for i in range(k + 1):
        b = int(brackets[i])
        what = "race card row %d (bracket %d)" % (i + 1, b + 1)
        for x in CARD_SEPARATORS:
            expect(shot, x, 61 + 20 * i, BLACK, what + ", separator")
            expect(shot, x, 79 + 20 * i, BLACK, what + ", separator")
        # The horse's name in the row's text colour.
        ink = text_pixels(shot, 110, 61 + 20 * i, 300, 79 + 20 * i, BRACKET_COLOUR[b], bracket_text_colour(b), what)
        if ink < 30:
            fail(what + ": no name written in the row's text colour")
    expect_button(shot, 10, 440, 620, "Race Start")
    return k


def card_player_row(shot, k):
    """The row framed in white (it blinks), or None in the frames where it is black."""
    rows = [i for i in range(k + 1) if shot.px(48, 70 + 20 * i) == WHITE and shot.px(508, 70 + 20 * i) == WHITE]
    if len(rows) > 1:
        fail("more than one row framed in white: %s" % rows)
    return rows[0] if rows else None


def rider_mask(shot, x, i, ground):
    """Which pixels of the rider column of row i are not the row's colour."""
    return tuple(shot.px(x + dx, 61 + 20 * i + dy) != ground for dy in range(19) for dx in range(58))


# ---- the race screen ----

def check_panel(shot, x1, y1, x2, y2, what):
    """A black-filled box with a white outline and a second one two pixels inside it."""
    for x in range(x1, x2 + 1, 5):
        expect(shot, x, y1, WHITE, what + ", outer outline")
        expect(shot, x, y2, WHITE, what + ", outer outline")
    for y in range(y1, y2 + 1, 5):
        expect(shot, x1, y, WHITE, what + ", outer outline")
        expect(shot, x2, y, WHITE, what + ", outer outline")
    for x in range(x1 + 2, x2 - 1, 5):
        expect(shot, x, y1 + 2, WHITE, what + ", inner outline")
        expect(shot, x, y2 - 2, WHITE, what + ", inner outline")
        expect(shot, x, y1 + 1, BLACK, what + ", between the outlines")
        expect(shot, x, y2 - 1, BLACK, what + ", between the outlines")
    for y in range(y1 + 2, y2 - 1, 5):
        expect(shot, x1 + 2, y, WHITE, what + ", inner outline")
        expect(shot, x2 - 2, y, WHITE, what + ", inner outline")
        expect(shot, x1 + 1, y, BLACK, what + ", between the outlines")
        expect(shot, x2 - 1, y, BLACK, what + ", between the outlines")


def race_panels_shown(shot):
    return (shot.px(77, 200) == WHITE and shot.px(78, 200) == BLACK and shot.px(79, 200) == WHITE
            and shot.px(562, 200) == WHITE and shot.px(297, 390) == WHITE and shot.px(622, 390) == WHITE)


def check_race_panels(shot, what):
    check_panel(shot, 77, 120, 562, 325, what + ": view panel")
    check_panel(shot, 87, 349, 112, 372, what + ": direction box")
    check_panel(shot, 87, 381, 292, 400, what + ": stamina panel")
    check_panel(shot, 297, 349, 622, 434, what + ": map panel")
    # The front lamp's socket: white rings of radius 12 and 10 round (187, 360).
    for dx, dy in ((12, 0), (-12, 0), (0, 12), (0, -12), (10, 0), (-10, 0), (0, 10), (0, -10)):
        expect(shot, 187 + dx, 360 + dy, WHITE, what + ": front lamp ring")
    expect(shot, 187 + 11, 360, BLACK, what + ": between the front lamp's rings")


MAP_LEFT, MAP_TOP, MAP_WIDTH, MAP_HEIGHT = 300, 352, 320, 80


def map_dot(shot):
    """The centre of the red position disc on the course map, in map pixels, or None."""
    xs, ys = [], []
    for y in range(MAP_TOP, MAP_TOP + MAP_HEIGHT):
        for x in range(MAP_LEFT, MAP_LEFT + MAP_WIDTH):
            if shot.px(x, y) == RED:
                xs.append(x)
                ys.append(y)
    if not 9 <= len(xs) <= 81:
        return None
    cx, cy = sum(xs) / len(xs), sum(ys) / len(ys)
    # The disc is ringed in dark red.
    if shot.px(round(cx), round(cy) - 5) != DARK_RED and shot.px(round(cx) - 5, round(cy)) != DARK_RED:
        return None
    return cx - MAP_LEFT, cy - MAP_TOP


def map_region(shot):
    return [shot.px(x, y) for y in range(MAP_TOP, MAP_TOP + MAP_HEIGHT, 2)
            for x in range(MAP_LEFT, MAP_LEFT + MAP_WIDTH, 2)]


def same_share(a, b):
    return sum(1 for p, q in zip(a, b) if p == q) / len(a)


def player_marker_lane(shot):
    """The player's lane from the white frame round the horse at view columns 219..261."""
    for y in range(126, 294):
        top = shot.row(y, 299, 341)
        bottom = shot.row(y + 32, 299, 341)
        if all(p == WHITE for p in top) and all(p == WHITE for p in bottom) \
                and shot.px(299, y + 16) == WHITE and shot.px(341, y + 16) == WHITE:
            return y - 131
    return None


def spurt_bar_reach(shot):
    """How far the stamina bar's blue and red reach, from x 90."""
    reach = 89
    for x in range(90, 291):
        if shot.px(x, 390) in (RED, BLUE):
            reach = x
    return reach


# ---- the result ----

RESULT_SEPARATORS = (170, 370, 430)


def is_result(shot):
    return (shot.px(115, 61) == WHITE and shot.px(165, 79) == WHITE and shot.px(110, 70) == BLACK
            and shot.px(170, 70) == BLACK and button_at(shot, 10, 440, 620))


def check_result(shot, k):
    """The table of a field whose last slot is k; returns the row colours, by place."""
    colours = []
    for r in range(k + 1):
        what = "result row %d" % (r + 1)
        ink = text_pixels(shot, 111, 61 + 20 * r, 169, 79 + 20 * r, WHITE, BLACK, what + ", place cell")
        if ink < 30:
            fail(what + ": no place written in the white cell")
        for x in RESULT_SEPARATORS:
            expect(shot, x, 61 + 20 * r, BLACK, what + ", separator")
            expect(shot, x, 79 + 20 * r, BLACK, what + ", separator")
        colour = shot.px(200, 61 + 20 * r)
        if colour not in BRACKET_COLOUR:
            fail("%s: %s is no bracket colour" % (what, hex6(colour)))
        b = BRACKET_COLOUR.index(colour)
        for x in (175, 250, 360, 380, 420, 440, 520, 529):
            for y in (61 + 20 * r, 79 + 20 * r):
                expect(shot, x, y, colour, what + ", its bracket colour")
        ink = text_pixels(shot, 172, 61 + 20 * r, 360, 79 + 20 * r, colour, bracket_text_colour(b), what)
        if ink < 30:
            fail(what + ": no name written in the row's text colour")
        colours.append(colour)
    expect(shot, 300, 80 + 20 * k, BLACK, "the result table's bottom edge")
    expect_button(shot, 10, 440, 620, "the result's button")
    return colours


# ---- the career end and the tutorial ----

def is_career_end(shot):
    """The farewell: one button, no table, and the first line's white text with its black rim
    from (151, 101)."""
    if not button_at(shot, 10, 440, 620) or is_result(shot) or card_last_slot(shot) is not None:
        return False
    rimmed = 0
    for y in range(101, 118):
        for x in range(151, 400):
            if shot.px(x, y) == WHITE and BLACK in (shot.px(x - 1, y), shot.px(x + 1, y)):
                rimmed += 1
    return rimmed > 50


def is_tutorial(shot):
    return (shot.px(17, 70) == WHITE and shot.px(18, 70) == BLACK and shot.px(19, 70) == WHITE
            and shot.px(622, 70) == WHITE and race_panels_shown(shot))


def highlight_round_direction_box(shot):
    """Red outline pixels of the oval round the direction box (77, 339, 45 x 43)."""
    return sum(1 for y in range(350, 372) for x in range(76, 82) if shot.px(x, y) == RED)
