// scripts/convert-unv on a universal file saved with CRLF line ends: the same output as
// from its LF original.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "test_support.hpp"

namespace {

namespace fs = std::filesystem;
using test_support::read_file;
using test_support::run;
using test_support::scratch_dir;
using test_support::write_file;

TEST(ConvertUnv, ReadsAFileWithCrlfLineEndsAsItsLfOriginal) {
  const std::string lf = read_file(fs::path(FEM_TEST_DATA) / "two_layers_mesher.unv");
  std::string crlf;
  for (const char c : lf) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  scratch_dir dir("unv");
  write_file(dir / "crlf.unv", crlf);
  const auto r = run(std::string(FEM_SCRIPTS_DIR) + "/convert-unv crlf.unv", dir.path());
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, read_file(fs::path(FEM_SCRIPTS_DIR).parent_path() /
                             "tests/electric_flat/electrostatic_flat/data/two_layers.unv"));
}

}  // namespace
