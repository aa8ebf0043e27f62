// The input of electrostatic_solid: the XML data file and the dialogue fill the same
// records, the input checks and their messages, the blocking vertex of a problem
// without Dirichlet conditions, and the data the program refuses.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "case_files.hpp"
#include "comprobaciones.hpp"
#include "electrostatic_solid.hpp"
#include "readers.hpp"
#include "solid_cases.hpp"
#include "test_support.hpp"

namespace {

namespace fs = std::filesystem;
using electrostatic_solid::input_data;

struct folder {
  test_support::scratch_dir dir{"es3d-input"};
  test_support::working_dir here{dir.path()};

  // Writes the file under the scratch directory by name, so the program finds it through the
  // working directory.
  void write(const std::string& name, const std::string& text) const { test_support::write_file(dir / name, text); }
  // Runs the whole program inline with answers as its input stream; XML runs leave answers empty,
  // so the stream holds nothing for a dialogue to read.
  test_support::run_result run(const std::vector<std::string>& args, const std::string& answers = {}) const {
    return test_support::run_inline([&] {
      // The stream is built inside the lambda, so each call reads its answers from the start.
      std::istringstream in(answers);
      electrostatic_solid::run(args, in);
    });
  }
};

// Command line that reads the case from data.xml in the scratch working directory.
const std::vector<std::string> xml_args = {"-xml", "data.xml"};

// ---- the input checks, in their order -------------------------------------------------

struct check_case {
  // Case label, streamed with each failed expectation to tell the cases apart.
  const char* name;
  // Turns a default input_data into one holding exactly one fault, so the check prints exactly one
  // message.
  void (*edit)(input_data&);
  // The exact text the check must write to stdout, newline included.
  const char* message;
};

// The function number goes into the slot the reference is about to take: the size is read before
// push_back, so on an empty list fun[0] is set and irefd becomes {ref}.
void add_dirichlet_function(input_data& d, int ref, int fun) {
  d.rec.dir.fun[d.opt.irefd.size()] = fun;
  d.opt.irefd.push_back(ref);
}
// Same slot rule as add_dirichlet_function, for the Neumann lists.
void add_neumann_function(input_data& d, int ref, int fun) {
  d.rec.neu.fun[d.opt.irefn.size()] = fun;
  d.opt.irefn.push_back(ref);
}

// Cases follow the order in which comprueba runs its checks; each edit breaks a single rule, so
// the captured output is that one message and nothing more.
const check_case check_cases[] = {
    {"DirichletUnknownFunction", [](input_data& d) { add_dirichlet_function(d, 3, 8); },
     "ERROR: unknown function in Dirichlet B.C.\n"},
    {"DirichletFunctionTwice",
     [](input_data& d) {
       // Function 1 is accepted, so the only fault is reference 3 listed twice.
       add_dirichlet_function(d, 3, 1);
       add_dirichlet_function(d, 3, 1);
     },
     "ERROR: duplicated reference in Dirichlet B.C. by function 3\n"},
    {"DirichletConstantAndFunction",
     [](input_data& d) {
       // Reference 4 is given both by function and by constant, which is a fault even though each
       // list alone is valid.
       add_dirichlet_function(d, 4, 1);
       // Arguments are the references, the value, then two strings, left empty here.
       d.rec.blofron.append(std::vector<int>{4}, 1.0, "", "");
     },
     "ERROR: duplicated reference in Dirichlet B.C. (constant/function) 4\n"},
    {"DirichletConstantTwice", [](input_data& d) { d.rec.blofron.append(std::vector<int>{5, 5}, 1.0, "", ""); },
     "ERROR: duplicated reference in Dirichlet B.C. by constant 5\n"},
    {"NeumannUnknownFunction", [](input_data& d) { add_neumann_function(d, 3, 0); },
     "ERROR: unknown function in Neumann B.C.\n"},
    {"NeumannFunctionTwice",
     [](input_data& d) {
       // Valid function 1 twice on reference 6, so only the duplicate rule fails.
       add_neumann_function(d, 6, 1);
       add_neumann_function(d, 6, 1);
     },
     "ERROR: duplicated reference in Neumann B.C. by function 6\n"},
    {"NeumannConstantAndFunction",
     [](input_data& d) {
       // Reference 7 by function and by constant on the Neumann side.
       add_neumann_function(d, 7, 1);
       d.rec.neuman.append(std::vector<int>{7}, 1.0, "", "");
     },
     "ERROR: duplicated reference in Neumann B.C. (constant/function) 7\n"},
    {"NeumannConstantTwice", [](input_data& d) { d.rec.neuman.append(std::vector<int>{8, 8}, 1.0, "", ""); },
     "ERROR: duplicated reference in Neumann B.C. by constant 8\n"},
    {"NeumannAndDirichlet",
     [](input_data& d) {
       // One reference in both a Dirichlet and a Neumann list trips the cross-condition check, not
       // a per-list one.
       d.rec.blofron.append(std::vector<int>{9}, 1.0, "", "");
       add_neumann_function(d, 9, 1);
     },
     "ERROR: the same reference is used in Neumann and Dirichlet B.C. 9\n"},
    {"VolumeUnknownFunction", [](input_data& d) {
       // The third argument 0 marks the entry as given by function, unlike the constant entries
       // below, which pass 1; its function number is then set to 9, which is unknown.
       d.rec.carvol.append(std::vector<int>{1}, 0.0, 0, "", "");
       d.rec.vol.fun[0] = 9;
     },
     "ERROR: unknown function in volume source\n"},
    {"VolumeTwice", [](input_data& d) { d.rec.carvol.append(std::vector<int>{2, 2}, 1.0, 1, "", ""); },
     "ERROR: duplicated reference in volume source 2\n"},
    {"SurfaceTwice", [](input_data& d) { d.rec.carsup.append(std::vector<int>{3, 3}, 1.0, 1, "", ""); },
     "ERROR: duplicated reference in surface source 3\n"},
    {"LineTwice", [](input_data& d) { d.rec.carcur.append(std::vector<int>{4, 4}, 1.0, 1, "", ""); },
     "ERROR: duplicated reference in line source 4\n"},
    {"FunctionMaterialWithoutNumber",
     [](input_data& d) {
       // A default entry switched to a function property, with its function number left at the
       // default; the message shows that default as 0.
       d.rec.permirel.entries.push_back({});
       d.rec.permirel.entries.back().iopermir = derivados3d::property_table3d::function;
     },
     "ERROR: permittivity function number out of range: 0\n"},
};

// Each case starts from a fresh input_data, so faults from earlier cases never leak into later
// ones.
TEST(SolidInputChecks, EachFailureWritesItsMessage) {
  for (const auto& c : check_cases) {
    input_data d;
    c.edit(d);
    testing::internal::CaptureStdout();
    // comprueba reports failure through its return value and explains it on stdout; both are
    // checked.
    EXPECT_FALSE(comprobaciones::comprueba(d)) << c.name;
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.message) << c.name;
  }
  // A constant charge entry does not need a valid function number.
  input_data d;
  // Flag 1 makes the surface entry a constant, so fun[0] = 0 is never looked at and the check
  // passes.
  d.rec.carsup.append(std::vector<int>{1}, 1.0, 1, "", "");
  d.rec.sup.fun[0] = 0;
  EXPECT_TRUE(comprobaciones::comprueba(d));
}

