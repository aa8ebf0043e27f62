#include "module_xml_parser.hpp"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <vector>

#include "free_format.hpp"
#include "module_convers.hpp"
#include "module_files.hpp"
#include "module_report.hpp"

namespace module_xml_parser {
namespace {

using module_convers::string_int;
using module_convers::trim;

constexpr std::size_t npos = std::string::npos;
constexpr std::string_view default_file = "local.dat.xml";
constexpr int eof_status = free_format::eof_status;

// Every mark the reader knows, in one table so that each line is classified once
// when the file is opened: bits 0-3 the member opening marks, 4-7 the member closing
// marks, 8 and 9 the value block marks.
constexpr std::array<std::string_view, 10> known_marks = {
    open_mark_members[0],  open_mark_members[1],  open_mark_members[2],  open_mark_members[3],
    close_mark_members[0], close_mark_members[1], close_mark_members[2], close_mark_members[3],
    open_mark_element,     close_mark_element};
constexpr unsigned open_member_bits = 0x0Fu;
constexpr unsigned close_member_bits = 0xF0u;

// An open file held in memory with a cursor: reading, rewinding and stepping back
// are moves of the cursor, and every observable result is that of reading the file
// line by line from its first line.
struct xml_file {
  std::string name;
  std::vector<std::string> lines;
  std::vector<unsigned> marks;  // which known marks each line holds (first 260 characters)
  // balance[p]: the line at which a member whose content starts at line p ends, by the
  // counting rule of search_close_mark; npos when the file ends first.
  std::vector<std::size_t> balance;
  // rest[p]: characters from the start of line p to the end of the file, line ends
  // included; a count read from the file is checked against it before it sizes a list.
  std::vector<std::size_t> rest;
  std::size_t pos = 0;  // next line to read

