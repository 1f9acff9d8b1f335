difference() { cube(10, center=true); cube([4,4,12], center=true); cube([12,4,4], center=true); cube([4,12,4], center=true); }
