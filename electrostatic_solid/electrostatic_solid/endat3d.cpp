/*
 * Reads the whole input of a run as a question-and-answer dialogue from a stream, echoing answers
 * to standard output in a fixed order: file names, Dirichlet and Neumann conditions, quadrature
 * options, volume, surface and line charges, point charges, materials with an optional temperature
 * file, and linear-solver settings. Every answer goes through one free_format::answers object,
 * each read naming its item. Small helpers share the prompt-and-echo pattern: yes_no for options,
 * function_passes and charge_functions for repeated function-defined references, constant_entries
 * and charge_constants for reference and value pairs. Table room is checked against capacities
 * before entries are appended, and unsupported options are refused through module_report as soon
 * as they are answered.
 */
#include <algorithm>
#include <iostream>
#include <vector>

#include "free_format.hpp"
#include "module_convers.hpp"
#include "module_report.hpp"
#include "readers.hpp"

namespace electrostatic_solid {
namespace {

using module_convers::string_dbl;
// Passed with every room check and append so their messages name this reader.
constexpr std::string_view reader_name = "endat3d";

void say(std::string_view line) { std::cout << line << '\n'; }
void echo(int v) { std::cout << v << '\n'; }
void echo(double v) { std::cout << string_dbl(v) << '\n'; }
template <class T>
void echo_list(const std::vector<T>& list) {
  // All values on one space-separated line; an empty list prints an empty line.
  std::string line;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (i > 0) line += ' ';
    if constexpr (std::is_same_v<T, double>)
      line += string_dbl(list[i]);
    else
      line += module_convers::string_int(list[i]);
  }
  std::cout << line << '\n';
}

// Prints each prompt line, reads one integer and echoes it; the value is returned as given, and
// callers treat only 1 as yes.
int yes_no(free_format::answers& ask, std::initializer_list<std::string_view> prompt, std::string_view what) {
  for (const auto line : prompt) say(line);
  int answer = 0;
  ask(what, answer);
  echo(answer);
  return answer;
}

// A count, checked against the room left in its table.
int count(free_format::answers& ask, std::string_view what, std::size_t used, std::size_t room) {
  int n = 0;
  ask(what, n);
  // The room check is skipped for zero or negative counts, which the callers' loops then read as
  // no entries.
  if (n > 0) derivados3d::check_room(used, static_cast<std::size_t>(n), room, what, reader_name);
  return n;
}

std::vector<int> reference_list(free_format::answers& ask, int n, std::string_view what) {
  // The list is sized to n beforehand, and ask.list fills that size.
  std::vector<int> refs(static_cast<std::size_t>(n));
  ask.list(what, refs);
  echo_list(refs);
  return refs;
}

[[noreturn]] void incorrect_function() { module_report::stop("incorrect function number"); }

std::string numbered(int f) {
  // f must already be a checked 1-based index into functions; 3 gives "3 " followed by the third
  // name.
  return module_convers::string_int(f) + " " + std::string(derivados3d::functions[static_cast<std::size_t>(f - 1)]);
}

// Repeated passes of function-defined references: count, references, function number.
void function_passes(free_format::answers& ask, std::vector<int>& refs, derivados3d::function_block& funs,
                     std::initializer_list<int> accepted, bool dirichlet, std::string_view what) {
  // Passes repeat until a count below 1 is answered; each adds n references that share one
  // function number.
  while (true) {
    say("Number of references");
    int n = 0;
    ask(std::string(what) + " count", n);
    echo(n);
    if (n < 1) return;
    // Room is checked against the references gathered over all earlier passes.
    derivados3d::check_room(refs.size(), static_cast<std::size_t>(n), derivados3d::function_refs_capacity, what,
                            reader_name);
    say("References");
    const auto list = reference_list(ask, n, std::string(what) + " references");
    // Only Dirichlet passes check their references through check_dirichlet_references.
    if (dirichlet) kernel3d::check_dirichlet_references(list, what, reader_name);
    say("Function associated to the references");
    int f = 0;
    ask(std::string(what) + " function number", f);
    // Dirichlet passes echo the bare number; other passes print it with its function name after
    // the check.
    if (dirichlet) echo(f);
    // A number outside accepted stops the run; for Neumann data only 1 and 3 pass, so 2 stops it.
    if (std::find(accepted.begin(), accepted.end(), f) == accepted.end()) incorrect_function();
    if (!dirichlet) say(numbered(f));
    // funs records f for the n positions the new references will take; set must run before the
    // insert grows refs.
    funs.set(refs.size(), list.size(), f);
    refs.insert(refs.end(), list.begin(), list.end());
  }
}

// Constant entries: reference and value on separate lines, then the two echo lines.
void constant_entries(free_format::answers& ask, derivados3d::const_block3d& block, int n, std::string_view heading,
                      std::string_view what) {
  // The two echo lines print the whole block even when n is 0.
  if (n > 0) {
    say(heading);
    for (int i = 0; i < n; ++i) {
      int ref = 0;
      double value = 0.0;
      ask(std::string(what) + " reference", ref);
      ask(std::string(what) + " value", value);
      // Each pair is appended as a one-reference entry of its own.
      block.append(std::vector<int>{ref}, value, what, reader_name);
    }
  }
  echo_list(block.referencia);
  echo_list(block.valor);
}

// Function entries of a charge kind: count, references, then a function from the menu.
void charge_functions(free_format::answers& ask, derivados3d::charge_block& block, derivados3d::function_block& funs,
                      std::initializer_list<int> accepted, std::string_view count_prompt,
                      std::string_view refs_prompt, std::string_view what) {
  while (true) {
    say(count_prompt);
    int n = 0;
    ask(std::string(what) + " count", n);
    echo(n);
    // A count below 1 ends the passes; each pass reads n references, then one function number from
    // the printed menu.
    if (n < 1) return;
    derivados3d::check_room(block.referencia.size(), static_cast<std::size_t>(n), derivados3d::capacity, what,
                            reader_name);
    say(refs_prompt);
    const auto refs = reference_list(ask, n, std::string(what) + " references");
    say("Type one of the function numbers below:");
    for (const int f : accepted)
      std::cout << f << ": " << derivados3d::functions[static_cast<std::size_t>(f - 1)] << '\n';
    int f = 0;
    ask(std::string(what) + " function number", f);
    if (std::find(accepted.begin(), accepted.end(), f) == accepted.end()) incorrect_function();
    say(numbered(f));
    // funs is filled at the block's current size before the append grows it.
    funs.set(block.referencia.size(), refs.size(), f);
    // Function entries are appended with value 0 and kind 0, the kind semi3d reads as
    // function-defined.
    block.append(refs, 0.0, 0, what, reader_name);
  }
}

// Constant entries of a charge kind: reference and density on separate lines.
void charge_constants(free_format::answers& ask, derivados3d::charge_block& block, int n, std::string_view heading,
                      std::string_view what) {
  if (n <= 0) return;
  derivados3d::check_room(block.referencia.size(), static_cast<std::size_t>(n), derivados3d::capacity, what,
                          reader_name);
  say(heading);
  std::vector<int> refs;
  std::vector<double> values;
  // All pairs are read before any echo; the references line and the values line follow, then the
  // appends with kind 1, the constant kind.
  for (int i = 0; i < n; ++i) {
    int ref = 0;
    double value = 0.0;
    ask(std::string(what) + " reference", ref);
    ask(std::string(what) + " value", value);
    refs.push_back(ref);
    values.push_back(value);
  }
  echo_list(refs);
  echo_list(values);
  for (int i = 0; i < n; ++i)
    block.append(std::vector<int>{refs[static_cast<std::size_t>(i)]}, values[static_cast<std::size_t>(i)], 1, what,
                 reader_name);
}

// Prompt texts of one charge kind; an empty constant_heading selects the one-entry-at-a-time
// dialogue used for volume charges, and accepted lists the function numbers allowed.
struct charge_kind {
  std::string_view option, function_prompt, constants_prompt, count_prompt, refs_prompt, constant_heading, what;
  std::initializer_list<int> accepted;
};

void charges(free_format::answers& ask, const charge_kind& k, int& flag, derivados3d::charge_block& block,
             derivados3d::function_block& funs) {
  // flag receives the option answer; anything but 1 skips both sub-questions.
  flag = yes_no(ask, {std::string(k.option) + " (1 Yes 0 No)"}, std::string(k.what) + " option");
  if (flag != 1) return;
  const int by_function = yes_no(ask, {k.option, k.function_prompt}, std::string(k.what) + " by function");
  const int by_constant = yes_no(ask, {k.option, k.constants_prompt}, std::string(k.what) + " by constant");
  // Function entries are read before constant ones, so within the block function entries come
  // first.
  if (by_function == 1)
    charge_functions(ask, block, funs, k.accepted, k.count_prompt, k.refs_prompt, k.what);
  if (by_constant == 1) {
    int n = 0;
    if (k.constant_heading.empty()) {  // volume charges: one entry at a time
      say("Number of charges by constant");
      ask(std::string(k.what) + " constant count", n);
      echo(n);
      if (n > 0)
        derivados3d::check_room(block.referencia.size(), static_cast<std::size_t>(n), derivados3d::capacity, k.what,
                                reader_name);
      // Each volume entry echoes its reference and its charge right after reading them, unlike the
      // paired echo of the other kinds.
      for (int i = 0; i < n; ++i) {
        int ref = 0;
        double value = 0.0;
        say("Domain references");
        ask(std::string(k.what) + " reference", ref);
        echo(ref);
        say("Charge associated to the domain");
        ask(std::string(k.what) + " value", value);
        echo(value);
        block.append(std::vector<int>{ref}, value, 1, k.what, reader_name);
      }
    } else {
      say(k.count_prompt);
      ask(std::string(k.what) + " constant count", n);
      echo(n);
      charge_constants(ask, block, n, k.constant_heading, k.what);
    }
  }
}

}  // namespace

