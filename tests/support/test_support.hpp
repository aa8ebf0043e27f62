// Helpers shared by the tests: scratch folders, running programs, reading result
// files back through VTK's own readers, and checking how a run ends.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace test_support {

// A fresh folder under the system's temporary folder, removed with the object.
class scratch_dir {
 public:
  explicit scratch_dir(const std::string& tag = "fem");
  ~scratch_dir();
  scratch_dir(const scratch_dir&) = delete;
  scratch_dir& operator=(const scratch_dir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

// Changes the working folder for the object's lifetime.
class working_dir {
 public:
  explicit working_dir(const std::filesystem::path& dir);
  ~working_dir();

 private:
  std::filesystem::path previous_;
};

void write_file(const std::filesystem::path& path, const std::string& text);
std::string read_file(const std::filesystem::path& path);

struct run_result {
  int status = -1;
  std::string out;
  std::string err;
};
// Runs a command line in `dir` (stdin from `input` when given).
run_result run(const std::string& command, const std::filesystem::path& dir,
               const std::string& input = {});

// Runs `body` in-process the way a program's main does; the status and what it wrote.
run_result run_inline(const std::function<void()>& body);

struct vtk_array {
  int components = 0;
  int tuples = 0;
  std::vector<double> values;
};
struct vtk_grid {
  std::vector<std::vector<double>> points;
  std::vector<int> cell_types;
  std::vector<std::vector<int>> cells;
  std::map<std::string, vtk_array> point_data;
  std::map<std::string, vtk_array> cell_data;
  std::vector<std::pair<std::string, std::string>> datasets;  // .pvd: timestep, file
};
// Reads a .vtu, .vtk, .vts, .vtr or .pvd file with python3-vtk9; fails the test when
// VTK cannot read it.
vtk_grid read_vtk(const std::filesystem::path& file);

}  // namespace test_support
