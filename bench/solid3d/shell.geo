// One octant (x, y, z >= 0) of a spherical capacitor: inner sphere r = 1 (surface 1),
// outer sphere r = 2 (surface 2), the dielectric between (volume 1); the three planes
// carry no condition (the symmetry of the whole shell). h is the element size, given
// on gmsh's command line (-setnumber h ...).
SetFactory("OpenCASCADE");
If (!Exists(h))
  h = 0.05;
EndIf
Sphere(1) = {0, 0, 0, 2, 0, Pi/2, Pi/2};
Sphere(2) = {0, 0, 0, 1, 0, Pi/2, Pi/2};
BooleanDifference(3) = { Volume{1}; Delete; }{ Volume{2}; Delete; };
Mesh.CharacteristicLengthMin = h;
Mesh.CharacteristicLengthMax = h;
s() = Boundary{ Volume{3}; };
inner() = Surface In BoundingBox{-0.1, -0.1, -0.1, 1.1, 1.1, 1.1};
Physical Surface(1) = {inner()};
Physical Surface(2) = {s(0)};
Physical Volume(1) = {3};
