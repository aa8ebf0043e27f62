// H-B curves of three points whose lists leave a value unset (an empty value between two
// commas, or a slash before the last value), as the GR2 file iron.gr2 of a data-file run
// and as the answers of a question-answer file (the GR2 text from its second line: the
// point count, the H values, the B values). Both magnetic programs refuse each of them,
// naming the file or the answer and the line.
#pragma once

#include <string>
#include <vector>

namespace magnetic_test {

struct unset_hb_list {
  std::string what;
  std::string gr2;  // the file's text
  char list;        // 'H' or 'B': the list refused
  int line;         // its line in the GR2 file
  int slash_after;  // values read before a slash ends the list; -1 for an empty value
};

inline const std::vector<unset_hb_list>& unset_hb_lists() {
  static const std::vector<unset_hb_list> rows{
      {"empty B value", "1\n6\n0 100 200 1000 10000 100000\n0 1.0 ,, 1.7 1.9 2.0\n", 'B', 4, -1},
      {"empty H value", "1\n3\n0,,200\n0 1 1.5\n", 'H', 3, -1},
      {"empty H value on a later line", "1\n3\n0\n100,\n,200\n0 1 1.5\n", 'H', 5, -1},
      {"trailing empty B value", "1\n3\n0 100 200\n0 1,,\n", 'B', 4, -1},
      {"slash in the B list", "1\n3\n0 100 200\n0 / 1.5\n", 'B', 4, 1},
  };
  return rows;
}

// What the data-file run says of row r.
inline std::string gr2_error(const unset_hb_list& r) {
  const std::string list(1, r.list);
  if (r.slash_after >= 0)
    return "iron.gr2 declares 3 points but a slash ends the list after " + std::to_string(r.slash_after) + " of the " +
           list + " values on line " + std::to_string(r.line);
  return "iron.gr2, the " + list + " values left unset by a slash or an empty value on line " + std::to_string(r.line);
}

// What the question-answer run says of row r when its point count is answered on line
// `count_line` of the file.
inline std::string qa_error(const unset_hb_list& r, int count_line) {
  const std::string answer = std::string("endat/read (array ") + (r.list == 'H' ? "h" : "b") + "), ";
  if (r.slash_after >= 0) return answer + "a slash ends after " + std::to_string(r.slash_after) + " of the";
  return answer + "values left unset by a slash or an empty value on line " + std::to_string(r.line - 2 + count_line) +
         " of the data input";
}

}  // namespace magnetic_test
