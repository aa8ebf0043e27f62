/*
 * Routes messages by level to a report file in the set folder and/or a console stream, and ends
 * runs by throwing run_stopped, which run_main turns into an exit status. The level, folder, file
 * name and stop switch are file-wide state that the setters change before messages are written.
 */
#include "module_report.hpp"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <new>

#include "blas_threads.hpp"
#include "module_files.hpp"
#include "module_so_dependant.hpp"

namespace module_report {
namespace {
// Level 1 writes to the screen only, 2 to the file only, 3 to both; any other value writes
// nowhere.
int level = 3;
std::string file = "OUTPUT";
std::string folder = ".";
bool break_on_error = true;
bool errfound = false;

std::string_view trim_right(std::string_view s) {
  const auto end = s.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string_view{} : s.substr(0, end + 1);
}

void write(std::string_view prefix, std::string_view message, std::ostream& screen) {
  const auto text = trim_right(message);
  if (level == 2 || level == 3) {
    // get_unit gives -1 only when units 10 to 999 are all connected; the report file is opened in
    // append mode for each message.
    if (get_unit() > 0) {
      std::string path(trim_right(add_sep(folder)));
      // Leading blanks of the file name are skipped and trailing ones trimmed.
      const auto name = file.find_first_not_of(' ');
      if (name != std::string::npos) path += trim_right(std::string_view(file).substr(name));
      std::ofstream out(path, std::ios::app);
      out << ' ' << prefix << text << '\n';
    }
  }
  if (level == 1 || level == 3) {
    screen << prefix << text << '\n';
    screen.flush();
  }
}
}  // namespace

void info(std::string_view message) { write("INFO: ", message, std::cout); }

void warning(std::string_view message) { write("WARNING: ", message, std::cout); }

void error(std::string_view message) {
  errfound = true;
  // Flushing standard output first keeps earlier info lines ahead of the error on the console.
  std::cout.flush();
  write("ERROR: ", message, std::cerr);
  if (break_on_error) throw run_stopped(1, std::string(trim_right(message)));
}

void fail(std::string_view message) {
  error(message);
  // Reached only when the stop is off, since error() has already thrown otherwise.
  throw run_stopped(1, std::string(trim_right(message)));
}

void stop(std::string_view message) {
  std::cout.flush();
  std::cerr << "STOP " << message << '\n';
  std::cerr.flush();
  throw run_stopped(1, std::string(message));
}

void halt(std::string_view message) { throw run_stopped(1, std::string(message)); }

void set_report_level(int new_level) { level = new_level; }
int report_level() { return level; }
void set_report_folder(std::string_view f) { folder = add_sep(f).substr(0, 260); }
void set_report_file(std::string_view name) { file = std::string(name.substr(0, 260)); }
void set_report_stop(bool stop_run) { break_on_error = stop_run; }
bool error_found() { return errfound; }

int get_unit() {
  for (int unit = 10; unit <= 999; ++unit)
    if (!module_files::is_connected(unit)) return unit;
  return -1;
}

std::string add_sep(std::string_view f) {
  const auto text = trim_right(f);
  const char sep = module_so_dependant::slash();
  // Empty text or text already ending in the separator is returned unchanged, trailing blanks
  // included; "out" becomes "out/" with the Linux tag.
  if (text.empty() || text.back() == sep) return std::string(f);
  return std::string(text) + sep;
}

int run_main(const std::function<void()>& body) {
  // Started before the body, so that BLAS work inside it has its threads.
  blas_threads::start();
  try {
    body();
    std::cout.flush();
    return 0;
  } catch (const run_stopped& stopped) {
    std::cout.flush();
    std::cerr.flush();
    return stopped.status();
  } catch (const std::bad_alloc&) {
    std::cout.flush();
    std::cerr << "ERROR: out of memory" << std::endl;
    return 1;
  } catch (const std::exception& e) {
    std::cout.flush();
    std::cerr << "ERROR: " << e.what() << std::endl;
    return 1;
  }
}

}  // namespace module_report
