#!/usr/bin/env python3
"""Draws the sequencer's button images as XPM files beside this script.

Palette: background #999999 (symbolic name "background"), black, dark
grey #4c4c4c and white (symbolic name "other").  Shapes are dark grey with
a black edge on their upper and left sides and a white edge on their lower
and right sides; words are black, in a 3 x 5 pixel font.  Run it again
after changing a picture: python3 draw_icons.py
"""
import os

BG, BLACK, GREY, WHITE = ' ', '.', '+', '@'

FONT = {
    'A': ['.#.', '#.#', '###', '#.#', '#.#'],
    'M': ['#.#', '###', '###', '#.#', '#.#'],
    'N': ['##.', '#.#', '#.#', '#.#', '#.#'],
    'P': ['##.', '#.#', '##.', '#..', '#..'],
    'R': ['##.', '#.#', '##.', '#.#', '#.#'],
    'S': ['.##', '#..', '.#.', '..#', '##.'],
    'a': ['...', '.##', '#.#', '#.#', '.##'],
    'e': ['.#.', '#.#', '###', '#..', '.##'],
    'k': ['#..', '#.#', '##.', '#.#', '#.#'],
    'l': ['#..', '#..', '#..', '#..', '.##'],
    'o': ['...', '.#.', '#.#', '#.#', '.#.'],
    'p': ['...', '##.', '#.#', '##.', '#..'],
    'r': ['...', '#.#', '##.', '#..', '#..'],
    's': ['...', '.##', '##.', '.##', '##.'],
    't': ['.#.', '###', '.#.', '.#.', '.##'],
    'v': ['...', '#.#', '#.#', '#.#', '.#.'],
    'x': ['...', '#.#', '.#.', '#.#', '#.#'],
    'y': ['...', '#.#', '.##', '..#', '##.'],
    ' ': ['..', '..', '..', '..', '..'],
}


def canvas(w, h):
    return [[BG] * w for _ in range(h)]


def fill(c, cells):
    """Dark grey cells with the bevel: black where the neighbour above or to
    the left is outside, white where the one below or to the right is."""
    cells = set(cells)
    for (x, y) in cells:
        up_left = (x - 1, y) not in cells or (x, y - 1) not in cells
        down_right = (x + 1, y) not in cells or (x, y + 1) not in cells
        c[y][x] = BLACK if up_left else WHITE if down_right else GREY


def triangle(x0, y0, size, direction):
    cells = []
    for i in range(size):
        # Row or column i of the triangle: its extent grows to the middle.
        half = min(i, size - 1 - i)
        for j in range(half + 1):
            if direction == 'right':
                cells.append((x0 + j, y0 + i))
            elif direction == 'left':
                cells.append((x0 + size // 2 - j, y0 + i))
            elif direction == 'up':
                cells.append((x0 + i, y0 + size // 2 - j))
            else:
                cells.append((x0 + i, y0 + j))
    return cells


def box(x0, y0, w, h):
    return [(x, y) for y in range(y0, y0 + h) for x in range(x0, x0 + w)]


def text(c, s, y0):
    width = sum(len(FONT[ch][0]) + 1 for ch in s) - 1
    x = (len(c[0]) - width) // 2
    for ch in s:
        glyph = FONT[ch]
        for dy, row in enumerate(glyph):
            for dx, p in enumerate(row):
                if p == '#':
                    c[y0 + dy][x + dx] = BLACK
        x += len(glyph[0]) + 1


def write(name, c):
    h, w = len(c), len(c[0])
    lines = ['/* XPM */', 'static const char *const %s_xpm[] = {' % name,
             '"%d %d 4 1",' % (w, h),
             '"  c #999999 s background",',
             '". c #000000 s other",',
             '"+ c #4c4c4c s other",',
             '"@ c #ffffff s other",']
    rows = ['"%s"' % ''.join(r) for r in c]
    lines += [r + ',' for r in rows[:-1]] + [rows[-1], '};', '']
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), name + '.xpm')
    with open(path, 'w') as f:
        f.write('\n'.join(lines))


def small(name, cells):
    c = canvas(16, 16)
    fill(c, cells)
    write(name, c)


small('bar_play', triangle(4, 1, 14, 'right'))
small('bar_stop', box(3, 3, 10, 10))
c = canvas(16, 16)
for x0 in (1, 6, 11):
    fill(c, box(x0, 6, 4, 4))
write('bar_list', c)
small('move_up', triangle(1, 3, 14, 'up'))
small('move_down', triangle(1, 4, 14, 'down'))


def big(name, h, shapes, words, text_y):
    c = canvas(62, h)
    for cells in shapes:
        fill(c, cells)
    text(c, words, text_y)
    write(name, c)


big('prev_marker', 29, [box(22, 2, 3, 15), triangle(26, 2, 15, 'left')], 'Prev Marker', 21)
big('next_marker', 29, [triangle(28, 2, 15, 'right'), box(37, 2, 3, 15)], 'Next Marker', 21)
big('stop', 39, [box(19, 3, 24, 24)], 'Stop', 31)
big('play_marker', 29, [triangle(27, 2, 15, 'right')], 'Play Marker', 21)
big('play_all', 29, [triangle(27, 2, 15, 'right')], 'Play All', 21)
big('reset', 19, [], 'Reset', 7)