// calculate_funs sets common_fun to the function number shared by every function entry: both
// Dirichlet entries use 6, giving 6; Neumann mixes 1 and 3, giving -1; volume has only a constant
// and surface has nothing, both giving 0.
TEST(SolidInputChecks, CommonFunctionNumbers) {
  input_data d;
  add_dirichlet_function(d, 1, 6);
  add_dirichlet_function(d, 2, 6);
  add_neumann_function(d, 3, 1);
  add_neumann_function(d, 4, 3);
  d.rec.carvol.append(std::vector<int>{1}, 5.0, 1, "", "");  // constants only: stays 0
  comprobaciones::calculate_funs(d);
  EXPECT_EQ(d.rec.dir.common_fun, 6);
  EXPECT_EQ(d.rec.neu.common_fun, -1);
  EXPECT_EQ(d.rec.vol.common_fun, 0);
  EXPECT_EQ(d.rec.sup.common_fun, 0);
}

// ---- whole runs ending at the input -------------------------------------------------

solid_test::case_file plate_case(const std::string& mesh = "plate.mfm") {
  // Default case: reference 1 grounded at 0 V and reference 2 held at 1 V, so the problem has
  // Dirichlet data and needs no blocking vertex.
  solid_test::case_file f;
  f.mesh = mesh;
  f.dirichlet = {solid_test::by_constant("Ground", {1}, 0.0), solid_test::by_constant("Plate", {2}, 1.0)};
  return f;
}

