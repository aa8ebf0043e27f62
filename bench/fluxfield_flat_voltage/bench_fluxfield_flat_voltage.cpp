// Times a linear run of fluxfield_flat_voltage on the unit square with three bars (a
// go/return couple and a single conductor), in a mesh generator's vertex order, and
// prints the profile sizes of the plain pointers and of the pointers with the
// conductors' dense blocks (in the file's order and in the order the solver uses), the
// times of the phases of the time loop, and the time of the whole program with its
// result files. Usage: bench_fluxfield_flat_voltage [cells per side, default 223]
// [steps, default 100] [bar width, default 0.08]
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "conductors.hpp"
#include "fluxfield_flat_voltage.hpp"
#include "functions.hpp"
#include "readers.hpp"
#include "mesh_generators.hpp"
#include "../stopwatch.hpp"
#include "module_report.hpp"
#include "rhs.hpp"

namespace {

namespace ffv = fluxfield_flat_voltage;

// Subdomains: 2 and 3 the couple (left and right bars), 4 the single bar on top, 1 air.
int subdomain(double x, double y, double w) {
  // The couple's bars share the band 0.25 < y < 0.65 and are centred at x = 0.3 and 0.7, each w
  // wide; with w = 0.08 the left bar spans 0.26 < x < 0.34. Strict tests put a point exactly on an
  // edge in air.
  if (std::abs(y - 0.45) < 0.2) {
    if (std::abs(x - 0.3) < w / 2) return 2;
    if (std::abs(x - 0.7) < w / 2) return 3;
  }
  // The top bar is 0.2 wide and w tall, centred at (0.5, 0.85); a point that passes no test is
  // air.
  if (std::abs(x - 0.5) < 0.1 && std::abs(y - 0.85) < w / 2) return 4;
  return 1;
}

// Writes a header with the triangle count and the vertex count (twice), then blocks in mesh order:
// connectivity, edge references, a row of zeros per triangle, coordinates and subdomains. The data
// file names this output as its mesh.
void write_mfm(const kernel2d::malla_2dp1& m, const std::string& name) {
  std::ofstream out(name);
  // Seventeen significant digits let each coordinate read back as the same double, so the
  // program's run meets the mesh timed here.
  out.precision(17);
  out << m.nel << ' ' << m.nver << ' ' << m.nver << " 2 3 3 3 0\n";
  for (int k = 1; k <= m.nel; ++k) out << m.mm(1, k) << ' ' << m.mm(2, k) << ' ' << m.mm(3, k) << '\n';
  for (int k = 1; k <= m.nel; ++k) out << m.nra(1, k) << ' ' << m.nra(2, k) << ' ' << m.nra(3, k) << '\n';
  for (int k = 1; k <= m.nel; ++k) out << "0 0 0\n";
  for (std::size_t v = 1; v <= static_cast<std::size_t>(m.nver); ++v) out << m.z(1, v) << ' ' << m.z(2, v) << '\n';
  for (int k = 1; k <= m.nel; ++k) out << m.nsd(static_cast<std::size_t>(k)) << '\n';
}

// node wraps content in an element of the given kind and name; leaf holds one value, marked float
// when real is set.
std::string node(const std::string& kind, const std::string& name, const std::string& content) {
  return "<" + kind + " name=\"" + name + "\">\n" + content + "</" + kind + ">\n";
}
std::string leaf(const std::string& name, const std::string& value, bool real = false) {
  return "<leaf name=\"" + name + "\"" + (real ? " type=\"float\"" : "") + " totalnum=\"1\">\n<element>\n" + value +
         "\n</element>\n</leaf>\n";
}

// The case has A = 0 on line reference 1 and two potential-drop sources. One is the pair on
// subdomains 2 and 3, driven by a sine of amplitude 0.01 at 50 Hz; the other is the single bar on
// 4, at a constant 0.001. Subdomain 1 is air and the rest copper.
std::string data_file(int steps) {
  const auto list = [](const std::string& name, const std::string& children) {
    return node("struct", name, node("struct", "Sources", children));
  };
  const auto conductor = [](const std::string& ref) {
    return leaf("Domain references", ref) + leaf("Material", "copper") + leaf("Initial intensity", "0", true);
  };
  const std::string drops =
      node("struct", "pair",
           node("struct", "Coupled",
                node("struct", "First conductor", conductor("2")) + node("struct", "Second conductor", conductor("3")) +
                    node("struct", "Potential drop",
                         node("struct", "A function",
                              node("struct", "Sine", leaf("Amplitude", "0.01", true) + leaf("Frequency", "50", true)))))) +
      node("struct", "top",
           node("struct", "Single",
                node("struct", "Conductor", conductor("4")) + node("struct", "Potential drop", leaf("A constant", "0.001", true))));
  // The Interval holds a first 0, then steps − 2 zeros, then 0.02, so for steps ≥ 2 there are
  // steps values; steps = 100 gives 0, 98 zeros and 0.02.
  std::string interval = "<leaf name=\"Interval\" type=\"float\" totalnum=\"" + std::to_string(steps) + "\">\n<element>\n0\n";
  for (int k = 1; k < steps - 1; ++k) interval += "0\n";
  interval += "0.02\n</element>\n</leaf>\n";
  return "<?xml version=\"1.0\"?>\n" + node("menu", "Mesh", node("submenu", "Open", leaf("Mesh file", "bench.mfm"))) +
         node("menu", "Materials file", node("submenu", "Open", leaf("materialsDB", "materials.dat.xml"))) +
         node("menu", "Boundary conditions",
              node("submenu", "Dirichlet",
                   node("struct", "Condition",
                        node("struct", "box",
                             node("struct", "A constant", leaf("Line references", "1") + leaf("Constant value", "0", true))))) +
                  node("submenu", "Neumann", node("struct", "Condition", ""))) +
         node("menu", "Sources",
              node("submenu", "Volumetric",
                   list("Current density", "") + list("Current intensity", "") + list("Potential drop", drops)) +
                  node("submenu", "Surface",
                       list("Current density", "") + list("Current intensity", "") + list("Potential drop", ""))) +
         node("menu", "Data",
              node("submenu", "Time", interval) +
                  node("submenu", "Mathematical parameters", node("struct", "Parameters", ""))) +
         node("menu", "Properties",
              node("submenu", "Materials",
                   node("struct", "Materials",
                        leaf("1", "air") + leaf("2", "copper") + leaf("3", "copper") + leaf("4", "copper"))));
}

// Air gets only a relative permeability of 1; copper also gets a conductivity of 5.8e7. An empty
// sigma leaves the conductivity node out.
std::string database() {
  const auto material = [](const std::string& name, const std::string& sigma) {
    std::string body = node("struct", "Magnetic properties",
                            node("struct", "Relative magnetic permeability",
                                 node("struct", "A constant", leaf("Isotropic", "1", true))));
    if (!sigma.empty())
      body += node("struct", "Electrical conductivity", node("struct", "A constant", leaf("Isotropic", sigma, true)));
    return node("struct", name, body);
  };
  return "<?xml version=\"1.0\"?>\n" +
         node("menu", "Materials database",
              node("submenu", "Open", node("struct", "Materials", material("air", "") + material("copper", "5.8e7"))));
}

}  // namespace

