// A plate with 8 x 8 round holes (genus 64), for the retry counts of the
// README:
//   openscad -o plate_8x8.off plate_8x8.scad
difference() {
  cube([90, 90, 6]);
  for (i = [0:7], j = [0:7]) translate([9 + i * 10, 9 + j * 10, -1]) cylinder(r = 3, h = 8, $fn = 12);
}
