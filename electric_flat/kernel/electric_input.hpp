// Pieces of the data readers that the 2D electric programs share: fixed-length texts,
// capacity checks and the pure-Neumann flag.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "derivados.hpp"

namespace kernel2d {

// A text cut to a fixed length and without trailing blanks, as fixed-length fields keep it.
std::string cut(std::string_view text, std::size_t length);

// Ends the run (status 1) with "<reader>: too many entries in <what> (n, at most m)"
// when `adding` more entries do not fit in a table of `capacity` holding `used`.
void check_room(std::size_t used, std::size_t adding, std::size_t capacity, std::string_view what,
                std::string_view reader);

// ichneu: 0 when Dirichlet line conditions (by function, nrd of them, or by constant in
// blofron) are given, else 1; blocking points do not count.
int no_dirichlet(int iopblo, int nrd, const derivados::const_block& blofron);

}  // namespace kernel2d
