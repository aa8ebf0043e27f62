// Times the XML data-file reader on a data file of a few thousand lines read with a
// few hundred paths, as a program's data reader does: every read navigates from the
// first line of the file. Prints the sizes and the times on standard error; the INFO
// echo lines go to standard output.
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "fem_array.hpp"
#include "module_report.hpp"
#include "module_xml_parser.hpp"

namespace {

// menus x structs x leaves; each leaf takes 5 lines, each struct 2 more, each menu 2 more.
void write_data_file(const std::string& name, int menus, int structs, int leaves) {
  std::ofstream out(name);
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<menu name=\"Data\">\n";
  for (int m = 1; m <= menus; ++m) {
    out << "  <submenu name=\"Menu " << m << "\">\n";
    for (int s = 1; s <= structs; ++s) {
      out << "    <struct name=\"Struct " << s << "\">\n";
      for (int l = 1; l <= leaves; ++l) {
        out << "      <leaf name=\"Leaf " << l << "\" type=\"float\" totalnum=\"3\">\n"
            << "        <element>\n"
            << "          " << m << " " << s << " " << l << "\n"
            << "        </element>\n"
            << "      </leaf>\n";
      }
      out << "    </struct>\n";
    }
    out << "  </submenu>\n";
  }
  out << "</menu>\n";
}

}  // namespace

int main() {
  namespace xml = module_xml_parser;
  const int menus = 10, structs = 10, leaves = 8;  // 800 leaves, about 4300 lines
  write_data_file("bench.dat.xml", menus, structs, leaves);
  module_report::set_report_level(1);

  int reads = 0;
  double sum = 0;
  std::size_t lines = 0;
  const auto start = std::chrono::steady_clock::now();
  std::chrono::steady_clock::duration open_time{};
  const int status = module_report::run_main([&] {
    const int unit = xml::fopen("bench.dat.xml");
    open_time = std::chrono::steady_clock::now() - start;
    fem::array1<std::string> names;
    xml::flist(unit, "/Data", names);
    // 300 reads spread over the whole file, the last members included.
    for (int k = 0; k < 300; ++k) {
      const int m = 1 + (k * 7) % menus, s = 1 + (k * 3) % structs, l = 1 + k % leaves;
      fem::array1<double> v;
      xml::fread_vreal_alloc(unit,
                             "/Data/Menu " + std::to_string(m) + "/Struct " + std::to_string(s) +
                                 "/Leaf " + std::to_string(l),
                             v, true);
      sum += v(1) + v(2) + v(3);
      ++reads;
    }
    xml::fclose(unit);
  });
  const auto total = std::chrono::steady_clock::now() - start;
  {
    std::ifstream in("bench.dat.xml");
    for (std::string line; std::getline(in, line);) ++lines;
  }
  std::remove("bench.dat.xml");
  using ms = std::chrono::duration<double, std::milli>;
  std::cerr << "data file: " << lines << " lines; reads: " << reads << " (status " << status
            << ", checksum " << sum << ")\n"
            << "open: " << ms(open_time).count() << " ms; open + reads + echo: "
            << ms(total).count() << " ms\n";
  return status;
}
