// Runs of the whole program on small cases with known answers.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "fluxfield_flat_voltage.hpp"
#include "test_support.hpp"
#include "voltage_cases.hpp"

namespace {

using namespace voltage_test;
namespace fs = std::filesystem;

// The .csv table: one row per time, the time first.
std::vector<std::vector<double>> read_csv(const fs::path& file) {
  std::ifstream in(file);
  std::string line;
  std::getline(in, line);
  std::vector<std::vector<double>> rows;
  while (std::getline(in, line)) {
    std::vector<double> row;
    std::stringstream s(line);
    std::string cell;
    while (std::getline(s, cell, ',')) row.push_back(std::stod(cell));
    rows.push_back(row);
  }
  return rows;
}

// A 1 x 1 box of air with A = 0 on its sides and a square conductor (ref 2) of side 0.25
// in the middle.
grid box() {
  grid g;
  g.nx = g.ny = 8;
  g.lx = g.ly = 1.0;
  g.subdomain = [](double x, double y) { return std::abs(x - 0.5) < 0.125 && std::abs(y - 0.5) < 0.125 ? 2 : 1; };
  return g;
}

test_support::run_result run_case(const test_support::scratch_dir& dir, const case_file& c, const grid& g,
                                  const std::string& db = default_database()) {
  test_support::write_file(dir / "mesh.mfm", g.mfm());
  test_support::write_file(dir / "local.dat.xml", c.text());
  test_support::write_file(dir / "materials.dat.xml", db);
  test_support::working_dir here(dir.path());
  return test_support::run_inline([] { fluxfield_flat_voltage::run(std::vector<std::string>{"-xml"}); });
}

}  // namespace

TEST(VoltageRun, OneConductorUnderAVoltageStepFollowsTheRLRecurrence) {
  test_support::scratch_dir dir("ffv-rl");
  case_file c;
  // A poor conductor, so that the time constant is a few steps.
  const double v = 1e-3, sigma = 1e4, area = 0.25 * 0.25;
  c.domain_drops = single("bar", {2}, "metal", 0.0, constant_drop(v));
  c.materials = {{1, "air"}, {2, "metal"}};
  c.interval.assign(21, 0.0);
  c.interval.back() = 2e-3;
  const auto r = run_case(dir, c, box(), database(material("air", 1.0, -1) + material("metal", 1.0, sigma)));
  ASSERT_EQ(r.status, 0) << r.err << r.out.substr(r.out.size() > 3000 ? r.out.size() - 3000 : 0);
  const auto rows = read_csv(dir / "out_int_J.csv");
  // 21 values of the interval give 21 steps from 0 to 2e-4.
  ASSERT_EQ(rows.size(), 22u);
  EXPECT_EQ(rows[0][1], 0.0);
  EXPECT_NEAR(rows[21][0], 2e-3, 1e-17);
  // I(n+1) - I∞ = r (I(n) - I∞): successive differences shrink by one ratio.
  const double ratio = (rows[2][1] - rows[1][1]) / (rows[1][1] - rows[0][1]);
  EXPECT_GT(ratio, 0.0);
  EXPECT_LT(ratio, 1.0);
  for (std::size_t n = 2; n + 1 < rows.size(); ++n)
    EXPECT_NEAR((rows[n + 1][1] - rows[n][1]) / (rows[n][1] - rows[n - 1][1]), ratio, 1e-7) << n;
  // The limit -S V = -σ A V, reached by the geometric series.
  const double limit = rows[1][1] + (rows[2][1] - rows[1][1]) / (1.0 - ratio);
  EXPECT_NEAR(limit, -sigma * area * v, 1e-9 * sigma * area * v);
}
