/*
 * Reads every input of a run from one stream into input_data, in a fixed question-and-answer order
 * that the input must follow. File names come first, then boundary conditions, sources, domain
 * conductors, line conductors, materials, quadrature and the time interval. Two answers readers
 * share the stream: ask is built with true and quiet with false. quiet takes values that follow a
 * question already put, such as the second number of a pair, or that follow a line printed to
 * standard output. Counts are bounded by each block's capacity, and couple members are
 * range-checked before anything indexes by them.
 */
#include <iostream>

#include "electric_input.hpp"
#include "material_input.hpp"
#include "module_convers.hpp"
#include "module_report.hpp"
#include "readers.hpp"

namespace fluxfield_flat_voltage {
namespace {

using module_convers::string_int;
constexpr std::string_view reader_name = "endat";
constexpr std::size_t name_length = derivados::bc_block::name_length;

int count(free_format::answers& ask, std::string_view what, std::size_t capacity) {
  return kernel2d::dialogue::count(ask, what, capacity);
}

// One condition or source entry: reference, mode, then its value or function name.
void entry(free_format::answers& ask, derivados::bc_block& block, std::string_view ref_question,
           std::string_view mode_question, std::string_view value_question, std::string_view what) {
  // Mode 2 reads a value and mode 1 reads a function name of at most name_length characters. Any
  // other mode reads neither, leaving value 0 and name empty, and the entry is still appended.
  int ref = 0, mode = 0;
  double value = 0.0;
  std::string name;
  ask(ref_question, ref);
  ask(mode_question, mode);
  if (mode == 2) ask(value_question, value);
  if (mode == 1) ask.text("Option: example_1,example_2,user", name, name_length);
  // append takes a list of references; each entry here has exactly one.
  const int refs[] = {ref};
  block.append(refs, mode, value, name, what, reader_name);
}

void conditions(free_format::answers& ask, derivados::bc_block& block, std::string_view count_question,
                std::string_view mode_question, std::string_view value_question, std::string_view what) {
  // count reads the number of entries and bounds it by the block capacity.
  const int n = count(ask, count_question, derivados::bc_block::capacity);
  for (int i = 0; i < n; ++i) entry(ask, block, "Reference number?", mode_question, value_question, what);
}

void sources(free_format::answers& ask, derivados::source_block& block, std::string_view count_question,
             std::string_view kind_question, std::string_view ref_question, std::string_view what) {
  const int n = count(ask, count_question, derivados::bc_block::capacity);
  for (int i = 0; i < n; ++i) {
    int kind = 0;
    // The kind is read before the entry's reference and pushed after append, so tipo[k] stays
    // beside entry k.
    ask(kind_question, kind);
    entry(ask, block, ref_question, "Mode (1:function, 2: constant)?", "Constant source value?", what);
    block.tipo.push_back(kind);
  }
}

// The conductivity of one conductor.
void conductivity(free_format::answers& ask, derivados::potential_drop_table::conductor& c,
                  std::string_view value_question) {
  // sigma_valor is read only for mode 2 and sigma_fname only for mode 1; the other keeps its
  // default.
  ask("Mode for electrical conductivity (1:function, 2: constant)?", c.sigma_modo);
  if (c.sigma_modo == 2) ask(value_question, c.sigma_valor);
  if (c.sigma_modo == 1) ask.text("Option: example_1,example_2,user", c.sigma_fname, name_length);
}

// The couple numbers: per couple a line naming it, then its two members in one read.
void couple_members(free_format::answers& ask, free_format::answers& quiet, derivados::potential_drop_table& table,
                    std::string_view count_question, std::string_view members) {
  const int n = count(ask, count_question, derivados::potential_drop_table::capacity);
  // Replaces any earlier couples with n default ones before their members are read.
  table.couples.assign(static_cast<std::size_t>(n), {});
  for (int k = 1; k <= n; ++k) {
    // The printed line stands as the prompt; quiet then reads both members of couple k in one
    // read.
    std::cout << members << k << " -th couple" << std::endl;
    auto& q = table.couples[static_cast<std::size_t>(k) - 1];
    quiet("members of couple " + string_int(k), q.first, q.second);
  }
}

// The drop and initial current of each couple, line couples when `line`.
void couple_drops(free_format::answers& ask, free_format::answers& quiet, derivados::potential_drop_table& table,
                  bool line, input_data& data) {
  for (int k = 1; k <= table.ncouples(); ++k) {
    auto& q = table.couples[static_cast<std::size_t>(k) - 1];
    // w is the couple's 0-based slot in the sine, cosine and square-wave arrays, which keep domain
    // and line couples apart in _vol and _sur arrays.
    const auto w = static_cast<std::size_t>(k) - 1;
    const std::string couple = (line ? "line couple " : "domain couple ") + string_int(k);
    ask("Mode for voltage (1:function, 2: constant)?", q.modo);
    if (q.modo == 2) ask("Constant value for voltage?", q.valor);
    if (q.modo == 1) {
      ask.text("Option: pwm,sine,user", q.fname, name_length);
      if (q.fname == "sine" || q.fname == "cosine") {
        // The slot is bounded before it indexes the wave arrays.
        if (w >= wave::capacity)
          module_report::fail("endat: " + couple + " has a " + q.fname + " drop, and at most " +
                              string_int(static_cast<long long>(wave::capacity)) + " couples can have one");
        auto& t = q.fname == "sine" ? data.sine : data.cosine;
        // Amplitude and frequency answer one question: ask takes the amplitude and quiet the
        // frequency after it.
        ask("amplitude, frequency?", (line ? t.amp_sur : t.amp_vol)[w]);
        quiet("frequency of " + couple, (line ? t.freq_sur : t.freq_vol)[w]);
      } else if (q.fname == "pwm") {
        // The square wave of the couple's own switching table.
        const std::size_t room = line ? pwm::sur_capacity : pwm::vol_capacity;
        if (w >= room)
          module_report::fail("endat: " + couple + " has a square-wave drop, and at most " +
                              string_int(static_cast<long long>(room)) + " " + (line ? "line" : "domain") +
                              " couples can have one");
        ask("amplitude?", (line ? data.pwm.amp_pwm_sur : data.pwm.amp_pwm_vol)[w]);
        int n = 0;
        ask("number of jumps?", n);
        // The number of instants must lie between 0 and instants_capacity before tk is sized by
        // it; 0 passes here.
        if (n < 0 || static_cast<std::size_t>(n) > pwm::instants_capacity)
          module_report::fail("endat: " + couple + " has " + string_int(n) + " switching instants (0 to " +
                              string_int(static_cast<long long>(pwm::instants_capacity)) + ")");
        auto& tk = line ? data.pwm.tk_sur[w] : data.pwm.tk_vol[w];
        tk.assign(static_cast<std::size_t>(n), 0.0);
        std::cout << "jumps points" << std::endl;
        for (auto& t : tk) quiet("switching instant of " + couple, t);
        // The square wave of a line couple is the built-in function "Example_3"; domain
        // couples have none, and the checks refuse the name.
        if (line) q.fname = "Example_3";
      }
    }
    // The couple's initial current goes on its first member and its negation on the second, so 3
    // on the first gives -3 on the second.
    ask("Initial intensity", table.conductors[static_cast<std::size_t>(q.first) - 1].initial_current);
    table.conductors[static_cast<std::size_t>(q.second) - 1].initial_current =
        -table.conductors[static_cast<std::size_t>(q.first) - 1].initial_current;
  }
}

// The drop and initial current of every conductor of no couple.
void single_drops(free_format::answers& ask, derivados::potential_drop_table& table, std::string_view current_question) {
  for (int i = 1; i <= table.numero(); ++i) {
    // Coupled conductors got their drop and current from couple_drops and are skipped.
    if (table.couple_of(i) != 0) continue;
    auto& c = table.conductors[static_cast<std::size_t>(i) - 1];
    ask("Mode for potential drop (1:function, 2: constant)?", c.modo);
    if (c.modo == 2) ask("Constant value for potential drop?", c.valor);
    if (c.modo == 1) ask.text("Option: example_1,example_2,user", c.fname, name_length);
    ask(current_question, c.initial_current);
  }
}

// Couple members must be conductors of their table before anything indexes by them.
void check_members(const derivados::potential_drop_table& table, std::string_view what) {
  for (std::size_t k = 0; k < table.couples.size(); ++k)
    for (const int m : {table.couples[k].first, table.couples[k].second})
      if (m < 1 || m > table.numero())
        module_report::fail("endat: " + std::string(what) + " couple " + string_int(static_cast<long long>(k) + 1) +
                            " names conductor " + string_int(m) + ", and there are " + string_int(table.numero()));
}

}  // namespace

void endat(std::istream& in, input_data& data) {
  free_format::answers ask(in, std::string(reader_name), true);
  free_format::answers quiet(in, std::string(reader_name), false);
  // Resets every field, so nothing from an earlier read survives and unread fields keep their
  // defaults.
  data = input_data{};
  magnetic2d::read_qa_file_names(ask, data.files);
  ask.file_name("File for the intensities?", data.fichint, fich_electros::name_length);

  conditions(ask, data.dirichlet_bc, "Number of Dirichlet references?", "Mode (1:function, 2:constant)?",
             "Solution constant value?", "Dirichlet conditions");
  conditions(ask, data.neumann_bc, "Number of Neumann references?", "Mode (1:function, 2: constant)?",
             "Neumann constant value?", "Neumann conditions");
  sources(ask, data.sourcevol, "Number of volumetric sources?",
          "Type of source (1: current density, 2: intensity (stranded conductor)?", "Domain reference?",
          "volumetric sources");
  sources(ask, data.sourcesur, "Number of surface sources?",
          "Type of source (1: current density, 2: intensity (stranded conductor))?", "Surface reference?",
          "surface sources");

  // Domain conductors: the conductors, their couples, the couples' drops, then the singles.
  auto& vol = data.potencial_dat_vol;
  const int nvol = count(ask, "Number of domains with potential as data?", derivados::potential_drop_table::capacity);
  vol.conductors.assign(static_cast<std::size_t>(nvol), {});
  // With no domain conductors the couple count is never asked, whereas for line conductors below
  // it is always read.
  if (nvol > 0) {
    for (auto& c : vol.conductors) {
      ask("Domain reference", c.refs);
      conductivity(ask, c, "Constant value of electrical conductivity?");
    }
    couple_members(ask, quiet, vol, "Number of couples of domains with opposite intensities",
                   "Numbers of the two domains of the ");
    // Must come before couple_drops, which indexes conductors by q.first - 1 and q.second - 1.
    check_members(vol, "domain");
    couple_drops(ask, quiet, vol, false, data);
    // Runs after the couples are known, because couple_of decides which conductors it skips.
    single_drops(ask, vol, "Initial intensity");
  }

  // Line conductors: every one with a thickness.
  auto& sur = data.potencial_dat_sur;
  const int nsur = count(ask, "Number of surfaces with potential as data?", derivados::potential_drop_table::capacity);
  sur.conductors.assign(static_cast<std::size_t>(nsur), {});
  for (auto& c : sur.conductors) {
    ask("Surface reference", c.refs);
    ask("Thickness of the surface (meters)", c.thickness);
    conductivity(ask, c, "Constant value for electrical conductivity?");
  }
  couple_members(ask, quiet, sur, "Number of couples of surfaces with opposite intensities",
                 "Numbers of the two surfaces of the ");
  check_members(sur, "line");
  couple_drops(ask, quiet, sur, true, data);
  // The two question texts differ only in capitalization.
  single_drops(ask, sur, sur.ncouples() > 0 ? "initial intensity" : "Initial intensity");

  // Materials, quadrature, time interval.
  data.opt.iopteta = 0;
  magnetic2d::read_qa_materials(ask, quiet, data.permagrel, data.nl, "Number of points for arrays h and b?");
  // The flag tells the quadrature reader whether any volume source was read.
  magnetic2d::read_qa_quadrature(quiet, data.opt, data.sourcevol.numero() > 0);
  // ti, tf and npat answer one question, in that order.
  ask("Initial time, final time, number of time intervals", data.time.ti, data.time.tf, data.time.npat);
}

}  // namespace fluxfield_flat_voltage
