// A plate with two round holes through it and a ring standing on it, the
// ring's lower part sunk into the plate (but not through it): the ring's
// arch above the plate is a third handle, so the union's surface has genus 3.
$fn = 16;
union() {
  difference() {
    cube([50, 20, 6]);
    for (x = [10, 40]) translate([x, 10, -1]) cylinder(h = 8, r = 4);
  }
  translate([25, 10, 10.5]) rotate([90, 0, 0])
    rotate_extrude() translate([7, 0, 0]) circle(r = 2);
}
