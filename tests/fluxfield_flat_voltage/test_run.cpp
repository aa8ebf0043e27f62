// Runs of the whole program on small cases with known answers.
#include <gtest/gtest.h>

#include <algorithm>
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

namespace {

// Two bars of the box, refs 2 (left) and 3 (right), apart.
grid two_bars() {
  grid g = box();
  g.subdomain = [](double x, double y) {
    if (std::abs(y - 0.5) > 0.125) return 1;
    if (x > 0.25 && x < 0.375) return 2;
    if (x > 0.625 && x < 0.75) return 3;
    return 1;
  };
  return g;
}

// The question-answer twin of the two-bar couple: the same conductors, drop, materials
// and interval.
std::string couple_answers(double v, double current, double sigma, double tf, int npat) {
  std::ostringstream s;
  s.precision(17);
  s << "mesh.mfm\nout_solution_J\nout_density_J\nout_magfield_J\nout_induc_J\nout_int_J\n";
  s << "4\n";
  for (int r = 1; r <= 4; ++r) s << r << "\n2\n0.0\n";
  s << "0\n0\n0\n";
  s << "2\n2\n2\n" << sigma << "\n3\n2\n" << sigma << "\n";  // conductors: reference, mode, conductivity
  s << "1\n1 2\n";                                            // one couple
  s << "2\n" << v << "\n" << current << "\n";                 // its drop and initial current
  s << "0\n0\n";                                              // no line conductors, no line couples
  s << "3\n0\n";                                              // three linear materials
  for (int r = 1; r <= 3; ++r) s << r << "\n1\n2\n1.0 1.0\n";
  s << "3\n1\n0.5 " << 0.5 + tf << ' ' << npat << "\n";
  return s.str();
}

}  // namespace

TEST(VoltageRun, ACoupleCarriesOppositeCurrentsAndTheQuestionAnswerTwinAgrees) {
  const double v = 1e-3, sigma = 1e4, current = 2.0, tf = 1e-3;
  const int npat = 5;
  case_file c;
  c.domain_drops = coupled("pair", 2, 3, "metal", current, constant_drop(v));
  c.interval = {0.5, 0.0, 0.0, 0.0, 0.5 + tf};  // five values: five steps from 0.5
  c.materials = {{1, "air"}, {2, "metal"}, {3, "metal"}};
  test_support::scratch_dir xml_dir("ffv-couple"), qa_dir("ffv-couple-qa");
  const auto r = run_case(xml_dir, c, two_bars(), database(material("air", 1.0, -1) + material("metal", 1.0, sigma)));
  ASSERT_EQ(r.status, 0) << r.err;
  const auto rows = read_csv(xml_dir / "out_int_J.csv");
  ASSERT_EQ(rows.size(), static_cast<std::size_t>(npat) + 1);
  EXPECT_EQ(rows[0][0], 0.5);
  EXPECT_NEAR(rows[npat][0], 0.5 + tf, 1e-15);
  EXPECT_EQ(rows[0][1], current);
  EXPECT_EQ(rows[0][2], -current);
  for (std::size_t k = 1; k < rows.size(); ++k) {
    EXPECT_EQ(rows[k][2], -rows[k][1]) << k;
    EXPECT_NE(rows[k][1], rows[k - 1][1]) << k;
  }

  test_support::write_file(qa_dir / "mesh.mfm", two_bars().mfm());
  test_support::write_file(qa_dir / "answers.txt", couple_answers(v, current, sigma, tf, npat));
  test_support::run_result qa;
  {
    test_support::working_dir here(qa_dir.path());
    qa = test_support::run_inline([] { fluxfield_flat_voltage::run(std::vector<std::string>{"answers.txt"}); });
  }
  ASSERT_EQ(qa.status, 0) << qa.err << qa.out;
  EXPECT_NE(qa.out.find("Number of domains with potential as data?\n"), std::string::npos);
  EXPECT_EQ(test_support::read_file(qa_dir / "out_int_J.csv"), test_support::read_file(xml_dir / "out_int_J.csv"));
  EXPECT_EQ(test_support::read_file(qa_dir / "out_int_J.gr2"), test_support::read_file(xml_dir / "out_int_J.gr2"));

  // The series of the steps opens in VTK, at the times of the steps.
  const auto series = test_support::read_vtk(xml_dir / "out_solution_J.pvd");
  ASSERT_EQ(series.datasets.size(), static_cast<std::size_t>(npat) + 1);
  EXPECT_EQ(series.datasets.back().second, "out_solution_J_6.vtu");
  EXPECT_NEAR(std::stod(series.datasets[1].first), 0.5 + tf / npat, 1e-7);
  const auto b = test_support::read_vtk(xml_dir / "out_induc_J2_6.vtu");
  EXPECT_EQ(b.point_data.at("Magnetic flux density (T)").components, 3);
  EXPECT_TRUE(fs::exists(xml_dir / "out_magfield_J3.pvd"));
}