void endat3d(std::istream& in, input_data& data) {
  // Starts from default data, so entries from an earlier read are not kept.
  data = input_data{};
  module_report::set_report_level(1);
  free_format::answers ask(in, std::string(reader_name));
  auto& opt = data.opt;
  auto& rec = data.rec;
  auto& files = data.files;

  // 1. File names.
  ask.file_name("mesh file name", files.fichma, fich_electros3d::name_length);
  // Each file name is limited to name_length by the reader.
  ask.file_name("potential file name", files.fichsol, fich_electros3d::name_length);
  ask.file_name("field file name", files.fichgradsol, fich_electros3d::name_length);

  // 2-6. Dirichlet conditions.
  constexpr std::string_view strong = "Strong imposition of Dirichlet conditions";
  // The three sub-options are asked only when strong Dirichlet imposition is chosen; otherwise
  // they keep their default values.
  opt.iopblo = yes_no(ask, {"Strong imposition of Dirichlet conditions option (1 Yes 0 No)"}, "Dirichlet option");
  if (opt.iopblo == 1) {
    opt.iopblo1 = yes_no(ask, {strong, "Input via function (1 Yes 0 No)"}, "Dirichlet by function");
    opt.iopblo2 = yes_no(ask, {strong, "Input via constants in the boundaries (1 Yes 0 No)"}, "Dirichlet by constant");
    opt.iopblo3 = yes_no(ask, {strong, "Input via punctual blocking (1 Yes 0 No)"}, "blocking points");
    if (opt.iopblo1 == 1) {
      say(strong);
      say("Input via function");
      // Dirichlet functions accept the numbers 1 to 7.
      function_passes(ask, opt.irefd, rec.dir, {1, 2, 3, 4, 5, 6, 7}, true, "Dirichlet B.C. by function");
    }
    if (opt.iopblo2 == 1) {
      say(strong);
      say("Input via constants in the boundaries");
      say("Number of references");
      // used is 0 because the constant Dirichlet table is empty after the reset above.
      const int n = count(ask, "Dirichlet B.C. by constant", 0, derivados3d::capacity);
      echo(n);
      if (n > 0) {
        say("References and values");
        for (int i = 0; i < n; ++i) {
          int ref = 0;
          double value = 0.0;
          ask("Dirichlet B.C. by constant reference", ref);
          ask("Dirichlet B.C. by constant value", value);
          // Each reference is checked on its own before it is appended.
          kernel3d::check_dirichlet_references(std::vector<int>{ref}, "Dirichlet B.C. by constant", reader_name);
          rec.blofron.append(std::vector<int>{ref}, value, "Dirichlet B.C. by constant", reader_name);
        }
        echo_list(rec.blofron.referencia);
        echo_list(rec.blofron.valor);
      }
    }
    if (opt.iopblo3 == 1) {
      say(strong);
      say("Input via punctual blocking");
      say("Number of points");
      const int n = count(ask, "blocking points", 0, derivados3d::capacity);
      echo(n);
      if (n > 0) {
        say("References and values");
        for (int i = 0; i < n; ++i) {
          int vertex = 0;
          double value = 0.0;
          // Vertex numbers are checked against the mesh later, in check_against_mesh, once the
          // mesh is known.
          ask("blocking point vertex", vertex);
          ask("blocking point value", value);
          rec.blopun.append(std::vector<int>{vertex}, value, "blocking points", reader_name);
        }
        echo_list(rec.blopun.referencia);
        echo_list(rec.blopun.valor);
      }
    }
  }

  // 7-10. Neumann conditions.
  constexpr std::string_view neumann = "Neumann references option";
  opt.iopneu = yes_no(ask, {"Neumann references option (1 Yes 0 No)"}, "Neumann option");
  if (opt.iopneu == 1) {
    opt.iopneu1 = yes_no(ask, {neumann, "Input via function (1 Yes 0 No)"}, "Neumann by function");
    opt.iopneu2 = yes_no(ask, {neumann, "Input via constants in the boundaries (1 Yes 0 No)"}, "Neumann by constant");
    if (opt.iopneu1 == 1) {
      say(neumann);
      say("Input via function");
      // Neumann functions accept only 1 and 3.
      function_passes(ask, opt.irefn, rec.neu, {1, 3}, false, "Neumann B.C. by function");
    }
    if (opt.iopneu2 == 1) {
      say(neumann);
      say("Input via constants in the boundaries");
      say("Number of references");
      const int n = count(ask, "Neumann B.C. by constant", 0, derivados3d::capacity);
      echo(n);
      constant_entries(ask, rec.neuman, n, "References and values", "Neumann B.C. by constant");
    }
  }

  // 11. Quadrature options.
  say("Quadrature formula for matrix and second member option");
  // iop is not checked here; only its value 2 lets volume charges through, tested once they are
  // read.
  ask("quadrature option", opt.iop);
  echo(opt.iop);
  say("Quadrature formula for the boundary terms");
  ask("boundary quadrature option", opt.iopf);
  echo(opt.iopf);
  // semi3d uses the end points for any iopf other than 1, so values other than 1 and 2 are refused
  // here.
  if (opt.iopf != 1 && opt.iopf != 2)
    module_report::fail("endat3d: boundary quadrature option " + module_convers::string_int(opt.iopf) +
                        " is not available (1 two-point Gauss, 2 end points)");

  // 12-23. Volume, surface and line charges.
  charges(ask,
          {"Volumic charge option", "Input via function (1 Yes 0 No)", "Input via constants in the domains (1 Yes 0 No)",
           "Number of references", "Domain references", "", "volume source", {1, 2}},
          opt.iopvol, rec.carvol, rec.vol);
  // semi3d adds volume charges only when iop is 2, so volume entries under any other iop fail the
  // read.
  if (opt.iopvol == 1 && rec.carvol.numero() > 0 && opt.iop != 2)
    module_report::fail("endat3d: quadrature option " + module_convers::string_int(opt.iop) +
                        " leaves out the volume charges: only 2 (vertex rule) takes them");
  // Surface charges accept functions 1, 3 and 4 and take their constants with a heading, as pairs.
  charges(ask,
          {"Superficial charge option", "Input via function (1 Yes 0 No)",
           "Input via constants in the surfaces (1 Yes 0 No)", "Number of surfaces", "Surface references",
           "Surface references and associated values", "surface source", {1, 3, 4}},
          opt.iopsup, rec.carsup, rec.sup);
  // Line charges accept functions 1 and 5.
  charges(ask,
          {"Curvilinear charge option", "Input via function (1 Yes 0 No)", "Input via constants in the curves (1 Yes 0 No)",
           "Number of curves", "Curve references", "Curve references and associated charges", "line source", {1, 5}},
          opt.iopcur, rec.carcur, rec.cur);

  // 24. Point charges.
  opt.ioppun = yes_no(ask, {"Punctual charge option (1 Yes 0 No)"}, "point charge option");
  if (opt.ioppun == 1) {
    say("Number of charges");
    // count checks the room before any point is read.
    const int n = count(ask, "point sources", 0, derivados3d::capacity);
    auto& pun = data.pun;
    for (int i = 0; i < n; ++i) {
      double x = 0.0, y = 0.0, z = 0.0, q = 0.0;
      say("Point coordinates and associated charge");
      ask("point charge x", x);
      ask("point charge y", y);
      ask("point charge z", z);
      ask("point charge value", q);
      // Each point echoes a coordinate line and a separate charge line.
      std::cout << string_dbl(x) << ' ' << string_dbl(y) << ' ' << string_dbl(z) << '\n';
      echo(q);
      // The four vectors grow together, so index i names one charge in all of them.
      pun.xcarpun.push_back(x);
      pun.ycarpun.push_back(y);
      pun.zcarpun.push_back(z);
      pun.carpun.push_back(q);
    }
  }

  // 25-26. Materials and the temperature file.
  opt.iopteta = 0;
  say("Number of subdomains");
  // The materials count is checked against the capacity like the other tables.
  const int nmat = count(ask, "materials", 0, derivados3d::capacity);
  for (int l = 0; l < nmat; ++l) {
    derivados3d::property_table3d::entry e;
    say("Subdomain number");
    ask("material reference", e.referencia);
    echo(e.referencia);
    // The default name built from the reference appears in later messages; kind 1 overwrites it
    // with the function name read.
    e.name = "domain " + module_convers::string_int(e.referencia);
    say("Relative electric permitivity option");
    say("1 --> Via function");
    say("2 --> Via constants per domain");
    say("3 --> Via array");
    ask("material kind", e.iopermir);
    echo(e.iopermir);
    if (e.iopermir == 1) {
      say("Function name");
      ask.text("material function name", e.name, derivados3d::name_length);
      // No answer gives a function material its number, so it cannot be used.
      if (e.fun < 1 || e.fun > 3) incorrect_function();
    } else if (e.iopermir == 2) {
      say("Electric permitivity (x,y,z)");
      // Three per-axis permittivities, echoed on one line.
      ask("material permittivity", e.valx, e.valy, e.valz);
      std::cout << string_dbl(e.valx) << ' ' << string_dbl(e.valy) << ' ' << string_dbl(e.valz) << '\n';
    } else if (e.iopermir == 3) {
      // A table material needs nodal temperatures, so the temperature file is asked after the
      // materials.
      opt.iopteta = 1;
      kernel3d::read_table_points(ask, e, reader_name);
    } else {
      module_report::stop("Incorrect relative electric permitivity option: only 1 , 2 , 3");
    }
    kernel3d::check_property(e, permittivity, reader_name);
    // Entries are stored in reading order; find in the assembly returns the first one naming a
    // reference.
    rec.permirel.entries.push_back(std::move(e));
  }
  // The temperature file is asked once, after all materials, only if some material was a table
  // one.
  if (opt.iopteta == 1) {
    say("Name of temperature file");
    ask.file_name("temperature file name", files.fichteta, fich_electros3d::name_length);
    say(files.fichteta);
  }

  // 27. The linear solver.
  say("Option for the linear system resolution");
  say("1: Direct method, 0 : Conjugate gradient");
  ask("linear solver option", opt.iopsl);
  echo(opt.iopsl);
  // Only the conjugate gradient exists: any other answer would hand on a zero potential.
  if (opt.iopsl == 1)
    module_report::fail("endat3d: the direct method (option 1) is not available: answer 0 for the conjugate gradient");
  // Every answer other than 0 is refused, so the run always reaches the conjugate gradient.
  if (opt.iopsl != 0)
    module_report::fail("endat3d: linear solver option " + module_convers::string_int(opt.iopsl) +
                        " is not available: answer 0 for the conjugate gradient");
  say("Corvengence error in CG");
  // Tolerance and iteration limit go to solve_ilu_cg unchanged.
  ask("conjugate-gradient tolerance", opt.epscg);
  echo(opt.epscg);
  say("Maximum number of iterations in CG");
  ask("conjugate-gradient iteration limit", opt.nitcg);
  echo(opt.nitcg);
  // Flushed so the whole echo is out before the run moves on.
  std::cout.flush();
}

}  // namespace electrostatic_solid
