// Meshes of the unit square for the kernel benchmark: n x n cells, two
// counter-clockwise triangles each, the boundary edges referenced 1.
#pragma once

#include "malla_2dp1.hpp"

namespace bench {

// Vertices numbered row by row, triangles cell by cell: the order of a structured grid.
kernel2d::malla_2dp1 structured_square(int n);

// The same square with the inner vertices moved by up to a fifth of a cell, numbered as
// mesh generators tend to: the boundary first, then the inside in no particular order;
// the triangles shuffled too.
kernel2d::malla_2dp1 unstructured_order_square(int n, unsigned seed = 2024);

}  // namespace bench