TEST(VoltageRun, AnUnconvergedBHIterationGoesOnFromItsLastIterate) {
  // The bar of iron with an H-B curve carries its initial current; one iteration is
  // allowed, so neither the initial state nor the step converges.
  test_support::scratch_dir dir("ffv-bh");
  case_file c;
  c.domain_drops = single("bar", {2}, "iron", 1000.0, constant_drop(0.0));
  c.materials = {{1, "air"}, {2, "iron"}};
  c.interval = {0.0, 1e-3};
  c.iterations = 1;
  const auto r = run_case(dir, c, box(),
                          database(material("air", 1.0, -1) + hb_material("iron", {0, 100, 1000, 5000},
                                                                          {0, 0.5, 1.5, 1.8}, 1e4)));
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("no convergence in 1 iterations"), std::string::npos);
  // The run's last line says which states are not converged and what to change.
  const std::string warning =
      "WARNING: the B-H iteration did not converge in 1 iterations in 3 of 3 states (the first at t = 0 s) "
      "(relative change ";
  const auto at = r.out.rfind(warning);
  ASSERT_NE(at, std::string::npos) << r.out.substr(r.out.size() - std::min<std::size_t>(r.out.size(), 600));
  const std::string last = r.out.substr(at);
  EXPECT_EQ(std::count(last.begin(), last.end(), '\n'), 1) << "not the last line:\n" << last;
  EXPECT_NE(last.find("): the results written are those of the last iterate, not converged; allow more iterations, "
                      "loosen the tolerance or check the first points of the H-B curves "
                      "(docs/fluxfield_flat_voltage.md, \"B-H iteration\")\n"),
            std::string::npos)
      << last;
  // The initial state is the last iterate, not an unset potential.
  const auto a = test_support::read_vtk(dir / "out_solution_J_1.vtu").point_data.at("Magnetic vector potential (Wb/m)");
  EXPECT_GT(*std::max_element(a.values.begin(), a.values.end()), 1e-6);
  const auto rows = read_csv(dir / "out_int_J.csv");
  ASSERT_EQ(rows.size(), 3u);
  for (const auto& row : rows) EXPECT_TRUE(std::isfinite(row[1]));
}

TEST(VoltageRun, ACurrentFileThatCannotBeWrittenEndsTheRunNamingIt) {
  test_support::scratch_dir dir("ffv-csv");
  fs::create_directory(dir / "out_int_J.csv");  // in the way of the table
  case_file c;
  c.domain_drops = single("bar", {2}, "copper", 0.0, constant_drop(1e-3));
  c.interval = {0.0, 1e-3};
  const auto r = run_case(dir, c, box());
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("(out_int_J.csv), the file cannot be written"), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(dir / "out_int_J.csv.part"));
  EXPECT_TRUE(fs::exists(dir / "out_int_J.gr2"));
}
