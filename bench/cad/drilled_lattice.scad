// A cube drilled through by 4 x 4 vertical and 4 x 4 horizontal round holes
// (genus 96), for the retry counts of the README:
//   openscad -o drilled_lattice.off drilled_lattice.scad
difference() {
  cube([60, 60, 60]);
  for (i = [0:3], j = [0:3]) {
    translate([9 + i * 14, 9 + j * 14, -1]) cylinder(r = 3, h = 62, $fn = 12);
    translate([-1, 9 + i * 14, 9 + j * 14]) rotate([0, 90, 0]) cylinder(r = 2.5, h = 62, $fn = 12);
  }
}
