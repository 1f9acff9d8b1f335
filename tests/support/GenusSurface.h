#pragma once

// A closed surface of any genus, produced as OFF text.

#include <string>

namespace loomik::testing {

/// Boundary of a thick plate with `genus` square holes through it, in a row:
/// a closed, oriented (outwards), edge- and vertex-manifold surface of genus
/// `genus`. The plate is (2 genus + 1) x 3 unit blocks, the holes are the odd
/// blocks of the middle row, and the thickness is about half a block. Every
/// block is a grid of cellsPerBlock x cellsPerBlock cells, two triangles each
/// on top and bottom, and the side walls are square cells too: about
/// 104 cellsPerBlock^2 triangles for genus 3, 72 cellsPerBlock^2 for genus 1.
std::string GenusPlateOff(int genus, int cellsPerBlock);

}  // namespace loomik::testing
