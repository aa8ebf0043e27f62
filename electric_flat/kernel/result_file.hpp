// A result file written whole or not at all, shared by the plain result writers.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "module_convers.hpp"
#include "module_report.hpp"

namespace kernel2d {

// A file written whole or not at all: a failure removes it and ends the run.
class result_file {
 public:
  result_file(std::string_view routine, std::string_view file, std::ios::openmode mode)
      : routine_(routine), name_(module_convers::trim(file)), out_(name_, mode | std::ios::trunc) {
    if (!out_) module_report::fail(routine_ + "/open (" + name_ + "), the file cannot be created");
  }
  std::ofstream& stream() { return out_; }
  void close() {
    out_.close();
    if (!out_) {
      std::error_code ec;
      std::filesystem::remove(name_, ec);
      module_report::fail(routine_ + "/write (" + name_ + "), the file cannot be written");
    }
  }

 private:
  std::string routine_;
  std::string name_;
  std::ofstream out_;
};

}  // namespace kernel2d
