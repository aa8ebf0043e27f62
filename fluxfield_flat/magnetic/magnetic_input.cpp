#include "magnetic_input.hpp"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "electric_input.hpp"
#include "free_format.hpp"
#include "module_convers.hpp"
#include "module_report.hpp"
#include "nonlinear.hpp"

namespace magnetic2d {

using module_convers::string_dbl;

namespace {

constexpr std::string_view reader_name = "readxml";
constexpr std::size_t long_text = 1000;

}  // namespace

void check_permeability(const derivados::permeability_table::entry& e, std::string_view material) {
  if (e.islinear != 1 || e.modo != derivados::bc_block::constant) return;
  for (const double mu : {e.mux, e.muy})
    if (!(mu > 0.0) || !std::isfinite(mu))
      module_report::fail("relative magnetic permeability of material " + std::string(module_convers::trim(material)) +
                          " is " + string_dbl(mu) + "; it must be positive");
}

derivados::hb_curve read_gr2(const std::string& path) {
  std::ifstream in(path);
  if (!in) module_report::fail("readxml: the GR2 file " + path + " cannot be opened");
  free_format::reader r(in);
  int signals = 0;
  if (r(signals) != 0) module_report::fail("readxml: the number of signals of the GR2 file " + path + " cannot be read");
  if (signals > 1) module_report::fail("readxml: too much signals in the file " + path + ". Only one supported");
  constexpr std::string_view failure = "ERROR: /H-B table/From file: GR2 file format failure";
  int n = 0;
  if (r(n) != 0) module_report::stop(failure);
  // Each value takes at least two characters of the file: a larger count cannot be there.
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  if (n < 0 || ec || static_cast<std::uintmax_t>(n) > size) module_report::stop(failure);
  derivados::hb_curve c;
  c.h.assign(static_cast<std::size_t>(n), 0.0);
  c.b.assign(static_cast<std::size_t>(n), 0.0);
  for (auto* values : {&c.h, &c.b}) {
    std::vector<free_format::target> targets;
    for (auto& v : *values) targets.emplace_back(&v);
    if (!targets.empty() && r.read(targets) != 0) module_report::stop(failure);
    for (const double v : *values)
      if (!std::isfinite(v)) module_report::fail("readxml: the GR2 file " + path + " holds a value that is not finite");
  }
  return c;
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
      if (function)
        append(refs, derivados::bc_block::function, 0.0, text(unit, base + "Function name", long_text));
      else
        append(refs, derivados::bc_block::constant, real(unit, base + "Constant value"), std::string());
    }
  }
}

}  // namespace

void read_conditions(int unit, const condition_keys& keys, derivados::bc_block& block) {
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
    block.append(derivados::source_block::total_current, refs, derivados::bc_block::constant,
                 real(unit, base + "Constant value"), "", "current source", reader_name);
  }
}

void read_material(int unit, int udb, const std::string& name, const std::string& tolerance_key,
                   derivados::permeability_table::entry& e, derivados::permeability_table& table,
                   nolineal::inputs& nl) {
  e.refs = module_convers::int_char(name);
  const std::string m = text(unit, "/Properties/Materials/Materials/" + name, long_text);
  const std::string base = "/Materials database/Open/Materials/" + m + "/Magnetic properties";
  const auto kinds = children(udb, base);
  if (kinds.empty()) module_report::fail("readxml: missing Magnetic properties type for material");
  const std::string& kind = kinds.front();
  if (kind == "H-B Table") {
    kernel2d::check_room(nl.idnolin.size(), 1, nolineal::inputs::capacity, "H-B materials", reader_name);
    nl.idnolin.push_back(e.refs);
    nl.iopdli = 1;
    const auto sources = children(udb, base + "/H-B Table");
    if (sources.empty()) module_report::fail("readxml: missing H-B Table type for material");
    derivados::hb_curve c;
    if (sources.front() == "Build table") {
      c.h = reals(udb, base + "/H-B Table/Build table/H values");
      c.b = reals(udb, base + "/H-B Table/Build table/B values");
      std::cout << "Read HB done" << std::endl;
    } else if (sources.front() == "From file") {
      c = read_gr2(text(udb, base + "/H-B Table/From file/Gr2 file", long_text));
    } else {
      module_report::fail("readxml: " + std::string(module_convers::trim(sources.front())) + " : case not implemented.");
    }
    if (c.h.size() != c.b.size()) module_report::fail("readxml: wrong number of element in H-B table");
    check_hb_curve(c, m);
    table.hb.push_back(std::move(c));
    nl.e = real(unit, tolerance_key);
    const double niter = real(unit, "/Data/Mathematical parameters/Parameters/Maximum number of iterations");
    nl.niter = std::abs(niter) < 2147483647.0 ? static_cast<int>(niter) : 0;
  } else if (kind == "Relative magnetic permeability") {
    e.islinear = 1;
    const std::string rel = base + "/Relative magnetic permeability";
    const auto forms = children(udb, rel);
    if (forms.empty()) module_report::fail("readxml: missing Relative magnetic permeability type for material");
    if (forms.front() == "A constant") {
      e.modo = derivados::bc_block::constant;
      const auto iso = children(udb, rel + "/A constant");
      if (iso.empty()) module_report::fail("readxml: missing constant Relative magnetic permeability type for material");
      if (iso.front() == "Isotropic") {
        e.mux = real(udb, rel + "/A constant/Isotropic");
        e.muy = e.mux;
      } else if (iso.front() == "Orthotropic") {
        e.mux = real(udb, rel + "/A constant/Orthotropic/X Value");
        e.muy = real(udb, rel + "/A constant/Orthotropic/Y Value");
      } else {
        module_report::fail("readxml: in constant magnitude: case not implemented.");
      }
      check_permeability(e, m);
    } else if (forms.front() == "A function") {
      e.modo = derivados::bc_block::function;
    } else {
      module_report::fail("readxml: " + std::string(module_convers::trim(forms.front())) + " : case not implemented.");
    }
  } else {
    module_report::fail("readxml: " + std::string(module_convers::trim(kind)) + " : case not implemented.");
  }
}

}  // namespace xml_input

}  // namespace magnetic2d
