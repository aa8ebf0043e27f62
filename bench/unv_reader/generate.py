#!/usr/bin/env python3
"""Writes a universal file of a square divided into triangles, for timing the reader.

usage: generate.py N FILE [quadratic]
  linear:    N x N nodes, 2 (N-1)^2 triangles (id 41), every other one clockwise
  quadratic: N x N nodes (N odd), (N-1)^2 / 2 six-node triangles (id 42)
Groups: the four sides as rods (ids 11 / 22), a corner node, all triangles, and
the left half of the triangles.
"""
import sys


def main():
    n = int(sys.argv[1])
    path = sys.argv[2]
    quadratic = len(sys.argv) > 3 and sys.argv[3] == "quadratic"
    step = 2 if quadratic else 1
    if quadratic and n % 2 == 0:
        n += 1
    h = 1.0 / (n - 1)
    lab = lambda i, j: j * n + i + 1
    out = []
    w = out.append
    w("    -1\n  2411\n")
    for j in range(n):
        y = j * h
        for i in range(n):
            w("%10d%10d%10d%10d\n%25.16E%25.16E%25.16E\n" % (lab(i, j), 1, 1, 11, i * h, y, 0.0))
    w("    -1\n")
    w("    -1\n  2412\n")
    label = 0
    sides = {1: [], 2: [], 3: [], 4: []}
    # Rods along the sides (given before the triangles: datasets may mix dimensions).
    m = (n - 1) // step
    rod = 22 if quadratic else 11
    for k in range(m):
        a, b = k * step, (k + 1) * step
        for side, nodes in ((1, [lab(a, 0), lab(b, 0)]), (2, [lab(n - 1, a), lab(n - 1, b)]),
                            (3, [lab(b, n - 1), lab(a, n - 1)]), (4, [lab(0, b), lab(0, a)])):
            label += 1
            sides[side].append(label)
            if quadratic:
                if side in (1, 3):
                    jj = 0 if side == 1 else n - 1
                    mid = lab(a + 1, jj)
                else:
                    ii = n - 1 if side == 2 else 0
                    mid = lab(ii, a + 1)
                nodes = [nodes[0], mid, nodes[1]]
            w("%10d%10d%10d%10d%10d%10d\n%10d%10d%10d\n" % (label, rod, 2, 1, 7, len(nodes), 0, 1, 1))
            w("".join("%10d" % x for x in nodes) + "\n")
    triangles = []
    left = []
    for j in range(0, n - 1, step):
        for i in range(0, n - 1, step):
            if quadratic:
                c = lambda di, dj: lab(i + di, j + dj)
                t1 = [c(0, 0), c(1, 0), c(2, 0), c(1, 1), c(0, 2), c(0, 1)]
                t2 = [c(2, 0), c(2, 1), c(2, 2), c(1, 2), c(0, 2), c(1, 1)]
                fe = 42
            else:
                t1 = [lab(i, j), lab(i + 1, j), lab(i, j + 1)]
                t2 = [lab(i + 1, j), lab(i, j + 1), lab(i + 1, j + 1)]  # clockwise
                fe = 41
            for t in (t1, t2):
                label += 1
                triangles.append(label)
                if i < (n - 1) // 2:
                    left.append(label)
                w("%10d%10d%10d%10d%10d%10d\n" % (label, fe, 2, 1, 7, len(t)))
                w("".join("%10d" % x for x in t) + "\n")
    w("    -1\n")
    w("    -1\n  2467\n")

    def group(number, name, entities):
        w("%10d%10d%10d%10d%10d%10d%10d%10d\n%s\n" % (number, 0, 0, 0, 0, 0, 0, len(entities), name))
        for k in range(0, len(entities), 2):
            w("".join("%10d%10d%10d%10d" % (t, tag, 0, 0) for t, tag in entities[k:k + 2]) + "\n")

    for side in range(1, 5):
        group(side, "side %d" % side, [(8, e) for e in sides[side]])
    group(9, "corner", [(7, lab(0, 0))])
    group(10, "plate", [(8, e) for e in triangles])
    group(11, "left half", [(8, e) for e in left])
    w("    -1\n")
    with open(path, "w") as f:
        f.write("".join(out))


if __name__ == "__main__":
    main()
