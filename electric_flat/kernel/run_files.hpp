// Pieces of a run that the 2D electric programs share word for word: the format of a
// mesh or field file told by its extension, and the plain tables p.dat, t.dat and
// u.dat written at the end of a run.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "fem_array.hpp"
#include "malla_2dp1.hpp"

namespace kernel2d {

// The text after the last "." of a file name, trailing blanks dropped and lower-cased
// ("mesh.MFM" gives "mfm", "run.1/case" gives "1/case", "mesh." gives ""); no value
// when the name holds no ".".
std::optional<std::string> file_extension(std::string_view name);

// The checks of a problem without Dirichlet conditions, on the right-hand side before
// any Dirichlet value: the loads must balance (|sum| <= 1e-12 in single precision) and
// a blocking point (iopblo3 = 1) must fix the level. Each failure writes its block of
// "!" lines on standard output and ends the run (status 1).
void pure_neumann_checks(std::span<const double> b, int iopblo3);

// Writes, in the working folder and replacing earlier files: "p.dat", one line per
// vertex with x and y; "t.dat", one line per triangle with its three vertex numbers
// and its subdomain reference; "u.dat", one line per vertex with u (the potential).
// Reals keep 17 significant digits. A file that cannot be written ends the run
// (status 1) and is not left behind.
void write_dat_files(const malla_2dp1& mesh, const fem::array1<double>& u);

}  // namespace kernel2d
