// Reader of the XML data file and of the materials database.
//
// The reader does not parse XML: it works line by line on a file in which every
// element mark stands on a line of its own. Marks are found as substrings of a line
// (only the first 260 characters of a line are examined), closing marks are counted,
// not matched against their opening ones, and elements are found by a path of names
// whose first character is the separator ("/Mesh/Open/Mesh file", or "%A%B/C" for a
// member named "B/C"). Every value read is echoed as an INFO line, and every failure
// ends the run through module_report with the routine, the path and the status.
//
// A file is named by its unit: an int handle registered in module_files, so that
// module_files::get_unit skips it while it is open. The data file and the materials
// database are open at the same time on two units.
#pragma once

#include <complex>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "fem_array.hpp"

namespace module_xml_parser {

// Length of a line as the marks and attributes see it, of file names, and of the
// attribute values and list entries read from the file.
inline constexpr std::size_t line_length = 260;

// Marks of the file layout (found as substrings of a line).
inline constexpr std::string_view open_mark_members[] = {"<menu", "<submenu", "<struct", "<leaf"};
inline constexpr std::string_view close_mark_members[] = {"</menu", "</submenu", "</struct",
                                                          "</leaf"};
inline constexpr std::string_view open_mark_element = "<element";
inline constexpr std::string_view close_mark_element = "</element";
inline constexpr std::string_view open_mark_leaf = "<leaf";
inline constexpr std::string_view close_mark_leaf = "</leaf";

// ---------------------------------------------------------------------------------------
// Opening and closing

// Opens the data file chosen by the command-line arguments (without the program name):
// none or "-xml" alone opens "local.dat.xml", "-xml" and a path opens that path. Any
// other first argument, more than two arguments, or an argument longer than 260
// characters ends the run with a "fopen/get_command_argument, ..." message. Reports
// "fopen (xmlfile), <name>" and returns the unit.
int fopen(std::span<const std::string> args);
// The same from a program's main: argv[0] is the program and is not an argument.
int fopen(int argc, const char* const* argv);
// Opens the named file (cut to 260 characters), e.g. the materials database. An
// all-blank name ends the run with "fopen, filename is empty", a file that cannot be
// opened with "fopen (<name>: <system's reason>), #" and the status.
int fopen(std::string_view filename);

// Closes the unit (nothing happens for a unit that is not open).
void fclose(int unit);

// ---------------------------------------------------------------------------------------
// Navigation

// Names of the children of the element at path, in file order, each cut to `length`
// characters. The list is reallocated with exactly as many entries (possibly none).
void flist(int unit, std::string_view path, fem::array1<std::string>& list,
           std::size_t length = line_length);

// Reads from the first line of the file down to the opening line of the element at
// path (with backspace: stops just before it, so that the next read reads it again).
// Each component is searched among the members of the one found before; siblings with
// other names are skipped whole. A missing name ends the run with
// "search_mark (" + path + "), not found" (below the top level) or
// "search_mark_once/read (" + path + "), #-1" (at the top level). A member found by
// name that has a later sibling of the same name ends the run with "search_mark (" +
// path + "), two members named <name> on lines <i> and <j> of <file>": the second would
// never be read.
void follow_path(int unit, std::string_view path, bool backspace = false);

// What a search line must match besides one of the marks.
struct search_options {
  std::optional<std::string_view> name{};  // name= value (trailing blanks ignored)
  std::optional<std::string_view> type{};  // type= value
  // totalnum= value: an expected count, or one less than 1 to receive the count found.
  int* count = nullptr;
  bool close = false;      // skip the whole content of a marked member that does not match
  bool backspace = false;  // step back over the line read when the operation ends
};

// Reads one line and tells whether it holds one of the marks with matching attributes.
// `context` (the path being followed) appears in the messages only.
bool search_mark_once(int unit, std::string_view context, std::span<const std::string_view> marks,
                      const search_options& options = {});

// Reads lines of the current member until one matches as in search_mark_once; a line
// holding a member closing mark first ends the run with
// "search_mark (" + context + "), not found".
void search_mark(int unit, std::string_view context, std::span<const std::string_view> marks,
                 const search_options& options = {});

// After a member's opening line: reads up to its balancing closing line.
void search_close_mark(int unit, std::string_view context);

// The text after the last occurrence of the path's first character ("/A/B/C" gives "C").
std::string last_part(std::string_view path);

// The text before the first occurrence of the delimiter, or the whole text.
std::string cut_end_delimiter(std::string_view text, std::string_view delimiter);

// ---------------------------------------------------------------------------------------
// Value readers
//
// Each reads the value block of the leaf at path, whose totalnum= gives the number of
// values n, and reports every value as "INFO: <reader> (" + path + "), " + value (reals
// in module_convers::string_dbl form). Reals and complex values need type= "float" and
// "complex"; the type of text leaves is not looked at. The single-value readers need
// totalnum= 1. A leaf that is not there or does not match ends the run with
// "<reader> (" + path + "), not found"; a list target smaller than n with
// "<reader> (" + path + "), found totalnum n is bigger than expected m".
//
// Text values are one per line: the first `length` characters of the line (the
// target's text length), without leading blanks and TABs and without trailing blanks.
// Reals and complex values are free-format values spread over any number of lines.
//
// Readers into a list the caller gives keep its size and write its first n entries.
// The allocating readers free the list first when `realloc` is true, and size an
// unallocated list to n entries (reals: zero-filled, and left unallocated when n is 0;
// texts: empty; complex values: zero); an allocated list keeps its size.

void fread_real(int unit, std::string_view path, double& value);
void fread_vreal(int unit, std::string_view path, std::span<double> values);
void fread_vreal_alloc(int unit, std::string_view path, fem::array1<double>& values,
                       bool realloc = false);

void fread_char(int unit, std::string_view path, std::string& value,
                std::size_t length = line_length);
void fread_vchar(int unit, std::string_view path, std::span<std::string> values,
                 std::size_t length = line_length);
void fread_vchar_alloc(int unit, std::string_view path, fem::array1<std::string>& values,
                       bool realloc = false, std::size_t length = line_length);

// An integer list: a text leaf (read, echoed and failing as fread_vchar_alloc) whose
// values are converted with module_convers::int_char_alloc. A value line holding more
// items than the one integer read ("4 2") is read with a warning naming the path and the
// line, as reals are. The list is reallocated with exactly n entries.
void fread_vint_alloc(int unit, std::string_view path, fem::array1<int>& values);

void fread_complex(int unit, std::string_view path, std::complex<double>& value);
void fread_vcomplex(int unit, std::string_view path, std::span<std::complex<double>> values);
void fread_vcomplex_alloc(int unit, std::string_view path,
                          fem::array1<std::complex<double>>& values, bool realloc = false);

}  // namespace module_xml_parser