// Writes the default box mesh, the case and one vacuum material of relative permittivity 1;
// callers may overwrite materials.dat.xml afterwards.
void write_plate(const folder& f, const solid_test::case_file& c) {
  solid_test::box b;
  f.write("plate.mfm", b.build().mfm());
  f.write("data.xml", c.text());
  f.write("materials.dat.xml", solid_test::materials_text({solid_test::isotropic("Vacuum", 1.0)}));
}

// A second constant on reference 2 reaches comprueba through a full XML run; the detail goes to
// stdout and only the summary line to stderr.
TEST(SolidInput, FailedCheckEndsWithStatusOne) {
  folder f;
  auto c = plate_case();
  c.dirichlet.push_back(solid_test::by_constant("Again", {2}, 3.0));
  write_plate(f, c);
  const auto r = f.run(xml_args);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("ERROR: duplicated reference in Dirichlet B.C. by constant 2\n"), std::string::npos);
  EXPECT_EQ(r.err, "Input data check failed\n");
}

// Each case edits the case file, the material list or both, and must be refused by readxml with
// status 1 and one exact stderr line.
TEST(SolidInput, RefusedDataNameWhatIsWrong) {
  struct refused {
    const char* name;
    void (*edit)(solid_test::case_file&, std::vector<solid_test::material>&);
    const char* error;
  };
  const refused cases[] = {
      {"UnknownFunction",
       [](solid_test::case_file& c, auto&) { c.dirichlet = {solid_test::by_function("F", {1}, "Example 9")}; },
       "ERROR: readxml: unknown function: Example 9\n"},
      {"ReferenceBeyond200",
       [](solid_test::case_file& c, auto&) { c.dirichlet.push_back(solid_test::by_constant("Far", {201}, 1.0)); },
       "ERROR: readxml: Dirichlet B.C. by constant reference 201 is outside 1..200\n"},
      {"PointListsOfUnequalLength",
       [](solid_test::case_file& c, auto&) { c.points = {{"P", {0.5, 0.5}, {0.5}, {0.5, 0.5}, {1e-9, 1e-9}}}; },
       "ERROR: readxml: point source P has 2 X coordinates, 1 Y coordinates, 2 Z coordinates and 2 values: the "
       "four lists must have the same length\n"},
      {"TooManyFunctionReferences",
       [](solid_test::case_file& c, auto&) {
         // References 10 through 60 make 51 entries, one more than the allowed 50.
         std::vector<int> refs;
         for (int r = 10; r < 61; ++r) refs.push_back(r);
         c.neumann = {solid_test::by_function("N", refs, "Function defined by user")};
       },
       "ERROR: readxml: too many entries in Neumann B.C. by function (51, at most 50)\n"},
      {"NegativePermittivity", [](auto&, std::vector<solid_test::material>& m) { m[0].x = {-2.0}; },
       "ERROR: readxml: the relative permittivity of material Vacuum (domain 1) is -2.0000000000000000: it must be "
       "a positive number\n"},
      // temperatures that do not increase strictly would pick one of two values silently
      {"EqualTemperatures",
       [](solid_test::case_file& c, std::vector<solid_test::material>& m) {
         // Naming a temperature file makes the run use the temperature-dependent table; the last
         // two temperatures are both 40, so the table does not increase strictly.
         c.temperature = "teta.mff";
         m[0] = {"Vacuum", "A temperature dependant table", "Isotropic", {1, 2, 3}, {}, {}, {20, 40, 40}};
       },
       "ERROR: readxml: the temperature table of material Vacuum (domain 1) does not increase strictly: point 3 has "
       "temperature 40.000000000000000 after 40.000000000000000\n"},
      {"DecreasingTemperatures",
       [](solid_test::case_file& c, std::vector<solid_test::material>& m) {
         // Temperatures 80 then 20 decrease, so point 2 is reported against point 1.
         c.temperature = "teta.mff";
         m[0] = {"Vacuum", "A temperature dependant table", "Isotropic", {1, 2}, {}, {}, {80, 20}};
       },
       "ERROR: readxml: the temperature table of material Vacuum (domain 1) does not increase strictly: point 2 has "
       "temperature 20.000000000000000 after 80.000000000000000\n"},
  };
  // A fresh folder per case; the materials file written by write_plate is replaced by the edited
  // list on the next lines.
  for (const auto& k : cases) {
    folder f;
    auto c = plate_case();
    std::vector<solid_test::material> m = {solid_test::isotropic("Vacuum", 1.0)};
    k.edit(c, m);
    write_plate(f, c);
    f.write("materials.dat.xml", solid_test::materials_text(m));
    const auto r = f.run(xml_args);
    EXPECT_EQ(r.status, 1) << k.name;
    EXPECT_EQ(r.err, k.error) << k.name;
  }
}

