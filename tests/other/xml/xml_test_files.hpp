// Small data files for the reader's tests, written into a scratch folder that is the
// working folder for the test's lifetime.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "module_report.hpp"
#include "module_xml_parser.hpp"
#include "test_support.hpp"

namespace xml_test {

// A leaf with its value block, one entry of `values` per line.
inline std::string leaf(const std::string& name, const std::string& attributes,
                        const std::vector<std::string>& values) {
  std::string text = "<leaf name=\"" + name + "\" " + attributes + ">\n  <element>\n";
  for (const auto& v : values) text += v + "\n";
  return text + "  </element>\n</leaf>\n";
}

inline std::string member(const std::string& kind, const std::string& name,
                          const std::string& content) {
  return "<" + kind + " name=\"" + name + "\">\n" + content + "</" + kind + ">\n";
}

inline const std::string declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
// The INFO line of opening the file that on_file writes.
inline const std::string opened = "INFO: fopen (xmlfile), t.dat.xml\n";

class XmlTest : public testing::Test {
 protected:
  test_support::scratch_dir dir{"xml"};
  test_support::working_dir here{dir.path()};
  void SetUp() override { module_report::set_report_level(1); }

  // Writes `text` as "t.dat.xml", opens it and runs `body` on its unit like a
  // program's main; the unit is closed however the body ends.
  test_support::run_result on_file(const std::string& text, const std::function<void(int)>& body) {
    test_support::write_file("t.dat.xml", text);
    return test_support::run_inline([&] {
      const int unit = module_xml_parser::fopen("t.dat.xml");
      struct closer {
        int unit;
        ~closer() { module_xml_parser::fclose(unit); }
      } guard{unit};
      body(unit);
    });
  }
};

}  // namespace xml_test