  bool at_end() const { return pos >= lines.size(); }
};

std::map<int, xml_file>& files() {
  static std::map<int, xml_file> open_files;
  return open_files;
}

xml_file& file_of(int unit) {
  const auto it = files().find(unit);
  if (it == files().end())
    module_report::fail("module_xml_parser (unit " + string_int(unit) + "), not open");
  return it->second;
}

std::string_view head(std::string_view line) { return line.substr(0, line_length); }

void classify(xml_file& f) {
  const std::size_t n = f.lines.size();
  f.marks.assign(n, 0u);
  std::vector<long> depth(n);  // running count: +1 per opening line, -1 per closing line
  long running = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const auto text = head(f.lines[i]);
    unsigned bits = 0;
    for (std::size_t m = 0; m < known_marks.size(); ++m)
      if (text.find(known_marks[m]) != npos) bits |= 1u << m;
    f.marks[i] = bits;
    running += ((bits & open_member_bits) ? 1 : 0) - ((bits & close_member_bits) ? 1 : 0);
    depth[i] = running;
  }
  // The content starting at line p ends at the first line j >= p whose running count
  // is one below the count before p. Scanning backwards, first_at[v] is the first line
  // at or after the current one whose count is v.
  f.rest.assign(n + 1, 0);
  for (std::size_t p = n; p-- > 0;) f.rest[p] = f.rest[p + 1] + f.lines[p].size() + 1;
  f.balance.assign(n + 1, npos);
  const long offset = static_cast<long>(n) + 1;
  std::vector<std::size_t> first_at(2 * n + 3, npos);
  for (std::size_t p = n; p-- > 0;) {
    first_at[static_cast<std::size_t>(depth[p] + offset)] = p;
    const long before = p == 0 ? 0 : depth[p - 1];
    f.balance[p] = first_at[static_cast<std::size_t>(before - 1 + offset)];
  }
}

// The bit of a known mark, or 0 for a mark the table does not hold.
unsigned bit_of(std::string_view mark) {
  for (std::size_t m = 0; m < known_marks.size(); ++m)
    if (known_marks[m] == mark) return 1u << m;
  return 0;
}

bool contains(const xml_file& f, std::size_t line, std::string_view mark) {
  if (const unsigned bit = bit_of(mark)) return (f.marks[line] & bit) != 0;
  return head(f.lines[line]).find(mark) != npos;
}

[[noreturn]] void fail_read(std::string_view routine, std::string_view context, int status) {
  module_report::fail(std::string(routine) + "/read (" + std::string(context) + "), #" +
                      string_int(status));
}

// A failed read of values: a real out of range is named with its line and file.
[[noreturn]] void fail_values(const xml_file& f, std::string_view routine, std::string_view context,
                              int status) {
  if (status == free_format::non_finite_status)
    module_report::fail(std::string(routine) + "/read (" + std::string(context) +
                        "), not a finite number on line " +
                        string_int(static_cast<long long>(f.pos)) + " of " + f.name);
  fail_read(routine, context, status);
}

// The value of an attribute: the first free-format word of what follows the keyword
// up to the next ">". A line without the keyword has a blank value.
std::string attribute(std::string_view line, std::string_view keyword) {
  const auto text = head(line);
  const auto at = text.find(keyword);
  if (at == npos) return {};
  return module_convers::string_char(cut_end_delimiter(text.substr(at + keyword.size()), ">"));
}

int totalnum(std::string_view line) {
  const auto text = head(line);
  const auto at = text.find("totalnum=");
  const std::string word =
      at == npos ? std::string()
                 : module_convers::string_char(cut_end_delimiter(text.substr(at + 9), ">"));
  return module_convers::int_char(word);
}

bool same_text(std::string_view a, std::string_view b) { return trim(a) == trim(b); }

void close_member(xml_file& f, std::string_view context) {
  const std::size_t end = f.balance[std::min(f.pos, f.lines.size())];
  if (end == npos) {
    f.pos = f.lines.size();
    fail_read("search_mark_once", context, eof_status);
  }
  f.pos = end + 1;
}

bool mark_once(xml_file& f, std::string_view context, std::span<const std::string_view> marks,
               const search_options& options) {
  if (f.at_end()) fail_read("search_mark_once", context, eof_status);
  const std::size_t line = f.pos++;
  if (options.backspace) --f.pos;
  const std::string_view text = f.lines[line];
  for (const auto mark : marks) {
    if (!contains(f, line, mark)) continue;
    bool match = true;
    if (options.name && !same_text(attribute(text, "name="), *options.name)) {
      match = false;
    } else if (options.type && !same_text(attribute(text, "type="), *options.type)) {
      match = false;
    } else if (options.count) {
      const int found = totalnum(text);
      if (*options.count < 1)
        *options.count = found;
      else
        match = *options.count == found;
    }
    if (match) return true;
    if (options.close) close_member(f, context);
  }
  return false;
}

void mark_search(xml_file& f, std::string_view context, std::span<const std::string_view> marks,
                 const search_options& options) {
  search_options each = options;
  each.backspace = false;
  while (true) {
    if (f.at_end()) fail_read("search_mark_once", context, eof_status);
    if (f.marks[f.pos] & close_member_bits)
      module_report::fail("search_mark (" + std::string(context) + "), not found");
    if (mark_once(f, context, marks, each)) break;
  }
  if (options.backspace) --f.pos;
}

// After the opening line of a member found by name (f.pos is the line after it): a
// later sibling with the same name would never be reached by a path, so its data would
// be lost without a word. The file is refused instead, naming the path and the name.
void check_unique(const xml_file& f, std::string_view path, std::string_view name) {
  std::size_t p = f.balance[std::min(f.pos, f.lines.size())];
  if (p == npos) return;
  for (++p; p < f.lines.size();) {
    const unsigned bits = f.marks[p];
    if (bits & close_member_bits) return;
    if (!(bits & open_member_bits)) {
      ++p;
      continue;
    }
    if (same_text(attribute(f.lines[p], "name="), name))
      module_report::fail("search_mark (" + std::string(path) + "), two members named " +
                          std::string(trim(name)) + " on lines " +
                          string_int(static_cast<long long>(f.pos)) + " and " +
                          string_int(static_cast<long long>(p + 1)) + " of " + f.name);
    const std::size_t end = f.balance[p + 1];
    if (end == npos) return;
    p = end + 1;
  }
}

void walk(xml_file& f, std::string_view path, bool backspace) {
  f.pos = 0;
  const auto text = trim(path);
  if (!text.empty()) {
    const char separator = text.front();
    std::string_view rest = text.substr(1);
    while (!trim(rest).empty()) {
      const auto cut = rest.find(separator);
      const auto name = rest.substr(0, cut);
      rest = cut == npos ? std::string_view{} : rest.substr(cut + 1);
      mark_search(f, text, open_mark_members, {.name = name, .close = true});
      check_unique(f, text, name);
    }
  }
  if (backspace && f.pos > 0) --f.pos;
}

// The name a leaf at path must carry. A final separator does not make a component,
// as in the navigation, so "/A/B/" names the leaf B like "/A/B".
std::string leaf_name(std::string_view path) {
  auto text = trim(path);
  if (text.size() > 1 && text.back() == text.front()) text.remove_suffix(1);
  return last_part(text);
}

// Steps common to every value reader: the leaf at path, of the given type, whose
// totalnum= is `count` (or any, for count -1). Returns the leaf's count.
int open_leaf(xml_file& f, std::string_view path, std::string_view prefix,
              std::optional<std::string_view> type, int count) {
  walk(f, path, true);
  const std::string name = leaf_name(path);
  const std::string_view marks[] = {open_mark_leaf};
  if (!mark_once(f, path, marks, {.name = name, .type = type, .count = &count}))
    module_report::fail(std::string(prefix) + std::string(trim(path)) + "), not found");
  return count;
}

void block_mark(xml_file& f, std::string_view path, std::string_view mark) {
  const std::string_view marks[] = {mark};
  if (!mark_once(f, path, marks, {})) module_report::fail(std::string(trim(path)) + ", not found");
}

// A list is sized by the leaf's totalnum= only when the rest of the file can hold that
// many values. Texts take a line each: fewer lines end the read at the end of the
// file, as reading them would. Reals and complex values take a character at least
// (a slash could leave the rest unset, but not a list the file cannot back).
void check_backed(const xml_file& f, std::string_view prefix, std::string_view path, int n) {
  if (n > 0 && f.rest[std::min(f.pos, f.lines.size())] < static_cast<std::size_t>(n))
    module_report::fail(std::string(prefix) + std::string(trim(path)) + "), totalnum " +
                        string_int(n) + " is more values than the rest of " + f.name + " holds");
}

void check_lines(const xml_file& f, std::string_view read_routine, std::string_view path, int n) {
  if (n > 0 && f.lines.size() - std::min(f.pos, f.lines.size()) < static_cast<std::size_t>(n))
    fail_read(read_routine, trim(path), eof_status);
}

void check_room(std::string_view prefix, std::string_view path, int n, std::size_t room) {
  if (n > 0 && room < static_cast<std::size_t>(n))
    module_report::fail(std::string(prefix) + std::string(trim(path)) + "), found totalnum " +
                        string_int(n) + " is bigger than expected " +
                        string_int(static_cast<long long>(room)));
}

// What a read of values passed over without an error, for the warnings: values left
// unset (null values, or the rest of the list after a slash) and values on the last
// line beyond the last one read (a decimal comma gives one).
struct read_notes {
  std::size_t unset = 0;
  // (line, count) of each line holding values beyond those read: the last line of a
  // list of reals, any value line of an integer list.
  std::vector<std::pair<std::size_t, std::size_t>> extra;
  std::string_view cause = "a decimal comma?";  // the likely cause, for the warning
};

// One free-format read of values.size() reals starting at the cursor; the line that
// holds the last value is consumed whole. A null value or a slash leaves targets as
// they were. 0, or the failure status.
int read_reals(xml_file& f, std::span<double> values, read_notes& notes) {
  std::size_t filled = 0;
  while (filled < values.size()) {
    if (f.at_end()) return eof_status;
    const auto record = free_format::split(f.lines[f.pos++]);
    std::size_t k = 0;
    for (; k < record.values.size() && filled < values.size(); ++k) {
      if (!record.values[k]) ++notes.unset;
      if (const int status = free_format::assign(record, k, &values[filled++]); status != 0)
        return status;
    }
    if (filled == values.size() && k < record.values.size()) notes.extra.emplace_back(f.pos, record.values.size() - k);
    if (record.slash) {
      notes.unset += values.size() - filled;
      return 0;
    }
  }
  return 0;
}

// The same for complex values, each a parenthesised pair "(re, im)".
int read_complexes(xml_file& f, std::span<std::complex<double>> values, read_notes&) {
  std::size_t filled = 0;
  auto is_blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (filled < values.size()) {
    if (f.at_end()) return eof_status;
    const std::string_view line = f.lines[f.pos++];
    std::size_t i = 0;
    bool after_comma = true;
    while (filled < values.size()) {
      while (i < line.size() && is_blank(line[i])) ++i;
      if (i >= line.size()) break;
      if (line[i] == '/') return 0;
      if (line[i] == ',') {
        if (after_comma) ++filled;  // null value: the target keeps its value
        after_comma = true;
        ++i;
        continue;
      }
      if (line[i] != '(') return free_format::bad_value_status;
      const auto close = line.find(')', i);
      if (close == npos) return free_format::bad_value_status;
      const auto pair = free_format::split(line.substr(i + 1, close - i - 1));
      double re = 0.0, im = 0.0;
      if (pair.slash || pair.values.size() != 2 || !pair.values[0] || !pair.values[1])
        return free_format::bad_value_status;
      if (const int status = free_format::assign(pair, 0, &re); status != 0) return status;
      if (const int status = free_format::assign(pair, 1, &im); status != 0) return status;
      values[filled++] = {re, im};
      i = close + 1;
      while (i < line.size() && is_blank(line[i])) ++i;
      after_comma = false;
      if (i < line.size() && line[i] == ',') {
        ++i;
        after_comma = true;
      }
    }
  }
  return 0;
}

// Text values, one per line: the first `length` characters of the line, without
// leading blanks and TABs and without trailing blanks.
int read_texts(xml_file& f, std::span<std::string> values, std::size_t length, read_notes&) {
  for (auto& value : values) {
    if (f.at_end()) return eof_status;
    const std::string_view line = f.lines[f.pos++];
    value = std::string(trim(module_convers::adjustlt(line.substr(0, length))));
  }
  return 0;
}

// Integers are text values converted one per line; a line holding more items than the
// one integer read (a second reference typed on the same line) is noted.
int read_integer_texts(xml_file& f, std::span<std::string> values, read_notes& notes) {
  notes.cause = "one value per line";
  for (auto& value : values) {
    if (f.at_end()) return eof_status;
    const std::string_view line = f.lines[f.pos++];
    value = std::string(trim(module_convers::adjustlt(line.substr(0, line_length))));
    const auto record = free_format::split(value);
    if (record.values.size() > 1) notes.extra.emplace_back(f.pos, record.values.size() - 1);
  }
  return 0;
}

std::string complex_text(const std::complex<double>& z) {
  return "(" + module_convers::string_dbl(z.real()) + "," + module_convers::string_dbl(z.imag()) +
         ")";
}

void echo(std::string_view prefix, std::string_view path, std::string_view value) {
  module_report::info(std::string(prefix) + std::string(trim(path)) + "), " +
                      std::string(trim(value)));
}

// The value block of a leaf already found: start mark, n values, end mark, echo, and
// a warning for values left unset or passed over.
template <class T, class Read, class Text>
void read_block(xml_file& f, std::string_view path, std::string_view prefix,
                std::string_view read_routine, std::span<T> values, Read read, Text text) {
  block_mark(f, path, open_mark_element);
  read_notes notes;
  if (!values.empty())
    if (const int status = read(f, values, notes); status != 0)
      fail_values(f, read_routine, trim(path), status);
  block_mark(f, path, close_mark_element);
  for (const auto& value : values) echo(prefix, path, text(value));
  const std::string where = std::string(prefix) + std::string(trim(path)) + "), ";
  if (notes.unset > 0)
    module_report::warning(where + string_int(static_cast<long long>(notes.unset)) + " of " +
                           string_int(static_cast<long long>(values.size())) +
                           " values left unset by a slash or an empty value");
  for (const auto& [line, extra] : notes.extra)
    module_report::warning(where + "line " + string_int(static_cast<long long>(line)) + " holds " +
                           string_int(static_cast<long long>(extra)) +
                           " more values than the leaf reads (" + std::string(notes.cause) + ")");
}

auto reals = [](xml_file& f, std::span<double> v, read_notes& n) { return read_reals(f, v, n); };
auto complexes = [](xml_file& f, std::span<std::complex<double>> v, read_notes& n) {
  return read_complexes(f, v, n);
};
auto dbl_text = [](double x) { return module_convers::string_dbl(x); };
auto same = [](const std::string& s) -> std::string_view { return s; };

std::size_t count_of(int n) { return n > 0 ? static_cast<std::size_t>(n) : 0; }

}  // namespace

