// A manufactured potential on the unit cube and the data that give it: source term,
// potential condition and normal derivative on the faces; and the exact potential of an
// accuracy test that the program never runs. Nothing in a run calls them.
#pragma once

#include "elements3d.hpp"

namespace conduction_solid {

// cos(2 pi x) cos(2 pi y) cos(2 pi z).
double fpre(const kernel3d::point& x);

// The source f of -a div grad u + c u = f whose solution is fpre: (12 pi^2 a + c) fpre.
double fsmt(const kernel3d::point& x, double a, double c);

// fpre as the potential of a potential condition.
double fdir(const kernel3d::point& x);

// grad fpre . n at x for the outward normal n of face i of the unit cube, numbered as
// the faces of the test boxes: 1 z = 0, 2 z = 1, 3 x = 0, 4 x = 1. Another face stops
// with "error en la condicion de contorno Neumann" (status 1).
double fg(int i, const kernel3d::point& x);

// The exact potential of the accuracy test: 0.
double fexac(double x, double y, double z);

}  // namespace conduction_solid
