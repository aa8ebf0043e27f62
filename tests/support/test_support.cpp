/*
 * Supports the tests with throwaway folders, file reading and writing, and two ways of running
 * code while capturing its output. run launches a shell command with its streams redirected into
 * files in a scratch folder, while run_inline runs a callable in-process under
 * module_report::run_main with gtest's capture of stdout and stderr. read_vtk builds on run: it
 * calls a Python script and parses its line-oriented listing into a vtk_grid. When the file loads,
 * the report level is set to 1 for every test.
 */
#include "test_support.hpp"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>

#include "module_report.hpp"

namespace test_support {

scratch_dir::scratch_dir(const std::string& tag) {
  // The name joins the tag, the process id, a per-process counter and a random number, so objects
  // in one process and tests in parallel processes get different folders.
  static std::atomic<int> counter{0};
  std::random_device rd;
  path_ = std::filesystem::temp_directory_path() /
          (tag + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
           std::to_string(rd()));
  std::filesystem::create_directories(path_);
}

scratch_dir::~scratch_dir() {
  std::error_code ec;
  // The error_code overload keeps the destructor from throwing if removal fails.
  std::filesystem::remove_all(path_, ec);
}

working_dir::working_dir(const std::filesystem::path& dir)
    : previous_(std::filesystem::current_path()) {
  std::filesystem::current_path(dir);
}

working_dir::~working_dir() { std::filesystem::current_path(previous_); }

void write_file(const std::filesystem::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

namespace {
// Wraps s in single quotes for the shell; each embedded quote becomes '\'' (close, escaped quote,
// reopen), so it's becomes 'it'\''s'.
std::string quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) {
    if (c == '\'')
      q += "'\\''";
    else
      q += c;
  }
  return q + "'";
}

// Array names come as one word: blanks as "%20", "%" as "%25".
std::string decode_name(const std::string& word) {
  std::string name;
  for (std::size_t i = 0; i < word.size(); ++i) {
    if (word.compare(i, 3, "%20") == 0) {
      name += ' ';
      // Together with the loop's ++i this skips all three characters of the escape. Decoding is
      // single-pass, so "a%2520" gives "a%20".
      i += 2;
    } else if (word.compare(i, 3, "%25") == 0) {
      name += '%';
      i += 2;
    } else {
      name += word[i];
    }
  }
  return name;
}
}  // namespace

run_result run(const std::string& command, const std::filesystem::path& dir,
               const std::string& input) {
  scratch_dir io("run");
  write_file(io / "stdin", input);
  // The folder and the redirect targets are quoted, but command is inserted as written, so its own
  // quoting is the caller's job.
  const std::string line = "cd " + quote(dir.string()) + " && " + command + " <" +
                           quote((io / "stdin").string()) + " >" + quote((io / "stdout").string()) +
                           " 2>" + quote((io / "stderr").string());
  const int raw = std::system(line.c_str());
  run_result r;
  // A command killed by a signal, or one that did not exit normally, reports -1.
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  r.out = read_file(io / "stdout");
  r.err = read_file(io / "stderr");
  return r;
}

run_result run_inline(const std::function<void()>& body) {
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  run_result r;
  r.status = module_report::run_main(body);
  r.out = testing::internal::GetCapturedStdout();
  r.err = testing::internal::GetCapturedStderr();
  return r;
}

vtk_grid read_vtk(const std::filesystem::path& file) {
  const auto r = run("/usr/bin/python3 " + quote(FEM_VTKDUMP_SCRIPT) + " " + quote(file.string()),
                     std::filesystem::current_path());
  EXPECT_EQ(r.status, 0) << "VTK could not read " << file << ":\n" << r.err;
  vtk_grid g;
  std::istringstream lines(r.out);
  std::string line;
  // Each line starts with a key: point x y z, cell type ids…, pointdata or celldata name
  // components tuples values…, or dataset timestep file; lines with any other key are ignored.
  while (std::getline(lines, line)) {
    std::istringstream in(line);
    std::string key;
    in >> key;
    if (key == "point") {
      std::vector<double> p(3);
      in >> p[0] >> p[1] >> p[2];
      g.points.push_back(p);
    } else if (key == "cell") {
      int type = 0;
      in >> type;
      g.cell_types.push_back(type);
      std::vector<int> ids;
      for (int id; in >> id;) ids.push_back(id);
      g.cells.push_back(ids);
    } else if (key == "pointdata" || key == "celldata") {
      std::string name;
      vtk_array a;
      in >> name >> a.components >> a.tuples;
      for (double v; in >> v;) a.values.push_back(v);
      (key == "pointdata" ? g.point_data : g.cell_data)[decode_name(name)] = a;
    } else if (key == "dataset") {
      std::string t, f;
      in >> t >> f;
      g.datasets.emplace_back(t, f);
    }
  }
  return g;
}

}  // namespace test_support

namespace {
// Tests write their messages to the screen only, as the programs do after reading
// their data; a test of the report file sets its own level.
const bool screen_only = [] {
  // Runs during static initialisation, before any test body.
  module_report::set_report_level(1);
  return true;
}();
}  // namespace
