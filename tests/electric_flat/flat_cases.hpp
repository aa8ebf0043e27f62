// Pieces of the XML data files and materials databases that the tests of the 2D
// electric programs write as text: numbers with all their digits, leaves and nodes.
#pragma once

#include <sstream>
#include <string>
#include <vector>

namespace flat_test {

inline std::string real(double v) {
  std::ostringstream s;
  s.precision(17);
  s << v;
  return s.str();
}

inline std::string leaf(const std::string& name, const std::vector<std::string>& values, bool is_float = false) {
  std::string t = "<leaf name=\"" + name + "\"" + (is_float ? " type=\"float\"" : "") + " totalnum=\"" +
                  std::to_string(values.size()) + "\">\n<element>\n";
  for (const auto& v : values) t += v + "\n";
  return t + "</element>\n</leaf>\n";
}
inline std::string leaf(const std::string& name, const std::string& value) {
  return leaf(name, std::vector<std::string>{value});
}
inline std::string reals(const std::string& name, const std::vector<double>& values) {
  std::vector<std::string> texts;
  for (const double v : values) texts.push_back(real(v));
  return leaf(name, texts, true);
}
inline std::string ints(const std::string& name, const std::vector<int>& values) {
  std::vector<std::string> texts;
  for (const int v : values) texts.push_back(std::to_string(v));
  return leaf(name, texts);
}
inline std::string node(const std::string& kind, const std::string& name, const std::string& content) {
  return "<" + kind + " name=\"" + name + "\">\n" + content + "</" + kind + ">\n";
}

}  // namespace flat_test
