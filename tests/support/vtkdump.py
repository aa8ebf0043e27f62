"""Reads a result file with VTK's own readers and prints what it holds as plain lines.

Usage: vtkdump.py FILE   (.vtu, .pvd or legacy .vtk)
Lines:  npoints N / ncells M / point x y z / cell TYPE v1 .. vn /
        pointdata NAME NCOMP NTUPLES v... / celldata NAME NCOMP NTUPLES v...
        (NAME with "%" written as "%25" and blanks as "%20", so that it is one word)
For a .pvd file, one line "dataset TIMESTEP FILE" per entry instead.
"""
import sys
import xml.etree.ElementTree as ET
import os

# Only the modules the readers need: `import vtk` loads every VTK module, several
# times the time of the read itself for the small files of the tests.
from vtkmodules.vtkCommonCore import vtkOutputWindow, vtkStringOutputWindow
from vtkmodules.vtkIOLegacy import vtkGenericDataObjectReader
from vtkmodules.vtkIOXML import (vtkXMLRectilinearGridReader, vtkXMLStructuredGridReader,
                                 vtkXMLUnstructuredGridReader)


def dump_grid(grid):
    out = [f"npoints {grid.GetNumberOfPoints()}", f"ncells {grid.GetNumberOfCells()}"]
    for i in range(grid.GetNumberOfPoints()):
        x, y, z = grid.GetPoint(i)
        out.append(f"point {x!r} {y!r} {z!r}")
    for c in range(grid.GetNumberOfCells()):
        cell = grid.GetCell(c)
        ids = [str(cell.GetPointId(k)) for k in range(cell.GetNumberOfPoints())]
        out.append(f"cell {grid.GetCellType(c)} " + " ".join(ids))
    for kind, data in (("pointdata", grid.GetPointData()), ("celldata", grid.GetCellData())):
        for a in range(data.GetNumberOfArrays()):
            arr = data.GetArray(a)
            if arr is None:
                continue
            values = [repr(arr.GetComponent(t, k)) for t in range(arr.GetNumberOfTuples())
                      for k in range(arr.GetNumberOfComponents())]
            name = arr.GetName().replace("%", "%25").replace(" ", "%20")
            out.append(f"{kind} {name} {arr.GetNumberOfComponents()} "
                       f"{arr.GetNumberOfTuples()} " + " ".join(values))
    return out


def main(path):
    ext = os.path.splitext(path)[1].lower()
    if ext == ".pvd":
        root = ET.parse(path).getroot()
        lines = [f"dataset {d.get('timestep')} {d.get('file')}" for d in root.iter("DataSet")]
        print("\n".join(lines))
        return 0
    if ext == ".vtk":
        reader = vtkGenericDataObjectReader()
    elif ext == ".vts":
        reader = vtkXMLStructuredGridReader()
    elif ext == ".vtr":
        reader = vtkXMLRectilinearGridReader()
    else:
        reader = vtkXMLUnstructuredGridReader()
    reader.SetFileName(path)
    errors = vtkStringOutputWindow()
    vtkOutputWindow.SetInstance(errors)
    reader.Update()
    text = errors.GetOutput()
    if "ERROR" in text or "Error" in text:
        print(text, file=sys.stderr)
        return 2
    grid = reader.GetOutput() if ext != ".vtk" else reader.GetOutput()
    print("\n".join(dump_grid(grid)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