// ---------------------------------------------------------------------------------------

int fopen(std::span<const std::string> args) {
  if (args.size() > 2) module_report::fail("fopen/get_command_argument, too many arguments");
  if (args.empty()) return fopen(default_file);
  if (args[0].size() > line_length)
    module_report::fail("fopen/get_command_argument, the first command argument cannot be read");
  std::string_view first = args[0];
  first.remove_prefix(std::min(first.find_first_not_of(' '), first.size()));
  if (trim(first) != "-xml")
    module_report::fail(
        "fopen/get_command_argument, the first command argument is not recognized (must be -xml)");
  if (args.size() == 1) return fopen(default_file);
  if (args[1].size() > line_length)
    module_report::fail("fopen/get_command_argument, the second command argument cannot be read");
  return fopen(std::string_view(args[1]));
}

int fopen(int argc, const char* const* argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  return fopen(std::span<const std::string>(args));
}

int fopen(std::string_view filename) {
  const std::string name(trim(filename.substr(0, line_length)));
  if (name.find_first_not_of(' ') == npos) module_report::fail("fopen, filename is empty");
  module_report::info("fopen (xmlfile), " + name);
  const int unit = module_files::get_unit();

  errno = 0;
  std::ifstream in(name);
  int status = 0;
  std::error_code ec;
  if (!in.is_open())
    status = errno > 0 ? errno : ENOENT;
  else if (std::filesystem::is_directory(name, ec))
    status = EISDIR;
  // The name and the system's reason on the line: the INFO line above may be far up.
  if (status != 0)
    module_report::fail("fopen (" + name + ": " + std::strerror(status) + "), #" + string_int(status));

  xml_file f;
  f.name = name;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    f.lines.push_back(std::move(line));
  }
  classify(f);
  files()[unit] = std::move(f);
  module_files::connect(unit, name);
  return unit;
}

