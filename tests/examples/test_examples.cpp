// Every bundled example, run in a scratch copy as the "Run:" line of its README says,
// gives the numbers of its README's "Expected numbers" table. A new folder in examples/
// with a README is a new test case.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "test_support.hpp"

namespace {

namespace fs = std::filesystem;
const fs::path examples_dir = FEM_EXAMPLES_DIR;

// Strips blanks and tabs from both ends, so "  a b\t" gives "a b"; a line of only blanks gives the
// empty string.
std::string trim(const std::string& s) {
  const auto first = s.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

// Cuts at each separator and trims every piece. A trailing separator adds no empty last piece, but
// a leading one gives an empty first piece, so "| a | b |" gives "", "a", "b".
std::vector<std::string> split(const std::string& s, char sep) {
  std::vector<std::string> parts;
  std::istringstream in(s);
  for (std::string part; std::getline(in, part, sep);) parts.push_back(trim(part));
  return parts;
}

// Program name -> its executable in the build, as CMake hands them over.
std::map<std::string, std::string> built_programs() {
  std::map<std::string, std::string> programs;
  // FEM_PROGRAMS holds entries such as "name=path" joined by commas. An entry without '=' is
  // dropped, and a repeated name keeps its last path.
  for (const auto& entry : split(FEM_PROGRAMS, ',')) {
    const auto eq = entry.find('=');
    if (eq != std::string::npos) programs[entry.substr(0, eq)] = entry.substr(eq + 1);
  }
  return programs;
}

// One row of the table: | file | field | component | where | value | tolerance |
struct expected_number {
  std::string file, field, component, where;
  double value = 0.0, tolerance = 0.0;
  std::string row;  // as written, for the failure messages
};

struct readme {
  std::string program, arguments;
  std::vector<expected_number> numbers;
};

// Reads two things: the program and arguments from the "Run: `...`" line, and the rows under the
// "## Expected numbers" heading. Any later heading ends that table.
readme read_readme(const fs::path& file) {
  readme r;
  std::ifstream in(file);
  bool in_numbers = false;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("Run: `", 0) == 0) {
      // Takes the text between "Run: `" and the next backtick; with no closing backtick, find
      // gives npos and the rest of the line is taken.
      const auto command = trim(line.substr(6, line.find('`', 6) - 6));
      const auto blank = command.find(' ');
      r.program = command.substr(0, blank);
      // The arguments keep their leading blank so that run_and_check can append them straight
      // after the quoted program path.
      if (blank != std::string::npos) r.arguments = command.substr(blank);
    } else if (line.rfind("#", 0) == 0) {
      // Each heading sets the flag afresh, so only the exact heading "## Expected numbers"
      // switches the table on and any other heading switches it off.
      in_numbers = line == "## Expected numbers";
    } else if (in_numbers && line.rfind("|", 0) == 0) {
      auto cells = split(line, '|');
      // A row "| f | fi | c | w | v | t |" splits into seven pieces, the empty one before the
      // first bar and six cells, so six cells are left.
      cells.erase(cells.begin());  // before the first bar
      // Skips the header row (first cell "file") and the separator row ("---"). Rows with any
      // other cell count, such as text after the last bar, are also skipped silently.
      if (cells.size() != 6 || cells[0] == "file" || cells[0].rfind("---", 0) == 0) continue;
      // std::stod throws when the value or tolerance cell is not a number, so such a row ends the
      // test with an exception.
      expected_number n{cells[0], cells[1], cells[2], cells[3], std::stod(cells[4]), std::stod(cells[5]), line};
      // Backticks are removed so that a name written as `out.vtk` in the README is the file path.
      n.file.erase(std::remove(n.file.begin(), n.file.end(), '`'), n.file.end());
      r.numbers.push_back(n);
    }
  }
  return r;
}

// "every vertex", or coordinate conditions such as "x = 0.05" or "x = 0, y = 0.01".
bool selects(const std::string& where, const std::vector<double>& point, double tolerance) {
  if (where == "every vertex") return true;
  for (const auto& condition : split(where, ',')) {
    const auto eq = condition.find('=');
    const auto axis = trim(condition.substr(0, eq));
    // Maps the axis name to a coordinate index; any other name gives -1 and the failure below.
    const int k = axis == "x" ? 0 : axis == "y" ? 1 : axis == "z" ? 2 : -1;
    if (eq == std::string::npos || k < 0) {
      ADD_FAILURE() << "where \"" << where << "\" is not \"every vertex\" nor conditions like \"x = 0\"";
      return false;
    }
    // Every condition must hold within the tolerance; the comma-separated conditions are joined by
    // AND.
    if (std::abs(point[static_cast<std::size_t>(k)] - std::stod(condition.substr(eq + 1))) > tolerance) return false;
  }
  return true;
}

