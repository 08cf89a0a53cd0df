#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Draws the program's artwork as 16-colour XPM files (run from this folder)."""

PALETTE = {  # the 16 colours of the classic desktop palette
    ' ': 'None', 'k': '#000000', 'm': '#800000', 'g': '#008000', 'o': '#808000',
    'n': '#000080', 'p': '#800080', 't': '#008080', 's': '#C0C0C0', 'd': '#808080',
    'r': '#FF0000', 'l': '#00FF00', 'y': '#FFFF00', 'b': '#0000FF', 'f': '#FF00FF',
    'c': '#00FFFF', 'w': '#FFFFFF',
}

# 5x7 glyphs for the few letters the pictures carry.
GLYPHS = {
    'A': ["..#..", ".#.#.", "#...#", "#...#", "#####", "#...#", "#...#"],
    'YA': [".####", "#...#", "#...#", ".####", "..#.#", ".#..#", "#...#"],
    'B': ["####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."],
    'BE': ["#####", "#....", "#....", "####.", "#...#", "#...#", "####."],
}


class Canvas:
    def __init__(self, w, h, fill=' '):
        self.w, self.h = w, h
        self.px = [[fill] * w for _ in range(h)]

    def put(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = c

    def rect(self, x0, y0, x1, y1, c):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.put(x, y, c)

    def frame(self, x0, y0, x1, y1, c):
        self.line(x0, y0, x1, y0, c)
        self.line(x0, y1, x1, y1, c)
        self.line(x0, y0, x0, y1, c)
        self.line(x1, y0, x1, y1, c)

    def line(self, x0, y0, x1, y1, c):
        dx, dy = abs(x1 - x0), -abs(y1 - y0)
        sx, sy = (1 if x0 < x1 else -1), (1 if y0 < y1 else -1)
        err = dx + dy
        while True:
            self.put(x0, y0, c)
            if x0 == x1 and y0 == y1:
                return
            e2 = 2 * err
            if e2 >= dy:
                err += dy
                x0 += sx
            if e2 <= dx:
                err += dx
                y0 += sy

    def disc(self, cx, cy, r, c, ring=None):
        for y in range(cy - r, cy + r + 1):
            for x in range(cx - r, cx + r + 1):
                d = (x - cx) ** 2 + (y - cy) ** 2
                if d <= r * r:
                    self.put(x, y, ring if ring and d > (r - 1.5) ** 2 else c)

    def glyph(self, name, x, y, c, scale=1):
        for gy, row in enumerate(GLYPHS[name]):
            for gx, bit in enumerate(row):
                if bit == '#':
                    self.rect(x + gx * scale, y + gy * scale,
                              x + gx * scale + scale - 1, y + gy * scale + scale - 1, c)

    def arrow(self, x0, y, x1, c, head=3):
        self.line(x0, y, x1, y, c)
        for i in range(1, head + 1):
            self.line(x1 - i, y - i, x1 - i, y + i, c)

    def save(self, path, name):
        used = sorted({c for row in self.px for c in row})
        lines = ['/* XPM */', 'static const char *%s[] = {' % name,
                 '"%d %d %d 1",' % (self.w, self.h, len(used))]
        lines += ['"%s c %s",' % (c, PALETTE[c]) for c in used]
        lines += ['"%s",' % ''.join(row) for row in self.px]
        lines[-1] = lines[-1].rstrip(',')
        lines.append('};')
        with open(path, 'w') as f:
            f.write('\n'.join(lines) + '\n')


def page(cv, x0, y0, x1, y1):
    """A sheet of paper with a folded corner."""
    cv.rect(x0, y0, x1, y1, 'w')
    cv.frame(x0, y0, x1, y1, 'k')
    for i in range(4):
        cv.line(x1 - 3 + i, y0, x1, y0 + 3 - i, ' ' if i < 3 else 'k')
    cv.line(x1 - 4, y0, x1 - 4, y0 + 4, 'k')
    cv.line(x1 - 4, y0 + 4, x1, y0 + 4, 'k')


def folder(cv, x, y):
    cv.rect(x + 1, y + 3, x + 13, y + 12, 'y')
    cv.frame(x, y + 3, x + 14, y + 13, 'o')
    cv.rect(x + 1, y + 1, x + 6, y + 3, 'y')
    cv.line(x + 1, y + 1, x + 6, y + 1, 'o')


def floppy(cv, x, y):
    cv.rect(x + 1, y + 1, x + 14, y + 14, 'n')
    cv.rect(x + 4, y + 1, x + 11, y + 5, 's')
    cv.rect(x + 9, y + 2, x + 10, y + 4, 'n')
    cv.rect(x + 3, y + 8, x + 12, y + 14, 'w')
    cv.line(x + 4, y + 10, x + 11, y + 10, 'd')
    cv.line(x + 4, y + 12, x + 11, y + 12, 'd')


def scissors(cv):
    cv.line(4, 1, 9, 9, 'k')
    cv.line(11, 1, 6, 9, 'k')
    cv.disc(4, 12, 2, 'w', 'b')
    cv.disc(11, 12, 2, 'w', 'b')


def two_pages(cv):
    page(cv, 1, 1, 9, 11)
    page(cv, 6, 4, 14, 14)
    for y in (7, 9, 11):
        cv.line(8, y, 12, y, 'b')


def clipboard(cv):
    cv.rect(2, 2, 12, 14, 'o')
    cv.rect(5, 1, 9, 3, 'd')
    page(cv, 7, 6, 14, 15)
    for y in (9, 11, 13):
        cv.line(9, y, 12, y, 'b')


def door(cv):
    cv.rect(3, 1, 12, 14, 'm')
    cv.frame(3, 1, 12, 14, 'k')
    cv.put(10, 8, 'y')
    cv.arrow(6, 8, 14, 'g', 2)


def encoding(cv):
    cv.glyph('A', 0, 1, 'n')
    cv.glyph('YA', 10, 8, 'r')
    cv.line(3, 11, 7, 11, 'g')
    cv.line(7, 11, 7, 14, 'g')
    cv.line(6, 13, 8, 13, 'g')


def icon(cv):
    page(cv, 4, 1, 27, 30)
    cv.glyph('A', 7, 5, 'n', 2)
    cv.glyph('YA', 16, 17, 'r', 2)
    cv.line(8, 23, 13, 23, 'g')
    cv.line(13, 19, 13, 27, 'g')
    cv.line(12, 26, 14, 26, 'g')
    cv.line(11, 25, 15, 25, 'g')


def about_bitmap(cv):
    cv.disc(15, 15, 14, 'b', 'n')
    cv.rect(14, 7, 17, 10, 'w')
    cv.rect(14, 13, 17, 24, 'w')
    cv.rect(12, 13, 14, 14, 'w')
    cv.rect(12, 23, 19, 24, 'w')


def picture(cv):
    """The main window's picture: a text passed from one letter set to another."""
    cv.rect(0, 0, 152, 138, 't')
    for i in range(0, 153, 8):
        cv.line(i, 138, 152, 138 - (152 - i) // 2, 'g')
    page(cv, 8, 14, 62, 86)
    page(cv, 90, 44, 144, 116)
    cv.glyph('A', 14, 22, 'n', 3)
    cv.glyph('BE', 34, 22, 'n', 3)
    cv.glyph('YA', 96, 52, 'm', 3)
    cv.glyph('B', 116, 52, 'm', 3)
    for y in range(50, 82, 6):
        cv.line(14, y, 56, y, 'd')
        cv.line(96, y + 30, 138, y + 30, 'd')
    for w in range(3):
        cv.arrow(56, 100 + w, 86, 'y', 5)
    cv.disc(30, 112, 12, 'y', 'o')
    for k in range(8):
        cv.line(30, 112, 30 + [14, 10, 0, -10, -14, -10, 0, 10][k],
                112 + [0, 10, 14, 10, 0, -10, -14, -10][k], 'o')
    cv.disc(30, 112, 6, 'r', 'm')


def sixteen(draw):
    cv = Canvas(16, 16)
    draw(cv)
    return cv


if __name__ == '__main__':
    for name, draw in [('cut', scissors), ('copy', two_pages), ('paste', clipboard),
                       ('exit', door), ('encoding', encoding)]:
        sixteen(draw).save(name + '.xpm', name)
    sixteen(lambda cv: folder(cv, 0, 1)).save('open.xpm', 'open')
    sixteen(lambda cv: floppy(cv, 0, 0)).save('save.xpm', 'save')
    for name, w, h, draw in [('sorvel', 32, 32, icon), ('about', 32, 32, about_bitmap),
                             ('picture', 153, 139, picture)]:
        cv = Canvas(w, h, 't' if name == 'picture' else ' ')
        draw(cv)
        cv.save(name + '.xpm', name)
