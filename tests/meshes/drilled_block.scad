// A block drilled through by 3 x 3 vertical and 3 x 3 horizontal holes.
difference() {
  cube([46, 46, 46]);
  for (i = [0:2], j = [0:2]) {
    translate([9 + i * 14, 9 + j * 14, -1]) cylinder(r = 3, h = 48, $fn = 12);
    translate([-1, 9 + i * 14, 9 + j * 14]) rotate([0, 90, 0]) cylinder(r = 2.5, h = 48, $fn = 12);
  }
}