void fclose(int unit) {
  if (files().erase(unit) != 0) module_files::disconnect(unit);
}

void flist(int unit, std::string_view path, fem::array1<std::string>& list, std::size_t length) {
  auto& f = file_of(unit);
  walk(f, path, false);
  std::vector<std::string> names;
  names.reserve(10);
  while (true) {
    if (f.at_end()) fail_read("flist", trim(path), eof_status);
    const unsigned bits = f.marks[f.pos];
    if (bits & close_member_bits) break;
    if (bits & open_member_bits) {
      names.emplace_back(trim(attribute(f.lines[f.pos], "name=")));
      ++f.pos;
      close_member(f, trim(path));
    } else {
      ++f.pos;  // a line between children that holds no member mark
    }
  }
  ++f.pos;  // the element's closing line
  list.deallocate();
  list.allocate(names.size());
  for (std::size_t i = 0; i < names.size(); ++i) list(i + 1) = names[i].substr(0, length);
}

void follow_path(int unit, std::string_view path, bool backspace) {
  walk(file_of(unit), path, backspace);
}

bool search_mark_once(int unit, std::string_view context, std::span<const std::string_view> marks,
                      const search_options& options) {
  return mark_once(file_of(unit), context, marks, options);
}

void search_mark(int unit, std::string_view context, std::span<const std::string_view> marks,
                 const search_options& options) {
  mark_search(file_of(unit), context, marks, options);
}

