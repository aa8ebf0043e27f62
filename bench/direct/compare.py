"""Largest differences between the potentials of the runs in a mesh folder of run.sh:
the sparse build's against the skyline build's and against FreeFem++'s, by vertex."""
import os
import sys

import vtk

folder = sys.argv[1]


def ours(run):
    path = os.path.join(folder, run, "fichpot.vtu")
    if not os.path.exists(path):
        return None
    reader = vtk.vtkXMLUnstructuredGridReader()
    reader.SetFileName(path)
    reader.Update()
    values = reader.GetOutput().GetPointData().GetArray(0)
    return [values.GetValue(i) for i in range(values.GetNumberOfTuples())]


def yardstick():
    words = open(os.path.join(folder, "freefem", "u.txt")).read().split()
    return [float(w) for w in words[1:]]


sparse, skyline, ff = ours("sparse"), ours("skyline"), yardstick()
line = "  max |sparse - FreeFem++| = %.1e" % max(abs(a - b) for a, b in zip(sparse, ff))
if skyline is not None:
    line += ", max |sparse - skyline| = %.1e" % max(abs(a - b) for a, b in zip(sparse, skyline))
print(line)
