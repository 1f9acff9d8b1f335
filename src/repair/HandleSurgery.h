#pragma once

#include <optional>
#include <string>
#include <vector>

#include "repair/RepairMesh.h"

namespace loomik {

/// A mesh cut open along a loop and capped on both sides, or why not.
struct SurgeryOutcome {
  std::optional<MeshArrays> mesh;  ///< the new surface, when the cut succeeded
  std::string refusal;             ///< why the loop was not cut, otherwise
};

/// Cuts the surface along a closed walk of its edges (vertex ids in travel
/// order, the walk returning from the last to the first) and closes the two
/// holes with triangulated caps. The loop's vertices are split in two: the
/// triangles on the walk's left keep each vertex, those on its right get a
/// copy (appended after the existing vertices); each copy is pulled into its
/// own side by `pull` times the way to the mean centroid of its triangles
/// there, so the caps stand apart. Both caps are one triangulation of the
/// loop (CGAL's least-area one, searched among the faces of the loop's 3D
/// Delaunay triangulation when `delaunay`, else among all). Every other
/// vertex keeps its position,
/// every triangle its vertices (but for the split ones) and its turn; the
/// caps turn as their neighbours do. Refused, with the reason: a loop
/// passing a vertex twice, through a vertex the mesh does not have (such as
/// one added to close a hole), or along an edge that is not between two
/// triangles running opposite ways; a hole CGAL's triangulation cannot
/// close; and caps or pulled triangles that cross the surface or each
/// other (CGAL's self-intersection test on them and the triangles around).
SurgeryOutcome CutAlongLoop(const MeshArrays& mesh, const std::vector<int>& loop, double pull, bool delaunay);

/// CutAlongLoop with pulls 0.5, 0.2 and 0.05 in turn, first with the
/// Delaunay search and then with the full one: the first that gives caps
/// free of crossings, or the last refusal.
SurgeryOutcome CutAndCap(const MeshArrays& mesh, const std::vector<int>& loop);

}  // namespace loomik
