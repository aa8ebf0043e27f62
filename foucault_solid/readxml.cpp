/*
 * Reads the XML data file given on the command line, and the materials database it names, into the
 * state. This covers the mesh file names, the frequency and its angular frequency, the connected
 * components of the dielectric boundary, the current inputs, and each material's conductivity and
 * relative permeability. Materials go into the conductor or dielectric lists by a conductivity
 * threshold and always into the combined lists. Invalid or unsupported values end the run through
 * module_report::fail. The data unit stays open until every part is read, while the database unit
 * is opened and closed inside the material pass.
 */
#include <cmath>
#include <iostream>

#include "electric_input.hpp"
#include "module_convers.hpp"
#include "module_report.hpp"
#include "module_so_dependant.hpp"
#include "module_xml_parser.hpp"
#include "readers.hpp"
#include "vector.hpp"

namespace readxml_mod {
namespace {

namespace xml = module_xml_parser;
using kernel2d::xml_input::children;
using kernel2d::xml_input::real;
using kernel2d::xml_input::references;
using kernel2d::xml_input::text;

// Length bound passed to text() for the two mesh file names.
constexpr std::size_t name_length = 1024;  // file names of the meshes

fem::array1<int> as_array(const std::vector<int>& v) {
  fem::array1<int> a(v.size());
  std::copy(v.begin(), v.end(), a.begin());
  return a;
}

// A real of the data that must be a finite number: values too large for a 64-bit real
// read as infinite and are refused here, naming the key.
double finite_real(int unit, const std::string& path, std::string_view what) {
  const double v = real(unit, path);
  if (!std::isfinite(v))
    module_report::fail("readxml: " + std::string(what) + " (" + path + ") is not a finite number");
  return v;
}

// The constant isotropic value of one magnitude of material N. The messages of the
// kinds that are not supported are the same for every magnitude.
double constant_magnitude(int udb, const std::string& material, const std::string& magnitude,
                          std::string_view named) {
  const std::string p = "/Materials database/Open/Materials/" + material + "/" + magnitude;
  const auto kinds = children(udb, p);
  if (kinds.empty()) module_report::fail("readxml: missing " + std::string(named) + " type for material");
  // Only the first child's name decides the kind; any later children are ignored.
  const std::string& kind = kinds.front();
  if (kind == "A constant") {
    const auto forms = children(udb, p + "/A constant");
    if (forms.empty())
      module_report::fail("readxml: missing constant " + std::string(named) + " type for material");
    const std::string& form = forms.front();
    if (form == "Isotropic")
      return finite_real(udb, p + "/A constant/Isotropic", std::string(named) + " of material " + material);
    if (form == "Orthotropic") module_report::fail("readxml: Orthotropic magnitudes are not supported.");
    module_report::fail("readxml: Type of constant: Case not implemented.");
  }
  if (kind == "A function") module_report::fail("readxml: Function-defined magnitudes are not supported.");
  if (kind == "A temperature dependant table")
    module_report::fail("readxml: Temperature dependant magnitudes are not supported.");
  module_report::fail("readxml: Type of magnitude: Case not implemented.");
}

// Components with no references are skipped, so ref_front_omegad holds only non-empty ones. It is
// appended to, not cleared first.
void read_boundary_components(int unit, globales::state& g) {
  const std::string root = "/Boundary conditions/Dielectric boundary/Connected components";
  for (const auto& c : children(unit, root)) {
    const auto refs = references(unit, root + "/" + std::string(module_convers::trim(c)));
    if (refs.empty()) {
      std::cout << "Dielectric boundary B.C. with 0 references: skipping" << std::endl;
      continue;
    }
    g.ref_front_omegad.push_back(as_array(refs));
  }
}

// inputs is sized to every child, but num_inputs counts only the filled entries, so skipped inputs
// leave default entries at the end. With 3 children where the middle one has no references,
// inputs[0] and inputs[1] are filled, inputs[2] stays default, and num_inputs is 2.
void read_inputs(int unit, globales::state& g) {
  std::cout << "Intensity input B.C." << std::endl;
  const std::string root = "/Boundary conditions/Input/Intensity";
  const auto list = children(unit, root);
  g.num_inputs = 0;
  g.inputs.assign(list.size(), {});
  for (const auto& c : list) {
    const std::string base = root + "/" + std::string(module_convers::trim(c));
    const auto refs = references(unit, base + "/Surface references");
    if (refs.empty()) {
      std::cout << "Intensity input B.C. with 0 references: skipping" << std::endl;
      continue;
    }
    auto& in = g.inputs[static_cast<std::size_t>(g.num_inputs)];
    in.refs = as_array(refs);
    in.rms = finite_real(unit, base + "/RMS value", "RMS value of intensity input");
    in.phase = finite_real(unit, base + "/Phase angle", "phase angle of intensity input");
    ++g.num_inputs;
  }
}

// Each child of the materials node names a reference number (its name, read by int_char) and a
// material name (its text). Both magnitudes of that material are looked up in the database.
void read_materials(int unit, globales::state& g) {
  std::cout << "Materials database" << std::endl;
  const int udb = xml::fopen(text(unit, "/Materials file/Open/materialsDB", xml::line_length));
  std::cout << "Magnitudes" << std::endl;
  const std::string root = "/Properties/Materials/Materials";
  const auto list = children(unit, root);
  g.references.assign(list.size(), {});
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::string child(module_convers::trim(list[i]));
    auto& r = g.references[i];
    r.ref = module_convers::int_char(child);
    const std::string name = text(unit, root + "/" + child, xml::line_length);
    r.sigma = constant_magnitude(udb, name, "Electrical conductivity", "electrical conductivity");
    r.mu_r = constant_magnitude(udb, name, "Magnetic properties/Relative magnetic permeability",
                                "relative magnetic permeability");
    // Values no material can have would give a meaningless system.
    if (r.sigma < 0.0)
      module_report::fail("readxml: electrical conductivity of material " + name + " is negative (" +
                          module_convers::string_dbl(r.sigma) + " S/m)");
    if (r.mu_r <= 0.0)
      module_report::fail("readxml: relative magnetic permeability of material " + name +
                          " must be positive (found " + module_convers::string_dbl(r.mu_r) + ")");
    // A conductivity equal to the threshold counts as non-conducting. The dielectric lists record
    // the absolute permeability, and the conductor lists record the conductivity.
    r.is_cond = r.sigma > globales::conducting_sigma;
    const double mu = r.mu_r * globales::mu0;
    if (r.is_cond) {
      ::vector::vector_append(g.all_num, g.all_is_cond, true);
      ::vector::vector_append(g.conductor_num, g.conductor_refs, r.ref);
      ::vector::vector_append(g.conductor_num, g.conductor_sigmas, r.sigma);
      ++g.conductor_num;
    } else {
      ::vector::vector_append(g.all_num, g.all_is_cond, false);
      ::vector::vector_append(g.dielectric_num, g.dielectric_refs, r.ref);
      ::vector::vector_append(g.dielectric_num, g.dielectric_mus, mu);
      ++g.dielectric_num;
    }
    ::vector::vector_append(g.all_num, g.all_refs, r.ref);
    ::vector::vector_append(g.all_num, g.all_mus, mu);
    ::vector::vector_append(g.all_num, g.all_sigmas, r.sigma);
    ++g.all_num;
  }
  xml::fclose(udb);
}

}  // namespace

void readxml(std::span<const std::string> args, globales::state& g) {
  module_so_dependant::set_so();
  module_report::set_report_level(1);
  const int unit = xml::fopen(args);
  std::cout << "Mesh" << std::endl;
  g.filenamecond = text(unit, "/Mesh/Domain mesh/Mesh file", name_length);
  g.filenamediel = text(unit, "/Mesh/Dielectric mesh/Mesh file", name_length);
  std::cout << "Data" << std::endl;
  g.freq = finite_real(unit, "/Data/Frequency/Frequency", "frequency");
  if (g.freq <= 0.0)
    module_report::fail("readxml: frequency (/Data/Frequency/Frequency) must be positive, found " +
                        module_convers::string_dbl(g.freq) + " Hz");
  read_boundary_components(unit, g);
  read_inputs(unit, g);
  read_materials(unit, g);
  g.omega1 = 6.283185307179586 * g.freq;
  xml::fclose(unit);
}

}  // namespace readxml_mod
