// The round wire of tests/foucault_solid/data/round_wire.geo at a chosen fineness: a
// copper wire of radius a (physical volume 2) through a coaxial cylinder of air of
// radius b (volume 1), a slice 2a/3 long; faces 11 and 21 on the wire's ends, 8 on its
// side, 7 on the air's outer boundary. s, given on gmsh's command line (-setnumber s
// ...), is the number of elements along the radius a; the slice is extruded in layers
// of about the same size, so the element count grows as s³ (s = 3 is the test's mesh).
If (!Exists(s))
  s = 3;
EndIf
a = 0.01;
b = 0.015;
h = a / s;
len = 2 * a / 3;
layers = Round(2 * s / 3);

Point(1) = {0, 0, 0, h};
Point(2) = {a, 0, 0, h}; Point(3) = {0, a, 0, h}; Point(4) = {-a, 0, 0, h}; Point(5) = {0, -a, 0, h};
Point(6) = {b, 0, 0, h}; Point(7) = {0, b, 0, h}; Point(8) = {-b, 0, 0, h}; Point(9) = {0, -b, 0, h};
Circle(1) = {2, 1, 3}; Circle(2) = {3, 1, 4}; Circle(3) = {4, 1, 5}; Circle(4) = {5, 1, 2};
Circle(5) = {6, 1, 7}; Circle(6) = {7, 1, 8}; Circle(7) = {8, 1, 9}; Circle(8) = {9, 1, 6};
Curve Loop(1) = {1, 2, 3, 4};
Curve Loop(2) = {5, 6, 7, 8};
Plane Surface(1) = {1};
Plane Surface(2) = {2, 1};
out[] = Extrude {0, 0, len} { Surface{1, 2}; Layers{layers}; };
Physical Volume(2) = {out[1]};                   // copper
Physical Volume(1) = {out[7]};                   // air
Physical Surface(11) = {1};                      // the wire's end at z = 0
Physical Surface(21) = {out[0]};                 // the wire's end at z = len
Physical Surface(8) = {out[2], out[3], out[4], out[5]};           // the wire's side
Physical Surface(7) = {2, out[6], out[8], out[9], out[10], out[11]};  // the air's outer boundary
