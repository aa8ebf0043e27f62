// The mesh of one element dimension as the universal-file reader builds it, with the
// local edges and faces of its element type, and an mfm text writer for it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "fem_array.hpp"

namespace module_mesh {

struct unv_mesh {
  int dim = 0;  // element dimension; raised to 3 when the nodes leave the plane z = 0
  int lnn = 0, lnv = 0, lne = 0, lnf = 0;
  fem::array2<int> edge_vertices;  // 2 x lne: local vertices of each edge
  fem::array2<int> face_vertices;  // 3 x lnf: local vertices of each face
  std::string file_name;           // output file of the mfm writer
  std::string fe_name;             // description of the element type read last
  int nel = 0, nnod = 0, nver = 0;
  fem::array2<int> nn;  // lnn x capacity: node labels in local order (columns 1..nel used)
  fem::array2<int> mm;  // lnv x nel: vertex numbers
  fem::array2<int> nrv, nra, nrc;
  fem::array2<double> z;            // dim x nver
  // Nodes of dataset 2411 by column: the column is the node label while the largest
  // label is in proportion to the number of nodes (module_cells::in_proportion);
  // otherwise node_labels holds the labels in ascending order and a label's column is
  // its place there. Columns 1..nnod; nn holds columns, not labels.
  fem::array2<double> node_coords;  // 3 x nnod
  std::vector<bool> node_defined;   // per column: given by dataset 2411
  std::vector<int> node_labels;     // empty when columns are labels
  fem::array1<int> nsd;
};

// The nodes read from dataset 2411, in file order (a label given twice keeps its last
// coordinates), into node_coords, node_defined, node_labels and nnod.
void set_nodes(unv_mesh& mesh, const std::vector<int>& labels, const std::vector<double>& xyz);
// The column of a node label; 0 for a label that dataset 2411 does not define.
int node_column(const unv_mesh& mesh, int label);

// Local edges and faces of the mesh's element type.
void set_subelements(unv_mesh& mesh);
// Releases nn, mm, nrc, nra, nrv, z, node_coords and nsd; nel = nver = 0.
void dealloc_mesh(unv_mesh& mesh);

// Makes room for column `col` of an array grown while a file is read; the capacity
// grows geometrically and new columns are zero.
template <class T>
void reserve_column(fem::array2<T>& a, std::size_t rows, std::size_t col) {
  if (a.allocated() && a.extent1() == rows && col <= a.extent2()) return;
  std::size_t cap = a.extent2() < 1000 ? 1000 : a.extent2();
  while (cap < col) cap *= 2;
  a.resize(rows, cap);
}

// mfm text writer (the layout of the mesh files): open_mesh creates the file, write_mesh
// writes the mesh into it and closes it.
void open_mesh(unv_mesh& mesh, std::string_view filename);
void write_mesh(unv_mesh& mesh);
std::string stringd(double x);

}  // namespace module_mesh
