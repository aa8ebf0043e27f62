/*
 * Writes PVD collections, either of numbered static results or of one file per time. Both entry
 * points build the DataSet lines first and then pass them to write_collection, which writes
 * header, lines and footer. It checks the stream once, after flushing, and removes a partly
 * written file before ending the run.
 */
#include "module_writepvd.hpp"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "module_convers.hpp"
#include "module_report.hpp"

namespace module_writepvd {
namespace {

// Status of a failure the platform gives no code for.
constexpr int io_error_status = 5;

// errno is read right after the failing operation; 0 means no code was given.
int status_now() { return errno != 0 ? errno : io_error_status; }

// Writes the collection with the given DataSet lines. A collection that could not be
// written whole is removed: it must not be taken for a result.
void write_collection(std::string_view filename, const std::vector<std::string>& datasets) {
  const std::string name(module_convers::trim(filename));
  // Cleared so that only an error of this open or write is reported.
  errno = 0;
  std::ofstream out(name, std::ios::out | std::ios::trunc);
  if (!out.is_open()) module_report::fail("writePVD/open, #" + module_convers::string_int(status_now()));
  out << "<?xml version=\"1.0\"?>\n"
      << "<VTKFile type=\"Collection\" version=\"0.1\" byte_order=\"LittleEndian\">\n"
      << "  <Collection>\n";
  for (const auto& line : datasets) out << line << '\n';
  out << "  </Collection>\n"
      << "</VTKFile>\n";
  // The flush pushes buffered text out so that write errors show in good() before close.
  out.flush();
  const bool written = out.good();
  // The status is taken before close, which may change errno.
  const int status = status_now();
  out.close();
  if (!written || out.fail()) {
    std::error_code ignored;
    // error_code overloads keep a failed check or removal from throwing, so the write failure is
    // still what gets reported; only a regular file is removed.
    if (std::filesystem::is_regular_file(name, ignored)) std::filesystem::remove(name, ignored);
    module_report::fail("writePVD/write (file \"" + name + "\"), #" + module_convers::string_int(status));
  }
}

}  // namespace

void writepvd_static(std::string_view filename, std::string_view basename,
                     std::span<const std::int32_t> numbers) {
  const std::string base(module_convers::trim(basename));
  std::vector<std::string> datasets;
  datasets.reserve(numbers.size());
  for (const auto number : numbers)
    datasets.push_back("    <DataSet timestep=\"0.0\" group=\"\" part=\"0\" file=\"" + base +
                       module_convers::string_int(number) + ".vtu\"/>");
  write_collection(filename, datasets);
}

void writepvd(std::string_view filename, std::string_view basename, std::span<const float> times) {
  const std::string base(module_convers::trim(basename));
  std::vector<std::string> datasets;
  datasets.reserve(times.size());
  // Files are numbered from 1 in the order of times, e.g. base "run" and times[0] give
  // "run_1.vtu", with the time written as a trimmed real.
  for (std::size_t i = 0; i < times.size(); ++i)
    datasets.push_back("    <DataSet timestep=\"" +
                       std::string(module_convers::trim(module_convers::string_real(times[i]))) +
                       "\" group=\"\" part=\"0\" file=\"" + base + "_" +
                       module_convers::string_int(static_cast<long long>(i) + 1) + ".vtu\"/>");
  write_collection(filename, datasets);
}

}  // namespace module_writepvd
