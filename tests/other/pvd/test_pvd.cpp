// PVD collections: the exact lines of both forms, read back by VTK's side and by
// readpvd, and how failures end the run.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "module_readpvd.hpp"
#include "module_writepvd.hpp"
#include "test_support.hpp"

namespace {

// Every collection starts with these lines, whichever writer made it; tail closes it, so an empty
// collection is exactly head followed by tail.
const std::string head =
    "<?xml version=\"1.0\"?>\n"
    "<VTKFile type=\"Collection\" version=\"0.1\" byte_order=\"LittleEndian\">\n"
    "  <Collection>\n";
const std::string tail =
    "  </Collection>\n"
    "</VTKFile>\n";

// Each test gets its own scratch directory; path turns a file name into a full path string inside
// it.
class Pvd : public testing::Test {
 protected:
  test_support::scratch_dir dir{"pvd"};
  std::string path(const std::string& name) const { return (dir / name).string(); }
};

TEST_F(Pvd, StaticCollectionListsOneFilePerNumber) {
  const std::vector<std::int32_t> numbers = {3, 12, -4};
  // The prefix loses its trailing blanks, and each number, negative ones included, follows it
  // unchanged: out3, out12, out-4.
  module_writepvd::writepvd_static(path("a.pvd"), "out  ", numbers);
  EXPECT_EQ(test_support::read_file(dir / "a.pvd"),
            head +
                "    <DataSet timestep=\"0.0\" group=\"\" part=\"0\" file=\"out3.vtu\"/>\n"
                "    <DataSet timestep=\"0.0\" group=\"\" part=\"0\" file=\"out12.vtu\"/>\n"
                "    <DataSet timestep=\"0.0\" group=\"\" part=\"0\" file=\"out-4.vtu\"/>\n" +
                tail);
  // read_vtk parses the written file on its own and returns (timestep, file) pairs in file order,
  // a check separate from the exact text above.
  const auto grid = test_support::read_vtk(dir / "a.pvd");
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"0.0", "out3.vtu"}, {"0.0", "out12.vtu"}, {"0.0", "out-4.vtu"}};
  EXPECT_EQ(grid.datasets, expected);
}

TEST_F(Pvd, SeriesCollectionNamesEachStepWithItsTime) {
  const std::vector<float> times = {0.0f, 0.5f, 0.00125f, 250.0f};
  // Series files are named prefix, underscore and the 1-based step index, so step 3 is run_3.vtu;
  // the prefix's trailing blank is dropped.
  module_writepvd::writepvd(path("s.pvd"), "run ", times);
  EXPECT_EQ(test_support::read_file(dir / "s.pvd"),
            head +
                "    <DataSet timestep=\"0.00000000\" group=\"\" part=\"0\" file=\"run_1.vtu\"/>\n"
                "    <DataSet timestep=\"0.500000000\" group=\"\" part=\"0\" file=\"run_2.vtu\"/>\n"
                "    <DataSet timestep=\"1.24999997E-03\" group=\"\" part=\"0\" file=\"run_3.vtu\"/>\n"
                "    <DataSet timestep=\"250.000000\" group=\"\" part=\"0\" file=\"run_4.vtu\"/>\n" +
                tail);
  EXPECT_EQ(test_support::read_vtk(dir / "s.pvd").datasets.size(), 4u);

  fem::array1<double> t;
  fem::array1<std::string> files;
  module_readpvd::readpvd(path("s.pvd"), t, files);
  // The times come from single precision, so 0.00125f is written as 1.24999997E-03 and read back
  // as that value, not as 0.00125.
  EXPECT_EQ(t.vec(), (std::vector<double>{0.0, 0.5, 1.24999997e-3, 250.0}));
  EXPECT_EQ(files.vec(), (std::vector<std::string>{"run_1.vtu", "run_2.vtu", "run_3.vtu", "run_4.vtu"}));
  // Names are cut to the caller's length.
  module_readpvd::readpvd(path("s.pvd"), t, files, 4);
  EXPECT_EQ(files(4), "run_");
}

TEST_F(Pvd, EmptySeriesAndReplacedFile) {
  // A longer file already in place must be replaced whole, or its leftover characters would follow
  // the new tail.
  test_support::write_file(dir / "e.pvd", std::string(5000, 'x'));
  module_writepvd::writepvd(path("e.pvd"), "run", std::vector<float>{});
  EXPECT_EQ(test_support::read_file(dir / "e.pvd"), head + tail);
  fem::array1<double> t;
  fem::array1<std::string> files;
  // A collection without DataSet lines reads back as allocated arrays of size zero.
  module_readpvd::readpvd(path("e.pvd"), t, files);
  EXPECT_TRUE(t.allocated());
  EXPECT_EQ(t.size(), 0u);
}

TEST_F(Pvd, FailuresEndTheRunWithTheirMessages) {
  // This collection lacks a file attribute, and the next one has a timestep that is not a number.
  test_support::write_file(dir / "nofile.pvd",
                           head + "    <DataSet timestep=\"1.0\" group=\"\" part=\"0\"/>\n" + tail);
  test_support::write_file(dir / "badtime.pvd",
                           head + "    <DataSet timestep=\"soon\" file=\"a.vtu\"/>\n" + tail);
  struct failure {
    std::function<void()> body;
    std::string err;
  };
  fem::array1<double> t;
  fem::array1<std::string> files;
  const std::vector<failure> cases = {
      {[&] { module_readpvd::readpvd(path("missing.pvd"), t, files); }, "ERROR: readPVD/open, #2\n"},
      {[&] { module_readpvd::readpvd(path("nofile.pvd"), t, files); }, "STOP adsa\n"},
      {[&] { module_readpvd::readpvd(path("badtime.pvd"), t, files); },
       "ERROR: readPVD/read (file \"" + path("badtime.pvd") + "\", line 4), timestep \"soon\" is not a number\n"},
      {[&] { module_writepvd::writepvd(path("no/such/dir.pvd"), "a", std::vector<float>{1.0f}); },
       "ERROR: writePVD/open, #2\n"},
      {[&] { module_writepvd::writepvd_static(path("no/such/dir.pvd"), "a", std::vector<std::int32_t>{1}); },
       "ERROR: writePVD/open, #2\n"},
  };
  // Every case must end with status 1 and exactly its own error line.
  for (const auto& c : cases) {
    const auto r = test_support::run_inline(c.body);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, c.err);
  }
}

// A write that fails half way (here: the file size limit) is reported, and the
// half-written collection is removed.
TEST_F(Pvd, WriteFailureIsReportedAndLeavesNoFile) {
  const std::vector<float> times(50, 1.0f);
  rlimit old{};
  // The old limit is kept so that it can be restored right after the write, before any check can
  // stop the test under the small limit.
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  // Exceeding the soft file size limit raises SIGXFSZ, which by default ends the process; ignoring
  // it turns the overflow into a failed write the writer can report.
  const auto old_handler = signal(SIGXFSZ, SIG_IGN);
  rlimit small = old;
  // 200 bytes hold far less than the 50 DataSet lines the write needs, so it fails part way.
  small.rlim_cur = 200;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const auto r = test_support::run_inline([&] { module_writepvd::writepvd(path("big.pvd"), "run", times); });
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, old_handler);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "ERROR: writePVD/write (file \"" + path("big.pvd") + "\"), #27\n");
  EXPECT_FALSE(std::filesystem::exists(dir / "big.pvd"));
}

}  // namespace
