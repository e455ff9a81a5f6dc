"""Measures the text of a printed PDF from the glyph boxes poppler's
pdftotext finds (points, y growing downwards).

    printed.py FILE.pdf [--pages N] WORD=POINTS ...

Checks that every WORD is printed at POINTS within 10% (each one at least
once), that the text keeps inside the page's printable width and runs
across it (lines wrapped to that width, not to a narrow column, nor off the
paper), and that there are at least N pages. Prints what it measured; exit
status 1 when a check fails.
"""
import re
import subprocess
import sys

# pdftotext boxes a glyph from the face's ascent to its descent: 0.905 and
# 0.212 of the font size for Liberation Sans, which Arial and the viewer's
# own face come out as.
BOX_PER_POINT = 0.905 + 0.212


def layout(pdf):
    out = subprocess.run(['pdftotext', '-bbox', pdf, '-'], check=True, capture_output=True,
                         text=True).stdout
    pages = []
    for page in re.finditer(r'<page width="([\d.]+)" height="([\d.]+)">(.*?)</page>', out, re.S):
        words = [(float(a), float(b), float(c), float(d), text) for a, b, c, d, text in re.findall(
            r'<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>',
            page.group(3))]
        pages.append((float(page.group(1)), float(page.group(2)), words))
    return pages


def main(pdf, *args):
    wanted, min_pages, faults = {}, 1, []
    args = list(args)
    while args:
        arg = args.pop(0)
        if arg == '--pages':
            min_pages = int(args.pop(0))
        else:
            word, points = arg.split('=')
            wanted[word] = float(points)
    pages = layout(pdf)
    if len(pages) < min_pages:
        faults.append(f'{len(pages)} pages, wanted at least {min_pages}')
    seen = {word: 0 for word in wanted}
    for number, (width, height, words) in enumerate(pages, 1):
        if not words:
            faults.append(f'page {number} is empty')
            continue
        # Margins are the same left and right: the printable width is what
        # lies between the left margin and its mirror.
        left = min(w[0] for w in words)
        right = max(w[2] for w in words)
        if right > width - left + 1:
            faults.append(f'page {number}: text reaches x {right:.1f}, past the printable '
                          f'width ({left:.1f} .. {width - left:.1f})')
        if len(pages) > 1 and number < len(pages) and right - left < 0.7 * (width - 2 * left):
            faults.append(f'page {number}: lines are only {right - left:.1f} of '
                          f'{width - 2 * left:.1f} points wide')
        if max(w[3] for w in words) > height:
            faults.append(f'page {number}: text runs off the bottom of the page')
        for x0, y0, x1, y1, text in words:
            if text in wanted:
                seen[text] += 1
                points = (y1 - y0) / BOX_PER_POINT
                if abs(points - wanted[text]) > 0.1 * wanted[text]:
                    faults.append(f'page {number}: "{text}" is {points:.2f} points, '
                                  f'not {wanted[text]:g}')
    faults += [f'"{word}" is not printed' for word, n in seen.items() if n == 0]
    print(f'{pdf}: {len(pages)} pages, ' +
          ', '.join(f'"{word}" {n} times' for word, n in seen.items()))
    for fault in faults[:20]:
        print('  ' + fault)
    return 1 if faults else 0


if __name__ == '__main__':
    if len(sys.argv) < 2:
        raise SystemExit(__doc__)
    sys.exit(main(*sys.argv[1:]))
