/*
 * Reads the question-answer data file in a fixed order: file names, Dirichlet and Neumann
 * conditions, volume and surface sources, materials, and the quadrature options. Conditions and
 * sources share one entry reader: a reference and mode, then a constant value for mode 2 or a
 * function name for mode 1. Each entry is appended to its block as a one-reference list, labelled
 * by its count question.
 */
#include <iostream>

#include "electric_input.hpp"
#include "free_format.hpp"
#include "material_input.hpp"
#include "module_report.hpp"
#include "readers.hpp"

namespace fluxfield_flat {
namespace {

constexpr std::string_view reader_name = "endat";
constexpr std::string_view option_question = "Option: example_1,example_2,user";

using kernel2d::dialogue::count;

// One entry's reference and mode, then its value (mode 2) or function name (mode 1).
struct entry_questions {
  std::string_view ref_mode, value;
  bool echo_name = false;
};

// Any mode other than 1 or 2 reads nothing more; the mode is rejected later by check_data.
void entry(free_format::answers& ask, const entry_questions& q, int& ref, int& mode, double& value, std::string& name) {
  ask(q.ref_mode, ref, mode);
  if (mode == derivados::bc_block::constant) {
    ask(q.value, value);
  } else if (mode == derivados::bc_block::function) {
    ask.text(option_question, name, derivados::bc_block::name_length);
    if (q.echo_name) std::cout << name << std::endl;
  }
}

void conditions(free_format::answers& ask, std::string_view count_question, const entry_questions& q,
                derivados::bc_block& block) {
  // The count is bounded by the block capacity, so the appends below cannot overflow it.
  const int n = count(ask, count_question, derivados::bc_block::capacity);
  for (int i = 0; i < n; ++i) {
    int ref = 0, mode = 0;
    double value = 0.0;
    std::string name;
    entry(ask, q, ref, mode, value, name);
    // The count question becomes the label of any capacity error for this block.
    block.append(std::vector<int>{ref}, mode, value, name, count_question, reader_name);
  }
}

void sources(free_format::answers& ask, std::string_view count_question, std::string_view type_question,
             std::string_view ref_mode_question, derivados::source_block& block) {
  // source_block derives from bc_block, so both kinds of block have the same capacity.
  const int n = count(ask, count_question, derivados::bc_block::capacity);
  for (int i = 0; i < n; ++i) {
    int tipo = 0, ref = 0, mode = 0;
    double value = 0.0;
    std::string name;
    ask(type_question, tipo);
    // The value question is fixed for sources, and the function name is never echoed.
    entry(ask, {ref_mode_question, "Constant source value?"}, ref, mode, value, name);
    block.append(tipo, std::vector<int>{ref}, mode, value, name, count_question, reader_name);
  }
}

}  // namespace

void endat(std::istream& in, magnetic2d::input_data& data) {
  // Starts from a default record, so nothing from an earlier read survives.
  data = magnetic2d::input_data{};
  module_report::set_report_level(1);
  free_format::answers ask(in, std::string(reader_name), true);
  // Answers whose question lines are written apart from the read.
  free_format::answers quiet(in, std::string(reader_name));
  magnetic2d::read_qa_file_names(ask, data.files);

  conditions(ask, "Number of Dirichlet references?",
             {"Reference number and mode (1:function, 2:constant)?", "Solution constant value?", true},
             data.dirichlet_bc);
  conditions(ask, "Number of Neumann references?",
             {"Reference number and mode (1:function, 2: constant)?", "Neumann constant value?"}, data.neumann_bc);
  sources(ask, "Number of volumetric sources?",
          "Type of source (1: current density, 2: intensity (stranded conductor)?",
          "Domain reference and mode (1:function, 2: constant)?", data.sourcevol);
  sources(ask, "Number of surface sources?",
          "Type of source (1: current density, 2: intensity (stranded conductor))?",
          "Surface reference and mode (1:function, 2: constant)?", data.sourcesur);

  data.opt.iopteta = 0;
  magnetic2d::read_qa_materials(ask, quiet, data.permagrel, data.nl, "number of points for arrays h and b?");

  // The quadrature questions depend on whether any volume source was read.
  magnetic2d::read_qa_quadrature(quiet, data.opt, data.sourcevol.numero() > 0);
}

}  // namespace fluxfield_flat