void search_close_mark(int unit, std::string_view context) { close_member(file_of(unit), context); }

std::string last_part(std::string_view path) {
  if (path.empty()) return {};
  return std::string(trim(path.substr(path.rfind(path.front()) + 1)));
}

std::string cut_end_delimiter(std::string_view text, std::string_view delimiter) {
  return std::string(text.substr(0, text.find(delimiter)));
}

// ---------------------------------------------------------------------------------------

void fread_real(int unit, std::string_view path, double& value) {
  auto& f = file_of(unit);
  open_leaf(f, path, "fread_real (", "float", 1);
  read_block(f, path, "fread_real (", "fread_real", std::span<double>(&value, 1), reals, dbl_text);
}

void fread_vreal(int unit, std::string_view path, std::span<double> values) {
  auto& f = file_of(unit);
  const int n = open_leaf(f, path, "fread_vreal (", "float", -1);
  check_room("fread_vreal (", path, n, values.size());
  read_block(f, path, "fread_vreal (", "fread_vreal", values.first(count_of(n)), reals, dbl_text);
}

void fread_vreal_alloc(int unit, std::string_view path, fem::array1<double>& values, bool realloc) {
  auto& f = file_of(unit);
  const int n = open_leaf(f, path, "fread_vreal_alloc (", "float", -1);
  check_backed(f, "fread_vreal_alloc (", path, n);
  if (realloc && values.allocated()) values.deallocate();
  if (!values.allocated() && n >= 1) values.allocate(count_of(n), 0.0);
  check_room("fread_vreal_alloc (", path, n, values.size());
  read_block(f, path, "fread_vreal_alloc (", "fread_vreal", values.span().first(count_of(n)), reals,
             dbl_text);
}

