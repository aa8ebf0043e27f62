// A coaxial cable's cross-section: inner conductor of radius 0.1 (line 1), outer
// conductor of radius 1 (line 2), the dielectric between (subdomain 1). h is the
// element size, given on gmsh's command line (-setnumber h ...).
If (!Exists(h))
  h = 0.01;
EndIf
Point(1) = {0, 0, 0, h};
Point(2) = {0.1, 0, 0, h};  Point(3) = {0, 0.1, 0, h};  Point(4) = {-0.1, 0, 0, h};  Point(5) = {0, -0.1, 0, h};
Point(6) = {1, 0, 0, h};  Point(7) = {0, 1, 0, h};  Point(8) = {-1, 0, 0, h};  Point(9) = {0, -1, 0, h};
Circle(1) = {2, 1, 3}; Circle(2) = {3, 1, 4}; Circle(3) = {4, 1, 5}; Circle(4) = {5, 1, 2};
Circle(5) = {6, 1, 7}; Circle(6) = {7, 1, 8}; Circle(7) = {8, 1, 9}; Circle(8) = {9, 1, 6};
Curve Loop(1) = {5, 6, 7, 8};
Curve Loop(2) = {1, 2, 3, 4};
Plane Surface(1) = {1, 2};
Physical Curve(1) = {1, 2, 3, 4};
Physical Curve(2) = {5, 6, 7, 8};
Physical Surface(1) = {1};
