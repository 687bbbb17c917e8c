#!/usr/bin/env python3
"""Writes the HANDPOINT cursor: a 32 x 32 two-colour hand with a raised
pointing finger, hot spot at the fingertip (7, 3)."""
import struct
import sys

# '#' black, '.' white, ' ' transparent; the fingertip is at column 7, row 3.
ART = """
      ##
     #..#
     #..#
     #..#
     #..#
     #..###
     #..#..###
     #..#..#..##
     #..#..#..#.#
  ## #..#..#..#..#
 #..##........#..#
 #...#...........#
  #..............#
   #.............#
   #............#
    #...........#
    #..........#
     #.........#
     #........#
      #.......#
      #########
"""

def rows():
    lines = ART.strip("\n").split("\n")
    grid = [line.ljust(32)[:32] for line in lines]
    # Shift the drawing down so that the fingertip's first white pixel is row 3.
    top = 2
    grid = [" " * 32] * top + grid
    grid += [" " * 32] * (32 - len(grid))
    return grid

def main(path):
    grid = rows()
    xor_rows, and_rows = [], []
    for line in reversed(grid):  # bitmaps are stored bottom-up
        xor_bits = and_bits = 0
        for x, ch in enumerate(line):
            bit = 1 << (31 - x)
            if ch == " ":
                and_bits |= bit
            elif ch == ".":
                xor_bits |= bit
        xor_rows.append(struct.pack(">I", xor_bits))
        and_rows.append(struct.pack(">I", and_bits))
    header = struct.pack("<IiiHHIIiiII", 40, 32, 64, 1, 1, 0, 256, 0, 0, 2, 2)
    palette = struct.pack("<II", 0x000000, 0xFFFFFF)
    image = header + palette + b"".join(xor_rows) + b"".join(and_rows)
    directory = struct.pack("<HHH", 0, 2, 1)
    entry = struct.pack("<BBBBHHII", 32, 32, 0, 0, 7, 3, len(image), 22)
    with open(path, "wb") as f:
        f.write(directory + entry + image)

if __name__ == "__main__":
    main(sys.argv[1])