void fread_char(int unit, std::string_view path, std::string& value, std::size_t length) {
  auto& f = file_of(unit);
  open_leaf(f, path, "fread_char (", std::nullopt, 1);
  read_block(
      f, path, "fread_char (", "fread_char", std::span<std::string>(&value, 1),
      [length](xml_file& g, std::span<std::string> v, read_notes& n) {
        return read_texts(g, v, length, n);
      }, same);
}

void fread_vchar(int unit, std::string_view path, std::span<std::string> values,
                 std::size_t length) {
  auto& f = file_of(unit);
  const int n = open_leaf(f, path, "fread_vchar (", std::nullopt, -1);
  check_room("fread_vchar (", path, n, values.size());
  read_block(
      f, path, "fread_vchar (", "fread_vchar", values.first(count_of(n)),
      [length](xml_file& g, std::span<std::string> v, read_notes& n) {
        return read_texts(g, v, length, n);
      }, same);
}

void fread_vchar_alloc(int unit, std::string_view path, fem::array1<std::string>& values,
                       bool realloc, std::size_t length) {
  auto& f = file_of(unit);
  const int n = open_leaf(f, path, "fread_vchar_alloc (", std::nullopt, -1);
  check_lines(f, "fread_vchar", path, n);
  if (realloc && values.allocated()) values.deallocate();
  if (!values.allocated()) values.allocate(count_of(n));
  check_room("fread_vchar_alloc (", path, n, values.size());
  read_block(
      f, path, "fread_vchar_alloc (", "fread_vchar", values.span().first(count_of(n)),
      [length](xml_file& g, std::span<std::string> v, read_notes& n) {
        return read_texts(g, v, length, n);
      }, same);
}

void fread_vint_alloc(int unit, std::string_view path, fem::array1<int>& values) {
  auto& f = file_of(unit);
  const int n = open_leaf(f, path, "fread_vchar_alloc (", std::nullopt, -1);
  check_lines(f, "fread_vchar", path, n);
  fem::array1<std::string> texts;
  texts.allocate(count_of(n));
  read_block(f, path, "fread_vchar_alloc (", "fread_vchar", texts.span(), read_integer_texts, same);
  values.deallocate();
  values.allocate(texts.size());
  module_convers::int_char_alloc(values.span(), texts.span());
}

void fread_complex(int unit, std::string_view path, std::complex<double>& value) {
  auto& f = file_of(unit);
  open_leaf(f, path, "fread_complex (", "complex", 1);
  read_block(f, path, "fread_complex (", "fread_complex",
             std::span<std::complex<double>>(&value, 1), complexes, complex_text);
}

void fread_vcomplex(int unit, std::string_view path, std::span<std::complex<double>> values) {
  auto& f = file_of(unit);
  const int n = open_leaf(f, path, "fread_vcomplex (", "complex", -1);
  check_room("fread_vcomplex (", path, n, values.size());
  read_block(f, path, "fread_vcomplex (", "fread_vcomplex", values.first(count_of(n)), complexes,
             complex_text);
}

void fread_vcomplex_alloc(int unit, std::string_view path,
                          fem::array1<std::complex<double>>& values, bool realloc) {
  auto& f = file_of(unit);
  const int n = open_leaf(f, path, "fread_vcomplex_alloc (", "complex", -1);
  check_backed(f, "fread_vcomplex_alloc (", path, n);
  if (realloc && values.allocated()) values.deallocate();
  if (!values.allocated()) values.allocate(count_of(n));
  check_room("fread_vcomplex_alloc (", path, n, values.size());
  read_block(f, path, "fread_vcomplex_alloc (", "fread_vcomplex_alloc",
             values.span().first(count_of(n)), complexes, complex_text);
}

}  // namespace module_xml_parser
