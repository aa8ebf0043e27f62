/*
 * Reads a PVD collection in two passes. The first counts the lines holding a timestep attribute,
 * to size times and files. The stream is then rewound, and the second pass parses one such line
 * per entry in file order. Open, read and number errors end the run through module_report.
 */
#include "module_readpvd.hpp"

#include <cerrno>
#include <fstream>

#include "free_format.hpp"
#include "module_convers.hpp"
#include "module_report.hpp"

namespace module_readpvd {
namespace {

constexpr std::string_view time_marker = "timestep=\"";
constexpr std::string_view file_marker = "file=\"";
// Status reported when the platform leaves errno at 0.
constexpr int io_error_status = 5;

// The text after the first marker up to the next double quote (or the line's end).
std::string value_after(const std::string& line, std::size_t marker_at, std::size_t marker_size) {
  // For the line `timestep="0.5" file="a_1.vtu"` and the timestep marker this gives "0.5"; with no
  // closing quote it runs to the end of the line.
  const auto first = marker_at + marker_size;
  const auto last = line.find('"', first);
  return line.substr(first, last == std::string::npos ? std::string::npos : last - first);
}

}  // namespace

void readpvd(std::string_view filename, fem::array1<double>& times,
             fem::array1<std::string>& files, std::size_t name_length) {
  const std::string name(module_convers::trim(filename));
  // Reset so that a stale errno is not reported as the cause of an open failure.
  errno = 0;
  std::ifstream in(name);
  if (!in.is_open())
    module_report::fail("readPVD/open, #" +
                         module_convers::string_int(errno != 0 ? errno : io_error_status));

  std::size_t count = 0;
  std::string line;
  while (std::getline(in, line))
    if (line.find(time_marker) != std::string::npos) ++count;
  times.allocate(count);
  files.allocate(count);
  // The first pass ended at end of file, leaving eofbit and failbit set; without clear() the seekg
  // and every later read would fail.
  in.clear();
  in.seekg(0);

  std::size_t line_number = 0;
  for (std::size_t i = 1; i <= count; ++i) {
    std::size_t at = std::string::npos;
    // Skips lines without a timestep; running out of lines here means the file no longer holds the
    // counted entries.
    while (at == std::string::npos) {
      if (!std::getline(in, line))
        module_report::fail("readPVD/read, #" + module_convers::string_int(free_format::eof_status));
      ++line_number;
      at = line.find(time_marker);
    }
    const std::string time = value_after(line, at, time_marker.size());
    double value = 0.0;
    if (free_format::read_text(time, {free_format::target(&value)}) != 0)
      module_report::fail("readPVD/read (file \"" + name + "\", line " +
                           module_convers::string_int(static_cast<long long>(line_number)) +
                           "), timestep \"" + time + "\" is not a number");
    times(i) = value;
    const auto file_at = line.find(file_marker);
    if (file_at == std::string::npos) module_report::stop("adsa");
    // The file attribute is searched from the start of the line; the default name_length, npos,
    // keeps the whole name.
    files(i) = value_after(line, file_at, file_marker.size()).substr(0, name_length);
  }
}

}  // namespace module_readpvd