void check(const test_support::vtk_grid& g, const expected_number& n) {
  const auto field = g.point_data.find(n.field);
  ASSERT_NE(field, g.point_data.end()) << n.file << " has no point data \"" << n.field << "\"\n" << n.row;
  const auto& a = field->second;
  // An empty component or "x" means 0 and "y" means 1; any other text, including "z", means 2.
  const int component = n.component.empty() ? 0 : n.component == "x" ? 0 : n.component == "y" ? 1 : 2;
  // ASSERT in this void function leaves only check, so the other rows of the README are still
  // checked.
  ASSERT_LT(component, a.components) << n.row;
  // The tolerance scales with the largest coordinate span but never below 1. A mesh spanning
  // 0..0.1 gives an absolute 1e-9, and one spanning 0..50 gives 5e-8.
  double extent = 1.0;
  for (std::size_t k = 0; k < 3; ++k) {
    const auto [lo, hi] = std::minmax_element(g.points.begin(), g.points.end(),
                                              [k](const auto& p, const auto& q) { return p[k] < q[k]; });
    // Guards an empty point list, where the minmax iterators are end().
    if (lo != g.points.end()) extent = std::max(extent, (*hi)[k] - (*lo)[k]);
  }
  std::size_t matched = 0;
  for (std::size_t p = 0; p < g.points.size(); ++p) {
    if (!selects(n.where, g.points[p], 1e-9 * extent)) continue;
    ++matched;
    // Values are stored point by point with their components interleaved: entry p * components +
    // component.
    const double v = a.values[p * static_cast<std::size_t>(a.components) + static_cast<std::size_t>(component)];
    EXPECT_NEAR(v, n.value, n.tolerance) << "at (" << g.points[p][0] << ", " << g.points[p][1] << ")\n" << n.row;
  }
  // A "where" that matches no vertex fails, so a mistyped coordinate cannot pass by checking
  // nothing.
  EXPECT_GT(matched, 0u) << "no vertex where " << n.where << "\n" << n.row;
}

// Runs the example in a scratch copy with the README's program and `arguments`, checks
// the README's numbers, and returns what the program wrote.
test_support::run_result run_and_check(const std::string& name, const readme& r, const std::string& arguments) {
  const fs::path source = examples_dir / name;
  const auto programs = built_programs();
  const auto program = programs.find(r.program);
  if (program == programs.end()) {
    ADD_FAILURE() << "the README runs " << r.program << ", which is not built";
    return {};
  }
  test_support::scratch_dir dir("example");
  // Runs in a copy, so the files the program writes never land in the examples folder.
  fs::copy(source, dir.path(), fs::copy_options::recursive);
  // The executable path is put in single quotes for the shell; the arguments bring their own
  // leading blank, e.g. " -xml".
  const auto run = test_support::run("'" + program->second + "'" + arguments, dir.path());
  // A failed run reports its output and skips all number checks.
  if (run.status != 0) {
    ADD_FAILURE() << run.out << run.err;
    return run;
  }
  std::map<std::string, test_support::vtk_grid> grids;
  for (const auto& n : r.numbers) {
    SCOPED_TRACE(name + ": " + n.file);
    // Each VTK file is read once and cached by name for all rows that refer to it.
    if (!grids.count(n.file)) grids[n.file] = test_support::read_vtk(dir / n.file);
    check(grids[n.file], n);
  }
  return run;
}

class Example : public testing::TestWithParam<std::string> {};

TEST_P(Example, GivesTheNumbersOfItsReadme) {
  const fs::path source = examples_dir / GetParam();
  const auto r = read_readme(source / "README.md");
  ASSERT_FALSE(r.program.empty()) << source << "/README.md has no line \"Run: `program arguments`\"";
  ASSERT_FALSE(r.numbers.empty()) << source << "/README.md has no \"## Expected numbers\" table";
  run_and_check(GetParam(), r, r.arguments);
}

// The programs that always read local.dat.xml in their XML mode: a path after "-xml"
// changes nothing but a warning line naming it, and the run gives the same numbers.
const std::map<std::string, std::string> fixed_data_files = {
    {"conduction_flat", "local.dat.xml and materials.dat.xml"},
    {"fluxfield_flat", "local.dat.xml"},
    {"fluxfield_flat_voltage", "local.dat.xml"},
    {"foucault_flat", "local.dat.xml"},
    {"foucault_axi", "local.dat.xml"},
};

// Reads every example's README when the suite is instantiated and keeps the examples whose program
// is in fixed_data_files.
std::vector<std::string> examples_of_fixed_data_files() {
  std::vector<std::string> names;
  for (const auto& name : split(FEM_EXAMPLES, ','))
    if (fixed_data_files.count(read_readme(examples_dir / name / "README.md").program)) names.push_back(name);
  return names;
}

class FixedDataFile : public testing::TestWithParam<std::string> {};

TEST_P(FixedDataFile, APathAfterXmlIsNamedInAWarningAndNotRead) {
  const auto r = read_readme(examples_dir / GetParam() / "README.md");
  // Precondition: the README runs the program with "-xml" alone, so the test's extra path is the
  // only change to the command.
  ASSERT_EQ(trim(r.arguments), "-xml");
  // The README's numbers are checked as in the plain run, showing that the extra path changed
  // nothing.
  const auto run = run_and_check(GetParam(), r, " -xml other.dat.xml");
  EXPECT_NE(run.out.find("WARNING: the argument \"other.dat.xml\" is not used: this program reads its data from " +
                         fixed_data_files.at(r.program) + "\n"),
            std::string::npos)
      << run.out;
}

// gtest parameter names may hold only letters, digits and underscores, so "foucault-axi" becomes
// "foucault_axi".
std::string test_name(const testing::TestParamInfo<std::string>& info) {
  std::string name = info.param;
  for (auto& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Bundled, Example, testing::ValuesIn(split(FEM_EXAMPLES, ',')), test_name);
INSTANTIATE_TEST_SUITE_P(Bundled, FixedDataFile, testing::ValuesIn(examples_of_fixed_data_files()), test_name);

}  // namespace