// Any first argument other than -xml is refused before any data file is read.
TEST(SolidInput, CommandLineOtherThanXmlIsRefused) {
  folder f;
  const auto r = f.run({"-foo"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "ERROR: fopen/get_command_argument, the first command argument is not recognized (must be -xml)\n");
}

// The default box has no faces with reference 17; the unused reference only warns, and the run
// still ends with status 0.
TEST(SolidInput, AbsentReferencesGetAWarning) {
  folder f;
  auto c = plate_case();
  c.dirichlet.push_back(solid_test::by_constant("Nowhere", {17}, 1.0));
  write_plate(f, c);
  const auto r = f.run(xml_args);
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("Warning: Dirichlet B.C. by constant reference 17 is not in the mesh\n"), std::string::npos);
}

// Only domain 3 gets a material, but the mesh has domain 1: the unused reference warns, the
// unassigned domain stops the run, and no potential file is written.
TEST(SolidInput, DomainWithoutAMaterialStops) {
  folder f;
  auto c = plate_case();
  c.materials = {{"3", "Vacuum"}};
  write_plate(f, c);
  const auto r = f.run(xml_args);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("Warning: material reference 3 is not in the mesh\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("There is no permitivity assigned to the domain 1\n"), std::string::npos) << r.out;
  EXPECT_FALSE(fs::exists(f.dir / "fichpot"));
}

// ---- the blocking vertex --------------------------------------------------------------

// Flux eps0 in through the top (faces 2) and out through the bottom (faces 1), no
// Dirichlet surface: the last vertex (1, 1, 1) is fixed to 0, so V = z - 1.
TEST(SolidInput, NeumannProblemBlocksTheLastVertexOfTextAndBinaryMeshes) {
  // With nz = 2 the box has 12 vertices (the default box has 8, as the blocking-point test shows),
  // so the last vertex is vertex 12.
  solid_test::box b;
  b.nz = 2;
  const auto m = b.build();
  // The same mesh goes through both the text (.mfm) and the binary (.mum) writer; write_mum
  // reports success as a bool.
  for (const std::string mesh : {"box.mfm", "box.mum"}) {
    folder f;
    if (mesh.ends_with("mfm"))
      f.write(mesh, m.mfm());
    else
      ASSERT_TRUE(m.write_mum(f.dir / mesh));
    solid_test::case_file c;
    c.mesh = mesh;
    // Equal and opposite fluxes balance, which a pure Neumann problem needs; with relative
    // permittivity 1 a flux of eps0 gives a unit field.
    c.neumann = {solid_test::by_constant("Top", {2}, 8.854e-12), solid_test::by_constant("Bottom", {1}, -8.854e-12)};
    f.write("data.xml", c.text());
    f.write("materials.dat.xml", solid_test::materials_text({solid_test::isotropic("Vacuum", 1.0)}));
    const auto r = f.run(xml_args);
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    // Both messages must appear together and in this order: the announcement, then the chosen
    // vertex.
    EXPECT_NE(r.out.find("Neumann problem: assigning 0.0 to last vertex\nNeumann problem: assigned 0.0 to vertex 12\n"),
              std::string::npos)
        << r.out;
    // The potential file starts with the vertex count, followed by one value per vertex in the
    // order of m.z.
    std::istringstream pot(test_support::read_file(f.dir / "fichpot"));
    int n = 0;
    pot >> n;
    ASSERT_EQ(n, m.nver());
    for (const auto& p : m.z) {
      double v = 0.0;
      pot >> v;
      EXPECT_NEAR(v, p[2] - 1, 1e-6);  // single precision in the file
    }
  }
}

// Dirichlet data none of which is on a face of the mesh leave a pure Neumann problem:
// balanced fluxes get the blocking vertex (V = z - 1 as above), unbalanced ones the
// no-solution stop.
TEST(SolidInput, DirichletDataOnNoFaceOfTheMeshIsANeumannProblem) {
  // Same 12-vertex box as the previous test, so the blocking vertex is again vertex 12.
  solid_test::box b;
  b.nz = 2;
  const auto m = b.build();
  struct absent_case {
    const char* name;
    solid_test::condition dirichlet;
    double bottom_flux;
  };
  // References 17 and 18 are on no face of the box, so the Dirichlet data apply nowhere.
  const absent_case cases[] = {
      {"ByConstantBalanced", solid_test::by_constant("Nowhere", {17}, 5.0), -8.854e-12},
      {"ByFunctionBalanced", solid_test::by_function("Nowhere", {18}, "Example 5: One charged point"), -8.854e-12},
      {"ByConstantUnbalanced", solid_test::by_constant("Nowhere", {17}, 5.0), 0.0},
  };
  for (const auto& k : cases) {
    folder f;
    f.write("box.mfm", m.mfm());
    solid_test::case_file c;
    c.mesh = "box.mfm";
    c.dirichlet = {k.dirichlet};
    c.neumann = {solid_test::by_constant("Top", {2}, 8.854e-12)};
    // A zero bottom_flux leaves out the outflow, so only the top flux remains and the fluxes do
    // not balance.
    if (k.bottom_flux != 0.0) c.neumann.push_back(solid_test::by_constant("Bottom", {1}, k.bottom_flux));
    f.write("data.xml", c.text());
    f.write("materials.dat.xml", solid_test::materials_text({solid_test::isotropic("Vacuum", 1.0)}));
    const auto r = f.run(xml_args);
    // The warning and the blocking messages come before solving, so they appear even in the
    // unbalanced case, which then fails.
    EXPECT_NE(r.out.find("Warning: no Dirichlet B.C. reference is on a face of the mesh: the problem is a pure "
                         "Neumann one\nNeumann problem: assigning 0.0 to last vertex\nNeumann problem: assigned 0.0 "
                         "to vertex 12\n"),
              std::string::npos)
        << k.name << r.out;
    // Unbalanced fluxes: the solver stops with status 1 and no potential file.
    if (k.bottom_flux == 0.0) {
      EXPECT_EQ(r.status, 1) << k.name;
      EXPECT_NE(r.out.find("     The problem has no solution\n"), std::string::npos) << k.name << r.out;
      EXPECT_FALSE(fs::exists(f.dir / "fichpot")) << k.name;
      continue;
    }
    ASSERT_EQ(r.status, 0) << k.name << r.out << r.err;
    std::istringstream pot(test_support::read_file(f.dir / "fichpot"));
    int n = 0;
    pot >> n;
    ASSERT_EQ(n, m.nver());
    for (const auto& p : m.z) {
      double v = 0.0;
      pot >> v;
      EXPECT_NEAR(v, p[2] - 1, 1e-6) << k.name;
    }
  }
}

// A tetrahedral universal file with no boundary conditions at all; its domain reference is 0, so
// the material is mapped to "0".
TEST(SolidInput, NeumannProblemOnAUniversalFileBlocksItsLastVertex) {
  folder f;
  // UNV_TEST_DATA names the directory holding the shared mesh files.
  fs::copy_file(fs::path(UNV_TEST_DATA) / "gmsh_tetrahedra.unv", f.dir / "cube.unv");
  solid_test::case_file c;
  c.mesh = "cube.unv";
  c.materials = {{"0", "Vacuum"}};
  f.write("data.xml", c.text());
  f.write("materials.dat.xml", solid_test::materials_text({solid_test::isotropic("Vacuum", 1.0)}));
  const auto r = f.run(xml_args);
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("Neumann problem: assigned 0.0 to vertex 14\n"), std::string::npos) << r.out;
}

