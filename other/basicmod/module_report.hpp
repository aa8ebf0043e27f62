// Information and error messages, and the one way a run ends on an error.
#pragma once

#include <exception>
#include <functional>
#include <string>
#include <string_view>

namespace module_report {

// Thrown to end the run. Only a program's main (through run_main) catches it, so
// files held by RAII objects are closed on the way out. The message has already
// been written when this is thrown; it is kept for tests.
class run_stopped : public std::exception {
 public:
  run_stopped(int status, std::string message) : status_(status), message_(std::move(message)) {}
  int status() const noexcept { return status_; }
  const std::string& message() const noexcept { return message_; }
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  int status_;
  std::string message_;
};

// "INFO: " + message, on standard output and/or the report file as the level says.
void info(std::string_view message);
// "WARNING: " + message, where info() writes: the run goes on, but the input was
// probably not what its author meant.
void warning(std::string_view message);
// "ERROR: " + message, likewise on standard error; then ends the run with status 1
// (throws run_stopped) unless the stop was switched off with set_report_stop(false).
void error(std::string_view message);
// error() for library code that has no way to go on: ends the run even with the stop off.
[[noreturn]] void fail(std::string_view message);
// "STOP " + message on standard error, then ends the run with status 1. Older code
// ended these stops with status 0; a failure must not look like success.
[[noreturn]] void stop(std::string_view message);
// Ends the run with status 1 after the caller has printed its own message.
[[noreturn]] void halt(std::string_view message = {});

void set_report_level(int level);
int report_level();
void set_report_folder(std::string_view folder);
void set_report_file(std::string_view name);
void set_report_stop(bool stop);
bool error_found();
int get_unit();
std::string add_sep(std::string_view folder);

// Runs a program's body: 0 on a normal end, the run_stopped status on a stop, 1 with
// a message for any other failure (out of memory included).
int run_main(const std::function<void()>& body);

}  // namespace module_report
