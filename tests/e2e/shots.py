"""Reads the PNG shots of the end-to-end tests without any imaging library.

    shots.py pixel FILE X Y              prints "R G B" of that pixel
    shots.py differs A B X0 X1 Y0 Y1     exit 0 when A and B differ in the
                                         columns X0..X1-1 of rows Y0..Y1-1
    shots.py count FILE X0 X1 Y0 Y1 RGB TOLERANCE
                                         prints how many pixels of the
                                         rectangle are within TOLERANCE of
                                         RGB ("R,G,B") in every channel
"""
import struct
import sys
import zlib


def rows(path):
    data = open(path, 'rb').read()
    assert data[:8] == b'\x89PNG\r\n\x1a\n', path
    pos, idat = 8, b''
    while pos < len(data):
        length, kind = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b'IHDR':
            width, height, depth, colour, _, _, interlace = struct.unpack('>IIBBBBB', body)
            assert depth == 8 and colour in (2, 6) and interlace == 0, (depth, colour, interlace)
        elif kind == b'IDAT':
            idat += body
        pos += 12 + length
    bpp = 3 if colour == 2 else 4
    raw, stride, out, prev = zlib.decompress(idat), width * bpp, [], bytearray(width * bpp)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b, c = prev[i], prev[i - bpp] if i >= bpp else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        out.append([tuple(line[x * bpp:x * bpp + 3]) for x in range(width)])
        prev = line
    return out


def main(command, *args):
    if command == 'pixel':
        path, x, y = args[0], int(args[1]), int(args[2])
        print(*rows(path)[y][x])
        return 0
    if command == 'differs':
        a, b = rows(args[0]), rows(args[1])
        x0, x1, y0, y1 = map(int, args[2:6])
        return 0 if any(a[y][x0:x1] != b[y][x0:x1] for y in range(y0, y1)) else 1
    if command == 'count':
        picture = rows(args[0])
        x0, x1, y0, y1 = map(int, args[1:5])
        want = tuple(int(v) for v in args[5].split(','))
        tolerance = int(args[6])
        print(sum(1 for y in range(y0, y1) for x in range(x0, x1)
                  if all(abs(p - w) <= tolerance for p, w in zip(picture[y][x], want))))
        return 0
    raise SystemExit(__doc__)


if __name__ == '__main__':
    sys.exit(main(*sys.argv[1:]))