// With no Dirichlet data the blocking vertex is chosen by reading the mesh, so a missing mesh file
// fails at that step: the detail goes to stdout, the summary to stderr.
TEST(SolidInput, BlockingVertexWithoutAMeshFileFails) {
  folder f;
  solid_test::case_file c;
  c.mesh = "missing.mfm";
  f.write("data.xml", c.text());
  f.write("materials.dat.xml", solid_test::materials_text({solid_test::isotropic("Vacuum", 1.0)}));
  const auto r = f.run(xml_args);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("Neumann problem: error opening mesh file\n"), std::string::npos) << r.out;
  EXPECT_EQ(r.err, "Error assigning blocking node\n");
}

// A built-in function that is not finite at a vertex of its surface stops naming the
// condition, the function and the vertex: Example 4 is 0/0 on the z axis beyond its
// segment, at (0, 0, 2); Example 2's flux is infinite at the origin.
TEST(SolidInput, FunctionValueThatIsNotFiniteStops) {
  // lz = 2 puts the top face at z = 2, where vertex 9 at (0, 0, 2) lies on the z axis.
  solid_test::box b;
  b.lz = 2;
  b.nz = 2;
  const auto m = b.build();
  struct value_case {
    const char* name;
    std::vector<solid_test::condition> dirichlet, neumann;
    const char* error;
  };
  // The Dirichlet case grounds reference 1 and puts Example 4 on the top, reference 2; the Neumann
  // case puts Example 2 on the bottom, reference 1, whose vertex 1 is the origin.
  const value_case cases[] = {
      {"Dirichlet",
       {solid_test::by_constant("Ground", {1}, 0.0),
        solid_test::by_function("Segment", {2}, "Example 4: One uniformly charged segment")},
       {},
       "ERROR: Dirichlet B.C. by function \"Example 4: One uniformly charged segment\", reference 2: the value at "
       "vertex 9 (0.0000000000000000, 0.0000000000000000, 2.0000000000000000) is NaN, not a finite number\n"},
      {"Neumann",
       {solid_test::by_constant("Top", {2}, 0.0)},
       {solid_test::by_function("Sphere", {1}, "Example 2: One uniformly charged sphere")},
       "ERROR: Neumann B.C. by function \"Example 2: One uniformly charged sphere\", reference 1: the value at "
       "vertex 1 (0.0000000000000000, 0.0000000000000000, 0.0000000000000000) is -Infinity, not a finite "
       "number\n"},
  };
  for (const auto& k : cases) {
    folder f;
    f.write("box.mfm", m.mfm());
    solid_test::case_file c;
    c.mesh = "box.mfm";
    c.dirichlet = k.dirichlet;
    c.neumann = k.neumann;
    f.write("data.xml", c.text());
    f.write("materials.dat.xml", solid_test::materials_text({solid_test::isotropic("Vacuum", 1.0)}));
    const auto r = f.run(xml_args);
    EXPECT_EQ(r.status, 1) << k.name;
    EXPECT_EQ(r.err, k.error) << k.name;
    // The stop comes before solving, so no potential file exists.
    EXPECT_FALSE(fs::exists(f.dir / "fichpot")) << k.name;
  }
}

