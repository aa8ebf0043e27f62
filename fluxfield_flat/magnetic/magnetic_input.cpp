/*
 * Checks that the materials are physical, and reads the condition and source lists of the XML data
 * file. Conditions and current densities share one walk over the condition and choice children,
 * which calls a per-block append with the references, mode, value and function name. Currents
 * given directly as constants have their own walk. Lists with no reference are reported and
 * skipped.
 */
#include "magnetic_input.hpp"

#include <cmath>
#include <iostream>

#include "electric_input.hpp"
#include "module_convers.hpp"
#include "module_report.hpp"
#include "nonlinear.hpp"

namespace magnetic2d {

using module_convers::string_dbl;

namespace {

constexpr std::string_view reader_name = "readxml";
// The length limit for function names read from the XML file; the block then cuts the name to its
// own length.
constexpr std::size_t long_text = 1000;  // function names of the data file

}  // namespace

void check_materials(const derivados::permeability_table& permagrel, const nolineal::inputs& nl) {
  for (const auto& e : permagrel.entries) {
    // Only linear entries with constant permeability are checked; function entries have no value
    // to check here.
    if (e.islinear != 1 || e.modo != derivados::bc_block::constant) continue;
    // !(mu > 0.0) also rejects NaN, and isfinite rejects infinity; 0 and negative values fail too.
    for (const double mu : {e.mux, e.muy})
      if (!(mu > 0.0) || !std::isfinite(mu))
        module_report::fail("the relative magnetic permeability of the material of subdomain " +
                            module_convers::string_int(e.refs) + " is " + string_dbl(mu) + "; it must be positive");
  }
  // The k-th H-B curve is named by the k-th nonlinear subdomain, so the two lists are taken to be
  // in the same order.
  for (int k = 0; k < nl.ndnolin(); ++k)
    check_hb_curve(permagrel.hb[static_cast<std::size_t>(k)],
                   "the material of subdomain " + module_convers::string_int(nl.idnolin[static_cast<std::size_t>(k)]));
}

namespace xml_input {

namespace {

using kernel2d::xml_input::children;
using kernel2d::xml_input::real;
using kernel2d::xml_input::reals;
using kernel2d::xml_input::references;
using kernel2d::xml_input::text;

// The choices of every condition under the root: appends each non-empty reference list.
template <class Append>
void read_choices(int unit, const condition_keys& keys, Append&& append) {
  for (const auto& c : children(unit, keys.root)) {
    const std::string cond = keys.root + "/" + c;
    for (const auto& child : children(unit, cond)) {
      const std::string base = cond + "/" + child + "/";
      // Any child other than the two known choices ends the run.
      if (child != "A function" && child != "A constant")
        module_report::fail("readxml: in " + keys.context + ": case not implemented.");
      const bool function = child == "A function";
      const auto refs = references(unit, base + keys.refs_key);
      if (refs.empty()) {
        if (function && keys.echo_empty_function) std::cout << '\n' << 0 << '\n';
        std::cout << (function ? "Function " : "Constant ") << keys.label << " with 0 references: skipping"
                  << std::endl;
        continue;
      }
      // A function entry carries value 0.0, and a constant entry carries an empty name.
      if (function)
        append(refs, derivados::bc_block::function, 0.0, text(unit, base + "Function name", long_text));
      else
        append(refs, derivados::bc_block::constant, real(unit, base + "Constant value"), std::string());
    }
  }
}

}  // namespace

void read_conditions(int unit, const condition_keys& keys, derivados::bc_block& block) {
  // The label names the block in a capacity error, and "readxml" names the reader.
  read_choices(unit, keys, [&](const std::vector<int>& refs, int mode, double value, const std::string& name) {
    block.append(refs, mode, value, name, keys.label, reader_name);
  });
}

void read_sources(int unit, const condition_keys& keys, int tipo, derivados::source_block& block) {
  read_choices(unit, keys, [&](const std::vector<int>& refs, int mode, double value, const std::string& name) {
    block.append(tipo, refs, mode, value, name, keys.label, reader_name);
  });
}

void read_currents(int unit, const std::string& root, const std::string& refs_key, derivados::source_block& block) {
  for (const auto& s : children(unit, root)) {
    const std::string base = root + "/" + s + "/";
    const auto refs = references(unit, base + refs_key);
    if (refs.empty()) {
      std::cout << "Constant current source with 0 references: skipping" << std::endl;
      continue;
    }
    // Every entry here is a constant total current with no function name.
    block.append(derivados::source_block::total_current, refs, derivados::bc_block::constant,
                 real(unit, base + "Constant value"), "", "current source", reader_name);
  }
}

}  // namespace xml_input

}  // namespace magnetic2d
