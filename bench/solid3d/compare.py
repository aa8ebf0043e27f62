"""The field energy of the octant from electrostatic_solid's potential and from the
yardstick's, on the same tetrahedra (W = 1/2 eps0 sum |grad V|^2 volume), their relative
difference, and the largest difference of the potentials by vertex (same numbering)."""
import os
import sys

import vtk

folder = sys.argv[1]
eps0 = 8.854e-12

reader = vtk.vtkXMLUnstructuredGridReader()
reader.SetFileName(os.path.join(folder, "ours", "fichpot.vtu"))
reader.Update()
grid = reader.GetOutput()
points = [grid.GetPoint(i) for i in range(grid.GetNumberOfPoints())]
values = grid.GetPointData().GetArray("Potential (V)")
ours = [values.GetValue(i) for i in range(values.GetNumberOfTuples())]
cells = []
for c in range(grid.GetNumberOfCells()):
    ids = grid.GetCell(c).GetPointIds()
    cells.append([ids.GetId(k) for k in range(4)])
words = open(os.path.join(folder, "freefem", "u.txt")).read().split()
theirs = [float(w) for w in words[1:]]


def energy(v):
    total = 0.0
    for a, b, c, d in cells:
        p0 = points[a]
        e = [[points[q][k] - p0[k] for k in range(3)] for q in (b, c, d)]
        dv = [v[b] - v[a], v[c] - v[a], v[d] - v[a]]
        # grad V solves e grad = dv (rows e1, e2, e3), by Cramer's rule.
        det = (e[0][0] * (e[1][1] * e[2][2] - e[1][2] * e[2][1]) - e[0][1] * (e[1][0] * e[2][2] - e[1][2] * e[2][0])
               + e[0][2] * (e[1][0] * e[2][1] - e[1][1] * e[2][0]))
        g = []
        for k in range(3):
            m = [row[:] for row in e]
            for r in range(3):
                m[r][k] = dv[r]
            g.append((m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0])
                      + m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0])) / det)
        total += 0.5 * eps0 * (g[0] ** 2 + g[1] ** 2 + g[2] ** 2) * abs(det) / 6
    return total


w_ours, w_theirs = energy(ours), energy(theirs)
print("  energy %.9e J (ours) %.9e J (FreeFem++), relative difference %.1e; max |V - V_FreeFem++| = %.1e V"
      % (w_ours, w_theirs, abs(w_ours - w_theirs) / w_theirs, max(abs(a - b) for a, b in zip(ours, theirs))))