// The reader takes the extension after the last dot: "msh" is unknown, "mesh" has no dot, and in
// "./mesh" the only dot is the leading one, which gives "/mesh".
TEST(SolidInput, MeshFileNamesTheReaderDoesNotKnowStop) {
  for (const auto& [mesh, stop] : std::vector<std::pair<std::string, std::string>>{
           {"mesh.msh",
            "STOP Unrecognized mesh file extension \"msh\" (mesh.msh): meshes are read from .mfm, .mum or .unv "
            "files; from a mesh generator, export a universal file (.unv) and convert it with scripts/convert-unv "
            "(docs/formats.md, \"Mesh files\")\n"},
           {"mesh", "STOP Mesh file has not extension: unable to identify mesh format\n"},
           {"./mesh",
            "STOP Unrecognized mesh file extension \"/mesh\" (./mesh): meshes are read from .mfm, .mum or .unv "
            "files; from a mesh generator, export a universal file (.unv) and convert it with scripts/convert-unv "
            "(docs/formats.md, \"Mesh files\")\n"}}) {
    // Runs both with Dirichlet data and without them, where the mesh is also read to pick the
    // blocking vertex; both paths must give the same stop.
    for (const bool neumann_only : {false, true}) {
      folder f;
      solid_test::case_file c = neumann_only ? solid_test::case_file{} : plate_case();
      c.mesh = mesh;
      // The file holds a valid mfm mesh, so the stop comes from the name alone.
      f.write(mesh, solid_test::box{}.build().mfm());
      f.write("data.xml", c.text());
      f.write("materials.dat.xml", solid_test::materials_text({solid_test::isotropic("Vacuum", 1.0)}));
      const auto r = f.run(xml_args);
      EXPECT_EQ(r.status, 1) << mesh;
      EXPECT_EQ(r.err, stop) << mesh;
    }
  }
}

// ---- the dialogue ---------------------------------------------------------------------

