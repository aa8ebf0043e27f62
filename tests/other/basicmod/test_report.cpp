/*
 * Checks module_report at each report level. An error stops the run with status 1 even when
 * nothing is written. Level 0 writes nothing, 1 writes the screen only, 2 the file OUTPUT only,
 * and 3 both, with each file line starting with a blank. It also checks add_sep, the slash of
 * module_so_dependant, and the unit and file checks of module_files. The fixture runs in a scratch
 * folder made the working directory, so OUTPUT lands there.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "module_files.hpp"
#include "module_report.hpp"
#include "module_so_dependant.hpp"
#include "test_support.hpp"

namespace {

using test_support::read_file;
using test_support::run_inline;

class ReportTest : public testing::Test {
 protected:
  // Declared before here so the folder exists before it becomes the working directory; members are
  // built in declaration order.
  test_support::scratch_dir dir{"report"};
  test_support::working_dir here{dir.path()};
  // Sets the level back so that tests run after this one start from level 1.
  ~ReportTest() override { module_report::set_report_level(1); }
};

TEST_F(ReportTest, LevelOneWritesToTheScreenOnlyAndStopsWithStatusOne) {
  module_report::set_report_level(1);
  const auto r = run_inline([] {
    module_report::info("x");
    // Trailing blanks are dropped, and the error ends the run, so the last info is never written.
    module_report::error("boom   ");
    module_report::info("never");
  });
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "INFO: x\n");
  EXPECT_EQ(r.err, "ERROR: boom\n");
  EXPECT_FALSE(std::filesystem::exists("OUTPUT"));
  // error_found still reports the error after run_inline returns.
  EXPECT_TRUE(module_report::error_found());
}

TEST_F(ReportTest, LevelZeroWritesNothingButStillStops) {
  module_report::set_report_level(0);
  const auto r = run_inline([] { module_report::error("quiet"); });
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "");
  EXPECT_FALSE(std::filesystem::exists("OUTPUT"));
}

TEST_F(ReportTest, LevelThreeAppendsALineWithALeadingBlankToOutput) {
  module_report::set_report_level(3);
  const auto r = run_inline([] {
    // Leading blanks stay and trailing ones go.
    module_report::info("  x  ");
    module_report::info("y");
  });
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "INFO:   x\nINFO: y\n");
  EXPECT_EQ(read_file("OUTPUT"), " INFO:   x\n INFO: y\n");
}

TEST_F(ReportTest, LevelTwoWritesTheFileOnly) {
  module_report::set_report_level(2);
  const auto r = run_inline([] { module_report::error("to file"); });
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(read_file("OUTPUT"), " ERROR: to file\n");
}

TEST_F(ReportTest, StopIsAFailureNotASuccess) {
  const auto r = run_inline([] { module_report::stop("Not implemented"); });
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "STOP Not implemented\n");
}

TEST(ReportSeparator, AddSepAndSlash) {
  EXPECT_EQ(module_report::add_sep("."), "./");
  // A path already ending in '/' before its trailing blanks is left as it is, and an all-blank
  // path is returned unchanged.
  EXPECT_EQ(module_report::add_sep("dir/  "), "dir/  ");
  EXPECT_EQ(module_report::add_sep("   "), "   ");
  // Lower case is not taken as windows, while upper case with trailing blanks is.
  module_so_dependant::set_so("windows");
  EXPECT_EQ(module_so_dependant::slash(), '/');
  module_so_dependant::set_so("WINDOWS  ");
  EXPECT_EQ(module_so_dependant::slash(), '\\');
  module_so_dependant::set_so("LINUX");
  module_so_dependant::set_so();
  EXPECT_EQ(module_so_dependant::so(), "LINUX");
}

TEST(Files, GetUnitSkipsUnitsInUse) {
  module_files::connect(10, "a");
  module_files::connect(11, "b");
  // Units 10 and 11 are taken, so the next free unit is 12, and both modules' get_unit agree. Once
  // 10 is released it is handed out again.
  EXPECT_EQ(module_files::get_unit(), 12);
  EXPECT_EQ(module_report::get_unit(), 12);
  module_files::disconnect(10);
  EXPECT_EQ(module_files::get_unit(), 10);
  module_files::disconnect(11);
  EXPECT_FALSE(module_files::file_exists("/no/such/file"));
}

TEST_F(ReportTest, FileExistsOnlyForFilesThatCanBeOpened) {
  test_support::write_file("here.txt", "x\n");
  EXPECT_TRUE(module_files::file_exists("here.txt"));
  std::filesystem::create_directory("folder");
  EXPECT_FALSE(module_files::file_exists("folder"));  // a folder is not opened as a file
  EXPECT_FALSE(module_files::file_exists("missing.txt"));
}

}  // namespace
