#include "fuzz_support.hpp"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <streambuf>

#include "lib_vtk_io_read.hpp"
#include "module_report.hpp"
#include "module_xml_parser.hpp"

namespace fuzz_support {
namespace {

class null_buffer : public std::streambuf {
 protected:
  int overflow(int c) override { return c; }
  std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

const std::filesystem::path& scratch() {
  static const std::filesystem::path dir = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "fem-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    std::filesystem::current_path(pattern);
    std::atexit([] {
      std::error_code ec;
      std::filesystem::current_path("/", ec);
      std::filesystem::remove_all(scratch(), ec);
    });
    return std::filesystem::path(pattern);
  }();
  return dir;
}

}  // namespace

std::string write_input(std::string_view name, const std::uint8_t* data, std::size_t size) {
  return write_input(name, std::string_view(reinterpret_cast<const char*>(data), size));
}

std::string write_input(std::string_view name, std::string_view text) {
  const auto file = scratch() / name;
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  return file.string();
}

int run(const std::function<void()>& body) {
  scratch();
  static null_buffer quiet;
  auto* out = std::cout.rdbuf(&quiet);
  auto* err = std::cerr.rdbuf(&quiet);
  // Messages to the screen only: a report file would grow with every input.
  module_report::set_report_level(1);
  const int status = module_report::run_main(body);
  // A run that stops leaves its units open and the VTU reader's file; the next input
  // must find them as a new run does.
  module_report::run_main([] {
    for (int unit = 10; unit <= 999; ++unit) module_xml_parser::fclose(unit);
    lib_vtk_io_read::vtk_end_xml_read();
  });
  std::cout.rdbuf(out);
  std::cerr.rdbuf(err);
  return status;
}

}  // namespace fuzz_support
