/*
 * Reads the whole data set through a question-and-answer dialogue on `in`, printing each prompt on
 * standard output before free_format::answers reads the answer. The order of questions is fixed:
 * file names, potential conditions, normal current density, total current, quadrature, volume
 * sources, materials, and linear solver, followed by a printed summary. Each option answered with
 * 1 opens its follow-up questions; a field never asked keeps the default of the freshly reset
 * input_data. Counts are checked against the table capacities before their entries are read. The
 * run stops on a function number out of range, a conductivity option other than 1 to 3, quadrature
 * other than 1 or 2, volume sources without quadrature 2, or a solver option other than 0.
 */
#include <iostream>
#include <vector>

#include "free_format.hpp"
#include "input3d.hpp"
#include "module_convers.hpp"
#include "module_report.hpp"
#include "readers.hpp"

namespace conduction_solid {
namespace {

using module_convers::string_dbl;
using module_convers::string_int;
// Passed to the capacity and reference checks so that their messages name this reader.
constexpr std::string_view reader_name = "endat3d";

void say(std::string_view line) { std::cout << line << '\n'; }

template <class T>
std::string listed(const std::vector<T>& list) {
  std::string line;
  for (const auto& v : list) {
    if (!line.empty()) line += ' ';
    if constexpr (std::is_same_v<T, double>)
      line += string_dbl(v);
    else
      line += string_int(v);
  }
  return line;
}

// `what` labels the answer for free_format::answers; v starts at 0.
int read_int(free_format::answers& ask, std::string_view what) {
  int v = 0;
  ask(what, v);
  return v;
}

// Asks the prompt lines, then reads one integer answer.
int option(free_format::answers& ask, std::initializer_list<std::string_view> prompt, std::string_view what) {
  for (const auto line : prompt) say(line);
  return read_int(ask, what);
}

[[noreturn]] void incorrect_function() { module_report::stop("incorrect function number"); }

// The function menu of the conditions and sources, then the number chosen (only 1).
int function_choice(free_format::answers& ask, std::string_view what) {
  // The menu numbers start at 1, so a valid answer lies between 1 and the size of
  // conduction_functions.
  say("Type one of the function numbers below:");
  for (std::size_t f = 0; f < derivados3d::conduction_functions.size(); ++f)
    std::cout << f + 1 << ": " << derivados3d::conduction_functions[f] << '\n';
  const int f = read_int(ask, std::string(what) + " function number");
  if (f < 1 || f > static_cast<int>(derivados3d::conduction_functions.size())) incorrect_function();
  std::cout << f << ' ' << derivados3d::conduction_functions[static_cast<std::size_t>(f - 1)] << '\n';
  return f;
}

// Groups of references by function: a count (below 1 ends), the references in one
// answer, their function.
void function_groups(free_format::answers& ask, std::vector<int>& refs, derivados3d::function_block& funs,
                     std::string_view count_prompt, std::string_view refs_prompt, std::string_view what,
                     bool dirichlet) {
  while (true) {
    say(count_prompt);
    const int n = read_int(ask, std::string(what) + " count");
    if (n < 1) return;
    derivados3d::check_room(refs.size(), static_cast<std::size_t>(n), derivados3d::function_refs_capacity, what,
                            reader_name);
    say(refs_prompt);
    std::vector<int> list(static_cast<std::size_t>(n));
    ask.list(std::string(what) + " references", list);
    say(listed(list));
    // Only potential conditions have their references checked here.
    if (dirichlet) kernel3d::check_dirichlet_references(list, what, reader_name);
    const int f = function_choice(ask, what);
    funs.set(refs.size(), list.size(), f);
    refs.insert(refs.end(), list.begin(), list.end());
  }
}

// The constant entries of a condition: the count (echoed), then per entry its
// reference and its value, each after its prompt.
void constant_entries(free_format::answers& ask, derivados3d::const_block3d& block, std::string_view count_prompt,
                      std::string_view echo, std::string_view reference_prompt, std::string_view value_prompt,
                      std::string_view what, bool dirichlet) {
  say(count_prompt);
  const int n = read_int(ask, std::string(what) + " count");
  std::cout << echo << ' ' << n << '\n';
  if (n > 0) derivados3d::check_room(0, static_cast<std::size_t>(n), derivados3d::capacity, what, reader_name);
  for (int i = 0; i < n; ++i) {
    say(reference_prompt);
    const int ref = read_int(ask, std::string(what) + " reference");
    say(value_prompt);
    double value = 0.0;
    ask(std::string(what) + " value", value);
    if (dirichlet) kernel3d::check_dirichlet_references(std::vector<int>{ref}, what, reader_name);
    block.append(std::vector<int>{ref}, value, what, reader_name);
  }
}

void file_name(free_format::answers& ask, std::string_view prompt, std::string_view what, std::string& name,
               bool echo) {
  say(prompt);
  // The name is limited to fich_electros3d::name_length.
  ask.file_name(what, name, fich_electros3d::name_length);
  if (echo) say(name);
}

derivados3d::property_table3d::entry material(free_format::answers& ask, int& iopteta) {
  // The option decides which fields are read: 1 a function number, 2 three constants, 3 a
  // temperature table, after which iopteta is set to 1 so that the temperature file is asked for
  // later.
  derivados3d::property_table3d::entry e;
  say("Teclee el numero del subdominino");
  e.referencia = read_int(ask, "material reference");
  e.iopermir = option(ask,
                      {"Teclee la opcion para conductividad electrica", "1 --> Via funcion",
                       "2 --> Via constantes por dominio", "3 --> Via tablero dependiente de la temperatura"},
                      "conductivity option");
  if (e.iopermir == 1) {
    say("Teclee el numero de funcion de conductividad electrica");
    std::cout << "size(functions_cond,1) " << derivados3d::functions_cond.size() << '\n';
    for (std::size_t f = 0; f < derivados3d::functions_cond.size(); ++f)
      std::cout << f + 1 << ": " << derivados3d::functions_cond[f] << '\n';
    e.fun = read_int(ask, "conductivity function number");
    // The function number must lie between 1 and the size of functions_cond.
    if (e.fun < 1 || e.fun > static_cast<int>(derivados3d::functions_cond.size())) incorrect_function();
  } else if (e.iopermir == 2) {
    say("Teclee la conductividad (x,y,z)");
    ask("conductivity", e.valx, e.valy, e.valz);
  } else if (e.iopermir == 3) {
    iopteta = 1;
    kernel3d::read_table_points(ask, e, reader_name);
  } else {
    module_report::stop("opcion de conductividad electrica incorrecta:& solo 1 , 2 , 3");
  }
  e.name = "domain " + string_int(e.referencia);
  if (e.iopermir == 1) e.name.clear();  // the dialogue names no function material
  kernel3d::check_property(e, conductivity, reader_name);
  return e;
}

}  // namespace

void endat3d(std::istream& in, input_data& data) {
  // The reset makes every field the dialogue does not reach keep its default.
  data = input_data{};
  module_report::set_report_level(1);
  free_format::answers ask(in, std::string(reader_name));
  auto& opt = data.opt;
  auto& rec = data.rec;
  auto& cur = data.cur;
  auto& files = data.files;

  // File names.
  file_name(ask, "Nombre del fichero de la malla electrica", "mesh file name", files.fichma, true);
  file_name(ask, "Nombre del fichero de la solucion", "potential file name", files.fichsol, true);
  file_name(ask, "Nombre del fichero de campo electrico", "electric field file name", files.fichelectricfield, true);
  // Unlike the other names, the current-density file name is not echoed.
  file_name(ask, "Nombre del fichero de la densidad de corriente", "current density file name",
            files.fichcurrentdensity, false);

  // Potential conditions.
  opt.iopblo = option(ask, {"Opcion de bloqueo Dirichlet: 1:SI 0:NO"}, "potential option");
  // With iopblo not 1, the three sub-options keep their defaults and no potential is read.
  if (opt.iopblo == 1) {
    opt.iopblo1 = option(ask, {"Opcion de entrada de bloqueo", "1 : Via function, 0:NO"}, "potential by function");
    opt.iopblo2 = option(ask, {"Opcion de entrada de bloqueo", "1 : Via constantes por fronteras, 0:NO"},
                         "potential by constant");
    opt.iopblo3 = option(ask, {"Opcion de entrada de bloqueo", "1 : Via bloqueo puntual, 0:NO"}, "potential by vertex");
    std::cout << "iopblo1,iopblo2,iopblo3 " << opt.iopblo1 << ' ' << opt.iopblo2 << ' ' << opt.iopblo3 << '\n';
    if (opt.iopblo1 == 1)
      function_groups(ask, opt.irefd, rec.dir, "Numero de referencias Dirichlet por funcion", "referencias Dirichlet",
                      "Potential B.C. by function", true);
    if (opt.iopblo2 == 1)
      constant_entries(ask, rec.blofron, "Numero de referencias Dirichlet por constante", "blofron%numero",
                       "Teclee numero de la frontera", "Teclee el valor de la solucion en dicha frontera",
                       "Potential B.C. by constant", true);
    // Vertex numbers are taken as given here; check_against_mesh later requires them to be
    // vertices of the mesh.
    if (opt.iopblo3 == 1) {
      say("Numero de  puntos bloqueo");
      const int n = read_int(ask, "potential vertex count");
      if (n > 0)
        derivados3d::check_room(0, static_cast<std::size_t>(n), derivados3d::capacity, "potential vertices",
                                reader_name);
      for (int i = 0; i < n; ++i) {
        say("Teclee numero del punto");
        const int vertex = read_int(ask, "potential vertex");
        say("Teclee el valor de la solucion en dicho punto");
        double value = 0.0;
        ask("potential vertex value", value);
        rec.blopun.append(std::vector<int>{vertex}, value, "potential vertices", reader_name);
      }
    }
  }
  std::cout << "blofron%numero= " << rec.blofron.numero() << '\n';

  // Normal current density.
  opt.iopneu = option(ask, {"Opcion de referencias Neumann: 1:SI 0:NO"}, "normal current density option");
  // The normal-current entries go to irefn/neu and neuman, which semi3d reads only when iopneu is
  // 1.
  if (opt.iopneu == 1) {
    opt.iopneu1 = option(ask, {"Opcion de entrada ref. Neumann", "1 : Via function, 0:NO"},
                         "normal current density by function");
    opt.iopneu2 = option(ask, {"Opcion de entrada ref. Neumann", "1 : Via constantes por fronteras, 0:NO"},
                         "normal current density by constant");
    if (opt.iopneu1 == 1)
      function_groups(ask, opt.irefn, rec.neu, "Numero de referencias Neumann por funcion", "referencias Neumann",
                      "Normal current density B.C. by function", false);
    if (opt.iopneu2 == 1)
      constant_entries(ask, rec.neuman, "Numero de referencias Neumann por constante", "neuman%numero",
                       "Teclee numero de la frontera", "Teclee el valor de la der. normal& en dicha frontera",
                       "Normal current density B.C. by constant", false);
  }

  // Total current.
  cur.iopint = option(ask, {"Opcion dato Intensidad de corriente: 1:SI 0:NO"}, "total current option");
  // irefi gets its areas from arint3d, and inten gets its areas there as well.
  if (cur.iopint == 1) {
    cur.iopint1 = option(ask, {"Opcion de entrada intensidad", "1 : Via function, 0:NO"}, "total current by function");
    cur.iopint2 = option(ask, {"Opcion de entrada intensidad", "1 : Via constantes por fronteras, 0:NO"},
                         "total current by constant");
    if (cur.iopint1 == 1)
      function_groups(ask, cur.irefi, rec.intf, "Numero de referencias para intensidad por funcion",
                      "referencias  intensidad de corriente", "Intensity B.C. by function", false);
    if (cur.iopint2 == 1)
      constant_entries(ask, rec.inten, "Numero de ref. donde se da la intensidad por constante", "inten%numero",
                       "Teclee numero de la frontera", "Teclee el valor de la intensidad&                  en dicha frontera",
                       "Intensity B.C. by constant", false);
  }

  // Quadrature.
  opt.iop = option(ask, {"Opcion formula de cuadratura matriz y segundo miembro"}, "quadrature option");
  std::cout << opt.iop << '\n';
  opt.iopf = option(ask, {"Opcion formula de cuadratura terminos frontera"}, "boundary quadrature option");
  std::cout << opt.iopf << '\n';
  // Only iop is restricted here; iopf is echoed but not checked.
  if (opt.iop != 1 && opt.iop != 2)
    module_report::fail("endat3d: quadrature option " + string_int(opt.iop) +
                        " is not available (1 barycentre, 2 mean of the vertex values)");

  // Volume sources.
  opt.iopvol = option(ask, {"Opcion de carga volumica: 1:SI 0:NO"}, "volume source option");
  if (opt.iopvol == 1) {
    const int by_function =
        option(ask, {"Opcion de entrada de carga volumica", "1: Via function ; 0: No"}, "volume source by function");
    const int by_constant = option(ask, {"1: Via tablero ; 0: No"}, "volume source by constant");
    // The answer about a source file is read but not kept.
    option(ask, {"1: Via fichero ; 0: No"}, "volume source by file");
    // by_function is constant, so this loop ends only on a count below 1.
    while (by_function == 1) {
      say("Teclee numero de dominios con carga por funcion");
      const int n = read_int(ask, "volume source count");
      if (n < 1) break;
      derivados3d::check_room(rec.carvol.referencia.size(), static_cast<std::size_t>(n), derivados3d::capacity,
                              "volume sources", reader_name);
      say("Teclee numeros de referencia de los dominios");
      std::vector<int> refs(static_cast<std::size_t>(n));
      ask.list("volume source references", refs);
      const int f = function_choice(ask, "volume source");
      // vol records the function for the carvol positions the group is about to occupy.
      rec.vol.set(rec.carvol.referencia.size(), refs.size(), f);
      // Kind 0 with value 0 marks function entries; semi3d evaluates cargavol::f for them.
      rec.carvol.append(refs, 0.0, 0, "volume sources", reader_name);
    }
    if (by_constant == 1) {
      say("Teclee numero de cargas por constante");
      const int n = read_int(ask, "volume source constant count");
      if (n > 0)
        derivados3d::check_room(rec.carvol.referencia.size(), static_cast<std::size_t>(n), derivados3d::capacity,
                                "volume sources", reader_name);
      for (int k = 0; k < n; ++k) {
        say("Teclee numero de referencia del dominio");
        const int ref = read_int(ask, "volume source reference");
        say("Teclee la carga asociada a ese dominio");
        double value = 0.0;
        ask("volume source value", value);
        // Kind 1 marks a constant entry, whose value semi3d uses directly.
        rec.carvol.append(std::vector<int>{ref}, value, 1, "volume sources", reader_name);
      }
    }
    // semi3d adds volume sources only when iop is 2, so with quadrature 1 they would drop out
    // silently; the run fails instead.
    if (rec.carvol.numero() > 0 && opt.iop != 2)
      module_report::fail("endat3d: quadrature option " + string_int(opt.iop) +
                          " leaves out the volume sources: only 2 (vertex rule) takes them");
  }

  // Conductivity.
  opt.iopteta = 0;
  say("Introduzca numero de subdominios distintos");
  const int nmat = read_int(ask, "materials");
  std::cout << "conduc%numero= " << nmat << '\n';
  if (nmat > 0) derivados3d::check_room(0, static_cast<std::size_t>(nmat), derivados3d::capacity, "materials", reader_name);
  for (int i = 0; i < nmat; ++i) rec.conduc.entries.push_back(material(ask, opt.iopteta));
  // The temperature file is asked for only when some material uses a temperature table.
  if (opt.iopteta == 1) file_name(ask, "Nombre del fichero de la temperatura", "temperature file name", files.fichteta, true);

  // The linear solver.
  opt.iopsl = option(ask, {"opcion para resolucion del sistema lineal", "1: Metodo directo, 0 : Gradiente conjugado"},
                     "linear solver option");
  // The tolerance and the iteration limit feed solve_ilu_cg in dc3d.
  if (opt.iopsl == 0) {
    say("error de convergencia de CG");
    ask("conjugate-gradient tolerance", opt.epscg);
    std::cout << "error de convergencia de CG: " << string_dbl(opt.epscg) << '\n';
    say("numero de iteraciones maximo de CG");
    opt.nitcg = read_int(ask, "conjugate-gradient iteration limit");
    std::cout << "iteraciones maximas de CG: " << opt.nitcg << '\n';
  } else {
    // No direct solver is built: a run would write a zero potential as its result.
    module_report::fail("endat3d: linear solver option " + string_int(opt.iopsl) +
                        " is not available: answer 0 for the conjugate gradient");
  }

  // Summary.
  say("las opciones para la ejecucion del programa son:");
  std::cout << "iopblo= " << opt.iopblo << '\n';
  if (opt.iopblo == 1)
    std::cout << "iopblo1= " << opt.iopblo1 << '\n' << "iopblo2= " << opt.iopblo2 << '\n' << "iopunblo3= " << opt.iopblo3 << '\n';
  std::cout << "iopneu= " << opt.iopneu << '\n';
  if (opt.iopneu == 1) std::cout << "iopneu1= " << opt.iopneu1 << '\n' << "iopneu2= " << opt.iopneu2 << '\n';
  // iopej is always printed as 0; iopsup, iopcur and ioppun are never asked, so they show their
  // defaults.
  std::cout << "iopvol= " << opt.iopvol << '\n'
            << "iopsup= " << opt.iopsup << '\n'
            << "iopcur= " << opt.iopcur << '\n'
            << "ioppun= " << opt.ioppun << '\n'
            << "iop= " << opt.iop << '\n'
            << "iopf= " << opt.iopf << '\n'
            << "iopej= " << 0 << '\n'
            << "iopsl= " << opt.iopsl << '\n';
  say("sali de endat");
  std::cout.flush();
}

}  // namespace conduction_solid