// One case given both ways: Dirichlet by constant and by function, Neumann by constant,
// charges of every kind, an orthotropic constant and an orthotropic table material.
TEST(SolidInput, DialogueFillsTheSameRecordsAsTheDataFile) {
  folder f;
  solid_test::case_file c;
  c.mesh = "plate.mfm";
  // The case must use every kind of input the dialogue asks for, so that every record is filled
  // both ways.
  c.dirichlet = {solid_test::by_constant("Ground", {1, 3}, 0.0), solid_test::by_function("Exact", {2}, "Example 5: One charged point")};
  c.neumann = {solid_test::by_constant("Flux", {4, 5}, 2.5)};
  c.volume = {{"Sphere", {2}, 0.0, "Example 1: Volumic charged sphere"}, {"Charge", {1}, 3e-9, ""}};
  c.surface = {{"Sheet", {7}, 1e-9, ""}};
  c.line = {{"Wire", {9, 10}, 4e-10, ""}};
  c.points = {{"Points", {0.5, 0.25}, {0.5, 0.75}, {0.5, 0.5}, {1e-12, -1e-12}}};
  c.materials = {{"1", "Crystal"}, {"2", "Warm"}};
  c.temperature = "teta.mff";
  f.write("data.xml", c.text());
  // Material fields: name, kind, symmetry, the x, y and z values, then temperatures; the constant
  // has none.
  solid_test::material crystal{"Crystal", "A constant", "Orthotropic", {2.0}, {3.0}, {4.0}, {}};
  solid_test::material warm{"Warm", "A temperature dependant table", "Orthotropic", {1, 2}, {3, 4}, {5, 6}, {20, 80}};
  f.write("materials.dat.xml", solid_test::materials_text({crystal, warm}));
  input_data from_xml;
  // readxml fills from_xml from the files written above, without solving.
  test_support::run_inline([&] { electrostatic_solid::readxml(xml_args, from_xml); });

  // Answers in the order the dialogue asks; each table row "20 1 3 5" is a temperature followed by
  // its x, y and z values, matching warm, and the 0 after the temperature file selects the
  // conjugate gradient.
  const std::string answers =
      "plate.mfm\nfichpot\nfichgradpot\n"
      "1\n1\n1\n0\n"                            // Dirichlet: function, constants, no points
      "1\n2\n6\n0\n"                            // one pass: reference 2, Example 5 (6); then 0
      "2\n1\n0.0\n3\n0.0\n"                     // constants: 1 and 3 at 0 V
      "1\n0\n1\n2\n4\n2.5\n5\n2.5\n"            // Neumann by constant: 4 and 5 at 2.5
      "2\n1\n"                                  // quadrature options
      "1\n1\n1\n1\n2\n2\n0\n1\n1\n3e-9\n"       // volume: function pass (2, Example 1), constant (1)
      "1\n0\n1\n1\n7\n1e-9\n"                   // surface: constant on 7
      "1\n0\n1\n2\n9\n4e-10\n10\n4e-10\n"       // line: constants on 9 and 10
      "1\n2\n0.5\n0.5\n0.5\n1e-12\n0.25\n0.75\n0.5\n-1e-12\n"
      "2\n1\n2\n2.0 3.0 4.0\n2\n3\n2\n20 1 3 5\n80 2 4 6\n"
      "teta.mff\n0\n1e-50\n1000\n";
  input_data from_dialogue;
  const auto r = test_support::run_inline([&] {
    std::istringstream in(answers);
    // endat3d reads the same case from the answers alone.
    electrostatic_solid::endat3d(in, from_dialogue);
  });
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  // The dialogue names no materials: compare without the names.
  for (auto* d : {&from_xml, &from_dialogue})
    for (auto& e : d->rec.permirel.entries) e.name.clear();
  // Record-by-record comparisons first, so a mismatch names the record; the final comparison
  // covers the whole input_data.
  EXPECT_EQ(from_dialogue.rec.blofron, from_xml.rec.blofron);
  EXPECT_EQ(from_dialogue.rec.dir, from_xml.rec.dir);
  EXPECT_EQ(from_dialogue.rec.neuman, from_xml.rec.neuman);
  EXPECT_EQ(from_dialogue.rec.carvol, from_xml.rec.carvol);
  EXPECT_EQ(from_dialogue.rec.vol, from_xml.rec.vol);
  EXPECT_EQ(from_dialogue.rec.permirel, from_xml.rec.permirel);
  EXPECT_EQ(from_dialogue.opt, from_xml.opt);
  EXPECT_EQ(from_dialogue.pun, from_xml.pun);
  EXPECT_EQ(from_dialogue.files, from_xml.files);
  EXPECT_EQ(from_dialogue, from_xml);
}