int main(int argc, char** argv) {
  const int n = argc > 1 ? std::atoi(argv[1]) : 223;
  const int steps = argc > 2 ? std::atoi(argv[2]) : 100;
  const double width = argc > 3 ? std::atof(argv[3]) : 0.08;
  return module_report::run_main([&] {
    kernel2d::malla_2dp1 mesh = bench::unstructured_order_square(n);
    // The centroid, the mean of the three vertices, picks each triangle's subdomain, so a triangle
    // across a bar's edge goes wholly to one side.
    for (int k = 1; k <= mesh.nel; ++k) {
      double x = 0, y = 0;
      for (int j = 1; j <= 3; ++j) {
        x += mesh.z(1, static_cast<std::size_t>(mesh.mm(j, k))) / 3;
        y += mesh.z(2, static_cast<std::size_t>(mesh.mm(j, k))) / 3;
      }
      mesh.nsd(static_cast<std::size_t>(k)) = subdomain(x, y, width);
    }
    const auto dir = std::filesystem::temp_directory_path() / "bench_fluxfield_flat_voltage";
    std::filesystem::create_directories(dir);
    // After this, the relative names written here and the data file's own names (bench.mfm,
    // materials.dat.xml) all resolve in the temporary folder.
    std::filesystem::current_path(dir);
    write_mfm(mesh, "bench.mfm");
    std::ofstream("local.dat.xml") << data_file(steps);
    std::ofstream("materials.dat.xml") << database();

    // The profile, in the file's order and in the solver's, with and without the blocks.
    ffv::input_data data;
    {
      // readxml's console lines go to a buffer, and cout is restored before the table prints.
      std::ostringstream quiet;
      auto* old = std::cout.rdbuf(quiet.rdbuf());
      ffv::readxml(data);
      std::cout.rdbuf(old);
    }
    // The tables come first; integra then works on the volume table, and the conductors' dense
    // blocks are taken from both the volume and the surface tables.
    ffv::run_tables tab = ffv::punteros(mesh, data);
    ffv::integra(mesh, data.potencial_dat_vol, tab.vol);
    const auto blocks = ffv::cmua2_blocks(data.potencial_dat_vol, tab.vol, mesh, data.potencial_dat_sur, tab.sur);
    std::size_t conductor_vertices = 0;
    for (const auto& b : blocks) conductor_vertices += b.vertices.size();
    bench::stopwatch clock;
    // These are four profiles of one mesh, without and with the blocks, in the mesh's order and in
    // the solver's. Only the last is timed, because the lap just before it drops the time of the
    // first three.
    kernel2d::skyline_system plain_file, plain_used, dense_file, dense_used;
    kernel2d::build_profile(plain_file, mesh, kernel2d::ordering::mesh);
    kernel2d::build_profile(plain_used, mesh);
    kernel2d::build_profile(dense_file, mesh, kernel2d::ordering::mesh, blocks);
    clock.lap();
    kernel2d::build_profile(dense_used, mesh, kernel2d::ordering::automatic, blocks);
    const double t_profile = clock.lap();
    std::printf("vertices %d, triangles %d, conductor vertices %zu, steps %d\n", mesh.nver, mesh.nel,
                conductor_vertices, steps);
    std::printf("profile without blocks: file order %lld, used %lld\n",
                static_cast<long long>(plain_file.profile_size()), static_cast<long long>(plain_used.profile_size()));
    std::printf("profile with blocks:    file order %lld, used %lld (numbering and pointers %.3f s)\n",
                static_cast<long long>(dense_file.profile_size()), static_cast<long long>(dense_used.profile_size()),
                t_profile);

    // The phases of the time loop on the coupled matrix.
    kernel2d::alloc_matrix(dense_used);
    // Assembly adds the magnetic matrix, then matelmasa's terms with the time step and the
    // conductors' tables, then the Dirichlet rows. The factor is made once and serves every step.
    clock.lap();
    nolineal::state nl;
    magnetic2d::matriz(mesh, dense_used, {data.permagrel, data.nl.idnolin, nl.omega});
    ffv::matelmasa(dense_used, mesh, data.time.deltat(), data.potencial_dat_vol, tab.vol, data.potencial_dat_sur,
                   tab.sur);
    magnetic2d::blomat(dense_used, tab.base.dirichlet);
    const double t_assembly = clock.lap();
    kernel2d::factorize(dense_used);
    const double t_chol = clock.lap();
    // sol has one entry per vertex and carries each step's solution into the next step's
    // integra_sa.
    fem::array1<double> b, sol(static_cast<std::size_t>(mesh.nver));
    double t_rhs = 0, t_solve = 0;
    // Step k is at ti + k·deltat, so the first solve lies one step past ti. solve overwrites b in
    // place, which is why b is then copied into sol.
    for (int k = 1; k <= steps; ++k) {
      clock.lap();
      const double t = data.time.ti + k * data.time.deltat();
      ffv::semi(t, mesh, data, tab, b);
      ffv::integra_sa(mesh, data.potencial_dat_vol, sol, tab.vol);
      ffv::semi2(t, mesh, data, tab, b);
      magnetic2d::bloseg2d(b, mesh, tab.base.dirichlet, data.dirichlet_bc, ffv::h);
      t_rhs += clock.lap();
      kernel2d::solve(dense_used, b);
      sol = b;
      t_solve += clock.lap();
    }
    std::printf("assembly with coupling %.3f s, chol %.3f s, %d right-hand sides %.3f s, %d solves %.3f s\n",
                t_assembly, t_chol, steps, t_rhs, steps, t_solve);

    // The whole program, result files included.
    std::ostringstream log;
    // The whole program's output goes to log. It runs from the same folder, so its time includes
    // reading the files written above and writing its results.
    auto* old = std::cout.rdbuf(log.rdbuf());
    clock.lap();
    ffv::run(std::vector<std::string>{"-xml"});
    const double t_run = clock.lap();
    std::cout.rdbuf(old);
    std::printf("whole run with %d steps and their files: %.3f s\n", steps, t_run);
  });
}
