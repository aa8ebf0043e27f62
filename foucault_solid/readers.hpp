// The input of foucault_solid: the XML data file and its materials database, or the
// built-in data set, and the checks of the data and of both mesh headers.
#pragma once

#include <span>
#include <string>

#include "globales.hpp"

namespace readxml_mod {
// Reads the data file named by the command line ("-xml" and an optional path,
// "local.dat.xml" by default) and the materials database it names into the input
// data of g. Every error ends the run with a message (status 1).
void readxml(std::span<const std::string> args, globales::state& g);
}  // namespace readxml_mod

namespace leedata_mod {
// The built-in data set: meshes "malla3dtotal.mfm" and "malladcaras.mfm", a conductor
// (reference 2) and air (reference 1), one current input on face reference 24, 50 Hz.
// It lists no boundary component of the non-conducting region.
void leedata(globales::state& g);
}  // namespace leedata_mod

namespace comprobaciones {
// True when the data and the headers of both mesh files pass; every finding is
// written to standard output. Changes nothing in g.
bool comprueba(const globales::state& g);
}  // namespace comprobaciones