// Blocking points of the dialogue fix the level themselves: the last vertex is not added
// on top of them; a blocking point must name a vertex of the mesh.
TEST(SolidInput, DialogueBlockingPointsCountAsDirichletData) {
  // Vertex 3 is in the 8-vertex box; 999 is outside 1..8.
  for (const int vertex : {3, 999}) {
    folder f;
    f.write("box.mfm", solid_test::box{}.build().mfm());
    // The answers give one blocking point at the chosen vertex with value 5.0 and no other
    // Dirichlet data.
    const std::string answers = "box.mfm\npot\nfield\n1\n0\n0\n1\n1\n" + std::to_string(vertex) +
                                "\n5.0\n0\n2\n1\n0\n0\n0\n0\n1\n1\n2\n1 1 1\n0\n1e-50\n100\n";
    const auto r = f.run({}, answers);
    // In neither case does the Neumann blocking step run, since the blocking point counts as
    // Dirichlet data.
    EXPECT_EQ(r.out.find("Neumann problem"), std::string::npos) << r.out;
    if (vertex == 3) {
      ASSERT_EQ(r.status, 0) << r.out << r.err;
      std::istringstream pot(test_support::read_file(f.dir / "pot"));
      int n = 0;
      pot >> n;
      for (int i = 0; i < n; ++i) {
        double v = 0.0;
        pot >> v;
        // The only fixed value is 5.0 and no sources are given, so every vertex gets exactly 5.0.
        EXPECT_EQ(v, 5.0);
      }
    } else {
      EXPECT_EQ(r.status, 1);
      EXPECT_EQ(r.err, "STOP Blocking point at vertex 999, which is not in the mesh (1..8)\n");
    }
  }
}

TEST(SolidInput, DialogueStopsAndRefusals) {
  struct refused {
    const char* name;
    const char* answers;
    const char* err;
  };
  // Mesh, potential and gradient file names shared by every case.
  const char* head = "m.mfm\np\ng\n";
  const refused cases[] = {
      {"NeumannFunctionTwo", "0\n1\n1\n0\n1\n4\n2\n", "STOP incorrect function number\n"},
      {"VolumeFunctionThree", "0\n0\n2\n1\n1\n1\n0\n1\n1\n3\n", "STOP incorrect function number\n"},
      {"BoundaryQuadratureThree", "0\n0\n2\n3\n",
       "ERROR: endat3d: boundary quadrature option 3 is not available (1 two-point Gauss, 2 end points)\n"},
      {"BarycentreDropsVolumeCharges", "0\n0\n1\n1\n1\n0\n1\n1\n1\n5.0\n",
       "ERROR: endat3d: quadrature option 1 leaves out the volume charges: only 2 (vertex rule) takes them\n"},
      {"MaterialOptionFour", "0\n0\n2\n1\n0\n0\n0\n0\n1\n1\n4\n",
       "STOP Incorrect relative electric permitivity option: only 1 , 2 , 3\n"},
      {"DirectMethod", "0\n0\n2\n1\n0\n0\n0\n0\n1\n1\n2\n1 1 1\n1\n",
       "ERROR: endat3d: the direct method (option 1) is not available: answer 0 for the conjugate gradient\n"},
      {"SolverOptionTwo", "0\n0\n2\n1\n0\n0\n0\n0\n1\n1\n2\n1 1 1\n2\n",
       "ERROR: endat3d: linear solver option 2 is not available: answer 0 for the conjugate gradient\n"},
      {"EndOfInput", "0\n0\n2\n", "ERROR: endat3d/read (boundary quadrature option), end of the data input\n"},
  };
  // Calls endat3d directly with a fresh input_data, so only the dialogue is exercised and no mesh
  // file is needed.
  for (const auto& k : cases) {
    input_data d;
    const auto r = test_support::run_inline([&] {
      std::istringstream in(std::string(head) + k.answers);
      electrostatic_solid::endat3d(in, d);
    });
    EXPECT_EQ(r.status, 1) << k.name;
    EXPECT_EQ(r.err, k.err) << k.name << "\n" << r.out;
  }
  // A NUL in a file name: two result files could open under one name.
  input_data d;
  const auto r = test_support::run_inline([&] {
    // The length 12 is passed explicitly, so the NUL after "p" stays in the stream instead of
    // ending the literal.
    std::istringstream in(std::string("m.mfm\np\0q\ng\n", 12));
    electrostatic_solid::endat3d(in, d);
  });
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "ERROR: endat3d/read (potential file name), the file name holds control character 0 on line 2 of "
                   "the data input\n");
}

}  // namespace
